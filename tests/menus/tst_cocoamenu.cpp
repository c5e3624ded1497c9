// SPDX-License-Identifier: GPL-3.0-or-later
// The standard-action items against real widgets: who takes each action,
// whether the item is enabled, what choosing it does, and that shortcuts act
// on the state at the moment of the key press.

#include "CocoaMenu.h"
#include "MainMenuBar.h"
#include "Responder.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A widget of the program's own kind that joins the chain as a taker.
class CustomView : public QWidget, public Responder::Taker
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Returned by ValidateMenuItem for every selector, so setting it false makes the view decline
    // items it otherwise answers: the declining rows expect Find and Select All disabled even
    // though RespondsTo still names them.
    bool valid = true;
    // Read through CanRedo. The view answers "redo:", yet the rows expect Redo enabled only while
    // this is true.
    bool redoable = false;
    // Each performed selector, with its trailing colon chopped ("selectAll:" is stored as
    // "selectAll"), or "find" for the find-panel action. Tests compare against these short forms.
    QStringList received;
    // Stays -1 until a find-panel action arrives, so a find that never reached the view shows as
    // -1 rather than as a tag.
    int findTag = -1;

    // Only these three selectors are answered. "undo:" is absent, so Undo has no taker here and
    // stays disabled.
    bool RespondsTo(const QString &selector) const override
    {
        return selector == QLatin1String("selectAll:") || selector == QLatin1String("redo:")
               || selector == QLatin1String("performFindPanelAction:");
    }
    bool ValidateMenuItem(const QString &) const override { return valid; }
    bool CanRedo() const override { return redoable; }
    // The tag is kept only for the find-panel action. Every other selector is just logged.
    void Perform(const QString &selector, int tag) override
    {
        if (selector == QLatin1String("performFindPanelAction:")) {
            received << QStringLiteral("find");
            findTag = tag;
        } else {
            received << selector.chopped(1);
        }
    }
};

// Each value names a widget arrangement that Prepare builds, shows and focuses, so data rows can
// name a state instead of building it.
enum class Setup {
    NoWindow,
    Button,
    EmptyLineEdit,
    TypedLineEdit,
    SelectedLineEdit,
    SelectedPassword,
    UndoneLineEdit,
    ReadOnlyLineEdit,
    TypedPlainTextEdit,
    SingleSelectionList,
    ExtendedSelectionList,
    EmptyExtendedList,
    CustomView,
    ButtonInsideCustomView,
    DecliningCustomView,
    RedoableCustomView,
    DialogOverCustomView,
    FixedSizeWindow,
};

} // namespace

// Needed so that Setup can be a QTest data column and be fetched by QFETCH.
Q_DECLARE_METATYPE(Setup)

class TestCocoaMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void enabling_data();
    void enabling();
    void undoThenRedo();
    void choosingReportsWhetherTaken_data();
    void choosingReportsWhetherTaken();
    void findSendsTagOne();
    void copyPasteAndDeleteReachTextFields();
    void windowCommands();
    void shortcutsSeeTheStateAtTheKeyPress_data();
    void shortcutsSeeTheStateAtTheKeyPress();

private:
    void Prepare(Setup setup);
    CocoaMenuItem *Item(const char *name) const;

    // Owns the central widgets and the menu bar. Deleting it in cleanup destroys both.
    QMainWindow *mWindow = nullptr;
    QWidget *mFocus = nullptr;
    CustomView *mView = nullptr;
    // Parented to the custom view, so it would also die with the window. cleanup deletes it first,
    // which detaches it from its parent before the window goes.
    QDialog *mDialog = nullptr;
};

void TestCocoaMenu::init()
{
    // Cleared so the empty-line-edit row sees no paste content, and the copy test sees only what
    // it copied itself.
    QGuiApplication::clipboard()->clear();
    mWindow = new QMainWindow;
    mWindow->setCentralWidget(new QWidget);
    mWindow->centralWidget()->setLayout(new QVBoxLayout);
    // A fresh bar per test: the window owns it and deletes it in cleanup().
    mWindow->setMenuBar(MainMenuBar::Instance());
    mWindow->resize(400, 300);
}

