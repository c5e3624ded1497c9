// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Filing {

// Turns the escapes of a name as `spot` prints it ("\" and four lower-case hex
// digits) into their characters and drops every backslash. Two escapes that
// form a UTF-16 surrogate pair give the one character they encode; a lone
// surrogate gives U+FFFD. Decoded characters are inserted literally.
QString DecodeUnicode(const QString &text);

} // namespace Filing

using Filing::DecodeUnicode;

namespace CodePoint {

// The one character whose code point the hex digits give; empty text when the
// digits take more than 5 bytes. A surrogate value gives U+FFFD.
QString Decode(const QString &hexDigits);

} // namespace CodePoint
