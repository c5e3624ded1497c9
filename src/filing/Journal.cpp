// SPDX-License-Identifier: GPL-3.0-or-later
#include "Journal.h"

#include "FontPaths.h"
#include "JsonLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Filing {

namespace {

// Every run file is named by its run id plus this suffix; runIds strips it again, with sizeof
// counting the closing zero.
const char kSuffix[] = ".jsonl";

// The system's text for an errno, copied into a QString and kept in mError for the caller to show.
QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// UTC time with milliseconds, in ISO form, for the "at" field of end, begin, undo and redo
// records.
QByteArray now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1();
}

// Device and inode numbers are unsigned 64-bit: more than a JSON number
// holds exactly everywhere, so they are written as decimal strings
// (JsonLine::Unsigned), and paths, which are bytes, in base64.
quint64 bigNumberOf(const QJsonValue &value, bool *ok)
{
    // Expects a decimal string, as JsonLine::Unsigned writes it; any other JSON value reads as an
    // empty string, which sets *ok to false.
    return value.toString().toULongLong(ok);
}

// Base64 decoding aborts on any stray character, so a damaged path gives nothing rather than wrong
// bytes; a decoded NUL is refused too, since the path is later handed on as a C string.
std::optional<QByteArray> pathOf(const QJsonValue &value)
{
    if (!value.isString())
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.contains('\0'))
        return {};
    return decoded.decoded;
}

// The folder's identity is written only when the move made the family folder; takeFolder reads it
// back only then.
void putFolder(JsonLine &record, bool made, const FolderIdentity &folder)
{
    record.Flag("made", made);
    if (made)
        record.Unsigned("dirDev", folder.device)
            .Unsigned("dirIno", folder.inode)
            .Number("dirBorn", folder.bornNs);
}

// Without "made" the record is whole, with an empty identity; with it, device and inode must both
// parse, while a missing birth time reads as 0, which FolderIdentity::operator== treats as
// unknown.
bool takeFolder(const QJsonObject &record, bool *made, FolderIdentity *folder)
{
    *made = record.value(QLatin1String("made")).toBool(false);
    *folder = {};
    if (!*made)
        return true;
    bool devOk = false, inoOk = false;
    folder->device = bigNumberOf(record.value(QLatin1String("dirDev")), &devOk);
    folder->inode = bigNumberOf(record.value(QLatin1String("dirIno")), &inoOk);
    folder->bornNs = record.value(QLatin1String("dirBorn")).toInteger(0);
    return devOk && inoOk;
}

// One path step: not empty, no "." or "..", no slash, so joining it to a folder can neither climb
// out nor reach deeper.
bool isName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

// The root joins without a doubled slash: ("/", "a") gives "/a", and ("/x", "a") gives "/x/a".
QByteArray inFolder(const QByteArray &folder, const QByteArray &name)
{
    return (folder == "/" ? QByteArray() : folder) + '/' + name;
}

// Only the shape of move the engine makes, a font into a folder next to it
// under its own name, is recorded: where it went is the family folder's name.
QByteArray filedTo(const QByteArray &from, const QByteArray &family)
{
    // Only an absolute, clean source with a plain file name and a plain family name is accepted;
    // any other shape gives empty, which Parse counts as unread and WillMove refuses.
    if (!from.startsWith('/') || CleanPath(from) != from || !isName(FileNameOf(from))
        || !isName(family))
        return {};
    // For example, from "/f/a.otf" with family "Sans" this gives "/f/Sans/a.otf".
    return inFolder(inFolder(FolderOf(from), family), FileNameOf(from));
}

// Where the Trash put a file: an absolute path in a folder named "files".
bool isTrashPlace(const QByteArray &path)
{
    // For example, "/t/files/a.otf" passes; only the name of the last folder is checked, not the
    // rest of the path.
    return path.startsWith('/') && CleanPath(path) == path && isName(FileNameOf(path))
           && FileNameOf(FolderOf(path)) == "files";
}

