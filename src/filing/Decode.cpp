// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decode.h"

namespace {

// 0-15 for a hex digit of either case, -1 otherwise.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The value of the escape at text[at] ("\" + four lower-case hex digits), or -1.
int escapeAt(const QString &text, qsizetype at)
{
    if (at + 4 >= text.size() || text.at(at) != QLatin1Char('\\'))
        return -1;
    int value = 0;
    for (qsizetype i = at + 1; i <= at + 4; ++i) {
        const QChar c = text.at(i);
        // Upper-case digits form no escape.
        if (c.isUpper() || hexDigit(c) < 0)
            return -1;
        value = value * 16 + hexDigit(c);
    }
    return value;
}

QString characterOf(uint codePoint)
{
    if (QChar::isSurrogate(codePoint) || codePoint > QChar::LastValidCodePoint)
        codePoint = QChar::ReplacementCharacter;
    const char32_t c = codePoint;
    return QString::fromUcs4(&c, 1);
}

} // namespace

namespace Filing {

QString DecodeUnicode(const QString &text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) != QLatin1Char('\\')) {
            out += text.at(i++);
            continue;
        }
        const int value = escapeAt(text, i);
        if (value < 0) {
            ++i; // a backslash without an escape just goes
            continue;
        }
        i += 5;
        if (QChar::isHighSurrogate(uint(value))) {
            const int low = escapeAt(text, i);
            if (low >= 0 && QChar::isLowSurrogate(uint(low))) {
                out += characterOf(QChar::surrogateToUcs4(char16_t(value), char16_t(low)));
                i += 5;
                continue;
            }
        }
        out += characterOf(uint(value));
    }
    return out;
}

} // namespace Filing

namespace CodePoint {

QString Decode(const QString &hexDigits)
{
    if (hexDigits.toUtf8().size() > 5)
        return {};
    // Like reading a number: the leading hex digits count, the rest is ignored.
    uint value = 0;
    for (const QChar c : hexDigits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        value = value * 16 + uint(digit);
    }
    return characterOf(value);
}

} // namespace CodePoint
