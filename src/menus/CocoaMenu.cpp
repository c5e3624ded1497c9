// SPDX-License-Identifier: GPL-3.0-or-later
#include "CocoaMenu.h"

#include "Responder.h"

CocoaMenuItem::CocoaMenuItem(QObject *parent) : QAction(parent)
{
    // Keep Qt's text heuristics from moving "Close" and friends into a macOS application menu.
    setMenuRole(QAction::NoRole);
    // Every trigger, by click or by shortcut, goes through Action(), which decides afresh before
    // sending. The signal drops its bool result.
    connect(this, &QAction::triggered, this, &CocoaMenuItem::Action);
}

// Subclasses override this. The base names no action, so it hands Responder an empty name.
QString CocoaMenuItem::ActionSelectorName() const { return {}; }

int CocoaMenuItem::CocoaTag() const { return 0; }

// Does nothing by default, so the enabled state stays what Responder::Validate decided.
void CocoaMenuItem::EnableMenu(QObject *) {}

QObject *CocoaMenuItem::Target() const { return Responder::TargetForAction(ActionSelectorName()); }

void CocoaMenuItem::UpdateEnabled(QObject *target)
{
    setEnabled(Responder::Validate(target, ActionSelectorName()));
    EnableMenu(target);
}

// Looks up the taker once and hands that same object to both the validation and the hook.
void CocoaMenuItem::EnableMenu() { UpdateEnabled(Target()); }

bool CocoaMenuItem::Action()
{
    // Decide afresh: focus and the taker's state may have changed since the
    // menu was last brought up to date.
    QObject *target = Target();
    UpdateEnabled(target);
    // An item that this fresh check disabled sends nothing and reports false.
    if (!target || !isEnabled())
        return false;
    return Responder::Perform(target, ActionSelectorName(), CocoaTag());
}

QString CocoaMenuItemClose::ActionSelectorName() const { return QStringLiteral("performClose:"); }

QString CocoaMenuItemUndo::ActionSelectorName() const { return QStringLiteral("undo:"); }

QString CocoaMenuItemRedo::ActionSelectorName() const { return QStringLiteral("redo:"); }

// Replaces whatever Validate set: Redo is enabled exactly when Responder::CanRedo agrees for this
// target.
void CocoaMenuItemRedo::EnableMenu(QObject *target) { setEnabled(Responder::CanRedo(target)); }

QString CocoaMenuItemSelectAll::ActionSelectorName() const { return QStringLiteral("selectAll:"); }

QString CocoaMenuItemFindAbstract::ActionSelectorName() const { return QStringLiteral("performFindPanelAction:"); }

// Only Find sets a tag. Its abstract base inherits 0 from CocoaMenuItem.
int CocoaMenuItemFind::CocoaTag() const { return 1; }

QString MenuItemMinimize::ActionSelectorName() const { return QStringLiteral("performMiniaturize:"); }

QString MenuItemZoom::ActionSelectorName() const { return QStringLiteral("performZoom:"); }

QString MenuItemBringAllToFront::ActionSelectorName() const { return QStringLiteral("arrangeInFront:"); }

// Keeps the selector the menu bar passes in, so one class serves every text-editing command.
TextEditingMenuItem::TextEditingMenuItem(const QString &selector, QObject *parent)
    : CocoaMenuItem(parent), mSelector(selector)
{
}

QString TextEditingMenuItem::ActionSelectorName() const { return mSelector; }
