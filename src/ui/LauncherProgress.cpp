// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherProgress.h"

#include "FilingSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>

namespace {

// The interval every LauncherProgress uses. It is read each time an idle timer starts, so
// SetInterval takes effect from the next run that begins.
int gIntervalMs = 250;

} // namespace

LauncherProgress::LauncherProgress(FilingSession *session, QObject *parent)
    : QObject(parent), mSession(session), mTimer(new QTimer(this))
{
    mTimer->setInterval(gIntervalMs);
    connect(mTimer, &QTimer::timeout, this, &LauncherProgress::Tell);
    connect(session, &FilingSession::StateChanged, this, &LauncherProgress::Follow);
    connect(session, &FilingSession::ProgressChanged, this, &LauncherProgress::Follow);
}

QString LauncherProgress::ObjectPath()
{
    return QStringLiteral("/io/github/familyfiler/FamilyFiler/LauncherEntry");
}

void LauncherProgress::SetInterval(int ms) { gIntervalMs = ms; }

int LauncherProgress::Interval() { return gIntervalMs; }

// Called on every state and progress change. It starts the timer but sends nothing itself, so work
// that ends before the first tick never shows a bar.
void LauncherProgress::Follow()
{
    // As the window's own bar: not while a drop is still being listed.
    const bool working = mSession->state() != FilingSession::State::Idle && !mSession->IsListing();
    if (working) {
        // The timer tells the progress as it stands at each tick, so a burst
        // of progress becomes one signal.
        if (!mTimer->isActive())
            mTimer->start(gIntervalMs);
        return;
    }
    mTimer->stop();
    // Hides the bar only if a tick showed one. Resetting mSent to -1 makes the next run's first
    // tick always send.
    if (mShown)
        Send(false, 1.0);
    mShown = false;
    mSent = -1;
}

void LauncherProgress::Tell()
{
    const int total = mSession->ProgressTotal();
    // For example, 3 done of 8 gives 0.375. A total of 0 gives 0, and more done than the total is
    // held at 1.
    const double progress = total > 0 ? qBound(0.0, double(mSession->ProgressDone()) / total, 1.0) : 0.0;
    // An unchanged fraction is not sent again.
    if (mShown && progress == mSent)
        return;
    Send(true, progress);
    mShown = true;
    mSent = progress;
}

void LauncherProgress::Send(bool visible, double progress)
{
    const QString entry = QGuiApplication::desktopFileName();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (entry.isEmpty() || !bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    const QVariantMap properties{
        {QStringLiteral("progress"), progress},
        {QStringLiteral("progress-visible"), visible},
    };
    signal << QStringLiteral("application://%1.desktop").arg(entry) << properties;
    bus.send(signal);
}
