// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPalette;

namespace Appearance {

// Dark mode follows the desktop: a palette whose window colour is dark.
bool IsDark(const QPalette &palette);

} // namespace Appearance
