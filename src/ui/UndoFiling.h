#pragma once

#include "Moves.h"

#include <QList>
#include <QUndoCommand>

class Window1;

// The last run as one undoable command: undo puts every font it filed back
// where it was, redo files them again. The window does the moving, off its
// own thread.
class UndoFiling : public QUndoCommand
{
public:
    UndoFiling(Window1 *window, QList<Filing::Move> moves);

    void undo() override;
    void redo() override;

    const QList<Filing::Move> &Moves() const { return mMoves; }

private:
    Window1 *mWindow;
    QList<Filing::Move> mMoves;
    bool mDone = true; // pushed after the run has already filed the fonts
};
