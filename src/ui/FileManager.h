#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QDBusConnection;
class QUrl;

// Revealing a file in the user's file manager.
namespace FileManager {

// Shows the folder that holds the file, with the file selected where the file
// manager supports it. Does nothing for a missing file. Returns at once: the
// file manager is asked over the session D-Bus (org.freedesktop.FileManager1
// ShowItems), and when none answers the folder is opened instead.
void Reveal(const QByteArray &path);

// The same over the given bus connection.
void Reveal(const QByteArray &path, const QDBusConnection &bus);

// Requests still waiting for the file manager's answer.
int PendingReveals();

// Opens a folder when no file manager answers. The default is
// QDesktopServices::openUrl; an empty function restores it.
using FolderOpener = std::function<void(const QUrl &folder)>;
void SetFolderOpener(FolderOpener opener);

} // namespace FileManager
