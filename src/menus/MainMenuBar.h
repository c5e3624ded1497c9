// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenuBar>

class QMenu;

// The application's one menu bar: File, Edit, View, Window and Help. Every menu and
// item has its Name as objectName (a menu's QMenu and its menuAction() both
// carry it); a separator is a separator QAction with its own Name.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    // The shared bar, created on first use. A window that takes it with
    // setMenuBar() owns it; once that window deletes it, the next call builds
    // a fresh one.
    static MainMenuBar *Instance();

    // The item, menu title (QAction) or menu (QMenu) of that Name, or nullptr.
    template <class T = QAction> T *Item(const QString &name) const { return findChild<T *>(name); }

    // False only for items that the bar never enables by itself
    // ("FileShowInFinder"): they are disabled at every update unless an
    // EnableMenuItems() listener enables them.
    static bool AutoEnabled(const QAction *item);

public Q_SLOTS:
    // Brings every item's enabled state up to date, then emits EnableMenuItems().
    void UpdateMenuItems();

Q_SIGNALS:
    // Emitted just before a menu is shown or a shortcut is acted on, so that
    // windows can enable their own items (e.g. "FileShowInFinder").
    void EnableMenuItems();

private:
    class KeyWatch;
    bool AppEvent(QObject *watched, QEvent *event);
    explicit MainMenuBar(QWidget *parent = nullptr);
    QMenu *AddMenu(const char *name, const QString &caption);
    QAction *AddItem(QMenu *menu, QAction *item, const char *name, const QString &caption,
                     const char *shortcut = nullptr);
    void AddSeparator(QMenu *menu, const char *name);
    bool IsShortcut(const QKeyEvent *event) const;
    bool OpenFirstMenu(const QKeyEvent *event);
};
