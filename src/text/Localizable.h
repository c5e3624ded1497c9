// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Localisable texts are looked up by module (the translation context) and
// constant name; the English default lives in the code, so a missing or
// partial translation never shows a bare key.
namespace Localizable {

QString Lookup(const char *module, const char *name, const char *englishDefault);

} // namespace Localizable
