// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <sys/types.h>

namespace Platform {

// One run of an external tool, started directly (no shell) with its
// arguments as the exact bytes given. Standard input and standard error are
// /dev/null; standard output is read by the caller as it streams. The tool
// leads a process group of its own, and the whole group is killed when the
// run ends, so nothing the tool started outlives it. A child that leaves the
// group with setsid() escapes that kill: that is the known limit.
class ToolRun
{
public:
    ToolRun() = default;
    ToolRun(const ToolRun &) = delete;
    ToolRun &operator=(const ToolRun &) = delete;
    ~ToolRun();

    // argv[0] is the tool's path. False when it could not be started.
    // `inherited`: descriptors the tool gets under the same numbers (so that
    // it can open /proc/self/fd/N); nothing else of ours reaches it.
    bool Start(const QList<QByteArray> &argv, const QList<int> &inherited = {});
    // The same, with the tool's standard output going to the file open as
    // `output` (ReadSome has nothing to read then).
    bool StartInto(const QList<QByteArray> &argv, const QList<int> &inherited, int output);

    // Waits at most timeoutMs for the tool itself to end; true once it has.
    bool WaitForExit(int timeoutMs);

    enum class Read { Data, End, Waiting };
    // Appends what the tool has written to `into`, waiting at most timeoutMs
    // for something to arrive. End: the tool closed its output.
    Read ReadSome(QByteArray &into, int timeoutMs);

    // Ends the run: kills the group (after a natural end too, for background
    // children), reaps the tool, and returns its exit status, or -1 when it
    // was killed, crashed or never started.
    int Finish(bool kill);

    // Whether the tool itself has ended (its background children may still
    // hold its output open).
    bool Exited();

private:
    bool Spawn(const QList<QByteArray> &argv, const QList<int> &inherited, int output);

    pid_t mPid = -1;
    int mOut = -1;
    int mProcess = -1; // a descriptor of the tool's process, to wait on
    bool mReaped = false;
    int mStatus = 0;
};

} // namespace Platform
