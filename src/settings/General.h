// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace General {
// Operating-system version as one comparable integer: 10.15.7 gives 101507, 11 gives 110000.
qint64 GetSystemVersionInt();
// The same from a version text as the system prints it; 0 when the text holds no version.
qint64 SystemVersionIntFromText(const QString &versionText);
} // namespace General
