// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Engine.h"
#include "Journal.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace Filing {

// Undoes, or redoes, one run recorded in the journal, by identity: a font is
// put back only when the file at its new place is the very file the run
// moved (the same device, inode, size and modification time, a regular file)
// reached without following a link, and only to a place where nothing is;
// redo files again only that same file, by the same rules. Every step goes
// through directory handles. A family folder goes only when the run made it,
// it is the same folder, and it is empty; a redo that finds the folder there
// already takes it for the user's, never to be removed.
//
// A run that moved duplicates to the Trash is undone alike: the file in the
// Trash must be the very file, it goes back only where nothing is, and the
// Trash's record of it goes with it; such a run is not redone.
//
// Each font gets a true outcome: put back (redo: filed), or kept with the
// reason: changed (the file there is not the one moved), exists (something
// is at the place it would go), gone, blocked (a link or a non-folder is in
// the way), move-failed (the system refused the move).
//
// The moves are held by value: an UndoRun can be made on one thread and run
// on another.
class UndoRun
{
public:
    enum class Direction { Undo, Redo };
    enum class Status {
        Ready,
        NoSuchRun,
        Busy,        // another program holds the run: it is still going, or being undone
        NothingToDo, // nothing of the run is in effect (redo: nothing was put back)
        Failed,      // the journal could not be opened or written: error() says why
    };

    // Reads run `id`; unless `mode` is Plan, holds it until the undo is done.
    UndoRun(const QString &id, Direction direction, Mode mode, Origin by);

    Status status() const { return mStatus; }
    QString error() const { return mError; }
    const RecordedRun &run() const { return mRun; }
    // The fonts Run() acts on: the moves in effect (redo: those put back).
    int total() const { return int(mTodo.size()); }

    using OnOutcome = std::function<void(int index, const Outcome &outcome)>;
    // Undo goes from the newest move to the oldest, redo the other way; both
    // stop between fonts once *stop is set. Acts once; later calls do nothing. An outcome's path is where the
    // font was looked for, its newPath where it goes (would go, when planned).
    Summary Run(const OnOutcome &onOutcome, const std::atomic_bool *stop = nullptr);

private:
    Outcome PutBackOne(const RecordedMove &move);
    Outcome FileAgain(const RecordedMove &move);
    void RemoveMadeFolders(const QList<QByteArray> &left);
    // Family folders the run made and no font went into.
    void RemoveUnusedFolders();

    Direction mDirection;
    Mode mMode;
    Origin mBy;
    Status mStatus = Status::NoSuchRun;
    bool mRan = false;
    QString mError;
    std::optional<Journal> mJournal; // held while the undo is to come
    RecordedRun mRun;
    QList<RecordedMove> mTodo;
    QList<int> mNeverMoved; // unconfirmed moves whose font is still where it was
};

} // namespace Filing
