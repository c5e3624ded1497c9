// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File contents by path bytes, through POSIX calls: QFile cannot open a name
// that is not valid UTF-8.

#include <QByteArray>

#include <fcntl.h>
#include <unistd.h>

namespace PosixFiles {

inline QByteArray readAll(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    QByteArray data;
    char block[65536];
    ssize_t got;
    while ((got = ::read(fd, block, sizeof block)) > 0)
        data.append(block, got);
    ::close(fd);
    return data;
}

// A new file (never one that exists) with the given bytes and mode.
inline bool writeBytes(const QByteArray &path, const QByteArray &data, mode_t mode = 0644)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    return ::close(fd) == 0 && written;
}

} // namespace PosixFiles
