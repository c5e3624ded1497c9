// SPDX-License-Identifier: GPL-3.0-or-later
#include "UndoFiling.h"

#include "FilingSession.h"

UndoFiling::UndoFiling(FilingSession *session, QList<Filing::Move> moves, bool continues)
    : mSession(session), mMoves(std::make_shared<QList<Filing::Move>>(std::move(moves))),
      mContinues(continues)
{
}

void UndoFiling::undo()
{
    mDone = false;
    mSession->MoveRun(mMoves, true);
}

void UndoFiling::redo()
{
    // QUndoStack::push() calls redo(); the run itself did that work.
    if (mDone)
        return;
    mDone = true;
    mSession->MoveRun(mMoves, false);
}

int UndoFiling::id() const
{
    return 1;
}

bool UndoFiling::mergeWith(const QUndoCommand *other)
{
    // The stack asks only about commands of this id.
    const auto *next = static_cast<const UndoFiling *>(other);
    if (!next->mContinues)
        return false;
    *mMoves += *next->mMoves;
    return true;
}
