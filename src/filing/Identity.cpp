// SPDX-License-Identifier: GPL-3.0-or-later
#include "Identity.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace Filing {

Identity Identity::FromStat(const struct stat &info)
{
    Identity identity;
    identity.exists = true;
    identity.regular = S_ISREG(info.st_mode);
    identity.link = S_ISLNK(info.st_mode);
    identity.folder = S_ISDIR(info.st_mode);
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}

Identity Identity::Of(const QByteArray &path)
{
    return At(AT_FDCWD, path);
}

Identity Identity::At(int folder, const QByteArray &name)
{
    struct stat info;
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return FromStat(info);
}

bool Identity::operator==(const Identity &o) const
{
    // Not the change time: moving a hard-linked copy changes that of every
    // link, and says nothing about the content.
    return exists == o.exists && regular == o.regular && link == o.link
           && folder == o.folder && device == o.device
           && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
}

} // namespace Filing
