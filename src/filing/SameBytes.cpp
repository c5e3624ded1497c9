// SPDX-License-Identifier: GPL-3.0-or-later
#include "SameBytes.h"

#include "Descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

namespace {

// Non-blocking, so that a FIFO in the way does not wait for a writer.
Descriptor openFile(int folder, const QByteArray &name)
{
    // With O_NOFOLLOW the open fails on a symbolic link, so a link never compares as equal.
    return Descriptor(
        ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

// As much of `size` bytes as the file gives at `at`; -1 on an error.
ssize_t readFully(int fd, char *buffer, size_t size, off_t at)
{
    // pread may return fewer bytes than asked for, so the loop goes on until size bytes are read
    // or the file ends. A short count therefore means end of file.
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, buffer + done, size - done, at + off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

} // namespace

bool SameBytes(int folder, const QByteArray &name, int otherFolder, const QByteArray &otherName)
{
    const Descriptor one = openFile(folder, name);
    const Descriptor other = openFile(otherFolder, otherName);
    struct stat oneInfo, otherInfo;
    if (one.fd() < 0 || other.fd() < 0 || ::fstat(one.fd(), &oneInfo) != 0
        || ::fstat(other.fd(), &otherInfo) != 0 || !S_ISREG(oneInfo.st_mode)
        || !S_ISREG(otherInfo.st_mode) || oneInfo.st_size != otherInfo.st_size)
        return false;
    constexpr size_t kBlock = 1 << 16;
    // Static thread_local blocks of 64 KiB each avoid an allocation per call and keep them off the
    // stack. Each thread gets its own pair.
    static thread_local char oneBlock[kBlock];
    static thread_local char otherBlock[kBlock];
    for (off_t at = 0;; at += off_t(kBlock)) {
        const ssize_t a = readFully(one.fd(), oneBlock, kBlock, at);
        const ssize_t b = readFully(other.fd(), otherBlock, kBlock, at);
        // a != b means one file changed length since fstat. Two empty files pass here with a == 0.
        if (a < 0 || a != b || std::memcmp(oneBlock, otherBlock, size_t(a)) != 0)
            return false;
        // A short block means both files have ended together. For 100000 bytes, the second block
        // is 34464 bytes long, so the result is true.
        if (size_t(a) < kBlock)
            return true;
    }
}

} // namespace Filing
