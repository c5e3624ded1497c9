// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace Platform {

QString ResourcesFolder()
{
    // cleanPath folds the "..": an executable in /opt/app/bin gives /opt/app/share/familyfiler.
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QLatin1String("/../share/familyfiler"));
}

QString ToolFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QLatin1String("/../libexec/familyfiler"));
}

QString ExecutableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString ShellQuote(const QString &path)
{
    QString quoted = path;
    // Example: it's becomes it'\''s and then 'it'\''s'; an empty path gives ''.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString ProductVersionText()
{
    return QSysInfo::productVersion();
}

} // namespace Platform
