// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>

class FilingSession;
class QWidget;

// A desktop notification (org.freedesktop.Notifications) with the summary of
// a run, or of Undo or Redo, that took a while and ended while the user was
// in another window. Sent without waiting for an answer; without a session
// bus or a notification server nothing shows.
class RunNotification : public QObject
{
    Q_OBJECT
public:
    RunNotification(FilingSession *session, QWidget *window);

    // Work shorter than this ends without a notification: the user is still there.
    static void SetThresholdMs(int ms);
    static int ThresholdMs();

private:
    void Follow();
    void Notify(const QString &body);

    FilingSession *mSession;
    QWidget *mWindow;
    QElapsedTimer mStarted;
};