// The identity of the font a record names; false when it is not whole.
bool takeFile(const QJsonObject &r, Identity *file)
{
    // Records are written only for regular files, so exists and regular are set without being
    // read. Size defaults to -1 so that a missing size fails; mtime is checked for being present,
    // not by its value.
    bool devOk = false, inoOk = false;
    file->exists = true;
    file->regular = true;
    file->device = dev_t(bigNumberOf(r.value(QLatin1String("dev")), &devOk));
    file->inode = ino_t(bigNumberOf(r.value(QLatin1String("ino")), &inoOk));
    file->size = off_t(r.value(QLatin1String("size")).toInteger(-1));
    file->modifiedNs = r.value(QLatin1String("mtime")).toInteger(-1);
    return devOk && inoOk && file->size >= 0 && r.value(QLatin1String("mtime")).isDouble();
}

// Device and inode go out as decimal strings and size and mtime as plain numbers, which is what
// takeFile reads back.
void putFile(JsonLine &record, const Identity &file)
{
    record.Unsigned("dev", quint64(file.device))
        .Unsigned("ino", quint64(file.inode))
        .Number("size", qint64(file.size))
        .Number("mtime", file.modifiedNs);
}

// Without O_NOFOLLOW, so a journal folder reached through a symbolic link is still opened.
int openFolder(const QByteArray &path)
{
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// pread from offset 0 reads the whole file whatever the descriptor's position, which O_APPEND
// writes move. It stops at end of file or at the first error and returns whatever it had by then.
QByteArray readFrom(int fd)
{
    QByteArray data;
    char block[65536];
    off_t at = 0;
    ssize_t got;
    while ((got = ::pread(fd, block, sizeof block, at)) > 0) {
        data.append(block, got);
        at += got;
    }
    return data;
}

// The journal's own files only: a regular file named <id>.jsonl.
int openRunFile(int folder, const QString &id, int flags)
{
    // Every caller's id has passed IsRunId or was made by Create, so it is ASCII and Latin-1 keeps
    // it unchanged.
    const QByteArray name = id.toLatin1() + kSuffix;
    const int fd = ::openat(folder, name.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = ENOENT;
        return -1;
    }
    return fd;
}

// A shared lock fails only while another open file holds the exclusive lock that Open and Create
// take. So EWOULDBLOCK means some program is writing that run; any other error counts as not held.
bool heldElsewhere(int fd)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

QStringList runIds(int folder)
{
    QStringList ids;
    // The folder is duplicated because closedir closes the descriptor that fdopendir takes, and
    // the caller still needs its own.
    const int copy = ::dup(folder);
    DIR *dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return ids;
    }
    // A read error simply ends the listing, giving the ids found so far.
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.endsWith(kSuffix))
            continue;
        const QString id = QString::fromLatin1(name.chopped(qsizetype(sizeof kSuffix) - 1));
        if (Journal::IsRunId(id))
            ids << id;
    }
    ::closedir(dir);
    // Ids begin with a fixed-width digit time stamp, so descending string order puts the newest
    // first.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    return ids;
}

std::optional<RecordedRun> readRun(int folder, const QString &id)
{
    const int fd = openRunFile(folder, id, O_RDONLY);
    if (fd < 0)
        return {};
    RecordedRun run = RecordedRun::Parse(readFrom(fd), id);
    // true while another program holds this run's file locked for writing.
    run.running = heldElsewhere(fd);
    ::close(fd);
    return run;
}

// Keeps the newest runs; removes nothing but older runs' files, and none
// that a program holds.
void prune(int folder)
{
    const QStringList ids = runIds(folder);
    // The first kKeptRuns ids are the newest and are kept; only the ones after them are removed.
    for (qsizetype i = Journal::kKeptRuns; i < ids.size(); ++i) {
        const int fd = openRunFile(folder, ids.at(i), O_RDONLY);
        if (fd < 0)
            continue;
        struct stat held, named;
        const QByteArray name = ids.at(i).toLatin1() + kSuffix;
        // A file is removed only if its exclusive lock is won at once, so no program holds it, and
        // only if the name still leads to the locked file, so a file put in its place meanwhile is
        // left alone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
            && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            ::unlinkat(folder, name.constData(), 0);
        ::close(fd);
    }
}

} // namespace

