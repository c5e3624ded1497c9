// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What the program needs of its host: where its resources are and what it is
// called.
namespace Platform {

// <folder of the executable>/../share/familyfiler, in the build tree and installed alike:
// the translations.
QString ResourcesFolder();

// <folder of the executable>/../libexec/familyfiler: where the `spot` tool is
// reached (a link to the system's), kept apart from share/ because it is
// architecture-dependent.
QString ToolFolder();

// File name of the running executable, exactly as the file system has it.
QString ExecutableName();

// The path as one word for /bin/sh: single quotes around it, each embedded
// quote written as '\''. Nothing inside is ever expanded by the shell.
QString ShellQuote(const QString &path);

// The operating system's product version text (what `sw_vers -productVersion`
// prints on macOS).
QString ProductVersionText();

} // namespace Platform
