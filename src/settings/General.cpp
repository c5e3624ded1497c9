#include "General.h"

namespace General {
qint64 GetSystemVersionInt() { return 0; }
qint64 SystemVersionIntFromText(const QString &) { return 0; }
} // namespace General
