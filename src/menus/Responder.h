#pragma once

#include <QString>

class QObject;

// Qt has no responder chain, so the standard menu commands find their taker
// here, by the command's selector name ("undo:", "performClose:", ...):
//
// - editing commands (undo:, redo:, selectAll:, cut:, copy:, paste:, delete:,
//   performFindPanelAction:) go to the focus widget or its nearest ancestor in
//   the same window that has a public slot (or Q_INVOKABLE) named like the
//   selector without its colon, taking nothing or one int (the item's tag).
//   QLineEdit, QTextEdit, QPlainTextEdit and QAbstractItemView qualify through
//   their own slots; "delete:" is served for the three text editors.
// - performClose:, performMiniaturize:, performZoom: go to the active window.
// - arrangeInFront: goes to the application while it has a window on screen.
//
// A custom widget joins the chain by declaring the slot. It may also declare
// `bool validateMenuItem(const QString &selector)` to say whether it can act
// now (without it, it always can) and `bool canRedo()` for Redo.
namespace Responder {

// The object that would take the action now, or nullptr.
QObject *TargetForAction(const QString &selector);

// Whether the target can perform the action now.
bool Validate(QObject *target, const QString &selector);

// Whether the target has something to redo; false for a target that cannot tell.
bool CanRedo(QObject *target);

// Performs the action on the target. Returns false when the target does not
// answer to the selector.
bool Perform(QObject *target, const QString &selector, int tag);

} // namespace Responder