void TestCocoaMenu::cleanup()
{
    // The order matters. Deleting the window first would destroy the dialog as its descendant and
    // leave this pointer dangling for a second delete.
    delete mDialog;
    delete mWindow;
    mDialog = nullptr;
    mWindow = nullptr;
    mFocus = nullptr;
    mView = nullptr;
}

// Looks items up on the shared bar by their object name, for tests whose item is fixed.
CocoaMenuItem *TestCocoaMenu::Item(const char *name) const
{
    return MainMenuBar::Instance()->Item<CocoaMenuItem>(QLatin1String(name));
}

// Builds the widgets for a setup, shows the window, waits until it is active, and checks that the
// chosen widget really holds focus. Menu state is judged from the focus widget.
void TestCocoaMenu::Prepare(Setup setup)
{
    QLayout *layout = mWindow->centralWidget()->layout();
    // Every widget added this way becomes the focus target unless a case later overrides mFocus.
    const auto add = [&](QWidget *widget) {
        layout->addWidget(widget);
        mFocus = widget;
        return widget;
    };
    // Types "Futura" into the focused, shown widget, so the widget has text and an undo step. The
    // tests rely on that exact word.
    const auto typed = [&](QWidget *widget) {
        add(widget);
        mWindow->show();
        widget->setFocus();
        QTest::keyClicks(widget, QStringLiteral("Futura"));
        return widget;
    };
    // Rows are named "Font 0.otf", "Font 1.otf" and so on. Zero rows gives the empty list, whose
    // Select All must stay disabled.
    const auto list = [&](QAbstractItemView::SelectionMode mode, int rows) {
        auto *view = new QListWidget;
        view->setSelectionMode(mode);
        for (int i = 0; i < rows; ++i)
            view->addItem(QStringLiteral("Font %1.otf").arg(i));
        add(view);
    };
    // Strong focus lets the view itself hold focus. Its layout gives the inner-button setup a
    // place to put the child.
    const auto customView = [&] {
        mView = new CustomView;
        mView->setFocusPolicy(Qt::StrongFocus);
        mView->setLayout(new QVBoxLayout);
        add(mView);
    };

    switch (setup) {
    // The window is never shown and nothing has focus, so no item has a taker.
    case Setup::NoWindow:
        return;
    case Setup::Button:
        add(new QPushButton(QStringLiteral("Run")));
        break;
    case Setup::EmptyLineEdit:
        add(new QLineEdit);
        break;
    case Setup::TypedLineEdit:
        typed(new QLineEdit);
        break;
    case Setup::SelectedLineEdit:
        // Selects the whole typed word, which is what enables Cut, Copy and Clear.
        static_cast<QLineEdit *>(typed(new QLineEdit))->selectAll();
        break;
    case Setup::SelectedPassword: {
        auto *edit = static_cast<QLineEdit *>(typed(new QLineEdit));
        // A selection exists, but the rows expect Copy and Cut disabled in password mode while
        // Clear stays enabled.
        edit->setEchoMode(QLineEdit::Password);
        edit->selectAll();
        break;
    }
    case Setup::UndoneLineEdit: {
        auto *edit = static_cast<QLineEdit *>(typed(new QLineEdit));
        // Undoes until no undo step is left, so the text is empty and only Redo is available.
        while (edit->isUndoAvailable())
            edit->undo();
        QVERIFY(edit->text().isEmpty());
        break;
    }
    case Setup::ReadOnlyLineEdit:
        static_cast<QLineEdit *>(typed(new QLineEdit))->setReadOnly(true);
        break;
    case Setup::TypedPlainTextEdit:
        typed(new QPlainTextEdit);
        break;
    case Setup::SingleSelectionList:
        list(QAbstractItemView::SingleSelection, 3);
        break;
    case Setup::ExtendedSelectionList:
        list(QAbstractItemView::ExtendedSelection, 3);
        break;
    case Setup::EmptyExtendedList:
        list(QAbstractItemView::ExtendedSelection, 0);
        break;
    case Setup::CustomView:
        customView();
        break;
    case Setup::ButtonInsideCustomView:
        customView();
        // Focus goes to a plain button inside the view. The rows expect Find and Select All still
        // enabled, taken by the enclosing view.
        mFocus = new QPushButton(QStringLiteral("Inner"), mView);
        mView->layout()->addWidget(mFocus);
        break;
    case Setup::DecliningCustomView:
        customView();
        mView->valid = false;
        break;
    case Setup::RedoableCustomView:
        customView();
        mView->redoable = true;
        break;
    case Setup::DialogOverCustomView:
        customView();
        mWindow->show();
        // The dialog is parented to the custom view. Focus moves into the dialog, and the rows
        // expect the view behind it not to be asked.
        mDialog = new QDialog(mView);
        mFocus = new QPushButton(QStringLiteral("OK"), mDialog);
        mDialog->show();
        QVERIFY(QTest::qWaitForWindowActive(mDialog));
        mFocus->setFocus();
        // Returns early: the active window is now the dialog, so the common wait for the main
        // window to become active does not apply.
        return;
    case Setup::FixedSizeWindow:
        add(new QPushButton(QStringLiteral("Run")));
        // With a fixed size the rows expect Zoom disabled while Minimize stays enabled.
        mWindow->setFixedSize(400, 300);
        break;
    }
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(mWindow));
    mFocus->setFocus();
    QCOMPARE(QApplication::focusWidget(), mFocus);
}

