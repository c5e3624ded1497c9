// SPDX-License-Identifier: GPL-3.0-or-later
#include "General.h"

#include "Platform.h"

#include <QRegularExpression>
#include <QStringList>

namespace General {

namespace {

// The leading whole number of a version component ("7", "7beta"); 0 when there is none.
qint64 ComponentValue(const QString &component)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch match = leadingNumber.match(component);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// At least two digits, as the pattern "00" writes it: 7 gives 07, 123 stays 123.
QString TwoDigits(qint64 value)
{
    // The sign goes before the padding, so -7 gives "-07".
    const QString digits = QString::number(qAbs(value)).rightJustified(2, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

qint64 GetSystemVersionInt()
{
    return SystemVersionIntFromText(Platform::ProductVersionText());
}

qint64 SystemVersionIntFromText(const QString &versionText)
{
    // Only the first space-separated word is read. Missing components become 0, so "11" is read as
    // 11.0.0 and gives 110000. Components past the third are dropped.
    const QString version = versionText.trimmed().split(QLatin1Char(' ')).first();
    QStringList components = version.split(QLatin1Char('.'));
    if (components.size() == 1)
        components.append(QStringLiteral("0"));
    if (components.size() == 2)
        components.append(QStringLiteral("0"));
    components = components.mid(0, 3);

    QString joined;
    for (const QString &component : components)
        joined += TwoDigits(ComponentValue(component));
    bool ok = false;
    // Each part is written with at least two digits, so a component above 99 widens the joined
    // text: "10.123.4" gives 1012304. If the joined text does not parse, the result is 0.
    const qint64 result = joined.toLongLong(&ok);
    return ok ? result : 0;
}

} // namespace General
