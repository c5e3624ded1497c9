#pragma once

#include <QList>
#include <QtGlobal>

#include <memory>

class QWindow;

namespace Preferences {

class PrefsClass;

// The application's one store and the main window's bounds (left, top, width, height).
extern std::unique_ptr<PrefsClass> Prefs;
extern QList<qint64> pWindowLTWH;

void Initialize(const QString &name);
void Raed();
void SetDefault();
void Save();

// Bounds restore (main window's Open) and record (its Close): frame position and content size.
void RestoreWindowBounds(QWindow *window);
void RecordWindowBounds(QWindow *window);

} // namespace Preferences
