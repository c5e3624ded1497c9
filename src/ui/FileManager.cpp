#include "FileManager.h"

#include "FontPaths.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QUrl>

#include <unistd.h>

namespace {

FileManager::FolderOpener &Opener()
{
    static FileManager::FolderOpener opener;
    return opener;
}

int gPending = 0;

void OpenFolder(const QByteArray &path)
{
    const QUrl folder = Filing::UrlFromPath(Filing::FolderOf(Filing::AbsolutePath(path)));
    if (Opener())
        Opener()(folder);
    else
        QDesktopServices::openUrl(folder);
}

} // namespace

namespace FileManager {

void Reveal(const QByteArray &path) { Reveal(path, QDBusConnection::sessionBus()); }

void Reveal(const QByteArray &path, const QDBusConnection &bus)
{
    if (path.isEmpty() || ::access(path.constData(), F_OK) != 0)
        return;
    if (!bus.isConnected()) {
        OpenFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The URI carries the path's exact bytes, percent-encoded.
    const QString uri = Filing::UrlFromPath(Filing::AbsolutePath(path)).toString(QUrl::FullyEncoded);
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
