// SPDX-License-Identifier: GPL-3.0-or-later
#include "FamilyName.h"

#include <QByteArrayView>
#include <QRegularExpression>


namespace Filing {

namespace {

// A record line of the dump: "[ 1]={ 1, 0,   0,   1,  11,01e3} [01e3]=<Name>";
// fields split at commas, 3 is the language, 4 the name ID, 6 holds the name.
constexpr int kRecordFields = 6;

struct Preference
{
    bool taken = false; // the pair makes the name the candidate
    bool stops = false; // ...and no later line can replace it
};

Preference preferenceOf(QByteArrayView nameId, QByteArrayView languageId)
{
    const bool family = nameId == "1";
    const bool typographic = nameId == "16";
    if (!family && !typographic)
        return {};
    if (languageId == "0" || languageId == "409")
        return {true, false};
    if (languageId == "404" || languageId == "411" || languageId == "412" || languageId == "804")
        return {true, typographic};
    return {};
}

// The name inside the last "<...>" of the field. spot prints an empty name as
// "=<>", which the pattern cannot take apart; that is an empty name, not the
// raw field.
QString nameOfField(QByteArrayView field)
{
    static const QRegularExpression pattern(QStringLiteral(".+<(.+?)>"));
    const QString text = QString::fromUtf8(field);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return text.endsWith(QLatin1String("=<>")) ? QString() : text;
    return text.left(match.capturedStart()) + match.captured(1) + text.mid(match.capturedEnd());
}

} // namespace

QString ChooseFamilyName(const QByteArray &toolOutput)
{
    if (!toolOutput.contains('\n'))
        return {};
    QString candidate;
    bool inSection = false;
    const QByteArrayView output(toolOutput);
    for (qsizetype start = 0; start <= output.size();) {
        qsizetype end = output.indexOf('\n', start);
        if (end < 0)
            end = output.size();
        const QByteArrayView line = output.sliced(start, end - start);
        start = end + 1;

        // A collection prints a section for each of its fonts; the first
        // font names the file, as it does wherever the collection is opened.
        if (line.startsWith("### [name]")) {
            if (inSection)
                break;
            inSection = true;
            continue;
        }
        if (!line.startsWith('['))
            continue;
        QByteArrayView fields[kRecordFields];
        qsizetype from = 0;
        int i = 0;
        for (; i < kRecordFields - 1; ++i) {
            const qsizetype comma = line.indexOf(',', from);
            if (comma < 0)
                break;
            fields[i] = line.sliced(from, comma - from);
            from = comma + 1;
        }
        if (i < kRecordFields - 1)
            continue;
        fields[kRecordFields - 1] = line.sliced(from);

        // Only a line of exactly six fields counts; the last is looked through
        // only for a line that would be taken (most lines are long texts).
        const Preference preference = preferenceOf(fields[3].trimmed(), fields[2].trimmed());
        if (!preference.taken || fields[kRecordFields - 1].contains(','))
            continue;
        candidate = nameOfField(fields[5]);
        if (preference.stops)
            break;
    }
    return candidate;
}

bool IsFolderName(const QString &family)
{
    if (family.isEmpty() || family == QLatin1String(".") || family == QLatin1String(".."))
        return false;
    for (const QChar c : family) {
        const char16_t u = c.unicode();
        if (u == u'/' || u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return false;
    }
    return true;
}

} // namespace Filing
