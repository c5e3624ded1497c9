// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolRun.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QtGlobal>

// The program's own environment, handed to the tool unchanged.
extern char **environ;

namespace Platform {

ToolRun::~ToolRun()
{
    Finish(true);
}

bool ToolRun::Start(const QList<QByteArray> &argv, const QList<int> &inherited)
{
    // A run starts once: Start fails while a tool is running, until Finish resets mPid.
    if (argv.isEmpty() || mPid > 0)
        return false;
    int pipeFds[2];
    // Both ends are close-on-exec; only the write end reaches the tool, as its standard output
    // through Spawn's dup2.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    // A larger pipe lets the tool run ahead while its reader files a font.
    ::fcntl(pipeFds[0], F_SETPIPE_SZ, 1 << 20);
    const bool started = Spawn(argv, inherited, pipeFds[1]);
    ::close(pipeFds[1]);
    // The write end is closed here whether or not the tool started, so that ReadSome sees end of
    // file once the tool and its children have closed theirs.
    if (!started) {
        ::close(pipeFds[0]);
        return false;
    }
    mOut = pipeFds[0];
    return true;
}

bool ToolRun::StartInto(const QList<QByteArray> &argv, const QList<int> &inherited, int output)
{
    if (argv.isEmpty() || mPid > 0 || output < 0)
        return false;
    // The caller keeps `output` and closes it; this run never does.
    return Spawn(argv, inherited, output);
}

bool ToolRun::WaitForExit(int timeoutMs)
{
    if (Exited())
        return true;
    // Woken the moment the tool ends; without a process descriptor, looked
    // at now and then.
    if (mProcess < 0)
        mProcess = int(::syscall(SYS_pidfd_open, mPid, 0));
    // A failed pidfd_open leaves mProcess at -1 and is tried again next call; poll returns when
    // the descriptor turns readable, that is when the tool ends.
    if (mProcess >= 0) {
        pollfd fd{mProcess, POLLIN, 0};
        while (::poll(&fd, 1, timeoutMs) < 0 && errno == EINTR) {
        }
    } else {
        ::usleep(useconds_t(qMin(timeoutMs, 5)) * 1000);
    }
    return Exited();
}

bool ToolRun::Spawn(const QList<QByteArray> &argv, const QList<int> &inherited, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Onto itself, a descriptor loses its close-on-exec flag in the child only.
    for (const int fd : inherited)
        posix_spawn_file_actions_adddup2(&actions, fd, fd);
    // Group 0 makes the tool's process-group id its own pid, which Finish's kill(-mPid) relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    // An empty mask and a default SIGPIPE keep our blocked or ignored signals from reaching the
    // tool, so writing to a closed pipe ends it.
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK
                                              | POSIX_SPAWN_SETSIGDEF);

    std::vector<char *> args;
    args.reserve(size_t(argv.size()) + 1);
    for (const QByteArray &arg : argv)
        args.push_back(const_cast<char *>(arg.constData()));
    args.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn does not search PATH: argv[0] must be a path to the tool.
    const int error = ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return false;
    mPid = pid;
    return true;
}

ToolRun::Read ToolRun::ReadSome(QByteArray &into, int timeoutMs)
{
    if (mOut < 0)
        return Read::End;
    pollfd fd{mOut, POLLIN, 0};
    int ready;
    do
        ready = ::poll(&fd, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return Read::Waiting;
    const qsizetype before = into.size();
    constexpr qsizetype kBlock = 256 * 1024;
    // Example: with 10 bytes in `into` and 100 arriving, it grows to 10 + 262144 and is trimmed
    // back to 110.
    into.resize(before + kBlock);
    ssize_t got;
    do
        got = ::read(mOut, into.data() + before, size_t(kBlock));
    while (got < 0 && errno == EINTR);
    into.resize(before + (got > 0 ? got : 0));
    // End of file or a read error closes our end, and every later call answers End at once.
    if (got <= 0) {
        ::close(mOut);
        mOut = -1;
        return Read::End;
    }
    return Read::Data;
}

bool ToolRun::Exited()
{
    // A run that never started, or one already reaped, counts as ended; WNOHANG keeps this from
    // blocking.
    if (mPid <= 0 || mReaped)
        return true;
    if (::waitpid(mPid, &mStatus, WNOHANG) == mPid)
        mReaped = true;
    return mReaped;
}

int ToolRun::Finish(bool kill)
{
    if (mOut >= 0) {
        ::close(mOut);
        mOut = -1;
    }
    if (mProcess >= 0) {
        ::close(mProcess);
        mProcess = -1;
    }
    if (mPid <= 0)
        return -1;
    // The group keeps its id while any member lives, even after the leader
    // was reaped, so this reaches background children too.
    if (kill)
        ::kill(-mPid, SIGKILL);
    // Blocks until the tool ends, since with kill false nothing ends it; mStatus then holds how it
    // did.
    if (!mReaped) {
        pid_t reaped;
        do
            reaped = ::waitpid(mPid, &mStatus, 0);
        while (reaped < 0 && errno == EINTR);
        mReaped = reaped == mPid;
    }
    ::kill(-mPid, SIGKILL);
    // Example: exit(3) with kill false gives 3; a killed or crashed tool gives -1.
    const bool exited = mReaped && WIFEXITED(mStatus) && !kill;
    const int status = WEXITSTATUS(mStatus);
    // The object can start another run after this.
    mPid = -1;
    mReaped = false;
    return exited ? status : -1;
}

} // namespace Platform
