#pragma once

#include "Outcome.h"
#include "SpotBatch.h"

#include <QByteArray>

namespace Filing {

// Files (or plans) one font whose dump is known: the family name the dump
// gives, then the checks on the disk, then the move into a folder of that
// name next to the font. On every failure the font stays where it was.
Outcome FileFont(const QByteArray &path, const Dump &dump, Mode mode);

} // namespace Filing