void TestCocoaMenu::enabling_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("enabled");

    // Row tags read like "button: EditUndo", so a failure names both the setup and the item.
    const auto row = [](const char *tag, Setup setup, const char *item, bool enabled) {
        QTest::addRow("%s: %s", tag, item) << setup << QString::fromLatin1(item) << enabled;
    };
    // Nothing to take the actions.
    for (const char *item : {"FileClose", "EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "EditClear",
                             "EditSelectAll", "EditFind", "WindowMinimize", "WindowZoom", "WindowBringAlltoFront"})
        row("no window", Setup::NoWindow, item, false);
    // A window whose focus widget edits nothing: only the window commands have a taker.
    for (const char *item : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditClear", "EditSelectAll", "EditFind"})
        row("button", Setup::Button, item, false);
    for (const char *item : {"FileClose", "WindowMinimize", "WindowZoom", "WindowBringAlltoFront"})
        row("button", Setup::Button, item, true);
    // These rows check the window commands that depend on the window itself rather than on the
    // focus widget.
    row("fixed-size window", Setup::FixedSizeWindow, "WindowZoom", false);
    row("fixed-size window", Setup::FixedSizeWindow, "WindowMinimize", true);
    row("dialog", Setup::DialogOverCustomView, "FileClose", true);
    row("dialog", Setup::DialogOverCustomView, "WindowMinimize", false);
    row("dialog", Setup::DialogOverCustomView, "WindowZoom", false);
    // The chain ends at the dialog: its owner's view is not asked.
    row("dialog", Setup::DialogOverCustomView, "EditSelectAll", false);
    row("dialog", Setup::DialogOverCustomView, "EditFind", false);

    row("empty line edit", Setup::EmptyLineEdit, "EditUndo", false);
    row("empty line edit", Setup::EmptyLineEdit, "EditRedo", false);
    row("empty line edit", Setup::EmptyLineEdit, "EditSelectAll", false);
    row("empty line edit", Setup::EmptyLineEdit, "EditPaste", false); // the clipboard is empty
    row("typed line edit", Setup::TypedLineEdit, "EditUndo", true);
    row("typed line edit", Setup::TypedLineEdit, "EditRedo", false);
    row("typed line edit", Setup::TypedLineEdit, "EditSelectAll", true);
    row("typed line edit", Setup::TypedLineEdit, "EditCopy", false); // nothing selected
    row("typed line edit", Setup::TypedLineEdit, "EditCut", false);
    row("typed line edit", Setup::TypedLineEdit, "EditFind", false);
    row("selected line edit", Setup::SelectedLineEdit, "EditCut", true);
    row("selected line edit", Setup::SelectedLineEdit, "EditCopy", true);
    row("selected line edit", Setup::SelectedLineEdit, "EditClear", true);
    row("selected password", Setup::SelectedPassword, "EditCopy", false);
    row("selected password", Setup::SelectedPassword, "EditCut", false);
    row("selected password", Setup::SelectedPassword, "EditClear", true);
    row("undone line edit", Setup::UndoneLineEdit, "EditUndo", false);
    row("undone line edit", Setup::UndoneLineEdit, "EditRedo", true);
    row("read-only line edit", Setup::ReadOnlyLineEdit, "EditUndo", false);
    row("read-only line edit", Setup::ReadOnlyLineEdit, "EditSelectAll", true);
    row("typed plain text", Setup::TypedPlainTextEdit, "EditUndo", true);
    row("typed plain text", Setup::TypedPlainTextEdit, "EditRedo", false);
    row("typed plain text", Setup::TypedPlainTextEdit, "EditSelectAll", true);

    row("single-selection list", Setup::SingleSelectionList, "EditSelectAll", false);
    row("single-selection list", Setup::SingleSelectionList, "EditUndo", false);
    row("extended-selection list", Setup::ExtendedSelectionList, "EditSelectAll", true);
    row("empty extended-selection list", Setup::EmptyExtendedList, "EditSelectAll", false);

    row("custom view", Setup::CustomView, "EditFind", true);
    row("custom view", Setup::CustomView, "EditSelectAll", true);
    row("custom view", Setup::CustomView, "EditUndo", false); // takes no Undo
    row("custom view", Setup::CustomView, "EditRedo", false); // cannot redo now
    row("redoable custom view", Setup::RedoableCustomView, "EditRedo", true);
    row("inside custom view", Setup::ButtonInsideCustomView, "EditFind", true);
    row("inside custom view", Setup::ButtonInsideCustomView, "EditSelectAll", true);
    row("declining custom view", Setup::DecliningCustomView, "EditFind", false);
    row("declining custom view", Setup::DecliningCustomView, "EditSelectAll", false);
}

