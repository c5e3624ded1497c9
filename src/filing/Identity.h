// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <sys/types.h>

struct stat;

namespace Filing {

// What identifies a file and its content on disk, as lstat() sees it: a link
// is itself, never what it leads to.
struct Identity
{
    bool exists = false;
    bool regular = false;
    bool link = false;
    bool folder = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;

    static Identity Of(const QByteArray &path);
    // `name` in the folder open as `folder`, the link itself if it is one.
    static Identity At(int folder, const QByteArray &name);
    static Identity FromStat(const struct stat &info);

    // The same file (device and inode), whatever its content now.
    bool sameFile(const Identity &other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    bool operator==(const Identity &other) const;
    bool operator!=(const Identity &other) const { return !(*this == other); }
};

} // namespace Filing
