// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>

// Menu items that carry no logic of their own: each sends one standard action
// (close, undo, select all...) to whoever should take it now (see Responder.h)
// and is enabled only while that taker can act.
class CocoaMenuItem : public QAction
{
    Q_OBJECT
public:
    explicit CocoaMenuItem(QObject *parent = nullptr);

    // The standard action, named like the AppKit selector it stands for ("undo:").
    virtual QString ActionSelectorName() const;
    // Handed to the taker with the action; Find's 1 means "show the find panel".
    virtual int CocoaTag() const;

    // The object that would take the action now, or nullptr.
    QObject *Target() const;

    // Enables the item when a taker exists and can act now. The menu bar calls
    // this before a menu is shown and before a shortcut is matched.
    void EnableMenu();

    // Sends the action to its taker (the item's triggered() comes here).
    // Returns true if one took it.
    bool Action();

protected:
    // Runs after EnableMenu() has set the item's enabled state, and may change it.
    virtual void EnableMenu(QObject *target);

private:
    void UpdateEnabled(QObject *target);
};

class CocoaMenuItemClose : public CocoaMenuItem
{
    Q_OBJECT
public:
    using CocoaMenuItem::CocoaMenuItem;
    QString ActionSelectorName() const override;
};

class CocoaMenuItemUndo : public CocoaMenuItem
{
    Q_OBJECT
public:
    using CocoaMenuItem::CocoaMenuItem;
    QString ActionSelectorName() const override;
};

class CocoaMenuItemRedo : public CocoaMenuItem
{
    Q_OBJECT
public:
    using CocoaMenuItem::CocoaMenuItem;
    using CocoaMenuItem::EnableMenu;
    QString ActionSelectorName() const override;

protected:
    // Redo follows the taker's ability to redo, whatever else it says.
    void EnableMenu(QObject *target) override;
};

class CocoaMenuItemSelectAll : public CocoaMenuItem
{
    Q_OBJECT
public:
    using CocoaMenuItem::CocoaMenuItem;
    QString ActionSelectorName() const override;
};

class CocoaMenuItemFindAbstract : public CocoaMenuItem
{
    Q_OBJECT
public:
    using CocoaMenuItem::CocoaMenuItem;
    QString ActionSelectorName() const override;
};

class CocoaMenuItemFind : public CocoaMenuItemFindAbstract
{
    Q_OBJECT
public:
    using CocoaMenuItemFindAbstract::CocoaMenuItemFindAbstract;
    int CocoaTag() const override;
};

class MenuItemMinimize : public CocoaMenuItem
{
    Q_OBJECT
public:
    using CocoaMenuItem::CocoaMenuItem;
    QString ActionSelectorName() const override;
};

class MenuItemZoom : public CocoaMenuItem
{
    Q_OBJECT
public:
    using CocoaMenuItem::CocoaMenuItem;
    QString ActionSelectorName() const override;
};

class MenuItemBringAllToFront : public CocoaMenuItem
{
    Q_OBJECT
public:
    using CocoaMenuItem::CocoaMenuItem;
    QString ActionSelectorName() const override;
};

// Cut, Copy, Paste and Delete: nothing in the program serves them, so they
// reach only text fields, the way the desktop's own edit commands would, and
// stay disabled elsewhere.
class TextEditingMenuItem : public CocoaMenuItem
{
    Q_OBJECT
public:
    // selector: "cut:", "copy:", "paste:" or "delete:"
    TextEditingMenuItem(const QString &selector, QObject *parent);
    QString ActionSelectorName() const override;

private:
    const QString mSelector;
};