FolderIdentity FolderIdentity::At(int folder, const QByteArray &name)
{
    FolderIdentity identity;
    // An empty name makes AT_EMPTY_PATH stat the descriptor `folder` itself.
    const int flags = AT_SYMLINK_NOFOLLOW | (name.isEmpty() ? AT_EMPTY_PATH : 0);
    struct statx info;
    // The birth time is asked for to tell a folder apart from one made later with a reused inode;
    // bornNs stays 0 when the file system gives none.
    if (::statx(folder, name.constData(), flags, STATX_TYPE | STATX_INO | STATX_BTIME, &info) == 0) {
        if (!S_ISDIR(info.stx_mode))
            return identity;
        identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
        identity.inode = info.stx_ino;
        if (info.stx_mask & STATX_BTIME)
            identity.bornNs = qint64(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec;
        return identity;
    }
    // Falls back to fstatat, which gives no birth time, only when statx itself is missing
    // (ENOSYS); any other failure, or a result that is not a folder, gives an empty identity.
    struct stat plain;
    if (errno != ENOSYS || ::fstatat(folder, name.constData(), &plain, flags) != 0
        || !S_ISDIR(plain.st_mode))
        return identity;
    identity.device = plain.st_dev;
    identity.inode = plain.st_ino;
    return identity;
}

bool FolderIdentity::operator==(const FolderIdentity &o) const
{
    // Birth times count only when both sides have one, so a record without a birth time still
    // matches on device and inode.
    return device == o.device && inode == o.inode
           && (bornNs == 0 || o.bornNs == 0 || bornNs == o.bornNs);
}

const char *OriginName(Origin origin)
{
    // The "by" text of run, undo and redo records.
    return origin == Origin::Window ? "window" : "cli";
}

int RecordedRun::moved() const
{
    return int(std::count_if(moves.begin(), moves.end(), [](const RecordedMove &move) {
        // Counts every move that left NotMoved, including those put back since.
        return move.state != RecordedMove::State::NotMoved;
    }));
}

int RecordedRun::inEffect() const
{
    // The moves whose inEffect() is true.
    return int(std::count_if(moves.begin(), moves.end(),
                             [](const RecordedMove &move) { return move.inEffect(); }));
}

RecordedRun RecordedRun::Parse(const QByteArray &bytes, const QString &id)
{
    using State = RecordedMove::State;
    RecordedRun run;
    run.id = id;
    // Moves are keyed by number; QMap keeps run.moves in number order, whatever order the records
    // came in.
    QMap<int, RecordedMove> moves;
    bool header = false;
    // A file that ends in a newline splits into a last empty piece, so every complete record is
    // followed by one more piece.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        // The last piece has no newline: a record a kill cut short.
        if (i == lines.size() - 1) {
            if (!line.isEmpty())
                ++run.unreadLines;
            break;
        }
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject()) {
            ++run.unreadLines;
            continue;
        }
        const QJsonObject r = document.object();
        const QString type = r.value(QLatin1String("t")).toString();
        // Any record of another type clears the folder an mkdir named, so it is left as unfinished
        // only while the mkdir is the last readable record.
        if (type != QLatin1String("mkdir")) {
            run.unfinishedFolder.clear();
            run.unfinishedFolderAt = 0;
        }
        const int n = int(r.value(QLatin1String("n")).toInteger(-1));
        // A number already recorded lets the confirmations and put-back records that follow find
        // their move.
        const auto found = moves.find(n);
        RecordedMove *move = found == moves.end() ? nullptr : &found.value();
        // Only the first "run" record is the header; a later one falls through to the branch for
        // unnumbered records and changes nothing.
        if (type == QLatin1String("run") && !header) {
            header = true;
            run.started = QDateTime::fromString(r.value(QLatin1String("at")).toString(),
                                                Qt::ISODateWithMs);
            run.by = r.value(QLatin1String("by")).toString().toUtf8();
            run.toTrash = r.value(QLatin1String("trash")).toBool(false);
            // Folder paths that do not decode are dropped, and the rest are kept.
            for (const QJsonValue &folder : r.value(QLatin1String("folders")).toArray())
                if (const auto path = pathOf(folder))
                    run.folders << *path;
            run.moreFolders = int(r.value(QLatin1String("more")).toInteger(0));
        } else if ((type == QLatin1String("move") || type == QLatin1String("trash"))
                   && (n < 0 || move)) {
            // The first record with a given number stays, and the repeat is counted as unread.
            ++run.unreadLines; // no number, or one taken already
        } else if (type == QLatin1String("move")) {
            RecordedMove m;
            m.number = n;
            const auto from = pathOf(r.value(QLatin1String("from")));
            const auto family = pathOf(r.value(QLatin1String("family")));
            // The destination is not stored in the record but derived from source and family, as
            // filedTo derives it when writing.
            const QByteArray to = from && family ? filedTo(*from, *family) : QByteArray();
            const bool fileOk = takeFile(r, &m.file);
            const bool folderOk = takeFolder(r, &m.madeFolder, &m.folder);
            if (to.isEmpty() || !fileOk || !folderOk) {
                ++run.unreadLines;
                continue;
            }
            m.from = *from;
            m.to = to;
            moves.insert(n, m);
        } else if (type == QLatin1String("trash")) {
            RecordedMove m;
            m.number = n;
            m.toTrash = true;
            const auto from = pathOf(r.value(QLatin1String("from")));
            if (!from || !from->startsWith('/') || CleanPath(*from) != *from
                || !isName(FileNameOf(*from)) || !takeFile(r, &m.file)) {
                ++run.unreadLines;
                continue;
            }
            m.from = *from;
            moves.insert(n, m);
        } else if (type == QLatin1String("mkdir")) {
            const auto folder = pathOf(r.value(QLatin1String("in")));
            const auto family = pathOf(r.value(QLatin1String("family")));
            const qint64 at = r.value(QLatin1String("at")).toInteger(0);
            if (!folder || !family || !folder->startsWith('/') || CleanPath(*folder) != *folder
                || !isName(*family) || at <= 0) {
                ++run.unreadLines;
                continue;
            }
            // "/" with "Sans" gives "/Sans", and "/f" with "Sans" gives "/f/Sans".
            run.unfinishedFolder = (*folder == "/" ? QByteArray() : *folder) + '/' + *family;
            run.unfinishedFolderAt = at;
            continue;
        } else if (!move) {
            // Records with no known move number: end, undone and redo change the run, and any
            // other type here changes nothing.
            if (type == QLatin1String("end")) {
                run.ended = true;
                run.stopped = r.value(QLatin1String("stopped")).toBool();
            } else if (type == QLatin1String("undone")) {
                run.undone = true;
            } else if (type == QLatin1String("redo")) {
                run.undone = false;
            }
        } else if (type == QLatin1String("moved") && !move->toTrash) {
            // A "moved" confirmation settles only a move still in flight; one for a trash move, or
            // for a move already settled, is ignored.
            if (move->state == State::Moving || move->state == State::MovingAgain)
                move->state = State::Filed;
        } else if (type == QLatin1String("trashed") && move->toTrash) {
            const auto to = pathOf(r.value(QLatin1String("to")));
            // The Trash place is taken only in the shape of a Trash entry, since an undo finds the
            // font there by this path alone.
            if (move->state == State::Moving && to && isTrashPlace(*to)) {
                move->to = *to;
                move->state = State::Filed;
            }
        } else if (type == QLatin1String("failed")) {
            // A failed first move goes back to NotMoved, but a failed redo goes back to PutBack,
            // where the font was before the redo.
            if (move->state == State::Moving)
                move->state = State::NotMoved;
            else if (move->state == State::MovingAgain)
                move->state = State::PutBack;
        } else if (type == QLatin1String("back")) {
            if (move->inEffect())
                move->state = State::PutBack;
        } else if (type == QLatin1String("again") && move->state == State::PutBack) {
            bool made = false;
            FolderIdentity folder;
            // The redo's folder identity replaces the first one; a malformed record leaves the
            // move put back.
            if (takeFolder(r, &made, &folder)) {
                move->state = State::MovingAgain;
                move->madeFolder = made;
                move->folder = folder;
            }
        }
    }
    run.moves = moves.values();
    if (!run.started.isValid()) {
        // With no readable header, the start time comes from the id's first 19 characters, a UTC
        // stamp in the same form Create writes.
        run.started = QDateTime::fromString(id.left(19), QStringLiteral("yyyyMMdd'T'HHmmss.zzz"));
        run.started.setTimeSpec(Qt::UTC);
    }
    return run;
}

