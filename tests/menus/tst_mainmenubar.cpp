// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar's structure, captions and shortcuts, in English or, run with
// FF_EXPECT_LANGUAGE and LANG set, in another language: Japanese against the
// texts written here, the others against their translation files.

#include "LocalizedTexts.h"
#include "MainMenuBar.h"
#include "../support/TranslationSet.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {

// The language under test, read once for the whole run; an empty value means English, and both the
// translator load in initTestCase and every expected caption branch on it.
const QString kLanguage = TranslationSet::ExpectedLanguage();

// The caption expected for the text of `key` in the language under test.
QString caption(const char *key, const char *english, const char *japanese)
{
    // The table is read on the first call only and reused afterwards; English and Japanese answers
    // never consult it.
    static const QHash<QString, QString> set = TranslationSet::Read(kLanguage);
    if (kLanguage.isEmpty())
        return QString::fromUtf8(english);
    if (kLanguage == QLatin1String("ja"))
        return QString::fromUtf8(japanese);
    // For any other language the expected text is the translation file's entry under `key`; a key
    // missing from the file gives an empty QString, so that comparison fails instead of passing
    // silently.
    return set.value(QString::fromLatin1(key));
}

} // namespace

// QtTest runs these slots one after another in declaration order, and all of them go through the
// bar that MainMenuBar::Instance hands out, so enabled states and the bar's owner left by one test
// are what the next test starts from.
class TestMainMenuBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void menus();
    void items_data();
    void items();
    void showInFinderIsEnabledOnlyByTheWindow();
    void mnemonicsAreUniqueInEachMenu();
    void keyboardOpensMenus_data();
    void keyboardOpensMenus();
    void itemsAreUpdatedBeforeAMenuShows();
    void instanceIsRebuiltAfterItsWindowDeletesIt();

private:
    // A member so the translator outlives every caption lookup; installTranslator keeps only a
    // pointer to it.
    QTranslator mTranslator;
};

// Runs before every other slot, so the translator is installed before the first Instance() call
// builds the bar and reads its captions.
void TestMainMenuBar::initTestCase()
{
    // As the app does at start-up, before the bar reads its captions.
    const bool loaded = mTranslator.load(QLocale(), QStringLiteral("familyfiler"), QStringLiteral("_"),
                                         QStringLiteral(FF_RESOURCES_DIR));
    // No translation file may load in English, and one must load for any other language; a load
    // that fails for a set language would otherwise leave the bar in English and every caption
    // comparison would fail less clearly.
    QCOMPARE(loaded, !kLanguage.isEmpty());
    if (loaded)
        QVERIFY(QCoreApplication::installTranslator(&mTranslator));
    // kLang must report "en" when no language is set and the language code itself otherwise.
    QCOMPARE(LocalizedMenu::kLang(), kLanguage.isEmpty() ? QStringLiteral("en") : kLanguage);
}

void TestMainMenuBar::menus()
{
    MainMenuBar *bar = MainMenuBar::Instance();
    QStringList names;
    QStringList captions;
    const QList<QAction *> titles = bar->actions();
    for (const QAction *title : titles) {
        names << title->objectName();
        captions << title->text();
    }
    // The titles are compared in bar order, so moving a menu breaks this as well as the positions
    // in items_data.
    QCOMPARE(names, QStringList({"FileMenu", "EditMenu", "ViewMenu", "WindowMenu", "HelpMenu"}));
    QCOMPARE(captions, QStringList({caption("LocalizedMenu.kFile", "&File", "ファイル(&F)"),
                                    caption("LocalizedMenu.kEdit", "&Edit", "編集(&E)"),
                                    caption("LocalizedMenu.kView", "&View", "表示(&V)"),
                                    caption("LocalizedMenu.kWindow", "&Window", "ウインドウ(&W)"),
                                    caption("LocalizedMenu.kHelp", "&Help", "ヘルプ(&H)")}));

    // The lookup by Name gives the menu as well as its title; no menu is empty.
    const QList<int> sizes{8, 10, 1, 4, 1};
    // The sizes count separators: FileMenu's 8 is positions 0 to 7 in items_data, two of them
    // separators, and EditMenu's 10 is positions 0 to 9.
    for (int i = 0; i < names.size(); ++i) {
        const QMenu *menu = bar->Item<QMenu>(names[i]);
        QVERIFY2(menu, qPrintable(names[i]));
        // A menu's title in the bar is its own menuAction, so Item(name) with no type and
        // Item<QMenu>(name) reach the same entry.
        QCOMPARE(menu->menuAction(), titles[i]);
        QCOMPARE(bar->Item(names[i]), titles[i]);
        QCOMPARE(menu->actions().size(), sizes[i]);
    }
}

