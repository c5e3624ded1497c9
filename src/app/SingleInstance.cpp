// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "FontPaths.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QUrl>

namespace {

const char kInterface[] = "io.github.familyfiler.FamilyFiler";
// How long a later start waits for the running one before opening a window
// of its own: the running one answers from its event loop, before listing.
constexpr int kAnswerMs = 5000;

class ListFontsAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.familyfiler.FamilyFiler")
public:
    explicit ListFontsAdaptor(SingleInstance *instance)
        : QDBusAbstractAdaptor(instance), mInstance(instance)
    {
    }

public Q_SLOTS:
    void ListFonts(const QList<QByteArray> &paths, const QVariantMap &platformData)
    {
        mInstance->Arrive(paths, platformData);
    }

private:
    SingleInstance *mInstance;
};

// What desktops use to hand files to a running application.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(SingleInstance *instance)
        : QDBusAbstractAdaptor(instance), mInstance(instance)
    {
    }

public Q_SLOTS:
    void Activate(const QVariantMap &platformData) { mInstance->Arrive({}, platformData); }
    void Open(const QStringList &uris, const QVariantMap &platformData)
    {
        QList<QByteArray> paths;
        for (const QString &uri : uris) {
            const QByteArray path = Filing::PathFromUrl(QUrl(uri, QUrl::StrictMode));
            if (!path.isEmpty())
                paths << path;
        }
        mInstance->Arrive(paths, platformData);
    }
    // The program has no actions to offer.
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &) {}

private:
    SingleInstance *mInstance;
};

// Where the launcher's focus permission travels, as org.freedesktop.Application has it.
QVariantMap ThisStartsPlatformData()
{
    QVariantMap data;
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (!token.isEmpty())
        data.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    if (!startupId.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(startupId));
    return data;
}

} // namespace

SingleInstance::SingleInstance(const QString &appId, const QDBusConnection &bus)
    : mAppId(appId), mBus(bus)
{
    qDBusRegisterMetaType<QList<QByteArray>>();
    new ListFontsAdaptor(this);
    new ApplicationAdaptor(this);
}

SingleInstance::~SingleInstance()
{
    End();
}

QString SingleInstance::ObjectPath() const
{
    QString path = QLatin1Char('/') + mAppId;
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

SingleInstance::Start SingleInstance::Begin(const QList<QByteArray> &paths, bool handOver)
{
    if (!mBus.isConnected() || !mBus.interface())
        return Start::Alone;
    // The object is there before the name: a start that finds the name finds it served.
    mRegistered = mBus.registerObject(ObjectPath(), this, QDBusConnection::ExportAdaptors);
    if (!mRegistered)
        return Start::Alone;
    // A running start may be ending just now: then the id is claimed again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claim =
            mBus.interface()->registerService(mAppId, QDBusConnectionInterface::DontQueueService,
                                              QDBusConnectionInterface::DontAllowReplacement);
        if (claim.isValid() && claim.value() == QDBusConnectionInterface::ServiceRegistered) {
            mOwner = true;
            return Start::First;
        }
        if (!handOver)
            break;
        QDBusMessage call = QDBusMessage::createMethodCall(mAppId, ObjectPath(),
                                                           QLatin1String(kInterface),
                                                           QStringLiteral("ListFonts"));
        call.setArguments({QVariant::fromValue(paths), ThisStartsPlatformData()});
        const QDBusMessage answer = mBus.call(call, QDBus::Block, kAnswerMs);
        if (answer.type() == QDBusMessage::ReplyMessage) {
            End();
            return Start::HandedOver;
        }
        // Gone between the claim and the call: try to claim again. Any other
        // error (no answer, not one of us) leaves this start on its own.
        if (answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
            && answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            break;
    }
    End();
    return Start::Alone;
}

void SingleInstance::SetReceiver(Receiver receiver)
{
    mReceiver = std::move(receiver);
    if (!mArrived.isEmpty())
        QMetaObject::invokeMethod(this, &SingleInstance::Deliver, Qt::QueuedConnection);
}

void SingleInstance::End()
{
    if (mOwner)
        mBus.interface()->unregisterService(mAppId);
    if (mRegistered)
        mBus.unregisterObject(ObjectPath());
    mOwner = false;
    mRegistered = false;
}

void SingleInstance::Arrive(const QList<QByteArray> &paths, const QVariantMap &platformData)
{
    // Wayland lets a window take the focus with the token the launcher gave the
    // later start; Qt reads it from here when the window asks to be activated.
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    mArrived << paths;
    // After the bus has had its answer: listing many fonts takes a while.
    if (mReceiver)
        QMetaObject::invokeMethod(this, &SingleInstance::Deliver, Qt::QueuedConnection);
}

void SingleInstance::Deliver()
{
    while (mReceiver && !mArrived.isEmpty())
        mReceiver(mArrived.takeFirst());
}

#include "SingleInstance.moc"