QByteArray Journal::Folder()
{
    // XDG_STATE_HOME if absolute, else HOME's .local/state, else the password database's home,
    // else the root; a folder of the program's name goes under it.
    QByteArray state = qgetenv("XDG_STATE_HOME");
    // As the XDG base directories say: a relative path is to be ignored.
    if (!state.startsWith('/')) {
        QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/')) {
            const passwd *user = ::getpwuid(::getuid());
            home = user ? QByteArray(user->pw_dir) : QByteArray("/");
        }
        state = home + "/.local/state";
    }
    return CleanPath(state + "/familyfiler");
}

bool Journal::IsRunId(const QString &id)
{
    // The shape Create gives ids: time stamp, process id, and an optional attempt number. An id of
    // this shape has no slash or dot step, so it cannot name a file outside the journal folder.
    static const QRegularExpression shape(
        QStringLiteral("^[0-9]{8}T[0-9]{6}\\.[0-9]{3}-[0-9]+(-[0-9]+)?$"));
    return shape.match(id).hasMatch();
}

QList<RecordedRun> Journal::Runs()
{
    QList<RecordedRun> runs;
    const int folder = openFolder(Folder());
    if (folder < 0)
        return runs;
    // Newest first; a run whose file is no longer a regular file, or cannot be opened, is left
    // out.
    for (const QString &id : runIds(folder))
        if (auto run = readRun(folder, id))
            runs << *run;
    ::close(folder);
    return runs;
}

