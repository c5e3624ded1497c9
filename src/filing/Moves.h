// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

namespace Filing {

// Moves `from` to `to` without ever replacing what is at `to`. Returns 0, or
// the errno that says why not (EEXIST when something is in the way).
int MoveNoReplace(const QByteArray &from, const QByteArray &to);
// The same between names in folders open as directory handles (AT_FDCWD for
// the current folder); no link on the way is followed.
int MoveNoReplaceAt(int fromFolder, const QByteArray &fromName, int toFolder,
                    const QByteArray &toName);

// One font a run filed: where it was, where it went, and whether the run made
// its family folder.
struct Move
{
    QByteArray from;
    QByteArray to;
    bool createdFolder = false;
};

// Puts each font back where it was, the newest move first, never replacing
// anything; then removes each family folder the run made, if it is empty
// again. Returns, per move, whether the font went back.
QList<bool> PutBack(const QList<Move> &moves);

// Moves each font again, the oldest first, making its family folder when it
// is missing (and noting that in the move). Returns, per move, whether it moved.
QList<bool> MoveAgain(QList<Move> &moves);

} // namespace Filing