void TestMainMenuBar::items_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind"); // class name, or "-" for a separator
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QAction::MenuRole>("role");
    QTest::addColumn<bool>("autoEnabled");

    // Role defaults to NoRole and autoEnabled to true, so only the Quit, About, Show in File
    // Manager and Move Duplicates rows spell them out.
    const auto row = [](const char *menu, int position, const char *name, const char *kind, const QString &caption,
                        const char *shortcut, QAction::MenuRole role = QAction::NoRole, bool autoEnabled = true) {
        QTest::newRow(name) << menu << position << name << QByteArray(kind) << caption << QKeySequence(shortcut)
                            << role << autoEnabled;
    };
    // Separators carry no caption; items() returns before comparing it.
    const QString none;
    // Prefixes the class name to the key: "kAddFonts" is looked up as "LocalizedMenu.kAddFonts" in
    // the translation table.
    const auto text = [](const char *name, const char *english, const char *japanese) {
        return caption(QByteArray("LocalizedMenu.").append(name).constData(), english, japanese);
    };
    row("FileMenu", 0, "FileAddFonts", "QAction", text("kAddFonts", "&Add Fonts…", "フォントを追加…(&A)"), "Ctrl+O");
    row("FileMenu", 1, "FileAddFolder", "QAction", text("kAddFolder", "Add &Folder…", "フォルダを追加…(&F)"),
        "Ctrl+Shift+O");
    row("FileMenu", 2, "FileClose", "CocoaMenuItemClose", text("kFileClose", "&Close", "閉じる(&C)"), "Ctrl+W");
    row("FileMenu", 3, "UntitledSeparator0", "-", none, "");
    // Show in File Manager and Move Duplicates are the only rows expecting autoEnabled false;
    // showInFinderIsEnabledOnlyByTheWindow relies on the first one.
    row("FileMenu", 4, "FileShowInFinder", "QAction",
        text("kShowInFinder", "Show in File &Manager", "ファイルマネージャで表示(&M)"), "Ctrl+R", QAction::NoRole,
        false);
    row("FileMenu", 5, "FileTrashDuplicates", "QAction",
        text("kTrashDuplicates", "Move &Duplicates to Trash", "重複をゴミ箱に入れる(&D)"), "", QAction::NoRole,
        false);
    row("FileMenu", 6, "FileSeparator1", "-", none, "");
    row("FileMenu", 7, "FileQuit", "QAction", text("kQuit", "&Quit", "終了(&Q)"), "Ctrl+Q", QAction::QuitRole);
    row("EditMenu", 0, "EditUndo", "CocoaMenuItemUndo", text("kUndo", "&Undo", "取り消す(&U)"), "Ctrl+Z");
    row("EditMenu", 1, "EditRedo", "CocoaMenuItemRedo", text("kRedo", "&Redo", "やり直す(&R)"), "Ctrl+Shift+Z");
    row("EditMenu", 2, "EditSeparator1", "-", none, "");
    row("EditMenu", 3, "EditCut", "TextEditingMenuItem", text("kCut", "Cu&t", "カット(&T)"), "Ctrl+X");
    row("EditMenu", 4, "EditCopy", "TextEditingMenuItem", text("kCopy", "&Copy", "コピー(&C)"), "Ctrl+C");
    row("EditMenu", 5, "EditPaste", "TextEditingMenuItem", text("kPaste", "&Paste", "ペースト(&P)"), "Ctrl+V");
    row("EditMenu", 6, "EditClear", "TextEditingMenuItem", text("kDelete", "&Delete", "削除(&D)"), "Del");
    row("EditMenu", 7, "EditSelectAll", "CocoaMenuItemSelectAll", text("kSelectAll", "Select &All", "すべてを選択(&A)"),
        "Ctrl+A");
    row("EditMenu", 8, "UntitledSeparator", "-", none, "");
    row("EditMenu", 9, "EditFind", "CocoaMenuItemFind", text("kFind", "&Find...", "検索...(&F)"), "Ctrl+F");
    row("ViewMenu", 0, "ViewOnlyStaying", "QAction",
        text("kOnlyStaying", "Only Fonts That &Stay", "そのまま残るフォントだけ表示(&S)"), "Ctrl+Shift+S");
    row("WindowMenu", 0, "WindowMinimize", "MenuItemMinimize", text("kMinimize", "Mi&nimize", "しまう(&N)"), "Ctrl+M");
    // An empty string gives an empty QKeySequence, so an item that has no shortcut must report
    // none.
    row("WindowMenu", 1, "WindowZoom", "MenuItemZoom", text("kZoom", "Ma&ximize", "最大化(&X)"), "");
    row("WindowMenu", 2, "WindowSeparator1", "-", none, "");
    row("WindowMenu", 3, "WindowBringAlltoFront", "MenuItemBringAllToFront",
        text("kBringAllToFront", "&Bring All to Front", "すべてを手前に移動(&B)"), "");
    // About sits in Help; the application gives it its full caption at start-up.
    row("HelpMenu", 0, "AppAbout", "QAction", "&About", "", QAction::AboutRole);
}

