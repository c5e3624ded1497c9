// SPDX-License-Identifier: GPL-3.0-or-later
#include "Appearance.h"

#include <QPalette>

namespace Appearance {

bool IsDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255 and 128 splits it at the midpoint: a window lightness of 127
    // counts as dark, 128 as light.
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace Appearance
