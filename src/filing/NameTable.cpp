// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameTable.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Filing {

namespace {

// Far above any real font; a directory beyond these is no font we take apart.
constexpr quint32 kMostTables = 1024;
// The same bound applies to the number of fonts a collection claims. NameRecordsInside gives false
// above it, so the offset list it reads never passes 12 + 1024 * 4 = 4108 bytes.
constexpr quint32 kMostFonts = 1024;

// Packs four characters big-endian, the same way be32 reads a tag from the file, so the two
// compare directly: "name" gives 0x6E616D65.
quint32 tag(const char (&text)[5])
{
    return quint32(uchar(text[0])) << 24 | quint32(uchar(text[1])) << 16
           | quint32(uchar(text[2])) << 8 | quint32(uchar(text[3]));
}

// There is no bounds check here, so the caller must already know that both bytes lie inside data.
quint16 be16(const QByteArray &data, qsizetype at)
{
    return quint16(uchar(data[at]) << 8 | uchar(data[at + 1]));
}

// Big-endian, as sfnt files store numbers: the bytes 00 01 00 00 give 0x00010000.
quint32 be32(const QByteArray &data, qsizetype at)
{
    return quint32(be16(data, at)) << 16 | be16(data, at + 2);
}

// `count` bytes from `offset`, fewer where the file ends first.
QByteArray readUpTo(int fd, off_t offset, qint64 count)
{
    // Left uninitialised because the result is truncated to what was actually read.
    QByteArray data(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        // pread leaves the descriptor's own offset untouched, so no seek is needed between reads.
        const ssize_t got = ::pread(fd, data.data() + done, size_t(count - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and any error other than EINTR both stop the loop. Callers only see a short
        // result and judge it by its size.
        if (got <= 0)
            break;
        done += got;
    }
    data.truncate(done);
    return data;
}

// `count` bytes from `offset` that begin with `start` (read from there
// before), reading only what is missing; fewer where the file ends first.
QByteArray readOn(int fd, off_t offset, QByteArray start, qint64 count)
{
    // Reads only the missing tail. With start at 2048 bytes and count 2060, it reads 12 bytes from
    // offset + 2048. A start longer than count is cut back to count.
    if (start.size() < count)
        start += readUpTo(fd, offset + start.size(), count - start.size());
    start.truncate(count);
    return start;
}

// One read takes a whole table directory, or a naming table's records, as
// fonts have them; more is read only when there is more.
constexpr qint64 kFirstRead = 2048;

// Records of `size` bytes at `at` in the table, each with its length and
// offset (from the strings) at `lengthAt`, must end inside the table.
bool recordsInside(const QByteArray &records, int size, int lengthAt, quint32 strings,
                   quint32 tableLength)
{
    // A trailing partial record is skipped, because a record is taken only while at + size fits.
    for (qsizetype at = 0; at + size <= records.size(); at += size) {
        // Each field is 16 bits and strings is also 16 bits, so the quint32 sum cannot wrap. With
        // strings 30, offset 10 and length 20, the end is 60, which must not pass tableLength.
        const quint32 end = strings + be16(records, at + lengthAt + 2) + be16(records, at + lengthAt);
        if (end > tableLength)
            return false;
    }
    return true;
}

bool nameTableInside(int fd, off_t size, quint32 offset, quint32 length)
{
    // The sum is taken in qint64 so that a huge offset cannot wrap. Fewer than 6 bytes cannot hold
    // the format, count and strings offset.
    if (qint64(offset) + length > size || length < 6)
        return false;
    QByteArray table = readUpTo(fd, offset, qMin<qint64>(length, kFirstRead));
    if (table.size() < 6)
        return false;
    const quint16 format = be16(table, 0);
    const quint16 count = be16(table, 2);
    const quint32 strings = be16(table, 4);
    // Format 1 adds language tags, each a length and an offset into the strings.
    const qint64 recordsEnd = 6 + qint64(count) * 12;
    const qint64 tagsEnd = format == 1 ? recordsEnd + 2 : recordsEnd;
    if (tagsEnd > length)
        return false;
    table = readOn(fd, offset, table, tagsEnd);
    if (table.size() < tagsEnd || !recordsInside(table.mid(6, count * 12), 12, 8, strings, length))
        return false;
    if (format != 1)
        return true;
    const quint16 tags = be16(table, recordsEnd);
    const qint64 end = tagsEnd + qint64(tags) * 4;
    if (end > length)
        return false;
    table = readOn(fd, offset, table, end);
    // Every language-tag record must be present, and must end inside the table as well.
    return table.size() == end && recordsInside(table.mid(tagsEnd), 4, 0, strings, length);
}

// header holds what was read from `at`, possibly less than the whole directory. Every "name" entry
// in the directory is checked, not just the first.
bool fontInside(int fd, off_t size, quint32 at, QByteArray header)
{
    if (header.size() < 12)
        return false;
    const quint32 version = be32(header, 0);
    if (version != 0x00010000 && version != tag("OTTO") && version != tag("true")
        && version != tag("typ1"))
        return false;
    const quint16 tables = be16(header, 4);
    if (tables > kMostTables)
        return false;
    // The directory has 16-byte entries after a 12-byte header: 20 tables end at 332. The offset
    // and length of an entry sit at +8 and +12.
    const qint64 end = 12 + qint64(tables) * 16;
    header = readOn(fd, at, header, end);
    if (header.size() < end)
        return false;
    for (qsizetype entry = 12; entry < end; entry += 16) {
        if (be32(header, entry) == tag("name")
            && !nameTableInside(fd, size, be32(header, entry + 8), be32(header, entry + 12)))
            return false;
    }
    return true;
}

// Appends `value` as printf's %<width>x or %<width>u would, padded with `pad`.
char *putNumber(char *at, unsigned value, int width, unsigned base, char pad)
{
    // Twelve characters fit the ten decimal digits of the largest 32-bit unsigned. Digits are
    // collected lowest first, the padding is written, and then the digits are written in reverse.
    char digits[12];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value);
    // A number wider than `width` is never cut: 0x409 at width 4 with pad '0' gives "0409", and 3
    // at width 2 with pad ' ' gives " 3".
    for (int i = count; i < width; ++i)
        *at++ = pad;
    while (count)
        *at++ = digits[--count];
    return at;
}

// SectionEnd demands this heading line and the column line verbatim, before any record line.
const QByteArrayView kSectionHeading = "### [name] \n--- record[index]="
                                       "{platformId,scriptId,languageId,nameId,length,offset}"
                                       " = <name value>\n";

} // namespace

bool NameRecordsInside(int fd, off_t size)
{
    // A single read usually covers both the collection header and a lone font's whole directory.
    const QByteArray start = readUpTo(fd, 0, kFirstRead);
    if (start.size() < 12)
        return false;
    // This is not a collection, so the file itself is the one font, with its directory at offset
    // 0.
    if (be32(start, 0) != tag("ttcf"))
        return fontInside(fd, size, 0, start);
    // In a collection header, the font count is at 8 and the 4-byte offsets of the fonts follow
    // from 12.
    const quint32 fonts = be32(start, 8);
    if (fonts > kMostFonts)
        return false;
    const QByteArray offsets = readOn(fd, 0, start, 12 + qint64(fonts) * 4).mid(12);
    if (offsets.size() != qsizetype(fonts) * 4)
        return false;
    for (qsizetype i = 0; i < offsets.size(); i += 4) {
        const quint32 at = be32(offsets, i);
        // Each member font is read fresh from its own offset, and any failing font makes the whole
        // file false.
        if (!fontInside(fd, size, at, readUpTo(fd, at, kFirstRead)))
            return false;
    }
    return true;
}

std::optional<QByteArray> PlainNameRecords(int fd, off_t size, quint64 *table)
{
    const QByteArray start = readUpTo(fd, 0, kFirstRead);
    if (start.size() < 12)
        return std::nullopt;
    const quint32 version = be32(start, 0);
    if (version != 0x00010000 && version != tag("OTTO") && version != tag("true")
        && version != tag("typ1"))
        return std::nullopt;
    const quint16 tables = be16(start, 4);
    if (tables > kMostTables)
        return std::nullopt;
    const qint64 directoryEnd = 12 + qint64(tables) * 16;
    const QByteArray directory = readOn(fd, 0, start, directoryEnd);
    if (directory.size() < directoryEnd)
        return std::nullopt;
    // -1 means no "name" entry has been met yet.
    qsizetype entry = -1;
    for (qsizetype at = 12; at < directoryEnd; at += 16) {
        if (be32(directory, at) != tag("name"))
            continue;
        if (entry >= 0)
            return std::nullopt; // which one the tool reads is its own affair
        entry = at;
    }
    if (entry < 0)
        return std::nullopt;
    const quint32 offset = be32(directory, entry + 8);
    const quint32 length = be32(directory, entry + 12);
    // This is set as soon as the entry is found, before the checks below, so it can hold a value
    // even when none is returned.
    if (table)
        *table = quint64(be32(directory, entry + 4)) << 32 | length;
    if (qint64(offset) + length > size || length < 6)
        return std::nullopt;
    QByteArray names = readUpTo(fd, offset, qMin<qint64>(length, kFirstRead));
    // Only format 0 is taken, which has no language-tag list after the records.
    if (names.size() < 6 || be16(names, 0) != 0)
        return std::nullopt;
    const quint16 count = be16(names, 2);
    const quint32 strings = be16(names, 4);
    const qint64 recordsEnd = 6 + qint64(count) * 12;
    // A table with no records has no section to match. A strings offset past the table cannot hold
    // any string.
    if (count == 0 || strings > length || recordsEnd > length)
        return std::nullopt;
    names = readOn(fd, offset, names, recordsEnd);
    if (names.size() < recordsEnd)
        return std::nullopt;
    QByteArray records = names.mid(6, count * 12);
    if (!recordsInside(records, 12, 8, strings, length))
        return std::nullopt;
    for (qsizetype at = 0; at < records.size(); at += 12) {
        if (be16(records, at + 4) & 0x8000) // a language tag's index
            return std::nullopt;
    }
    return records;
}

// Returns the offset just after the newline of the last record's line. With no records, that is
// the end of the heading.
qsizetype SectionEnd(QByteArrayView text, qsizetype at, const QByteArray &records)
{
    // The text so far must be how the expected text begins.
    const auto compare = [&](const char *expected, qsizetype size) {
        // there is below zero when at lies past the text. A match of only the available prefix
        // means the text may still grow into a fit.
        const qsizetype there = qMin(size, text.size() - at);
        if (there < 0 || std::memcmp(text.data() + at, expected, size_t(there)) != 0)
            return kSectionMisfit;
        return there < size ? kSectionShort : 0;
    };
    if (const qsizetype got = compare(kSectionHeading.data(), kSectionHeading.size()))
        return got;
    at += kSectionHeading.size();
    // One record's fixed prefix, all of its fields 16-bit, stays near 50 characters.
    char line[96];
    for (qsizetype record = 0; record + 12 <= records.size(); record += 12) {
        // "[%2d]={%2hx,%2hx,%4hx,%4hu,%4hu,%04hx} [%04hx]=<"
        const quint16 offset = be16(records, record + 10);
        char *end = line;
        *end++ = '[';
        // The index is space-padded to 2: record bytes 0 to 11 give "[ 0]".
        end = putNumber(end, unsigned(record / 12), 2, 10, ' ');
        *end++ = ']';
        *end++ = '=';
        *end++ = '{';
        // The first two fields are hex at width 2 and the next is hex at width 4: 3, 1 and 0x409
        // give " 3, 1, 409".
        end = putNumber(end, be16(records, record), 2, 16, ' ');
        *end++ = ',';
        end = putNumber(end, be16(records, record + 2), 2, 16, ' ');
        *end++ = ',';
        end = putNumber(end, be16(records, record + 4), 4, 16, ' ');
        *end++ = ',';
        // The fourth and fifth fields are decimal at width 4, space-padded: 1 gives "   1".
        end = putNumber(end, be16(records, record + 6), 4, 10, ' ');
        *end++ = ',';
        end = putNumber(end, be16(records, record + 8), 4, 10, ' ');
        *end++ = ',';
        // The offset is printed twice, zero-padded hex both times: 0 gives "0000".
        end = putNumber(end, offset, 4, 16, '0');
        *end++ = '}';
        *end++ = ' ';
        *end++ = '[';
        end = putNumber(end, offset, 4, 16, '0');
        *end++ = ']';
        *end++ = '=';
        *end++ = '<';
        // Only the line up to "<" is compared; the value itself is not.
        if (const qsizetype got = compare(line, end - line))
            return got;
        at += end - line;
        // The value never holds a line break: the tool writes it as an escape.
        const qsizetype lineEnd = text.indexOf('\n', at);
        if (lineEnd < 0)
            return kSectionShort;
        // lineEnd is at least at, which is past the heading, so lineEnd - 1 lies inside the text.
        if (text.at(lineEnd - 1) != '>')
            return kSectionMisfit;
        at = lineEnd + 1;
    }
    return at;
}

} // namespace Filing
