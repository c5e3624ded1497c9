// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDropEvent;
class QMimeData;

// What the window takes from a drag: local files and folders, never handed
// back to the source as a move (a source may delete what it thinks was moved).
namespace DropIntake {

bool CarriesFiles(const QMimeData *data);

// Accepts a drag enter, move or drop of files as a copy (or a link when the
// source allows no copy). Returns false, and ignores the event, otherwise.
bool Accept(QDropEvent *event);

} // namespace DropIntake
