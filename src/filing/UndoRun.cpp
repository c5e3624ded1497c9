// SPDX-License-Identifier: GPL-3.0-or-later
#include "UndoRun.h"

#include "Descriptor.h"
#include "FontPaths.h"
#include "Moves.h"
#include "Trash.h"

#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

using Handle = Descriptor;

// The two folders of a move, each opened without following a link: the
// font's own folder by its path, the family folder inside it by its name.
struct Places
{
    Handle source;
    Handle family; // for a move to the Trash, its files folder
    int sourceError = 0;
    int familyError = 0;
    QByteArray name;
    QByteArray toName; // the name at `to`: the Trash may give another
    QByteArray familyName;

    explicit Places(const RecordedMove &move)
        : name(FileNameOf(move.from)), toName(FileNameOf(move.to)),
          familyName(FileNameOf(FolderOf(move.to)))
    {
        source = Handle(::open(FolderOf(move.from).constData(), kFolderFlags));
        if (!source.ok()) {
            sourceError = errno;
            return;
        }
        if (!move.toTrash) {
            OpenFamily();
            return;
        }
        // Not known when the move was never confirmed: the font is not to be found.
        familyError = ENOENT;
        if (!move.to.isEmpty()) {
            family = Handle(::open(FolderOf(move.to).constData(), kFolderFlags));
            familyError = family.ok() ? 0 : errno;
        }
    }
    bool OpenFamily()
    {
        family = Handle(::openat(source.fd(), familyName.constData(), kFolderFlags));
        familyError = family.ok() ? 0 : errno;
        return family.ok();
    }
    bool AtSource(const Identity &file) const
    {
        return source.ok() && Identity::At(source.fd(), name) == file;
    }
    bool AtFamily(const Identity &file) const
    {
        return family.ok() && Identity::At(family.fd(), toName) == file;
    }
    // Removes the family folder when it is `folder` and empty.
    bool RemoveFamily(const FolderIdentity &folder) const
    {
        return folder.isValid() && FolderIdentity::At(source.fd(), familyName) == folder
               && ::unlinkat(source.fd(), familyName.constData(), AT_REMOVEDIR) == 0;
    }
};

// A folder on the way that could not be opened.
Code reasonOfOpening(int error)
{
    switch (error) {
    case ENOENT:
        return Code::Gone;
    case ELOOP:   // a link
    case ENOTDIR: // a file
        return Code::Blocked;
    default:
        return Code::MoveFailed;
    }
}

Code reasonOfMoving(int error)
{
    return error == EEXIST ? Code::Exists : error == ENOENT ? Code::Gone : Code::MoveFailed;
}

// The Trash's record of a file that has left it; only a regular file of that
// name in the Trash's info folder, reached without following a link.
void RemoveTrashInfo(const QByteArray &inTrash)
{
    const QByteArray info = TrashInfoOf(inTrash);
    const Handle folder(::open(FolderOf(info).constData(), kFolderFlags));
    const QByteArray name = FileNameOf(info);
    if (folder.ok() && Identity::At(folder.fd(), name).regular)
        ::unlinkat(folder.fd(), name.constData(), 0);
}

} // namespace

UndoRun::UndoRun(const QString &id, Direction direction, Mode mode, Origin by)
    : mDirection(direction), mMode(mode), mBy(by)
{
    if (mode == Mode::Plan) {
        const std::optional<RecordedRun> run = Journal::Read(id);
        if (!run)
            return;
        mRun = *run;
        if (mRun.running) {
            mStatus = Status::Busy;
            return;
        }
    } else {
        Journal::OpenResult opened;
        Journal journal = Journal::Open(id, &opened);
        mError = journal.error();
        switch (opened) {
        case Journal::OpenResult::Opened:
            break;
        case Journal::OpenResult::NoSuchRun:
            return;
        case Journal::OpenResult::Busy:
            mStatus = Status::Busy;
            return;
        case Journal::OpenResult::Failed:
            mStatus = Status::Failed;
            return;
        }
        // Read under the lock: no other undo changes it meanwhile.
        mRun = journal.Read();
        mJournal.emplace(std::move(journal));
    }

    if (direction == Direction::Redo) {
        // What went back from the Trash stays: redo files fonts only.
        for (const RecordedMove &move : std::as_const(mRun.moves))
            if (move.state == RecordedMove::State::PutBack && !move.toTrash)
                mTodo << move;
    } else {
        for (auto move = mRun.moves.crbegin(); move != mRun.moves.crend(); ++move) {
            if (!move->inEffect())
                continue;
            // An unconfirmed move whose font is still where it was never
            // happened (or a redo's never did): nothing to put back.
            if (move->state != RecordedMove::State::Filed) {
                const Places places(*move);
                if (!places.AtFamily(move->file) && places.AtSource(move->file)) {
                    mNeverMoved << move->number;
                    continue;
                }
            }
            mTodo << *move;
        }
    }
    mStatus = mTodo.isEmpty() ? Status::NothingToDo : Status::Ready;
    // Settled now, so that the run no longer counts as one to undo.
    if (mStatus == Status::NothingToDo && mJournal) {
        for (const int number : std::as_const(mNeverMoved))
            mJournal->NotMoved(number);
        if (direction == Direction::Undo)
            RemoveUnusedFolders();
        mJournal.reset();
    }
}

