// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonLine.h"

#include <charconv>

namespace Filing {

namespace {

// The 24-byte buffer holds any 64-bit integer in base 10: at most 20 digits, or 19 digits and a
// minus sign.
template<typename Integer>
void appendNumber(std::string &out, Integer value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, size_t(end - digits));
}

} // namespace

// Appends to the caller's string without clearing it, so several records can queue up in one
// buffer; each member then adds ",key:value", and End closes the object.
JsonLine::JsonLine(std::string &out, const char *type) : mOut(out)
{
    mOut += "{\"t\":";
    Quoted(type);
}

void JsonLine::Key(const char *key)
{
    mOut += ',';
    Quoted(key);
    mOut += ':';
}

void JsonLine::Quoted(QByteArrayView utf8)
{
    static const char hex[] = "0123456789abcdef";
    mOut += '"';
    const char *plain = utf8.data(); // the bytes since the last escape, copied as one piece
    for (const char &c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && c != '"' && c != '\\')
            continue;
        // Flushes the plain bytes before this escape in one append. `plain` then moves past the
        // escaped byte.
        mOut.append(plain, size_t(&c - plain));
        plain = &c + 1;
        if (c == '"' || c == '\\') {
            mOut += '\\';
            mOut += c;
        } else if (c == '\n') {
            mOut += "\\n";
        } else if (c == '\r') {
            mOut += "\\r";
        } else if (c == '\t') {
            mOut += "\\t";
        } else {
            mOut += "\\u00";
            mOut += hex[byte >> 4];
            mOut += hex[byte & 0xf];
        }
    }
    // Copies the plain bytes left after the last escape, or all of them when none was escaped.
    mOut.append(plain, size_t(utf8.data() + utf8.size() - plain));
    mOut += '"';
}

// Writes standard base64 with '=' padding and no line breaks, for bytes that need not be UTF-8.
void JsonLine::Base64(QByteArrayView bytes)
{
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + 2 < size; i += 3) {
        const unsigned group = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8 | data[i + 2];
        const char four[] = {alphabet[group >> 18], alphabet[(group >> 12) & 63],
                             alphabet[(group >> 6) & 63], alphabet[group & 63]};
        mOut.append(four, 4);
    }
    // Handles one or two leftover bytes. One byte gives two characters and "=="; two bytes give
    // three characters and "=". For example, "ab" gives "YWI=".
    if (i < size) {
        const bool two = i + 1 < size;
        const unsigned group = unsigned(data[i]) << 16 | (two ? unsigned(data[i + 1]) << 8 : 0u);
        const char four[] = {alphabet[group >> 18], alphabet[(group >> 12) & 63],
                             two ? alphabet[(group >> 6) & 63] : '=', '='};
        mOut.append(four, 4);
    }
}

JsonLine &JsonLine::Number(const char *key, qint64 value)
{
    Key(key);
    appendNumber(mOut, value);
    return *this;
}

JsonLine &JsonLine::Flag(const char *key, bool value)
{
    Key(key);
    mOut += value ? "true" : "false";
    return *this;
}

JsonLine &JsonLine::Text(const char *key, QByteArrayView utf8)
{
    Key(key);
    Quoted(utf8);
    return *this;
}

// Quoted as a string, so readers that hold JSON numbers as doubles do not round values above 2^53.
JsonLine &JsonLine::Unsigned(const char *key, quint64 value)
{
    Key(key);
    mOut += '"';
    appendNumber(mOut, value);
    mOut += '"';
    return *this;
}

JsonLine &JsonLine::Bytes(const char *key, QByteArrayView bytes)
{
    Key(key);
    mOut += '"';
    Base64(bytes);
    mOut += '"';
    return *this;
}

JsonLine &JsonLine::BytesList(const char *key, const QList<QByteArray> &list)
{
    Key(key);
    mOut += '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            mOut += ',';
        mOut += '"';
        Base64(list.at(i));
        mOut += '"';
    }
    mOut += ']';
    return *this;
}

// The newline ends the record as one line of the file.
void JsonLine::End()
{
    mOut += "}\n";
}

} // namespace Filing
