// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Filing one font on its own. Its one caller, Window1::Run, is going; this
// goes with it.
namespace Filing {

// Files one font. Returns true when the font was moved into its family folder;
// on every failure the font stays exactly where it was.
bool Run(const QString &spotPath, const QString &fontPath);

} // namespace Filing
