// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// One window per user session. The first start owns the application id on the
// session bus and serves it; a later start hands its paths to that one and
// ends. The paths travel as bytes (aay), so any file name arrives as it is.
//
// On the bus, at the object path of the id (/io/github/familyfiler/FamilyFiler):
// - io.github.familyfiler.FamilyFiler: ListFonts(aay paths, a{sv} platform_data);
//   no paths just brings the window to the front.
// - org.freedesktop.Application: Activate, Open (file URIs), ActivateAction.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &appId,
                            const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~SingleInstance() override;

    enum class Start {
        First,      // this start owns the id: later starts come here
        HandedOver, // the running one has the paths: end this start
        Alone,      // no bus, or the id is taken and does not answer: a window of its own
    };
    // Claims the id, or, when a running start holds it and `handOver` is set,
    // gives it `paths` (after a few seconds without an answer, this start goes
    // on alone). Without `handOver` (--new-window) the id is claimed only when free.
    Start Begin(const QList<QByteArray> &paths, bool handOver = true);

    // Where the paths of later starts go, in the order they came, each time
    // from the event loop; those that came before there was a receiver go now.
    using Receiver = std::function<void(const QList<QByteArray> &paths)>;
    void SetReceiver(Receiver receiver);

    // Gives the id up: starts from now on open windows of their own.
    void End();

    QString ObjectPath() const;

    // Called by the bus adaptors.
    void Arrive(const QList<QByteArray> &paths, const QVariantMap &platformData);

private:
    void Deliver();

    QString mAppId;
    QDBusConnection mBus;
    bool mRegistered = false;
    bool mOwner = false;
    Receiver mReceiver;
    QList<QList<QByteArray>> mArrived;
};
