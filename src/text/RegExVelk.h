// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// First-match search and first-match replacement on Perl-compatible patterns.
namespace RegExVelk {

// Where user-facing reports go (a modal message box in the app). An empty
// function restores the default, which only logs a warning.
using Reporter = std::function<void(const QString &message)>;
void SetReporter(Reporter reporter);

// The first match at or after startPosition (counted in characters), or empty
// text. A malformed pattern is reported and gives empty text.
QString MachStr(const QString &source, const QString &pattern, qsizetype startPosition,
                bool caseSensitive);

// The source with its first match at or after startPosition replaced; "\1".."\9"
// in the replacement stand for the groups, "\0" for the whole match, "\\" for
// a backslash. Unchanged when nothing matches; an anchor standing alone ("^",
// "$", "\b") is refused with an alert and gives the source back; a malformed
// pattern is reported and gives empty text.
QString Replace(const QString &source, const QString &pattern, const QString &replacement,
                qsizetype startPosition, bool caseSensitive);

QString kAlert_Metacharacters();

} // namespace RegExVelk
