// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegExVelk.h"

#include "Localizable.h"

#include <QRegularExpression>
#include <QtDebug>

namespace RegExVelk {

namespace {

// A function-local static: it is made on first use and shared by SetReporter and every report.
Reporter &reporter()
{
    static Reporter current;
    return current;
}

void report(const QString &message)
{
    // An empty std::function tests false, so a reporter never set, or cleared, falls through to
    // the warning log.
    if (reporter())
        reporter()(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

// The engine object of one call: a fresh one each time, so no option carries over.
QRegularExpression MakeRegEx(const QString &pattern, bool caseSensitive)
{
    return QRegularExpression(pattern, caseSensitive
                                           ? QRegularExpression::NoPatternOption
                                           : QRegularExpression::CaseInsensitiveOption);
}

bool reportIfMalformed(const QRegularExpression &re)
{
    if (re.isValid())
        return false;
    // The engine's own error text goes on a line of its own beneath the prefix.
    report(QLatin1String("RegEx error: ") + QLatin1Char('\n') + re.errorString());
    return true;
}

// The start position counts characters (code points); the engine wants the
// offset of the first code unit after them. Past the end means the end.
qsizetype offsetOfCharacter(const QString &source, qsizetype startPosition)
{
    qsizetype offset = 0;
    // Example: in "a😀b" (four code units, the emoji a surrogate pair) a start of 2 gives offset 3,
    // just past the pair; a lone surrogate counts as one character, and a start beyond the last
    // character stops at size().
    for (qsizetype n = 0; n < startPosition && offset < source.size(); ++n) {
        const bool pair = source.at(offset).isHighSurrogate() && offset + 1 < source.size()
                          && source.at(offset + 1).isLowSurrogate();
        offset += pair ? 2 : 1;
    }
    return offset;
}

QString expandReplacement(const QString &replacement, const QRegularExpressionMatch &match)
{
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        // A trailing backslash is copied as it is, and a backslash before any character other than
        // a digit or a backslash is kept along with that character.
        if (c == QLatin1Char('\\') && i + 1 < replacement.size()) {
            const QChar next = replacement.at(i + 1);
            if (next >= QLatin1Char('0') && next <= QLatin1Char('9')) {
                // captured() gives empty text for a group the pattern lacks, so "\7" with three
                // groups inserts nothing.
                out += match.captured(next.digitValue());
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool isLoneAnchor(const QString &pattern)
{
    // Compared ignoring case, so "\B" is refused as well as "\b".
    for (const char *anchor : {"^", "$", "\\b"}) {
        if (pattern.compare(QLatin1String(anchor), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void SetReporter(Reporter reporter_)
{
    reporter() = std::move(reporter_);
}

QString MachStr(const QString &source, const QString &pattern, qsizetype startPosition,
                bool caseSensitive)
{
    // An empty source or pattern gives empty text before any engine is built, so neither is
    // reported.
    if (source.isEmpty() || pattern.isEmpty())
        return {};
    const QRegularExpression re = MakeRegEx(pattern, caseSensitive);
    if (reportIfMalformed(re))
        return {};
    // A failed match captures nothing, so captured(0) is empty; a match of zero length also gives
    // empty text, and the caller sees it as no match.
    return re.match(source, offsetOfCharacter(source, startPosition)).captured(0);
}

QString Replace(const QString &source, const QString &pattern, const QString &replacement,
                qsizetype startPosition, bool caseSensitive)
{
    if (source.isEmpty() || pattern.isEmpty())
        return source;
    // The lone-anchor check runs before compiling, so "^" is refused even though it is a valid
    // pattern.
    if (isLoneAnchor(pattern)) {
        report(kAlert_Metacharacters());
        return source;
    }
    const QRegularExpression re = MakeRegEx(pattern, caseSensitive);
    if (reportIfMalformed(re))
        return {};
    const QRegularExpressionMatch match = re.match(source, offsetOfCharacter(source, startPosition));
    if (!match.hasMatch())
        return source;
    // Only the first match is replaced. Example: source "ab-12", pattern "(\w+)-(\d+)",
    // replacement "\2.\1" gives "12.ab".
    return source.left(match.capturedStart()) + expandReplacement(replacement, match)
           + source.mid(match.capturedEnd());
}

QString kAlert_Metacharacters()
{
    return Localizable::Lookup("RegExVelk", "kAlert_Metacharacters",
                               "Metacharacters ^ $ \\b cannot be used alone.");
}

} // namespace RegExVelk
