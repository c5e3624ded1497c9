// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainMenuBar.h"

#include "CocoaMenu.h"
#include "LocalizedTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWindow>

namespace {

const char kAutoEnabled[] = "AutoEnabled";

} // namespace

// Watches the application's key events for the bar. A separate object, because
// QMenuBar installs itself as an application filter while Alt is held and
// removes itself afterwards, which would remove the bar's own watch with it.
class MainMenuBar::KeyWatch : public QObject
{
public:
    explicit KeyWatch(MainMenuBar *bar) : QObject(bar), mBar(bar) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return mBar->AppEvent(watched, event); }

private:
    MainMenuBar *mBar;
};

MainMenuBar *MainMenuBar::Instance()
{
    static QPointer<MainMenuBar> instance;
    if (!instance)
        instance = new MainMenuBar;
    return instance;
}

MainMenuBar::MainMenuBar(QWidget *parent) : QMenuBar(parent)
{
    // Captions are read once, here: a later change of language shows at the next start.
    QMenu *file = AddMenu("FileMenu", LocalizedMenu::kFile());
    AddItem(file, new QAction(file), "FileAddFonts", LocalizedMenu::kAddFonts(), "Ctrl+O");
    // The platform's file dialogs choose files or folders, never both in one go.
    AddItem(file, new QAction(file), "FileAddFolder", LocalizedMenu::kAddFolder(), "Ctrl+Shift+O");
    AddItem(file, new CocoaMenuItemClose(file), "FileClose", LocalizedMenu::kFileClose(), "Ctrl+W");
    AddSeparator(file, "UntitledSeparator0");
    QAction *show = AddItem(file, new QAction(file), "FileShowInFinder", LocalizedMenu::kShowInFinder(), "Ctrl+R");
    show->setProperty(kAutoEnabled, false);
    show->setEnabled(false);
    // The window enables it when its last plan or run found a duplicate.
    QAction *trash = AddItem(file, new QAction(file), "FileTrashDuplicates",
                             LocalizedMenu::kTrashDuplicates(), nullptr);
    trash->setProperty(kAutoEnabled, false);
    trash->setEnabled(false);
    AddSeparator(file, "FileSeparator1");
    QAction *quit = AddItem(file, new QAction(file), "FileQuit", LocalizedMenu::kQuit(), "Ctrl+Q");
    quit->setMenuRole(QAction::QuitRole);
    // Qt closes every window first, so their close handlers run and may refuse.
    connect(quit, &QAction::triggered, QCoreApplication::instance(), &QCoreApplication::quit);

    QMenu *edit = AddMenu("EditMenu", LocalizedMenu::kEdit());
    AddItem(edit, new CocoaMenuItemUndo(edit), "EditUndo", LocalizedMenu::kUndo(), "Ctrl+Z");
    AddItem(edit, new CocoaMenuItemRedo(edit), "EditRedo", LocalizedMenu::kRedo(), "Ctrl+Shift+Z");
    AddSeparator(edit, "EditSeparator1");
    AddItem(edit, new TextEditingMenuItem(QStringLiteral("cut:"), edit), "EditCut", LocalizedMenu::kCut(), "Ctrl+X");
    AddItem(edit, new TextEditingMenuItem(QStringLiteral("copy:"), edit), "EditCopy", LocalizedMenu::kCopy(), "Ctrl+C");
    AddItem(edit, new TextEditingMenuItem(QStringLiteral("paste:"), edit), "EditPaste", LocalizedMenu::kPaste(),
            "Ctrl+V");
    // The main window takes Delete for its list and gives the item its caption then.
    AddItem(edit, new TextEditingMenuItem(QStringLiteral("delete:"), edit), "EditClear", LocalizedMenu::kDelete(),
            "Del");
    AddItem(edit, new CocoaMenuItemSelectAll(edit), "EditSelectAll", LocalizedMenu::kSelectAll(), "Ctrl+A");
    AddSeparator(edit, "UntitledSeparator");
    AddItem(edit, new CocoaMenuItemFind(edit), "EditFind", LocalizedMenu::kFind(), "Ctrl+F");

    // The window filters its list when this is checked.
    QMenu *view = AddMenu("ViewMenu", LocalizedMenu::kView());
    QAction *staying = AddItem(view, new QAction(view), "ViewOnlyStaying", LocalizedMenu::kOnlyStaying(),
                               "Ctrl+Shift+S");
    staying->setCheckable(true);

    QMenu *window = AddMenu("WindowMenu", LocalizedMenu::kWindow());
    AddItem(window, new MenuItemMinimize(window), "WindowMinimize", LocalizedMenu::kMinimize(), "Ctrl+M");
    AddItem(window, new MenuItemZoom(window), "WindowZoom", LocalizedMenu::kZoom());
    AddSeparator(window, "WindowSeparator1");
    AddItem(window, new MenuItemBringAllToFront(window), "WindowBringAlltoFront", LocalizedMenu::kBringAllToFront());

    // About lives in Help, where Linux desktops look for it; the app gives it its full caption.
    QMenu *help = AddMenu("HelpMenu", LocalizedMenu::kHelp());
    QAction *about = AddItem(help, new QAction(help), "AppAbout", QStringLiteral("&About"));
    about->setMenuRole(QAction::AboutRole);

    UpdateMenuItems();
    // Shortcuts are matched after the focus widget has seen ShortcutOverride;
    // watching that event lets the items be brought up to date in time.
    QCoreApplication::instance()->installEventFilter(new KeyWatch(this));
}