void TestCocoaMenu::enabling()
{
    QFETCH(Setup, setup);
    QFETCH(QString, item);
    QFETCH(bool, enabled);

    Prepare(setup);
    // The item is found by the name taken from the data row.
    CocoaMenuItem *menuItem = MainMenuBar::Instance()->Item<CocoaMenuItem>(item);
    QVERIFY(menuItem);
    // Start from the opposite state so that a missed update shows.
    menuItem->setEnabled(!enabled);
    // EnableMenu must recompute the state from the current focus chain, overwriting the opposite
    // value set just before.
    menuItem->EnableMenu();
    QCOMPARE(menuItem->isEnabled(), enabled);
    // With no window there must be no target at all, not merely a disabled item.
    if (setup == Setup::NoWindow)
        QVERIFY(!menuItem->Target());
}

// One Undo is expected to remove the whole typed word and one Redo to restore it. After that
// nothing is left to redo: Redo disables, choosing it reports false, and the text stays "Futura".
void TestCocoaMenu::undoThenRedo()
{
    Prepare(Setup::TypedLineEdit);
    auto *edit = qobject_cast<QLineEdit *>(mFocus);
    CocoaMenuItem *undo = Item("EditUndo");
    CocoaMenuItem *redo = Item("EditRedo");
    // Undo's target is the focused line edit itself.
    QCOMPARE(undo->Target(), edit);

    QVERIFY(undo->Action());
    QCOMPARE(edit->text(), QString());
    redo->EnableMenu();
    QVERIFY(redo->isEnabled());
    QVERIFY(redo->Action());
    QCOMPARE(edit->text(), QStringLiteral("Futura"));
    redo->EnableMenu();
    QVERIFY(!redo->isEnabled());
    QVERIFY(!redo->Action());
    QCOMPARE(edit->text(), QStringLiteral("Futura"));
}

