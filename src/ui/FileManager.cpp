// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileManager.h"

#include "FontPaths.h"
#include "Localizable.h"
#include "MessageBox.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QUrl>

#include <unistd.h>

namespace {

int gPending = 0;

void TellNotShown(const QByteArray &path)
{
    MessageBox::Warn(FileManager::kRevealFailed(), Filing::DisplayText(Filing::AbsolutePath(path)));
}

// No file manager took the request: the folder is opened the desktop's way.
// xdg-open's own status tells whether that worked (QDesktopServices only
// knows whether it started).
void OpenFolder(const QByteArray &path)
{
    const QUrl folder = Filing::UrlFromPath(Filing::FolderOf(Filing::AbsolutePath(path)));
    // No parent: a file manager that xdg-open waits for may outlive the window.
    auto *opener = new QProcess;
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    ++gPending;
    const auto done = [opener, path](bool opened) {
        opener->deleteLater();
        // Told from the event loop, never from inside start() or a signal of the process.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [opened, path] {
                if (!opened)
                    TellNotShown(path);
                --gPending;
            },
            Qt::QueuedConnection);
    };
    QObject::connect(opener, &QProcess::finished, opener,
                     [done](int code, QProcess::ExitStatus status) {
                         done(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done(false);
    });
    // The URL is percent-encoded and begins with "file:", never read as an option.
    opener->start(QStringLiteral("xdg-open"), {folder.toString(QUrl::FullyEncoded)});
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

QString kRevealFailed()
{
    return Localizable::Lookup("FileManager", "kRevealFailed",
                               "Could not show this font in a file manager.");
}

} // namespace FileManager
