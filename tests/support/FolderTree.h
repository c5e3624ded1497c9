// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything a walk sees below a folder, with each file's bytes: a test
// compares it before and after to show that nothing changed.

#include "PosixFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>

#include <sys/stat.h>

// Keys are paths relative to `root`; folders end in "/", links and other
// non-files hold "<other>".
inline QMap<QByteArray, QByteArray> folderTree(const QByteArray &root)
{
    QMap<QByteArray, QByteArray> files;
    QList<QByteArray> folders{root};
    while (!folders.isEmpty()) {
        const QByteArray folder = folders.takeFirst();
        const QDir dir(QFile::decodeName(folder));
        for (const QString &name :
             dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QByteArray path = folder + '/' + QFile::encodeName(name);
            struct stat info;
            ::lstat(path.constData(), &info);
            const QByteArray key = path.mid(root.size() + 1);
            if (S_ISDIR(info.st_mode)) {
                files.insert(key + '/', QByteArray());
                folders << path;
            } else {
                files.insert(key, S_ISREG(info.st_mode) ? PosixFiles::readAll(path)
                                                        : QByteArray("<other>"));
            }
        }
    }
    return files;
}