void TestCocoaMenu::choosingReportsWhetherTaken_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("taken");

    QTest::newRow("no window: undo") << Setup::NoWindow << "EditUndo" << false;
    QTest::newRow("no window: close") << Setup::NoWindow << "FileClose" << false;
    QTest::newRow("no window: bring all to front") << Setup::NoWindow << "WindowBringAlltoFront" << false;
    QTest::newRow("button: find") << Setup::Button << "EditFind" << false;
    QTest::newRow("empty line edit: undo") << Setup::EmptyLineEdit << "EditUndo" << false;
    QTest::newRow("typed line edit: select all") << Setup::TypedLineEdit << "EditSelectAll" << true;
    QTest::newRow("read-only line edit: undo") << Setup::ReadOnlyLineEdit << "EditUndo" << false;
    QTest::newRow("single-selection list: select all") << Setup::SingleSelectionList << "EditSelectAll" << false;
    QTest::newRow("extended-selection list: select all") << Setup::ExtendedSelectionList << "EditSelectAll" << true;
    QTest::newRow("declining custom view: select all") << Setup::DecliningCustomView << "EditSelectAll" << false;
    QTest::newRow("inside custom view: select all") << Setup::ButtonInsideCustomView << "EditSelectAll" << true;
    QTest::newRow("button: bring all to front") << Setup::Button << "WindowBringAlltoFront" << true;
}

void TestCocoaMenu::choosingReportsWhetherTaken()
{
    QFETCH(Setup, setup);
    QFETCH(QString, item);
    QFETCH(bool, taken);

    Prepare(setup);
    CocoaMenuItem *menuItem = MainMenuBar::Instance()->Item<CocoaMenuItem>(item);
    QVERIFY(menuItem);
    // Choosing decides afresh, even when the last update left the item enabled.
    menuItem->setEnabled(true);
    QCOMPARE(menuItem->Action(), taken);

    // A taken Select All in a line edit selects all of its text.
    if (auto *edit = qobject_cast<QLineEdit *>(mFocus); edit && taken)
        QCOMPARE(edit->selectedText(), edit->text());
    // A list selects every row when taken, and none when not. For example, three rows become three
    // selected items.
    if (auto *list = qobject_cast<QListWidget *>(mFocus))
        QCOMPARE(list->selectedItems().size(), taken ? list->count() : 0);
    // A view that declines receives nothing, not even a Perform call.
    if (mView)
        QCOMPARE(mView->received, taken ? QStringList{"selectAll"} : QStringList());
}

void TestCocoaMenu::findSendsTagOne()
{
    Prepare(Setup::ButtonInsideCustomView);
    CocoaMenuItem *find = Item("EditFind");
    QCOMPARE(find->Target(), mView);
    // Find is chosen while the inner button has focus, so it must travel up to the view and arrive
    // with tag 1.
    QVERIFY(find->Action());
    QCOMPARE(mView->received, QStringList{"find"});
    QCOMPARE(mView->findTag, 1);
}

void TestCocoaMenu::copyPasteAndDeleteReachTextFields()
{
    Prepare(Setup::SelectedLineEdit);
    auto *source = qobject_cast<QLineEdit *>(mFocus);
    QVERIFY(Item("EditCopy")->Action());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Futura"));

    // Added after Prepare already showed the window, so it needs its own show before it can take
    // focus.
    auto *target = new QLineEdit;
    mWindow->centralWidget()->layout()->addWidget(target);
    target->show();
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    CocoaMenuItem *paste = Item("EditPaste");
    // Updated again now that the clipboard holds "Futura", so Paste turns enabled.
    paste->EnableMenu();
    QVERIFY(paste->isEnabled());
    QVERIFY(paste->Action());
    QCOMPARE(target->text(), QStringLiteral("Futura"));

    source->setFocus();
    // Selects "Fut". Clear deletes it, leaving "ura", and Undo then restores the full word.
    source->setSelection(0, 3);
    QVERIFY(Item("EditClear")->Action());
    QCOMPARE(source->text(), QStringLiteral("ura"));
    QVERIFY(Item("EditUndo")->Action());
    QCOMPARE(source->text(), QStringLiteral("Futura"));
}

