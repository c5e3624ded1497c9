// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QDBusConnection;

// Revealing a file in the user's file manager.
namespace FileManager {

// Shows the folder that holds the file, with the file selected where the file
// manager supports it. Does nothing for a missing file. Returns at once: the
// file manager is asked over the session D-Bus (org.freedesktop.FileManager1
// ShowItems); when none answers, xdg-open opens the folder; when that fails
// too, a message box says so, with the file's path.
void Reveal(const QByteArray &path);

// The same over the given bus connection.
void Reveal(const QByteArray &path, const QDBusConnection &bus);

// Reveals still under way: waiting for the file manager's answer or for
// xdg-open's.
int PendingReveals();

// "Could not show this font in a file manager."
QString kRevealFailed();

} // namespace FileManager
