// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTypeGroup1.h"

#include <QUrl>

namespace FileTypeGroup1 {

const QStringList &Register()
{
    static const QStringList names{QStringLiteral("special/any"), QStringLiteral("special/folder")};
    return names;
}

QString All()
{
    return Register().join(QLatin1Char(';'));
}

bool Accepts(const QUrl &url)
{
    // Only file: URLs with a non-empty local path pass, so web links and other remote schemes
    // never do; whether the path exists is not checked.
    return url.isLocalFile() && !url.toLocalFile().isEmpty();
}

} // namespace FileTypeGroup1
