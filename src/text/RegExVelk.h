#pragma once

#include <QString>

#include <functional>

// First-match search and first-match replacement on Perl-compatible patterns.
namespace RegExVelk {

// Where user-facing reports go (a modal message box in the app).
using Reporter = std::function<void(const QString &message)>;
void SetReporter(Reporter reporter);

QString MachStr(const QString &source, const QString &pattern, qsizetype startPosition,
                bool caseSensitive);
QString Replace(const QString &source, const QString &pattern, const QString &replacement,
                qsizetype startPosition, bool caseSensitive);

QString kAlert_Metacharacters();

} // namespace RegExVelk
