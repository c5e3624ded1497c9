// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace Filing {

// Whether `name` in the folder open as `folder` and `otherName` in
// `otherFolder` are regular files (no link followed) with the same bytes.
// Sizes are compared first; false when either cannot be read.
bool SameBytes(int folder, const QByteArray &name, int otherFolder, const QByteArray &otherName);

} // namespace Filing