QMenu *MainMenuBar::AddMenu(const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, this);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    addMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::UpdateMenuItems);
    return menu;
}

QAction *MainMenuBar::AddItem(QMenu *menu, QAction *item, const char *name, const QString &caption,
                              const char *shortcut)
{
    item->setObjectName(QLatin1String(name));
    item->setText(caption);
    if (item->menuRole() == QAction::TextHeuristicRole)
        item->setMenuRole(QAction::NoRole);
    if (shortcut)
        item->setShortcut(QKeySequence(QLatin1String(shortcut)));
    menu->addAction(item);
    return item;
}

void MainMenuBar::AddSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

bool MainMenuBar::AutoEnabled(const QAction *item)
{
    const QVariant value = item->property(kAutoEnabled);
    return !value.isValid() || value.toBool();
}

void MainMenuBar::UpdateMenuItems()
{
    const QList<QAction *> items = findChildren<QAction *>();
    for (QAction *item : items) {
        if (auto *standard = qobject_cast<CocoaMenuItem *>(item))
            standard->EnableMenu();
        else if (!AutoEnabled(item))
            item->setEnabled(false);
    }
    Q_EMIT EnableMenuItems();
}

bool MainMenuBar::IsShortcut(const QKeyEvent *event) const
{
    const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    const QList<QAction *> items = findChildren<QAction *>();
    for (const QAction *item : items) {
        for (const QKeySequence &shortcut : item->shortcuts()) {
            if (shortcut.count() == 1 && shortcut[0] == pressed)
                return true;
        }
    }
    return false;
}

bool MainMenuBar::OpenFirstMenu(const QKeyEvent *event)
{
    // F10 opens the first menu, as on other Linux desktops; Qt's bar does this only on Windows.
    if (event->key() != Qt::Key_F10 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
        || isNativeMenuBar() || !isVisible() || !window()->isActiveWindow() || actions().isEmpty())
        return false;
    setActiveAction(actions().first());
    return true;
}

bool MainMenuBar::AppEvent(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == QGuiApplication::focusObject() || watched == QGuiApplication::focusWindow())
        && OpenFirstMenu(static_cast<QKeyEvent *>(event)))
        return true;

    // The event travels up from the focus object to its window; act on its first stop only.
    if (event->type() == QEvent::ShortcutOverride
        && (watched == QGuiApplication::focusObject() || watched == QGuiApplication::focusWindow())
        && IsShortcut(static_cast<QKeyEvent *>(event)))
        UpdateMenuItems();
    return false;
}
