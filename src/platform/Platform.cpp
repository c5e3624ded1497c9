#include "Platform.h"

#include "ToolRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QSysInfo>


namespace Platform {

QString ResourcesFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QLatin1String("/../share/familyfiler"));
}

QString ToolFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QLatin1String("/../libexec/familyfiler"));
}

QString ExecutableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString ShellQuote(const QString &path)
{
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

ShellResult RunShell(const QString &commandLine, int timeoutMs, qint64 outputLimit)
{
    ShellResult result;
    ToolRun run;
    if (!run.Start({QByteArrayLiteral("/bin/sh"), QByteArrayLiteral("-c"),
                    commandLine.toLocal8Bit()}))
        return result;
    QElapsedTimer clock;
    clock.start();
    bool cutOff = false;
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || result.output.size() > outputLimit) {
            cutOff = true;
            break;
        }
        const ToolRun::Read read = run.ReadSome(result.output, int(qMin<qint64>(left, 50)));
        if (read == ToolRun::Read::End)
            break;
        // The shell is done; what it left behind in the background no longer
        // counts as its output.
        if (read == ToolRun::Read::Waiting && run.Exited())
            break;
    }
    const int status = run.Finish(cutOff);
    if (cutOff) {
        result.output.clear();
        return result;
    }
    result.finished = status >= 0;
    result.exitStatus = status;
    return result;
}

QString ProductVersionText()
{
    return QSysInfo::productVersion();
}

} // namespace Platform
