#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace Filing {

// What identifies a font file's content on disk, taken with lstat().
struct Identity
{
    bool exists = false;
    bool regular = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;

    static Identity Of(const QByteArray &path);
    bool operator==(const Identity &other) const;
    bool operator!=(const Identity &other) const { return !(*this == other); }
};

} // namespace Filing
