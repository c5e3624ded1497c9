// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Identity.h"
#include "Outcome.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>

namespace Filing {

class Journal;

// A font whose family folder already holds a file with the same bytes, as a
// plan or a run found it.
struct Duplicate
{
    QByteArray path; // the font
    QByteArray copy; // the same bytes in its family folder
    Identity file;   // the font as it was checked then
};

// Moves each duplicate to the user's Trash (the freedesktop one, where the
// file manager can restore it), never deleting anything. Just before, the
// font must still be the file that was checked (device, inode, size,
// modification time; no link) and still hold the copy's bytes; otherwise it
// stays, as changed (or gone). With a journal, each is recorded before it
// goes and confirmed, with its place in the Trash, after; a font whose
// record cannot be written stays. An outcome's newPath is its place in the
// Trash.
using OnTrashed = std::function<void(int index, const Outcome &outcome)>;
Summary TrashDuplicates(const QList<Duplicate> &duplicates, Journal *journal,
                        const OnTrashed &onOutcome, const std::atomic_bool *stop = nullptr);

// The Trash's record of a file in its files folder: <trash>/info/<name>.trashinfo.
QByteArray TrashInfoOf(const QByteArray &inTrash);

} // namespace Filing
