// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunNotification.h"

#include "FilingSession.h"
#include "Platform.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

namespace {

// The threshold every RunNotification uses, in milliseconds.
int gThresholdMs = 5000;

} // namespace

RunNotification::RunNotification(FilingSession *session, QWidget *window)
    : QObject(window), mSession(session), mWindow(window)
{
    connect(session, &FilingSession::StateChanged, this, &RunNotification::Follow);
}

void RunNotification::SetThresholdMs(int ms) { gThresholdMs = ms; }

int RunNotification::ThresholdMs() { return gThresholdMs; }

// The clock starts at the first busy state change and is left running through later busy ones. The
// first non-busy change after that measures it and clears it. For example, 6200 ms is at least
// 5000, so a visible window that is not active gets a notification, while 3000 ms gets none.
void RunNotification::Follow()
{
    if (mSession->IsBusy()) {
        if (!mStarted.isValid())
            mStarted.start();
        return;
    }
    // A state change with no busy one before it timed nothing and sends nothing.
    if (!mStarted.isValid())
        return;
    const qint64 took = mStarted.elapsed();
    mStarted.invalidate();
    // A closed window's run ends on its way out: nobody waits for it.
    if (took >= gThresholdMs && mWindow->isVisible() && !mWindow->isActiveWindow())
        Notify(mSession->Status());
}

void RunNotification::Notify(const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // An empty status has nothing to say and is not sent.
    if (!bus.isConnected() || body.isEmpty())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QString name = Platform::ExecutableName();
    const QString entry = QGuiApplication::desktopFileName();
    QVariantMap hints;
    if (!entry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), entry);
    // The arguments follow the Notify call: replaces id 0 for a new notification, the entry as the
    // icon, the name as the summary, no actions, and -1 for the server's own timeout.
    call << name << 0u << entry << name << body << QStringList() << hints << -1;
    // The answer (the notification's id) is not needed; nothing waits for it.
    bus.asyncCall(call);
}
