#include "Identity.h"

#include <sys/stat.h>

namespace Filing {

namespace {

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

Identity Identity::Of(const QByteArray &path)
{
    Identity identity;
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return identity;
    identity.exists = true;
    identity.regular = S_ISREG(info.st_mode);
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modifiedNs = nanoseconds(info.st_mtim);
    return identity;
}

bool Identity::operator==(const Identity &o) const
{
    // Not the change time: moving a hard-linked copy changes that of every
    // link, and says nothing about the content.
    return exists == o.exists && regular == o.regular && device == o.device && inode == o.inode
           && size == o.size && modifiedNs == o.modifiedNs;
}

} // namespace Filing
