#include "Preferences.h"

namespace Preferences {
class PrefsClass {};
std::unique_ptr<PrefsClass> Prefs;
QList<qint64> pWindowLTWH;
void Initialize(const QString &) {}
void Raed() {}
void SetDefault() {}
void Save() {}
void RestoreWindowBounds(QWindow *) {}
void RecordWindowBounds(QWindow *) {}
} // namespace Preferences
