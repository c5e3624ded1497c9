// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program run to its end as a script runs it: its exit status and both
// output streams.

#include <QProcess>

#include <functional>

struct ProcessResult
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QList<QByteArray> lines() const { return out.split('\n').mid(0, out.count('\n')); }
};

// `input` goes to its standard input; `environment` replaces the test's own
// when not empty; `inChild` runs in the child before the program starts.
inline ProcessResult RunProcess(const QString &program, const QStringList &arguments,
                                const QString &folder, const QByteArray &input = {},
                                const QProcessEnvironment &environment = {},
                                const std::function<void()> &inChild = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(program, arguments);
    ProcessResult result;
    if (!process.waitForStarted(30000))
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
