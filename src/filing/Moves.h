// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace Filing {

// Moves `fromName` in the folder open as `fromFolder` to `toName` in
// `toFolder` (directory handles, or AT_FDCWD for the current folder) without
// ever replacing what is there, and without following a link on the way.
// Returns 0, or the errno that says why not (EEXIST when something is in the way).
int MoveNoReplaceAt(int fromFolder, const QByteArray &fromName, int toFolder,
                    const QByteArray &toName);

} // namespace Filing
