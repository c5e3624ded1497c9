// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A session bus of the test's own, and a fake file manager on it that speaks
// org.freedesktop.FileManager1 as Nautilus, Dolphin and Nemo do.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    static QString Service() { return QStringLiteral("org.freedesktop.FileManager1"); }
    static QString Path() { return QStringLiteral("/org/freedesktop/FileManager1"); }

    QList<QStringList> shownItems;
    QStringList startupIds;
    bool fail = false;

    void Reset()
    {
        shownItems.clear();
        startupIds.clear();
        fail = false;
    }

public Q_SLOTS:
    void ShowFolders(const QStringList &, const QString &) {}
    void ShowItemProperties(const QStringList &, const QString &) {}
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shownItems << uris;
        startupIds << startupId;
        if (fail)
            sendErrorReply(QDBusError::Failed, QStringLiteral("Cannot show the items"));
    }
};

// Starts dbus-daemon with no service folders (nothing real is ever started)
// and points DBUS_SESSION_BUS_ADDRESS at it (until it ends); Start(fake) also
// exports `fake` on a second connection named "fake". Start before anything
// opens the session bus.
class PrivateBus
{
public:
    PrivateBus() : mPreviousAddress(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {}
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake"));
        mDaemon.terminate();
        mDaemon.waitForFinished();
        qputenv("DBUS_SESSION_BUS_ADDRESS", mPreviousAddress);
    }

    static QDBusConnection Fake() { return QDBusConnection(QStringLiteral("fake")); }

    bool Start(FakeFileManager *fake)
    {
        return Start() && Fake().registerObject(FakeFileManager::Path(), fake, QDBusConnection::ExportAllSlots);
    }

    // The bus alone, with the "fake" connection for the test's own stand-ins.
    bool Start()
    {
        if (!StartDaemon())
            return false;
        QDBusConnection connection =
            QDBusConnection::connectToBus(QString::fromUtf8(mAddress), QStringLiteral("fake"));
        return connection.isConnected() && QDBusConnection::sessionBus().isConnected();
    }

    // The daemon alone; the test's process is its session bus's client.
    bool StartDaemon()
    {
        if (!mDir.isValid())
            return false;
        const QString config = mDir.filePath(QStringLiteral("session.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:tmpdir=%1</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
                       .arg(mDir.path())
                       .toUtf8());
        file.close();

        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            qWarning("dbus-daemon is needed (package dbus-daemon)");
            return false;
        }
        mDaemon.start(daemon, {QStringLiteral("--config-file=") + config,
                               QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        if (!mDaemon.waitForStarted())
            return false;
        for (int waited = 0; !mDaemon.canReadLine() && waited < 10000; waited += 20)
            mDaemon.waitForReadyRead(20);
        mAddress = mDaemon.readLine().trimmed();
        if (mAddress.isEmpty())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", mAddress);
        return true;
    }

    QByteArray Address() const { return mAddress; }

private:
    QByteArray mPreviousAddress;
    QByteArray mAddress;
    QTemporaryDir mDir;
    QProcess mDaemon;
};