Summary UndoRun::Run(const OnOutcome &onOutcome, const std::atomic_bool *stop)
{
    Summary summary;
    summary.total = total();
    // Once only: the journal is let go at the end.
    if (mStatus != Status::Ready || mRan)
        return summary;
    mRan = true;
    const bool undo = mDirection == Direction::Undo;
    if (mJournal) {
        if (!(undo ? mJournal->BeginUndo(mBy) : mJournal->BeginRedo(mBy))) {
            mStatus = Status::Failed;
            mError = mJournal->error();
            return summary;
        }
        for (const int number : std::as_const(mNeverMoved))
            mJournal->NotMoved(number);
    }
    QList<QByteArray> left; // family folders a font left
    for (int i = 0; i < mTodo.size(); ++i) {
        if (stop && stop->load()) {
            summary.stopped = true;
            break;
        }
        const RecordedMove &move = mTodo.at(i);
        const Outcome outcome = undo ? PutBackOne(move) : FileAgain(move);
        if (mJournal && outcome.code == Code::PutBack)
            mJournal->PutBack(move.number);
        else if (mJournal && !IsSuccess(outcome.code))
            mJournal->Kept(move.number, outcome.code);
        if (outcome.code == Code::PutBack)
            left << FolderOf(move.to);
        summary.add(outcome.code);
        if (onOutcome)
            onOutcome(i, outcome);
    }
    if (mJournal) {
        if (undo) {
            RemoveMadeFolders(left);
            RemoveUnusedFolders();
        }
        if (!(undo ? mJournal->EndUndo(summary.stopped) : mJournal->EndRedo(summary.stopped))
            && mError.isEmpty())
            mError = mJournal->error();
        mJournal.reset();
    }
    return summary;
}

Outcome UndoRun::PutBackOne(const RecordedMove &move)
{
    Outcome outcome;
    outcome.path = move.to;
    outcome.newPath = move.from;
    outcome.planned = mMode == Mode::Plan;
    const Places places(move);
    const auto kept = [&](Code code) {
        outcome.code = code;
        return outcome;
    };
    if (!places.source.ok())
        return kept(reasonOfOpening(places.sourceError));
    // Back already (a killed undo, or by hand): nothing left to do.
    if (places.AtSource(move.file))
        return kept(Code::PutBack);
    if (!places.family.ok())
        return kept(reasonOfOpening(places.familyError));
    const Identity there = Identity::At(places.family.fd(), places.toName);
    if (!there.exists)
        return kept(Code::Gone);
    if (there != move.file)
        return kept(Code::Changed);
    if (Identity::At(places.source.fd(), places.name).exists)
        return kept(Code::Exists);
    if (outcome.planned)
        return kept(Code::PutBack);
    const int error = MoveNoReplaceAt(places.family.fd(), places.toName, places.source.fd(), places.name);
    if (error != 0)
        return kept(reasonOfMoving(error));
    // The name was checked, but the rename moves whatever holds it by then.
    if (!places.AtSource(move.file)) {
        MoveNoReplaceAt(places.source.fd(), places.name, places.family.fd(), places.toName);
        return kept(Code::Changed);
    }
    if (move.toTrash)
        RemoveTrashInfo(move.to);
    return kept(Code::PutBack);
}

