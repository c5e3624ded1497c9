#pragma once

#include <QString>
#include <QtGlobal>

namespace General {
// Operating-system version as one comparable integer: 10.15.7 gives 101507, 11 gives 110000.
qint64 GetSystemVersionInt();
qint64 SystemVersionIntFromText(const QString &versionText);
} // namespace General