void TestCocoaMenu::windowCommands()
{
    Prepare(Setup::Button);
    // Zoom toggles the maximized state. QTRY waits because the window system applies state changes
    // after the call returns.
    QVERIFY(Item("WindowZoom")->Action());
    QTRY_VERIFY(mWindow->isMaximized());
    QVERIFY(Item("WindowZoom")->Action());
    QTRY_VERIFY(!mWindow->isMaximized());
    QVERIFY(Item("WindowMinimize")->Action());
    QTRY_VERIFY(mWindow->isMinimized());

    // Restores and reactivates the window before Close, so that Close has an active window to act
    // on.
    mWindow->showNormal();
    QVERIFY(QTest::qWaitForWindowActive(mWindow));
    QVERIFY(Item("FileClose")->Action());
    QVERIFY(!mWindow->isVisible());
}

void TestCocoaMenu::shortcutsSeeTheStateAtTheKeyPress_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("before"); // the state at the last update
    QTest::addColumn<bool>("atPress"); // the state when the key is pressed

    // Three items, each in both directions, giving six rows. Each item is paired with the shortcut
    // that triggers it.
    for (const auto &[item, keys] : {std::pair{"FileShowInFinder", "Ctrl+R"}, std::pair{"EditRedo", "Ctrl+Shift+Z"},
                                     std::pair{"EditFind", "Ctrl+F"}}) {
        QTest::addRow("%s became available", item) << item << QKeySequence(keys) << false << true;
        QTest::addRow("%s became unavailable", item) << item << QKeySequence(keys) << true << false;
    }
}

void TestCocoaMenu::shortcutsSeeTheStateAtTheKeyPress()
{
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, before);
    QFETCH(bool, atPress);

    Prepare(Setup::CustomView);
    MainMenuBar *bar = MainMenuBar::Instance();
    // Stands in for the main window, which enables Show In Finder while its file exists.
    bool fileExists = before;
    // The lambda reads fileExists at each emission, so changing the local later changes what the
    // next update enables.
    connect(bar, &MainMenuBar::EnableMenuItems, mWindow, [&] {
        if (fileExists)
            bar->Item("FileShowInFinder")->setEnabled(true);
    });
    // Both flags follow the same state, so whichever item the row names, the custom view answers
    // it: redoable for Redo and valid for Find.
    mView->redoable = before;
    mView->valid = before;
    // Sets the enabled state the menus show before the key press.
    bar->UpdateMenuItems();
    QAction *action = bar->Item(item);
    QCOMPARE(action->isEnabled(), before);

    // The state changes without another update, so the menus now show stale state. The shortcut
    // must act on the new state, not on what the item displays.
    fileExists = atPress;
    mView->redoable = atPress;
    mView->valid = atPress;
    QSignalSpy triggered(action, &QAction::triggered);
    QSignalSpy windowAsked(bar, &MainMenuBar::EnableMenuItems);
    // Sends only the first chord of the sequence, as a key press to the focused view.
    QTest::keyClick(mView, keys[0].key(), keys[0].keyboardModifiers());
    QCOMPARE(triggered.count(), atPress ? 1 : 0);
    // Show In Finder is enabled by the window's handler rather than by the view, so the view logs
    // nothing for it.
    if (item != QLatin1String("FileShowInFinder"))
        QCOMPARE(mView->received.size(), atPress ? 1 : 0);
    // Once per key press, however far the event travels up the widget tree.
    QCOMPARE(windowAsked.count(), 1);
}

// A full QApplication is needed because the tests create and show widgets.
QTEST_MAIN(TestCocoaMenu)
#include "tst_cocoamenu.moc"
