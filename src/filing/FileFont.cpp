// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileFont.h"

#include "Decode.h"
#include "FamilyName.h"
#include "FontPaths.h"
#include "Moves.h"
#include "SameBytes.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

namespace {

BeforeMove beforeMove;

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr qsizetype kMostOpenFamilies = 32;

// 0 when the folder takes new entries (as far as permissions and a read-only
// mount tell), else the errno that says why not.
int refusesEntries(int folder)
{
    return ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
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

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

void SetBeforeMove(BeforeMove hook)
{
    beforeMove = std::move(hook);
}

FileFont::~FileFont()
{
    CloseFamilyFolders();
    closeFd(mFolder);
}

bool FileFont::OpenFolder(const QByteArray &parent, bool fresh)
{
    if (!fresh && mFolder >= 0 && mParent == parent)
        return true;
    CloseFamilyFolders();
    closeFd(mFolder);
    mFolderRefuses = -1;
    mParent = parent;
    mFolder = ::open(parent.constData(), kFolderFlags);
    return mFolder >= 0;
}

// A file of the font's name in the family folder: the same font again, or another.
Code FileFont::ExistsOrDuplicate(const QByteArray &name) const
{
    return SameBytes(mFolder, name, mFamilyFolder, name) ? Code::Duplicate : Code::Exists;
}

void FileFont::CloseFamilyFolder()
{
    if (mFamilyFolder >= 0)
        mOpenFamilies.remove(mFamily);
    closeFd(mFamilyFolder);
    mFamily.clear();
    mFamilyId = {};
}

// What a plan says of a folder holds for the whole plan: asked once.
int FileFont::FolderRefuses()
{
    if (mFolderRefuses < 0)
        mFolderRefuses = refusesEntries(mFolder);
    return mFolderRefuses;
}

int FileFont::FamilyFolderRefuses()
{
    const auto open = mOpenFamilies.find(mFamily);
    if (open == mOpenFamilies.end())
        return refusesEntries(mFamilyFolder);
    if (open->refuses < 0)
        open->refuses = refusesEntries(mFamilyFolder);
    return open->refuses;
}

void FileFont::CloseFamilyFolders()
{
    for (const OpenFamily &open : std::as_const(mOpenFamilies))
        ::close(open.fd);
    mOpenFamilies.clear();
    mFamilyFolder = -1;
    mFamily.clear();
    mFamilyId = {};
}

// The family folder inside mFolder, opened (made first, when a run needs it)
// without following a link; kept open while its name still leads to it.
// False when that settles the font's outcome (written into `outcome`).
bool FileFont::OpenFamilyFolder(const QByteArray &family, Mode mode, Outcome &outcome, Journal *journal)
{
    if (mFamilyFolder >= 0 && mFamily == family
        && Identity::At(mFolder, family).sameFile(mFamilyId))
        return true;
    // Fonts of several families take turns in a folder: each family's folder
    // stays open for its next font, as long as its name still leads to it.
    mFamilyFolder = -1;
    mFamily.clear();
    mFamilyId = {};
    const auto open = mOpenFamilies.constFind(family);
    if (open != mOpenFamilies.cend()) {
        if (Identity::At(mFolder, family).sameFile(open->id)) {
            mFamilyFolder = open->fd;
            mFamily = family;
            mFamilyId = open->id;
            return true;
        }
        ::close(open->fd);
        mOpenFamilies.erase(open);
    }
    int fd = ::openat(mFolder, family.constData(), kFolderFlags | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
        if (mode == Mode::Plan) {
            const int refused = FolderRefuses();
            kept(outcome, refused ? Code::FolderFailed : Code::Filed, refused);
            return false;
        }
        // Said first, so that a folder made just before a kill is known to be the run's.
        if (journal && !journal->WillMakeFolder(mParent, family)) {
            kept(outcome, Code::MoveFailed);
            outcome.error = kJournalUnwritten;
            outcome.detail = QStringLiteral("journal could not be written");
            return false;
        }
        if (::mkdirat(mFolder, family.constData(), 0777) == 0) {
            outcome.createdFolder = true;
        } else if (errno != EEXIST) { // made by someone else just now is as good as there
            kept(outcome, Code::FolderFailed, errno);
            return false;
        }
        fd = ::openat(mFolder, family.constData(), kFolderFlags | O_NOFOLLOW);
        if (fd < 0)
            outcome.createdFolder = false; // whatever holds the name now is not ours
    }
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        errno = error;
    }
    if (fd < 0) {
        // A link of the family's name may lead anywhere; the font stays in its folder.
        if (errno == ENOTDIR || errno == ELOOP)
            kept(outcome, Code::Blocked);
        else
            kept(outcome, Code::FolderFailed, errno);
        return false;
    }
    if (mOpenFamilies.size() >= kMostOpenFamilies)
        CloseFamilyFolders();
    mFamilyFolder = fd;
    mFamily = family;
    mFamilyId = Identity::FromStat(info);
    mOpenFamilies.insert(family, {fd, mFamilyId, -1});
    if (outcome.createdFolder)
        outcome.madeFolder = mFamilyId;
    return true;
}

Outcome FileFont::operator()(const QByteArray &path, const Dump &dump, const Identity &dumped,
                             Mode mode, Journal *journal)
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
    outcome.newPath = (parent == "/" ? QByteArray() : parent) + '/' + family + '/' + name;
    // Foreseen alike by a plan and a run: a font no path can reach again.
    if (family.size() > NAME_MAX || outcome.newPath.size() >= PATH_MAX)
        return kept(outcome, Code::FolderFailed, ENAMETOOLONG);

