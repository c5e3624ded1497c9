// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;

// Qt has no responder chain, so the standard menu commands find their taker
// here, by the command's selector name ("undo:", "performClose:", ...):
//
// - editing commands (undo:, redo:, selectAll:, cut:, copy:, paste:, delete:,
//   performFindPanelAction:) go to the focus widget or its nearest ancestor in
//   the same window that takes them: QLineEdit, QTextEdit and QPlainTextEdit
//   take the editing commands but Find, QAbstractItemView takes Select All,
//   and a widget of the program's own takes what its Taker says.
// - performClose:, performMiniaturize:, performZoom: go to the active window.
// - arrangeInFront: goes to the application while it has a window on screen.
namespace Responder {

// A widget of the program's own joins the chain by implementing this. It is
// found by its type, so a method renamed or mistyped fails the build rather
// than quietly disabling a menu item.
class Taker
{
public:
    virtual ~Taker() = default;
    // Whether it takes the command at all.
    virtual bool RespondsTo(const QString &selector) const = 0;
    // Whether it can take it now.
    virtual bool ValidateMenuItem(const QString &selector) const = 0;
    // Whether it has something to redo.
    virtual bool CanRedo() const = 0;
    // Takes the command; `tag` is the menu item's.
    virtual void Perform(const QString &selector, int tag) = 0;
};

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
