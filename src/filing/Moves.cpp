// SPDX-License-Identifier: GPL-3.0-or-later
#include "Moves.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

int MoveNoReplaceAt(int fromFolder, const QByteArray &fromName, int toFolder,
                    const QByteArray &toName)
{
    const char *from = fromName.constData();
    const char *to = toName.constData();
    // renameat2 refuses an existing target atomically; a file system without
    // it gets link + unlink, which refuses too, and only then a checked rename.
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    if (::linkat(fromFolder, from, toFolder, to, 0) == 0) {
        if (::unlinkat(fromFolder, from, 0) == 0)
            return 0;
        const int error = errno;
        ::unlinkat(toFolder, to, 0);
        return error;
    }
    if (errno != EPERM && errno != EMLINK && errno != EXDEV)
        return errno;
    struct stat existing;
    if (::fstatat(toFolder, to, &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(fromFolder, from, toFolder, to) == 0 ? 0 : errno;
}

} // namespace Filing
