#include "RegExVelk.h"

namespace RegExVelk {
void SetReporter(Reporter) {}
QString MachStr(const QString &, const QString &, qsizetype, bool) { return {}; }
QString Replace(const QString &source, const QString &, const QString &, qsizetype, bool) { return source; }
QString kAlert_Metacharacters() { return {}; }
} // namespace RegExVelk
