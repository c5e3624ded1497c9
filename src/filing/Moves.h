#pragma once

#include <QByteArray>
#include <QList>

namespace Filing {

// Moves the entry `from` of the folder `fromFd` to `to` in the folder `toFd`
// (AT_FDCWD: paths) without ever replacing what is at `to` and without
// following a link. Returns 0, or the errno that says why not (EEXIST when
// something is in the way).
int MoveNoReplaceAt(int fromFd, const char *from, int toFd, const char *to);
int MoveNoReplace(const QByteArray &from, const QByteArray &to);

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
