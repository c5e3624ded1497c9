// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a test acting as "nobody" needs when the checkout, and with it the
// build tree's tool link and fixtures, lies in a folder only root may enter:
// a folder anyone may read, holding a link to the system's spot (a link,
// never a copy) and copies of the fixture fonts.

#include "WithoutRootPrivileges.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class ReachableByNobody
{
public:
    // spotLink: the build tree's link to the tool; fixtures: their folder.
    ReachableByNobody(const QByteArray &spotLink, const QByteArray &fixtures)
    {
        if (!mFolder.isValid()) {
            mWhyNot = "no temporary folder";
            return;
        }
        const QByteArray folder = QFile::encodeName(mFolder.path());
        ::chmod(folder.constData(), 0755);
        QByteArray tool = QFile::encodeName(QFile::symLinkTarget(QFile::decodeName(spotLink)));
        if (tool.isEmpty())
            tool = spotLink;
        mSpot = folder + "/spot";
        mFixtures = folder + "/fixtures";
        QDir().mkdir(QFile::decodeName(mFixtures));
        ::chmod(mFixtures.constData(), 0755);
        const QDir source(QFile::decodeName(fixtures));
        for (const QString &name : source.entryList(QDir::Files)) {
            const QString copy = QFile::decodeName(mFixtures) + QLatin1Char('/') + name;
            QFile::copy(source.filePath(name), copy);
            ::chmod(QFile::encodeName(copy).constData(), 0644);
        }
        if (::symlink(tool.constData(), mSpot.constData()) != 0) {
            mWhyNot = "cannot link " + tool;
            return;
        }
        WithoutRootPrivileges nobody;
        if (!nobody.usable())
            mWhyNot = "cannot act as nobody";
        else if (::faccessat(AT_FDCWD, mSpot.constData(), X_OK, AT_EACCESS) != 0)
            mWhyNot = "nobody cannot run " + tool + " through " + mSpot;
        else if (::faccessat(AT_FDCWD, mFixtures.constData(), R_OK | X_OK, AT_EACCESS) != 0)
            mWhyNot = "nobody cannot reach " + mFixtures;
    }

    // Empty when nobody can run the tool and read the fixtures; else why not,
    // for the skip message.
    QByteArray whyNot() const { return mWhyNot; }
    QByteArray spot() const { return mSpot; }
    QByteArray fixtures() const { return mFixtures; }

private:
    QTemporaryDir mFolder;
    QByteArray mSpot;
    QByteArray mFixtures;
    QByteArray mWhyNot;
};
