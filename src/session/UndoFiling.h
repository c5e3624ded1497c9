// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Moves.h"

#include <QList>
#include <QUndoCommand>

#include <memory>

class FilingSession;

// A run as one undoable command: undo puts every font it filed back where it
// was, redo files them again. The session moves them off its thread, on a copy
// of the moves; what the moving learns (a folder made again) comes back here.
class UndoFiling : public QUndoCommand
{
public:
    // `continues`: the run went on after a stopped one, so that one Undo takes
    // both back.
    UndoFiling(FilingSession *session, QList<Filing::Move> moves, bool continues);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    const QList<Filing::Move> &Moves() const { return *mMoves; }

private:
    FilingSession *mSession;
    std::shared_ptr<QList<Filing::Move>> mMoves;
    bool mContinues;
    bool mDone = true; // pushed after the run has already filed the fonts
};
