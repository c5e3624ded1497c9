#pragma once

#include "Identity.h"
#include "Outcome.h"
#include "SpotBatch.h"

#include <QByteArray>

#include <functional>

namespace Filing {

// Files (or plans) one font whose dump is known: the family name the dump
// gives, then the checks, then the move into a folder of that name next to
// the font. Every step after the name acts on folder handles: the font's
// folder is opened once, the family folder is made and opened inside it
// without following a link, the font must still be the regular file that was
// dumped (`dumped`: device and inode), and the move goes from handle to
// handle, never replacing anything. On every failure the font stays where it
// was, and the outcome says why.
Outcome FileFont(const QByteArray &path, const Dump &dump, const Identity &dumped, Mode mode);

// Runs between a move's last check and the move itself. Empty in the program;
// tests set it to change the disk at exactly that moment.
using BeforeMove = std::function<void(const QByteArray &fontPath)>;
void SetBeforeMove(BeforeMove hook);

} // namespace Filing
