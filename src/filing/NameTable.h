// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

namespace Filing {

// Whether every naming record of the font open at `fd` (of every font of a
// collection) lies inside its naming table, and each table inside the file's
// `size` bytes. For a record that does not, the tool prints whatever its
// buffer held before: in a run over many fonts, an earlier font's names. A
// file that is no font this reads as false too.
bool NameRecordsInside(int fd, off_t size);

} // namespace Filing
