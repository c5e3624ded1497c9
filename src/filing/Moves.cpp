// SPDX-License-Identifier: GPL-3.0-or-later
#include "Moves.h"

#include "FontPaths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

int MoveNoReplace(const QByteArray &source, const QByteArray &target)
{
    return MoveNoReplaceAt(AT_FDCWD, source, AT_FDCWD, target);
}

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

QList<bool> PutBack(const QList<Move> &moves)
{
    QList<bool> back(moves.size(), false);
    for (qsizetype i = moves.size() - 1; i >= 0; --i)
        back[i] = MoveNoReplace(moves.at(i).to, moves.at(i).from) == 0;
    // rmdir removes only an empty folder: one still holding anything stays.
    for (qsizetype i = moves.size() - 1; i >= 0; --i)
        if (moves.at(i).createdFolder)
            ::rmdir(FolderOf(moves.at(i).to).constData());
    return back;
}

QList<bool> MoveAgain(QList<Move> &moves)
{
    QList<bool> moved(moves.size(), false);
    for (qsizetype i = 0; i < moves.size(); ++i) {
        Move &move = moves[i];
        const QByteArray folder = FolderOf(move.to);
        struct stat info;
        bool made = false;
        if (::lstat(folder.constData(), &info) != 0) {
            if (::mkdir(folder.constData(), 0777) != 0)
                continue;
            made = true;
        } else if (!S_ISDIR(info.st_mode)) {
            continue;
        }
        moved[i] = MoveNoReplace(move.from, move.to) == 0;
        if (made && !moved[i])
            ::rmdir(folder.constData());
        else if (made)
            move.createdFolder = true;
    }
    return moved;
}

} // namespace Filing
