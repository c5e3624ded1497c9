// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The language a test run expects (FF_EXPECT_LANGUAGE, set by CTest beside
// LANG; empty for English), and that language's finished translations as the
// source file holds them, for comparing what the program shows.

#include <QFile>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>

namespace TranslationSet {

inline QString ExpectedLanguage()
{
    return qEnvironmentVariable("FF_EXPECT_LANGUAGE");
}

// "Context.source" -> translation, from resources/familyfiler_<language>.ts.
inline QHash<QString, QString> Read(const QString &language)
{
    QHash<QString, QString> set;
    QFile file(QStringLiteral(FF_SOURCE_DIR "/resources/familyfiler_") + language + QStringLiteral(".ts"));
    if (language.isEmpty() || !file.open(QIODevice::ReadOnly))
        return set;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type"))
                                    == QLatin1String("unfinished");
            const QString text = xml.readElementText();
            if (!unfinished)
                set.insert(context + QLatin1Char('.') + source, text);
        }
    }
    return set;
}

} // namespace TranslationSet
