#pragma once

#include <QByteArray>
#include <QString>

// What the program needs of its host: where its resources are, what it is
// called, and a way to run one command line through the system shell.
namespace Platform {

// <folder of the executable>/../share/familyfiler, in the build tree and installed alike:
// the translations.
QString ResourcesFolder();

// <folder of the executable>/../libexec/familyfiler: where the `spot` tool is
// reached (a link to the system's), kept apart from share/ because it is
// architecture-dependent.
QString ToolFolder();

// File name of the running executable, exactly as the file system has it.
QString ExecutableName();

// The path as one word for /bin/sh: single quotes around it, each embedded
// quote written as '\''. Nothing inside is ever expanded by the shell.
QString ShellQuote(const QString &path);

struct ShellResult
{
    bool finished = false; // false: could not start, crashed, or cut off by the time limit
    int exitStatus = -1;
    QByteArray output;     // standard output only
};

// Runs `/bin/sh -c commandLine`, waits for it (at most timeoutMs) and returns
// its exit status and its whole standard output. Standard error is discarded.
// A run that prints more than outputLimit bytes is cut off like one that
// takes too long. Nothing the shell started outlives the run.
ShellResult RunShell(const QString &commandLine, int timeoutMs = 60000,
                     qint64 outputLimit = qint64(64) << 20);

// The operating system's product version text (what `sw_vers -productVersion`
// prints on macOS).
QString ProductVersionText();

} // namespace Platform
