#include "UndoFiling.h"

#include "Window1.h"

UndoFiling::UndoFiling(Window1 *window, QList<Filing::Move> moves)
    : mWindow(window), mMoves(std::move(moves))
{
}

void UndoFiling::undo()
{
    mDone = false;
    mWindow->MoveRun(&mMoves, true);
}

void UndoFiling::redo()
{
    // QUndoStack::push() calls redo(); the run itself did that work.
    if (mDone)
        return;
    mDone = true;
    mWindow->MoveRun(&mMoves, false);
}
