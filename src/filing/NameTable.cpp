#include "NameTable.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <unistd.h>

namespace Filing {

namespace {

// Far above any real font; a directory beyond these is no font we take apart.
constexpr quint32 kMostTables = 1024;
constexpr quint32 kMostFonts = 1024;

quint32 tag(const char (&text)[5])
{
    return quint32(uchar(text[0])) << 24 | quint32(uchar(text[1])) << 16
           | quint32(uchar(text[2])) << 8 | quint32(uchar(text[3]));
}

quint16 be16(const QByteArray &data, qsizetype at)
{
    return quint16(uchar(data[at]) << 8 | uchar(data[at + 1]));
}

quint32 be32(const QByteArray &data, qsizetype at)
{
    return quint32(be16(data, at)) << 16 | be16(data, at + 2);
}

// Exactly `count` bytes from `offset`, or an empty array.
QByteArray readAt(int fd, off_t offset, qint64 count)
{
    QByteArray data(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, data.data() + done, size_t(count - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        done += got;
    }
    return data;
}

// Records of `size` bytes at `at` in the table, each with its length and
// offset (from the strings) at `lengthAt`, must end inside the table.
bool recordsInside(const QByteArray &records, int size, int lengthAt, quint32 strings,
                   quint32 tableLength)
{
    for (qsizetype at = 0; at + size <= records.size(); at += size) {
        const quint32 end = strings + be16(records, at + lengthAt + 2) + be16(records, at + lengthAt);
        if (end > tableLength)
            return false;
    }
    return true;
}

bool nameTableInside(int fd, off_t size, quint32 offset, quint32 length)
{
    if (qint64(offset) + length > size || length < 6)
        return false;
    const QByteArray header = readAt(fd, offset, 6);
    if (header.isEmpty())
        return false;
    const quint16 format = be16(header, 0);
    const quint16 count = be16(header, 2);
    const quint32 strings = be16(header, 4);
    const quint32 recordsEnd = 6 + quint32(count) * 12;
    if (recordsEnd + (format == 1 ? 2 : 0) > length)
        return false;
    const QByteArray records = readAt(fd, off_t(offset) + 6, qint64(count) * 12 + (format == 1 ? 2 : 0));
    if (records.size() < count * 12 || !recordsInside(records.left(count * 12), 12, 8, strings, length))
        return false;
    if (format != 1)
        return true;
    // Format 1 adds language tags, each a length and an offset into the strings.
    const quint16 tags = be16(records, count * 12);
    if (recordsEnd + 2 + quint32(tags) * 4 > length)
        return false;
    const QByteArray tagRecords = readAt(fd, off_t(offset) + recordsEnd + 2, qint64(tags) * 4);
    return tagRecords.size() == tags * 4 && recordsInside(tagRecords, 4, 0, strings, length);
}

bool fontInside(int fd, off_t size, quint32 at)
{
    const QByteArray header = readAt(fd, at, 12);
    if (header.isEmpty())
        return false;
    const quint32 version = be32(header, 0);
    if (version != 0x00010000 && version != tag("OTTO") && version != tag("true")
        && version != tag("typ1"))
        return false;
    const quint16 tables = be16(header, 4);
    if (tables > kMostTables)
        return false;
    const QByteArray directory = readAt(fd, off_t(at) + 12, qint64(tables) * 16);
    if (directory.size() != tables * 16)
        return false;
    for (qsizetype entry = 0; entry < directory.size(); entry += 16) {
        if (be32(directory, entry) == tag("name")
            && !nameTableInside(fd, size, be32(directory, entry + 8), be32(directory, entry + 12)))
            return false;
    }
    return true;
}

} // namespace

bool NameRecordsInside(int fd, off_t size)
{
    const QByteArray header = readAt(fd, 0, 12);
    if (header.isEmpty())
        return false;
    if (be32(header, 0) != tag("ttcf"))
        return fontInside(fd, size, 0);
    const quint32 fonts = be32(header, 8);
    if (fonts > kMostFonts)
        return false;
    const QByteArray offsets = readAt(fd, 12, qint64(fonts) * 4);
    if (offsets.size() != qsizetype(fonts) * 4)
        return false;
    for (qsizetype i = 0; i < offsets.size(); i += 4) {
        if (!fontInside(fd, size, be32(offsets, i)))
            return false;
    }
    return true;
}

} // namespace Filing
