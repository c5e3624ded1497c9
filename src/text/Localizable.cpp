// SPDX-License-Identifier: GPL-3.0-or-later
#include "Localizable.h"

#include <QCoreApplication>

namespace Localizable {

QString Lookup(const char *module, const char *name, const char *englishDefault)
{
    const QString translated = QCoreApplication::translate(module, name);
    // Qt's translate gives back the source text, here the constant's name, when no translation
    // exists; that equality selects the English default.
    if (translated == QLatin1String(name))
        return QString::fromUtf8(englishDefault);
    return translated;
}

} // namespace Localizable
