#include "FileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

FileManager::FolderOpener &Opener()
{
    static FileManager::FolderOpener opener;
    return opener;
}

int gPending = 0;

void OpenFolder(const QString &path)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    if (Opener())
        Opener()(folder);
    else
        QDesktopServices::openUrl(folder);
}

} // namespace

namespace FileManager {

void Reveal(const QString &path) { Reveal(path, QDBusConnection::sessionBus()); }

void Reveal(const QString &path, const QDBusConnection &bus)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!bus.isConnected()) {
        OpenFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    call << QStringList{uri} << QString();
    // Never wait here: a file manager being started by the bus can take seconds.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    ++gPending;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path](QDBusPendingCallWatcher *done) {
        --gPending;
        // No file manager on the bus, none that can be started, or one that failed.
        if (done->isError())
            OpenFolder(path);
        done->deleteLater();
    });
}

int PendingReveals() { return gPending; }

void SetFolderOpener(FolderOpener opener) { Opener() = std::move(opener); }

} // namespace FileManager