void TestMainMenuBar::items()
{
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QAction::MenuRole, role);
    QFETCH(bool, autoEnabled);

    MainMenuBar *bar = MainMenuBar::Instance();
    const QMenu *parent = bar->Item<QMenu>(menu);
    QVERIFY(parent);
    // Checked before at() so a missing item fails as a test failure rather than an out-of-range
    // assertion.
    QVERIFY(position < parent->actions().size());
    QAction *item = parent->actions().at(position);
    QCOMPARE(item->objectName(), name);
    // Every item, separators included, must also be reachable by its object name.
    QCOMPARE(bar->Item(name), item);
    QVERIFY(item->isVisible());
    // Separators end here: only their name, position and visibility are checked.
    if (kind == "-") {
        QVERIFY(item->isSeparator());
        return;
    }
    QVERIFY(!item->isSeparator());
    // className comes from the most derived class that declares Q_OBJECT, so the expected kind
    // names the exact subclass, such as "CocoaMenuItemClose".
    QCOMPARE(QByteArray(item->metaObject()->className()), kind);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QCOMPARE(item->menuRole(), role);
    QCOMPARE(MainMenuBar::AutoEnabled(item), autoEnabled);
}

void TestMainMenuBar::showInFinderIsEnabledOnlyByTheWindow()
{
    MainMenuBar *bar = MainMenuBar::Instance();
    QAction *show = bar->Item("FileShowInFinder");
    QVERIFY(show);
    // The item starts disabled before any update has run.
    QVERIFY(!show->isEnabled());

    bool fileExists = true;
    // Acts as a window that enables the item while its file exists; it captures fileExists by
    // reference, so changing the flag changes its answer at the next update.
    const QMetaObject::Connection window = connect(bar, &MainMenuBar::EnableMenuItems, this, [&] {
        if (fileExists)
            show->setEnabled(true);
    });
    // The item can only turn on here if UpdateMenuItems reaches the connected handler.
    bar->UpdateMenuItems();
    QVERIFY(show->isEnabled());
    // Every update starts from disabled: a window that stops enabling it leaves it off.
    fileExists = false;
    bar->UpdateMenuItems();
    QVERIFY(!show->isEnabled());
    // With no handler left, nothing enables the item, so it must stay off.
    disconnect(window);
    bar->UpdateMenuItems();
    QVERIFY(!show->isEnabled());
    // Items served by handlers of their own stay available.
    QVERIFY(bar->Item("AppAbout")->isEnabled());
    // Quit, like About, stays enabled with no handler connected.
    QVERIFY(bar->Item("FileQuit")->isEnabled());
}

void TestMainMenuBar::mnemonicsAreUniqueInEachMenu()
{
    // Every title and item has one, and no two in the same menu share a key.
    MainMenuBar *bar = MainMenuBar::Instance();
    // The first group is the bar's titles and each further group is one menu's items, so a key
    // must be unique only within its group: Edit's "&Delete" and File's "Move &Duplicates to
    // Trash" may both use D.
    QList<QList<QAction *>> groups{bar->actions()};
    for (const QAction *title : bar->actions())
        groups << title->menu()->actions();
    for (const QList<QAction *> &group : groups) {
        QList<QKeySequence> keys;
        for (const QAction *item : group) {
            // Separators have no text and so no key.
            if (item->isSeparator())
                continue;
            // mnemonic gives Alt plus the letter after '&', or an empty sequence if there is none;
            // "ファイル(&F)" gives Alt+F.
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            QVERIFY2(!key.isEmpty(), qPrintable(item->objectName()));
            QVERIFY2(!keys.contains(key), qPrintable(item->objectName()));
            keys << key;
        }
    }
}