    // The font's own folder; every later step is relative to it. One kept
    // open from an earlier font must still hold this font, or it is opened anew.
    if (!OpenFolder(parent, false))
        return kept(outcome, stillThere(path, dumped) ? Code::MoveFailed : Code::Gone, errno);
    outcome.file = Identity::At(mFolder, name);
    if (!outcome.file.sameFile(dumped)) {
        if (!OpenFolder(parent, true))
            return kept(outcome, stillThere(path, dumped) ? Code::MoveFailed : Code::Gone, errno);
        outcome.file = Identity::At(mFolder, name);
    }
    if (!outcome.file.regular || !outcome.file.sameFile(dumped))
        return kept(outcome, Code::Gone);

    if (!OpenFamilyFolder(family, mode, outcome, journal))
        return outcome;

    // A folder this filing made for nothing goes again (unless someone else
    // removed it already); one that was there stays.
    auto removeMadeFolder = [&] {
        if (!outcome.createdFolder)
            return;
        struct stat now;
        const bool removed = (::fstat(mFamilyFolder, &now) == 0 && now.st_nlink == 0)
                             || (Identity::At(mFolder, family).sameFile(outcome.madeFolder)
                                 && ::unlinkat(mFolder, family.constData(), AT_REMOVEDIR) == 0);
        if (removed) {
            outcome.createdFolder = false;
            outcome.madeFolder = {};
        }
    };

    if (mode == Mode::Plan) {
        if (Identity::At(mFamilyFolder, name).exists)
            return kept(outcome, ExistsOrDuplicate(name));
        int refused = FolderRefuses();
        if (!refused)
            refused = FamilyFolderRefuses();
        return refused ? kept(outcome, Code::MoveFailed, refused) : kept(outcome, Code::Filed);
    }

    // Written before the rename, so a kill at any moment leaves a record of
    // every move made; one never confirmed is settled by identity on undo.
    int record = -1;
    if (journal) {
        const FolderIdentity made = outcome.createdFolder ? FolderIdentity::At(mFolder, family)
                                                          : FolderIdentity();
        record = journal->WillMove(path, outcome.newPath, outcome.file,
                                   outcome.createdFolder && made.isValid(), made);
        if (record < 0) {
            removeMadeFolder();
            CloseFamilyFolder();
            kept(outcome, Code::MoveFailed);
            outcome.error = kJournalUnwritten;
            outcome.detail = QStringLiteral("journal could not be written");
            return outcome;
        }
    }
    auto confirm = [&](bool moved) {
        if (record >= 0)
            moved ? journal->Moved(record) : journal->NotMoved(record);
    };

    if (beforeMove)
        beforeMove(path);
    const int error = MoveNoReplaceAt(mFolder, name, mFamilyFolder, name);
    if (error != 0) {
        // Told apart while the family folder is still open.
        const Code inTheWay = error == EEXIST ? ExistsOrDuplicate(name) : Code::Exists;
        confirm(false);
        removeMadeFolder();
        CloseFamilyFolder();
        // Look again: only a font that is itself no longer there is gone.
        if (!Identity::At(mFolder, name).sameFile(outcome.file))
            return kept(outcome, Code::Gone);
        if (error == EEXIST)
            return kept(outcome, inTheWay);
        // The font is there, so what went is the family folder.
        if (error == ENOENT)
            return kept(outcome, Code::FolderFailed, ENOENT);
        return kept(outcome, Code::MoveFailed, error);
    }

    // The move went to the folder that was opened. Its name must still lead
    // there, and what moved must be the font that was checked; otherwise the
    // font goes back to where it was.
    const Identity nowNamed = Identity::At(mFolder, family);
    const bool fontMoved = Identity::At(mFamilyFolder, name).sameFile(outcome.file);
    if (fontMoved && nowNamed.sameFile(mFamilyId)) {
        confirm(true);
        return kept(outcome, Code::Filed);
    }
    const int back = MoveNoReplaceAt(mFamilyFolder, name, mFolder, name);
    if (back != 0) {
        // Left unconfirmed: whatever sits at the new place is settled by
        // its identity when undone.
        CloseFamilyFolder();
        return kept(outcome, Code::MoveFailed, back);
    }
    confirm(false);
    removeMadeFolder();
    CloseFamilyFolder();
    if (!fontMoved)
        return kept(outcome, Code::Gone);
    // A link to elsewhere, say, took the family's name in the meantime.
    if (nowNamed.exists && !nowNamed.folder)
        return kept(outcome, Code::Blocked);
    return kept(outcome, Code::FolderFailed, ENOENT);
}

} // namespace Filing
