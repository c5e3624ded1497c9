// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NextAnswer.h"
#include "PrefsClass.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

class QWindow;

namespace Preferences {

// The application's one store and the main window's bounds (left, top, width, height).
extern std::unique_ptr<PrefsClass> Prefs;
extern QList<qint64> pWindowLTWH;

void Initialize(const QString &name);
// Loads the settings at start-up; holding Alt+Ctrl (Option+Command on macOS) starts afresh.
void Raed();
void SetDefault();
// Writes the bounds and the store at quit; does nothing before Raed.
void Save();

// Bounds restore (main window's Open) and record (its Close): frame position and content size.
void RestoreWindowBounds(QWindow *window);
void RecordWindowBounds(QWindow *window);

// The modifier keys held at launch as a test gives them ahead; without, Raed asks the
// keyboard (QGuiApplication::queryKeyboardModifiers).
NextAnswer<Qt::KeyboardModifiers> &HeldAtLaunch();

} // namespace Preferences
