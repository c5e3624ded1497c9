// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stand-in for xdg-open, put first on PATH: it notes the URL it is given
// and ends with the status the test sets, as the real one does (0 opened,
// 3 nothing to open it with, 4 the program failed). Missing() takes every
// xdg-open off PATH.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

class FakeXdgOpen
{
public:
    FakeXdgOpen() : mPreviousPath(qgetenv("PATH")) {}
    ~FakeXdgOpen() { qputenv("PATH", mPreviousPath); }

    bool Install()
    {
        QFile script(mDir.filePath(QStringLiteral("xdg-open")));
        if (!mDir.isValid() || !script.open(QIODevice::WriteOnly))
            return false;
        script.write("#!/bin/sh\n"
                     "dir=$(dirname \"$0\")\n"
                     "printf '%s\\n' \"$1\" >> \"$dir/opened\"\n"
                     "exit \"$(cat \"$dir/status\" 2>/dev/null || echo 0)\"\n");
        script.close();
        if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        qputenv("PATH", QFile::encodeName(mDir.path()) + ':' + mPreviousPath);
        return SetStatus(0);
    }

    bool SetStatus(int status)
    {
        QFile file(mDir.filePath(QStringLiteral("status")));
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(status)) > 0;
    }

    // Only an empty folder on PATH: no xdg-open can be started.
    void Missing() { qputenv("PATH", QFile::encodeName(mDir.filePath(QStringLiteral("none")))); }

    // The URLs it was given, oldest first; Reset forgets them and its status.
    QList<QUrl> Opened() const
    {
        QFile log(mDir.filePath(QStringLiteral("opened")));
        QList<QUrl> urls;
        if (!log.open(QIODevice::ReadOnly))
            return urls;
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (!line.isEmpty())
                urls << QUrl::fromEncoded(line, QUrl::StrictMode);
        }
        return urls;
    }

    void Reset()
    {
        QFile::remove(mDir.filePath(QStringLiteral("opened")));
        SetStatus(0);
        qputenv("PATH", QFile::encodeName(mDir.path()) + ':' + mPreviousPath);
    }

private:
    QByteArray mPreviousPath;
    QTemporaryDir mDir;
};
