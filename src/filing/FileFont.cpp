#include "FileFont.h"

#include "Decode.h"
#include "FamilyName.h"
#include "FontPaths.h"
#include "Moves.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

namespace {

BeforeMove beforeMove;

// A folder handle, closed when it goes.
class Folder
{
public:
    explicit Folder(int fd = -1) : mFd(fd) {}
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    ~Folder()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Folder &operator=(int fd)
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = fd;
        return *this;
    }
    int fd() const { return mFd; }
    bool isOpen() const { return mFd >= 0; }

private:
    int mFd;
};

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// 0 when the folder takes new entries (as far as permissions and a read-only
// mount tell), else the errno that says why not.
int refusesEntries(int folderFd)
{
    return ::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Whether `path` still holds the font that was dumped.
bool stillThere(const QByteArray &path, const Identity &dumped)
{
    return Identity::Of(path).sameFile(dumped);
}

Outcome &kept(Outcome &outcome, Code code, int error = 0)
{
    outcome.code = code;
    outcome.error = error;
    outcome.detail = QString::fromUtf8(CauseText(error));
    return outcome;
}

} // namespace

void SetBeforeMove(BeforeMove hook)
{
    beforeMove = std::move(hook);
}

Outcome FileFont(const QByteArray &path, const Dump &dump, const Identity &dumped, Mode mode)
{
    Outcome outcome;
    outcome.path = path;
    outcome.planned = mode == Mode::Plan;
    if (dump.status != Dump::Status::Ok)
        // The tool fails on a font that went (another filer took it) as on a bad one.
        return kept(outcome, stillThere(path, dumped) ? Code::ToolFailed : Code::Gone);
    const QString raw = ChooseFamilyName(dump.output);
    if (raw.isEmpty())
        return kept(outcome, Code::NoName);
    outcome.family = DecodeUnicode(raw);
    if (!IsFolderName(outcome.family))
        return kept(outcome, Code::UnsafeName);
    const QByteArray family = outcome.family.toUtf8();
    const QByteArray parent = FolderOf(path);
    const QByteArray name = FileNameOf(path);
    if (FileNameOf(parent) == family) {
        outcome.code = Code::AlreadyFiled;
        outcome.newPath = path;
        return outcome;
    }
    const QByteArray folderPath = (parent == "/" ? QByteArray() : parent) + '/' + family;
    outcome.newPath = folderPath + '/' + name;
    // Foreseen alike by a plan and a run: a font no path can reach again.
    if (family.size() > NAME_MAX || outcome.newPath.size() >= PATH_MAX)
        return kept(outcome, Code::FolderFailed, ENAMETOOLONG);

    // The font's own folder, opened once; every later step is relative to it.
    const Folder folder(::open(parent.constData(), kFolderFlags));
    if (!folder.isOpen())
        return kept(outcome, stillThere(path, dumped) ? Code::MoveFailed : Code::Gone, errno);
    outcome.file = Identity::At(folder.fd(), name);
    if (!outcome.file.regular || !outcome.file.sameFile(dumped))
        return kept(outcome, Code::Gone);

    Folder familyFolder(::openat(folder.fd(), family.constData(), kFolderFlags | O_NOFOLLOW));
    if (!familyFolder.isOpen()) {
        const int error = errno;
        // A link of the family's name may lead anywhere; the font stays in its folder.
        if (error == ENOTDIR || error == ELOOP)
            return kept(outcome, Code::Blocked);
        if (error != ENOENT)
            return kept(outcome, Code::FolderFailed, error);
        if (mode == Mode::Plan) {
            const int refused = refusesEntries(folder.fd());
            return refused ? kept(outcome, Code::FolderFailed, refused) : kept(outcome, Code::Filed);
        }
        if (::mkdirat(folder.fd(), family.constData(), 0777) == 0)
            outcome.createdFolder = true;
        else if (errno != EEXIST) // made by someone else just now is as good as there
            return kept(outcome, Code::FolderFailed, errno);
        familyFolder = ::openat(folder.fd(), family.constData(), kFolderFlags | O_NOFOLLOW);
        if (!familyFolder.isOpen()) {
            const int error = errno;
            outcome.createdFolder = false; // whatever holds the name now is not ours
            return error == ENOTDIR || error == ELOOP ? kept(outcome, Code::Blocked)
                                                      : kept(outcome, Code::FolderFailed, error);
        }
    }
    struct stat info;
    if (::fstat(familyFolder.fd(), &info) != 0)
        return kept(outcome, Code::FolderFailed, errno);
    const Identity familyId = Identity::FromStat(info);
    if (outcome.createdFolder)
        outcome.madeFolder = familyId;

    // A folder this filing made for nothing goes again (unless someone else
    // removed it already); one that was there stays.
    auto removeMadeFolder = [&] {
        if (!outcome.createdFolder)
            return;
        struct stat now;
        const bool removed = (::fstat(familyFolder.fd(), &now) == 0 && now.st_nlink == 0)
                             || (Identity::At(folder.fd(), family).sameFile(familyId)
                                 && ::unlinkat(folder.fd(), family.constData(), AT_REMOVEDIR) == 0);
        if (removed) {
            outcome.createdFolder = false;
            outcome.madeFolder = {};
        }
    };

    if (mode == Mode::Plan) {
        if (Identity::At(familyFolder.fd(), name).exists)
            return kept(outcome, Code::Exists);
        int refused = refusesEntries(folder.fd());
        if (!refused)
            refused = refusesEntries(familyFolder.fd());
        return refused ? kept(outcome, Code::MoveFailed, refused) : kept(outcome, Code::Filed);
    }

    if (beforeMove)
        beforeMove(path);
    const int error = MoveNoReplaceAt(folder.fd(), name, familyFolder.fd(), name);
    if (error != 0) {
        removeMadeFolder();
        // Look again: only a font that is itself no longer there is gone.
        if (!Identity::At(folder.fd(), name).sameFile(outcome.file))
            return kept(outcome, Code::Gone);
        if (error == EEXIST)
            return kept(outcome, Code::Exists);
        // The font is there, so what went is the family folder.
        if (error == ENOENT)
            return kept(outcome, Code::FolderFailed, ENOENT);
        return kept(outcome, Code::MoveFailed, error);
    }

    // The move went to the folder that was opened. Its name must still lead
    // there, and what moved must be the font that was checked; otherwise the
    // font goes back to where it was.
    const Identity nowNamed = Identity::At(folder.fd(), family);
    const bool fontMoved = Identity::At(familyFolder.fd(), name).sameFile(outcome.file);
    if (fontMoved && nowNamed.sameFile(familyId))
        return kept(outcome, Code::Filed);
    const int back = MoveNoReplaceAt(familyFolder.fd(), name, folder.fd(), name);
    if (back != 0)
        return kept(outcome, Code::MoveFailed, back);
    removeMadeFolder();
    if (!fontMoved)
        return kept(outcome, Code::Gone);
    // A link to elsewhere, say, took the family's name in the meantime.
    if (nowNamed.exists && !nowNamed.folder)
        return kept(outcome, Code::Blocked);
    return kept(outcome, Code::FolderFailed, ENOENT);
}

} // namespace Filing