QStringList Journal::RunIds()
{
    const int folder = openFolder(Folder());
    if (folder < 0)
        return {};
    const QStringList ids = runIds(folder);
    ::close(folder);
    return ids;
}

std::optional<RecordedRun> Journal::Read(const QString &id)
{
    if (!IsRunId(id))
        return {};
    const int folder = openFolder(Folder());
    if (folder < 0)
        return {};
    auto run = readRun(folder, id);
    ::close(folder);
    return run;
}

Journal::Journal(Origin origin, const QList<QByteArray> &folders, bool toTrash)
    : mOrigin(origin), mToTrash(toTrash), mFolders(folders)
{
}

Journal Journal::Open(const QString &id, OpenResult *result)
{
    Journal journal;
    *result = OpenResult::NoSuchRun;
    if (!IsRunId(id))
        return journal;
    const int folder = openFolder(Folder());
    if (folder < 0)
        return journal;
    // Opened for appending the records of an undo or a redo to a run that already exists.
    const int fd = openRunFile(folder, id, O_RDWR | O_APPEND);
    // Saved here because close may change errno.
    const int error = errno;
    ::close(folder);
    if (fd < 0) {
        *result = error == ENOENT ? OpenResult::NoSuchRun : OpenResult::Failed;
        journal.mError = errnoText(error);
        return journal;
    }
    // Not waited for: while another program holds the run, the answer is Busy.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *result = errno == EWOULDBLOCK ? OpenResult::Busy : OpenResult::Failed;
        journal.mError = errnoText(errno);
        ::close(fd);
        return journal;
    }
    journal.mFd = fd;
    journal.mId = id;
    *result = OpenResult::Opened;
    return journal;
}

Journal::Journal(Journal &&other) noexcept
{
    *this = std::move(other);
}

Journal &Journal::operator=(Journal &&other) noexcept
{
    if (this != &other) {
        // Closes what this journal held first, which may write its pending confirmations.
        Close();
        mFd = std::exchange(other.mFd, -1);
        mId = std::move(other.mId);
        mError = std::move(other.mError);
        mOrigin = other.mOrigin;
        mToTrash = other.mToTrash;
        mFolders = std::move(other.mFolders);
        mNextMove = other.mNextMove;
        mOut = std::move(other.mOut);
        // A moved-from buffer is not promised to be empty, and the other journal, now without a
        // descriptor, must have nothing left to write.
        other.mOut.clear();
    }
    return *this;
}

Journal::~Journal()
{
    Close();
}

void Journal::Close()
{
    if (mFd >= 0) {
        // Confirmations still waiting; a kill would have lost them, which the
        // records allow for, but an ordinary end writes them.
        if (!mOut.empty())
            Write(mOut.size());
        ::close(mFd);
    }
    mFd = -1;
    // Runs even with no file open, so confirmations queued without one are dropped.
    mOut.clear();
}

RecordedRun Journal::Read() const
{
    // With the confirmations not yet written: the run as far as it went.
    return RecordedRun::Parse(mFd < 0 ? QByteArray() : readFrom(mFd) + QByteArrayView(mOut), mId);
}

