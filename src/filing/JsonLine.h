// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <string>

namespace Filing {

// One compact JSON object appended to a buffer and ended by a newline, as
// QJsonDocument::fromJson reads it back: the journal writes a record per font,
// and building a document for each costs more than the rest of its work.
class JsonLine
{
public:
    // Opens the object with its first member, "t": `type`.
    JsonLine(std::string &out, const char *type);

    JsonLine &Number(const char *key, qint64 value);
    JsonLine &Flag(const char *key, bool value);
    // A string of UTF-8 text, escaped as JSON wants.
    JsonLine &Text(const char *key, QByteArrayView utf8);
    // Too big for a JSON number that every reader holds exactly: decimal digits in a string.
    JsonLine &Unsigned(const char *key, quint64 value);
    // Bytes of any kind, as a base64 string.
    JsonLine &Bytes(const char *key, QByteArrayView bytes);
    JsonLine &BytesList(const char *key, const QList<QByteArray> &list);
    // Closes the object and the line.
    void End();

private:
    void Key(const char *key);
    void Quoted(QByteArrayView utf8);
    void Base64(QByteArrayView bytes);

    std::string &mOut;
};

} // namespace Filing