Outcome UndoRun::FileAgain(const RecordedMove &move)
{
    Outcome outcome;
    outcome.path = move.from;
    outcome.newPath = move.to;
    outcome.planned = mMode == Mode::Plan;
    Places places(move);
    const auto kept = [&](Code code) {
        outcome.code = code;
        return outcome;
    };
    if (!places.source.ok())
        return kept(reasonOfOpening(places.sourceError));
    const Identity here = Identity::At(places.source.fd(), places.name);
    if (here != move.file) {
        // Filed again already (by hand): the place is right, the record too.
        if (!here.exists && places.AtFamily(move.file)) {
            if (mJournal && mJournal->WillMoveAgain(move.number, false, {}))
                mJournal->Moved(move.number);
            return kept(Code::Filed);
        }
        return kept(here.exists ? Code::Changed : Code::Gone);
    }
    if (!places.family.ok() && places.familyError != ENOENT)
        return kept(reasonOfOpening(places.familyError));
    if (places.family.ok() && Identity::At(places.family.fd(), places.name).exists)
        return kept(Code::Exists);
    if (outcome.planned) {
        outcome.createdFolder = !places.family.ok();
        return kept(Code::Filed);
    }

    bool made = false;
    if (!places.family.ok()) {
        if (::mkdirat(places.source.fd(), places.familyName.constData(), 0777) == 0)
            made = true;
        else if (errno != EEXIST) // made by someone else just now is as good as there
            return kept(Code::MoveFailed);
        if (!places.OpenFamily()) {
            if (made)
                ::unlinkat(places.source.fd(), places.familyName.constData(), AT_REMOVEDIR);
            return kept(reasonOfOpening(places.familyError));
        }
    }
    // A folder that was there is not this run's, whoever made it.
    const FolderIdentity folder = made ? FolderIdentity::At(places.family.fd(), {}) : FolderIdentity();
    const auto undoFolder = [&] {
        if (made)
            places.RemoveFamily(folder);
    };
    if (mJournal && !mJournal->WillMoveAgain(move.number, made, folder)) {
        undoFolder();
        return kept(Code::MoveFailed);
    }
    const int error = MoveNoReplaceAt(places.source.fd(), places.name, places.family.fd(), places.name);
    if (error == 0 && !places.AtFamily(move.file)) {
        MoveNoReplaceAt(places.family.fd(), places.name, places.source.fd(), places.name);
        outcome.code = Code::Changed;
    } else {
        outcome.code = error == 0 ? Code::Filed : reasonOfMoving(error);
    }
    if (outcome.code != Code::Filed) {
        undoFolder();
        if (mJournal)
            mJournal->NotMoved(move.number);
        return outcome;
    }
    if (mJournal)
        mJournal->Moved(move.number);
    outcome.createdFolder = made;
    return outcome;
}

void UndoRun::RemoveMadeFolders(const QList<QByteArray> &left)
{
    const QSet<QByteArray> emptied(left.begin(), left.end());
    for (const RecordedMove &move : std::as_const(mTodo)) {
        if (!move.madeFolder || !emptied.contains(FolderOf(move.to)))
            continue;
        const Places places(move);
        if (places.source.ok())
            places.RemoveFamily(move.folder); // one that still holds anything stays
    }
}

void UndoRun::RemoveUnusedFolders()
{
    // Made for a move a kill kept from happening: the record is there, the
    // font never left.
    for (const RecordedMove &move : std::as_const(mRun.moves)) {
        if (!move.madeFolder || !mNeverMoved.contains(move.number))
            continue;
        const Places places(move);
        if (places.source.ok())
            places.RemoveFamily(move.folder);
    }
    // Made just before a kill, before its move could be recorded: the folder
    // of that name born in the moment after the run said it would make it.
    // An older folder, or one made later, is someone else's.
    if (mRun.unfinishedFolder.isEmpty() || mRun.ended)
        return;
    constexpr qint64 kMomentNs = qint64(2) * 1000000000;
    const Handle parent(::open(FolderOf(mRun.unfinishedFolder).constData(), kFolderFlags));
    if (!parent.ok())
        return;
    const QByteArray name = FileNameOf(mRun.unfinishedFolder);
    const FolderIdentity folder = FolderIdentity::At(parent.fd(), name);
    if (folder.isValid() && folder.bornNs >= mRun.unfinishedFolderAt
        && folder.bornNs - mRun.unfinishedFolderAt < kMomentNs)
        ::unlinkat(parent.fd(), name.constData(), AT_REMOVEDIR); // one that holds anything stays
}

} // namespace Filing
