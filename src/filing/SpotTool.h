// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The AFDKO tool `spot` as the window and familyfiler-cli both find it.
namespace Filing {

struct SpotPlace
{
    QByteArray path; // <tool folder>/spot, found or not
    bool found = false;
};

// Looks for "spot" in the tool folder (Platform::ToolFolder() when empty),
// where the install links the system's tool. Only existence counts, a link
// followed to its target: whether the tool runs shows in its runs.
SpotPlace LocateSpot(const QString &toolFolder = QString());

// The version `spot -u` prints ("3.5.65520"); empty when it prints none
// within timeoutMs. Run directly, never through a shell.
QString SpotVersion(const QByteArray &spot, int timeoutMs = 3000);

} // namespace Filing
