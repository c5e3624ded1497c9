// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class FilingSession;
class QTimer;

// The run's progress on the launcher or taskbar entry, where the desktop reads
// the com.canonical.Unity.LauncherEntry signal (KDE Plasma, docks): a bar
// while a plan, a run or Undo goes on, gone when it ends. The entry is the
// application's desktop file name; without one, or without a session bus,
// nothing is sent.
class LauncherProgress : public QObject
{
    Q_OBJECT
public:
    explicit LauncherProgress(FilingSession *session, QObject *parent = nullptr);

    static QString ObjectPath();
    // How often the progress is told, at most; work shorter than this shows none.
    static void SetInterval(int ms);
    static int Interval();

private:
    void Follow();
    void Tell();
    void Send(bool visible, double progress);

    FilingSession *mSession;
    QTimer *mTimer;
    bool mShown = false;
    double mSent = -1;
};
