#include "Filing.h"

namespace Filing {

QString ChooseFamilyName(const QByteArray &) { return {}; }
QString FamilyNameOf(const QString &, const QString &) { return {}; }
bool Run(const QString &, const QString &) { return false; }

} // namespace Filing