bool Journal::Create()
{
    const QByteArray path = Folder();
    if (!MakePrivateFolders(path)) {
        mError = errnoText(errno);
        return false;
    }
    const int folder = openFolder(path);
    if (folder < 0) {
        mError = errnoText(errno);
        return false;
    }
    const QDateTime started = QDateTime::currentDateTimeUtc();
    // The id is the UTC time to the millisecond plus the process id; a clash adds "-2", "-3" and
    // so on, at most up to "-99".
    const QString base = started.toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz")) + QLatin1Char('-')
                         + QString::number(::getpid());
    for (int attempt = 1; mFd < 0 && attempt < 100; ++attempt) {
        mId = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        const QByteArray name = mId.toLatin1() + kSuffix;
        // O_EXCL turns a file another run made first into a clash that moves on to the next name,
        // never a file shared with it.
        mFd = ::openat(folder, name.constData(),
                       O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Any error other than a clash ends the attempts at once.
        if (mFd < 0 && errno != EEXIST)
            break;
    }
    if (mFd < 0) {
        mError = errnoText(errno);
        mId.clear();
        ::close(folder);
        return false;
    }
    ::flock(mFd, LOCK_EX);
    // Pruned after the new file is made and locked, so this run counts among those kept and
    // another program's prune leaves it alone.
    prune(folder);
    ::close(folder);

    JsonLine header(mOut, "run");
    header.Number("v", 1)
        .Text("id", mId.toLatin1())
        .Text("at", started.toString(Qt::ISODateWithMs).toLatin1())
        .Text("by", OriginName(mOrigin))
        .BytesList("folders", mFolders.mid(0, kKeptFolders));
    if (mFolders.size() > kKeptFolders)
        header.Number("more", mFolders.size() - kKeptFolders);
    if (mToTrash)
        header.Flag("trash", true);
    header.End();
    // The header starts at 0, so if its write fails nothing stays queued.
    return Write(0);
}

bool Journal::Ready()
{
    // The file is made on the first record. Once creation has failed mError is set, so no second
    // attempt is made; after Close a set mId likewise stops any further records.
    return mFd >= 0 || (mId.isEmpty() && mError.isEmpty() && Create());
}

bool Journal::Write(size_t recordAt)
{
    // One write: a killed program leaves each record whole or not at all, but
    // for the last, which the reader passes over.
    size_t done = 0;
    // A record is given to write whole, so a kill leaves it whole or not at all, except the last,
    // which the reader skips.
    while (done < mOut.size()) {
        const ssize_t wrote = ::write(mFd, mOut.data() + done, mOut.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A write of zero bytes is taken as a full disk.
            mError = errnoText(wrote < 0 ? errno : ENOSPC);
            // The record is not made; what is left of the confirmations
            // before it goes with the next write.
            mOut.erase(std::max(recordAt, done));
            mOut.erase(0, done);
            return false;
        }
        done += size_t(wrote);
    }
    mOut.clear();
    return true;
}

bool Journal::Confirm(const char *type, int number)
{
    if (!Ready())
        return false;
    // Only queued: it goes out with the next record, or at Close; a kill before then leaves the
    // move without its confirmation.
    JsonLine(mOut, type).Number("n", number).End();
    return true;
}

bool Journal::Sync()
{
    if (mFd < 0)
        return false;
    // fdatasync for the records, then fsync of the folder for the file's name; both must succeed
    // for true.
    bool synced = ::fdatasync(mFd) == 0;
    // The file's name too, so that the run is found after a power cut.
    const int folder = openFolder(Folder());
    if (folder >= 0) {
        synced = ::fsync(folder) == 0 && synced;
        ::close(folder);
    }
    // Closed afterwards, so no record can be added to this run by this journal.
    Close();
    return synced;
}

int Journal::WillMove(const QByteArray &from, const QByteArray &to, const Identity &file,
                      bool madeFolder, const FolderIdentity &folder)
{
    const QByteArray family = FileNameOf(FolderOf(to));
    // Only "from" and "family" are recorded, so "to" must be exactly the place filedTo derives
    // from them.
    if (filedTo(from, family) != to) {
        mError = QStringLiteral("not a move into a family folder");
        return -1;
    }
    if (!Ready())
        return -1;
    const int number = mNextMove;
    const size_t at = mOut.size();
    JsonLine record(mOut, "move");
    record.Number("n", number).Bytes("from", from).Bytes("family", family);
    putFile(record, file);
    putFolder(record, madeFolder, folder);
    record.End();
    // The record is written before the rename, and the number advances only once it is written, so
    // a failed record leaves no gap in the numbering.
    if (!Write(at))
        return -1;
    ++mNextMove;
    return number;
}

bool Journal::WillMakeFolder(const QByteArray &folder, const QByteArray &family)
{
    if (!folder.startsWith('/') || CleanPath(folder) != folder || !isName(family)) {
        mError = QStringLiteral("not a path the journal takes");
        return false;
    }
    if (!Ready())
        return false;
    const size_t at = mOut.size();
    // The time comes from the clock that file times use, so a folder made after this record is not
    // born before its "at".
    JsonLine(mOut, "mkdir").Bytes("in", folder).Bytes("family", family).Number("at", FileClockNs()).End();
    return Write(at);
}

qint64 Journal::FileClockNs()
{
    // File times come from the coarse clock, which may lag the fine one.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int Journal::WillTrash(const QByteArray &from, const Identity &file)
{
    if (!from.startsWith('/') || CleanPath(from) != from || !isName(FileNameOf(from))) {
        mError = QStringLiteral("not a path the journal takes");
        return -1;
    }
    if (!Ready())
        return -1;
    const int number = mNextMove;
    const size_t at = mOut.size();
    JsonLine record(mOut, "trash");
    record.Number("n", number).Bytes("from", from);
    putFile(record, file);
    record.End();
    // As with WillMove, the number advances only once the record is written.
    if (!Write(at))
        return -1;
    ++mNextMove;
    return number;
}

bool Journal::Trashed(int number, const QByteArray &inTrash)
{
    // Written at once: an undo finds the font in the Trash by this record only.
    if (!Ready())
        return false;
    const size_t at = mOut.size();
    JsonLine(mOut, "trashed").Number("n", number).Bytes("to", inTrash).End();
    return Write(at);
}

bool Journal::Moved(int number)
{
    return Confirm("moved", number);
}

bool Journal::NotMoved(int number)
{
    return Confirm("failed", number);
}

bool Journal::Record(const char *type, int number, const char *key, QByteArrayView value)
{
    if (!Ready())
        return false;
    const size_t at = mOut.size();
    JsonLine record(mOut, type);
    // A negative number leaves out "n", and a null key leaves out the text field.
    if (number >= 0)
        record.Number("n", number);
    if (key)
        record.Text(key, value);
    record.End();
    return Write(at);
}

bool Journal::End(bool stopped)
{
    // With no file ever opened, the run is whole only if no record failed to start it.
    if (mFd < 0)
        return mError.isEmpty();
    const size_t at = mOut.size();
    JsonLine(mOut, "end").Text("at", now()).Flag("stopped", stopped).End();
    const bool written = Write(at);
    // The end record is written, then synced and closed; both steps must succeed.
    return Sync() && written;
}

bool Journal::BeginUndo(Origin origin)
{
    return Begin("undo", origin);
}

bool Journal::Begin(const char *type, Origin origin)
{
    if (!Ready())
        return false;
    const size_t at = mOut.size();
    JsonLine(mOut, type).Text("at", now()).Text("by", OriginName(origin)).End();
    return Write(at);
}

bool Journal::PutBack(int number)
{
    return Record("back", number);
}

bool Journal::Kept(int number, Code reason)
{
    // The reason is stored by CodeName.
    return Record("kept", number, "reason", CodeName(reason));
}

bool Journal::EndUndo(bool stopped)
{
    // A stopped undo leaves the run to be undone still.
    const bool written = Record(stopped ? "undo-stopped" : "undone", -1, "at", now());
    return Sync() && written;
}

bool Journal::BeginRedo(Origin origin)
{
    return Begin("redo", origin);
}

bool Journal::WillMoveAgain(int number, bool madeFolder, const FolderIdentity &folder)
{
    if (!Ready())
        return false;
    const size_t at = mOut.size();
    JsonLine record(mOut, "again");
    record.Number("n", number);
    // The folder identity is recorded again, since a redo may make the family folder anew; Parse
    // moves a put-back move to MovingAgain with it.
    putFolder(record, madeFolder, folder);
    record.End();
    return Write(at);
}

bool Journal::EndRedo(bool stopped)
{
    // Like EndUndo, written then synced and closed; a stopped redo is recorded as such.
    const bool written = Record(stopped ? "redo-stopped" : "redone", -1, "at", now());
    return Sync() && written;
}

} // namespace Filing
