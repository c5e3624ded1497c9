// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// A Trash of the test's own under `home`, for as long as this lives: Qt takes
// the Trash from XDG_DATA_HOME, and a disk's own Trash when the file is on
// another disk than HOME, so both point into the test's folder. Both are as
// they were afterwards.
class PrivateTrash
{
public:
    explicit PrivateTrash(const QByteArray &home)
        : mHome(qgetenv("HOME")), mData(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", home + "/data");
    }
    ~PrivateTrash()
    {
        qputenv("HOME", mHome);
        qputenv("XDG_DATA_HOME", mData);
    }
    PrivateTrash(const PrivateTrash &) = delete;
    PrivateTrash &operator=(const PrivateTrash &) = delete;

private:
    QByteArray mHome;
    QByteArray mData;
};
