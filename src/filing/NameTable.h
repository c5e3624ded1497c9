// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>
#include <sys/types.h>

namespace Filing {

// Whether every naming record of the font open at `fd` (of every font of a
// collection) lies inside its naming table, and each table inside the file's
// `size` bytes. For a record that does not, the tool prints whatever its
// buffer held before: in a run over many fonts, an earlier font's names. A
// file that is no font this reads as false too.
bool NameRecordsInside(int fd, off_t size);

// The naming records (12 bytes each, as the file holds them) of a font whose
// dump can be told apart in a run without anything between it and the next:
// a single font (no collection) with one naming table of format 0, whose
// records all lie inside it and name no language tag. Otherwise none.
// `table`: the table's checksum and length, as the font's directory gives them.
std::optional<QByteArray> PlainNameRecords(int fd, off_t size, quint64 *table = nullptr);

// Where the section that begins at `at` of the tool's output ends, when it
// is exactly what the tool prints for a naming table of these records: its
// heading, then each record's line in order. kSectionShort when the text
// ends before that could be told; kSectionMisfit for any other section (one
// printed for another font, say).
constexpr qsizetype kSectionShort = -1;
constexpr qsizetype kSectionMisfit = -2;
qsizetype SectionEnd(QByteArrayView text, qsizetype at, const QByteArray &records);

} // namespace Filing
