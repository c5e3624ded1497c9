// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The family name a font's naming-table dump gives, and whether it can name
// a folder.
namespace Filing {

// The raw family name chosen from a `spot -t name=3` dump (escapes still
// encoded), from its first naming-table section only (a collection's first
// font); empty when the dump names no family we take.
QString ChooseFamilyName(const QByteArray &toolOutput);

// Whether a decoded family name can be one folder next to the font, never a
// path elsewhere: not empty, not "." or "..", no "/", and no control
// character (C0, DEL, C1), which would split a listing or rewrite a terminal
// line. Spaces at either end are part of the name.
bool IsFolderName(const QString &family);

} // namespace Filing
