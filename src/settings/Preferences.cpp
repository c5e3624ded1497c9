// SPDX-License-Identifier: GPL-3.0-or-later
#include "Preferences.h"

#include "Platform.h"
#include "WindowEx.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QWindow>

namespace Preferences {

std::unique_ptr<PrefsClass> Prefs;
QList<qint64> pWindowLTWH;

namespace {

const QString kWindowLTWH = QStringLiteral("WindowLTWH");

bool ResetChordHeld()
{
    const std::optional<Qt::KeyboardModifiers> given = HeldAtLaunch().Take();
    const Qt::KeyboardModifiers held = given ? *given : QGuiApplication::queryKeyboardModifiers();
    return held.testFlag(Qt::AltModifier) && held.testFlag(Qt::ControlModifier);
}

// Only four numbers make bounds; a shorter, longer or foreign value counts as no bounds,
// so the window keeps its initial size and default placement.
bool HasStoredBounds()
{
    if (!Prefs || !Prefs->Has(kWindowLTWH))
        return false;
    const QJsonValue value = Prefs->Get(kWindowLTWH);
    if (!value.isArray() || value.toArray().size() != 4)
        return false;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isDouble())
            return false;
    }
    return true;
}

} // namespace

NextAnswer<Qt::KeyboardModifiers> &HeldAtLaunch()
{
    static NextAnswer<Qt::KeyboardModifiers> next;
    return next;
}

void Initialize(const QString &name)
{
    Prefs = std::make_unique<PrefsClass>(name);
}

void Raed()
{
    Initialize(Platform::ExecutableName());
    // With Alt and Ctrl held, the file is deleted and the defaults set. The store made just above
    // is still empty, so the Load below finds no file, fails and sets the defaults again.
    if (ResetChordHeld()) {
        Prefs->Remove();
        SetDefault();
    }
    // After a failed load the store stays empty, so HasStoredBounds is false and the default
    // bounds stand.
    if (!Prefs->Load())
        SetDefault();
    if (HasStoredBounds())
        pWindowLTWH = Prefs->GetArrayInteger(kWindowLTWH);
}

void SetDefault()
{
    pWindowLTWH = {10, 50, 600, 400};
}

void Save()
{
    if (!Prefs)
        return;
    Prefs->Set(kWindowLTWH, QVariant::fromValue(pWindowLTWH));
    Prefs->Save();
}

void RestoreWindowBounds(QWindow *window)
{
    // The store is checked again here. For example, after a failed load pWindowLTWH holds {10, 50,
    // 600, 400}, but no bounds are stored, so the window keeps its own placement.
    if (!window || !HasStoredBounds() || pWindowLTWH.size() != 4)
        return;
    WindowEx::PlaceWindow(window, pWindowLTWH[0], pWindowLTWH[1], pWindowLTWH[2], pWindowLTWH[3]);
}

void RecordWindowBounds(QWindow *window)
{
    // Resizing to four makes Save always write four numbers. With a null window, an empty list
    // becomes {0, 0, 0, 0} and earlier values stay as they were.
    pWindowLTWH.resize(4);
    if (!window)
        return;
    // Frame position with content size, the convention PlaceWindow reads back on restore.
    const QPoint position = window->framePosition();
    const QSize size = window->size();
    pWindowLTWH[0] = position.x();
    pWindowLTWH[1] = position.y();
    pWindowLTWH[2] = size.width();
    pWindowLTWH[3] = size.height();
}

} // namespace Preferences