void TestMainMenuBar::keyboardOpensMenus_data()
{
    QTest::addColumn<bool>("altFirst"); // Alt pressed and released alone, then Escape
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("menu");
    // F10 is not something Qt's bar does by itself outside Windows.
    QTest::newRow("F10") << false << QKeyCombination(Qt::Key_F10) << "FileMenu";
    // Qt's bar watches the application while Alt is down and stops watching
    // afterwards; F10 must still work then.
    QTest::newRow("F10 after Alt alone") << true << QKeyCombination(Qt::Key_F10) << "FileMenu";
    QTest::newRow("Alt+F") << false << QKeyCombination(Qt::AltModifier, Qt::Key_F) << "FileMenu";
    QTest::newRow("Alt+E") << false << QKeyCombination(Qt::AltModifier, Qt::Key_E) << "EditMenu";
    QTest::newRow("Alt+V") << false << QKeyCombination(Qt::AltModifier, Qt::Key_V) << "ViewMenu";
    QTest::newRow("Alt+W") << false << QKeyCombination(Qt::AltModifier, Qt::Key_W) << "WindowMenu";
    QTest::newRow("Alt+H") << false << QKeyCombination(Qt::AltModifier, Qt::Key_H) << "HelpMenu";
}

void TestMainMenuBar::keyboardOpensMenus()
{
    QFETCH(bool, altFirst);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, menu);

    // A real active window whose focused line edit would take the key if the bar did not.
    QMainWindow window;
    auto *field = new QLineEdit(&window);
    window.setCentralWidget(field);
    // The window takes ownership of the bar, so the bar is deleted with the window at the end of
    // this function, and the next Instance() call builds a new one.
    window.setMenuBar(MainMenuBar::Instance());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    // Focus arrives through events, hence the retry.
    QTRY_VERIFY(field->hasFocus());

    MainMenuBar *bar = MainMenuBar::Instance();
    QMenu *expected = bar->Item<QMenu>(menu);
    QVERIFY(expected);
    // Each row must start with its menu closed, or the final check would prove nothing.
    QVERIFY(!expected->isVisible());
    if (altFirst) {
        QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(field, Qt::Key_Alt, Qt::NoModifier);
        // After Alt alone, focus may no longer be the field, so Escape goes to whatever widget now
        // holds it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!expected->isVisible());
    }
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    // The menu opens during event processing after the click, so this waits for it.
    QTRY_VERIFY(expected->isVisible());
    // The bar's highlighted title must be this menu's, not just any open popup.
    QCOMPARE(bar->activeAction(), expected->menuAction());
    // The key reached the bar, not the field.
    QVERIFY(field->text().isEmpty());
    // Closed so the next row starts with every menu hidden.
    expected->hide();
}

void TestMainMenuBar::itemsAreUpdatedBeforeAMenuShows()
{
    QMainWindow window;
    auto *field = new QLineEdit(&window);
    window.setCentralWidget(field);
    window.setMenuBar(MainMenuBar::Instance());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    MainMenuBar *bar = MainMenuBar::Instance();
    // With the field empty, the update leaves Select All off.
    bar->UpdateMenuItems();
    QAction *selectAll = bar->Item("EditSelectAll");
    QVERIFY(!selectAll->isEnabled());
    field->setText(QStringLiteral("Helvetica"));
    // Text alone does not enable the item; only an update does.
    QVERIFY(!selectAll->isEnabled());

    QSignalSpy windowAsked(bar, &MainMenuBar::EnableMenuItems);
    for (const char *name : {"FileMenu", "EditMenu", "WindowMenu", "HelpMenu"}) {
        QMenu *menu = bar->Item<QMenu>(QLatin1String(name));
        menu->popup(window.geometry().center());
        QVERIFY(menu->isVisible());
        menu->hide();
    }
    // Each of the four popups must emit EnableMenuItems exactly once; View is not opened here.
    QCOMPARE(windowAsked.count(), 4);
    // The field has text and a popup ran an update, so Select All must now be on.
    QVERIFY(selectAll->isEnabled());
}

void TestMainMenuBar::instanceIsRebuiltAfterItsWindowDeletesIt()
{
    // QPointer turns null when the bar is deleted, which the check after the scope relies on.
    QPointer<MainMenuBar> first = MainMenuBar::Instance();
    QCOMPARE(MainMenuBar::Instance(), first.data());
    {
        QMainWindow window;
        // The window owns the bar from here on and deletes it when the scope ends.
        window.setMenuBar(first);
        QCOMPARE(MainMenuBar::Instance(), first.data());
    }
    QVERIFY(first.isNull());
    MainMenuBar *second = MainMenuBar::Instance();
    QVERIFY(second);
    QCOMPARE(MainMenuBar::Instance(), second);
    // The rebuilt bar must carry its captions again in the language under test.
    QCOMPARE(second->Item("EditFind")->text(), caption("LocalizedMenu.kFind", "&Find...", "検索...(&F)"));
}

QTEST_MAIN(TestMainMenuBar)
#include "tst_mainmenubar.moc"
