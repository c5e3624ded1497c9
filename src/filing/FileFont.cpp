#include "FileFont.h"

#include "Decode.h"
#include "FamilyName.h"
#include "FontPaths.h"
#include "Moves.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

Outcome FileFont(const QByteArray &path, const Dump &dump, Mode mode)
{
    Outcome outcome;
    outcome.path = path;
    outcome.planned = mode == Mode::Plan;
    if (dump.status != Dump::Status::Ok) {
        outcome.code = Code::ToolFailed;
        return outcome;
    }
    const QString raw = ChooseFamilyName(dump.output);
    if (raw.isEmpty()) {
        outcome.code = Code::NoName;
        return outcome;
    }
    outcome.family = DecodeUnicode(raw);
    if (!IsFolderName(outcome.family)) {
        outcome.code = Code::UnsafeName;
        return outcome;
    }
    const QByteArray family = outcome.family.toUtf8();
    const QByteArray parent = FolderOf(path);
    if (FileNameOf(parent) == family) {
        outcome.code = Code::AlreadyFiled;
        outcome.newPath = path;
        return outcome;
    }

    const QByteArray folder = (parent == "/" ? QByteArray() : parent) + '/' + family;
    const QByteArray target = folder + '/' + FileNameOf(path);
    outcome.newPath = target;
    struct stat info;
    bool folderThere = ::lstat(folder.constData(), &info) == 0;
    // A link of the family's name may lead anywhere; the font stays in its folder.
    if (folderThere && !S_ISDIR(info.st_mode)) {
        outcome.code = Code::Blocked;
        return outcome;
    }
    if (folderThere && ::lstat(target.constData(), &info) == 0) {
        outcome.code = Code::Exists;
        return outcome;
    }
    if (mode == Mode::Plan) {
        outcome.code = Code::Filed;
        return outcome;
    }
    if (!folderThere) {
        if (::mkdir(folder.constData(), 0777) != 0) {
            // Made by someone else just now is as good as there.
            if (errno != EEXIST || ::lstat(folder.constData(), &info) != 0
                || !S_ISDIR(info.st_mode)) {
                outcome.code = Code::Blocked;
                return outcome;
            }
        } else {
            outcome.createdFolder = true;
        }
    }
    const int error = MoveNoReplace(path, target);
    if (error == 0) {
        outcome.code = Code::Filed;
        return outcome;
    }
    outcome.code = error == EEXIST ? Code::Exists : error == ENOENT ? Code::Gone : Code::MoveFailed;
    // A folder this filing made for nothing goes again; one that was there stays.
    if (outcome.createdFolder && ::rmdir(folder.constData()) == 0)
        outcome.createdFolder = false;
    return outcome;
}

} // namespace Filing
