// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Platform {

// What --version prints under the program's name and version, as GNU programs do.
inline constexpr char LicenceNotice[] =
    "Copyright 2026 the familyfiler developers.\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

} // namespace Platform
