// The menu bar's structure, captions and shortcuts, in English or (built with
// FF_EXPECT_JAPANESE, run under LANG=ja_JP.UTF-8) with the Japanese texts.

#include "LocalizedTexts.h"
#include "MainMenuBar.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#ifdef FF_EXPECT_JAPANESE
#define CAPTION(english, japanese) QStringLiteral(japanese)
constexpr bool kJapanese = true;
#else
#define CAPTION(english, japanese) QStringLiteral(english)
constexpr bool kJapanese = false;
#endif

class TestMainMenuBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void menus();
    void items_data();
    void items();
    void showInFinderIsEnabledOnlyByTheWindow();
    void itemsAreUpdatedBeforeAMenuShows();
    void instanceIsRebuiltAfterItsWindowDeletesIt();

private:
    QTranslator mTranslator;
};

void TestMainMenuBar::initTestCase()
{
    // As the app does at start-up, before the bar reads its captions.
    const bool loaded = mTranslator.load(QLocale(), QStringLiteral("familyfiler"), QStringLiteral("_"),
                                         QStringLiteral(FF_RESOURCES_DIR));
    QCOMPARE(loaded, kJapanese);
    if (loaded)
        QVERIFY(QCoreApplication::installTranslator(&mTranslator));
    QCOMPARE(LocalizedMenu::kLang(), kJapanese ? QStringLiteral("ja") : QStringLiteral("en"));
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
    QCOMPARE(names, QStringList({"FileMenu", "EditMenu", "WindowMenu", "HelpMenu"}));
    QCOMPARE(captions, QStringList({CAPTION("File", "ファイル"), CAPTION("Edit", "編集"),
                                    CAPTION("Window", "ウインドウ"), CAPTION("Help", "ヘルプ")}));

    // The lookup by Name gives the menu as well as its title; Help stays empty.
    const QList<int> sizes{6, 10, 4, 0};
    for (int i = 0; i < names.size(); ++i) {
        const QMenu *menu = bar->Item<QMenu>(names[i]);
        QVERIFY2(menu, qPrintable(names[i]));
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

    const auto row = [](const char *menu, int position, const char *name, const char *kind, const QString &caption,
                        const char *shortcut, QAction::MenuRole role = QAction::NoRole, bool autoEnabled = true) {
        QTest::newRow(name) << menu << position << name << QByteArray(kind) << caption << QKeySequence(shortcut)
                            << role << autoEnabled;
    };
    const QString none;
    row("FileMenu", 0, "FileClose", "CocoaMenuItemClose", CAPTION("Close", "閉じる"), "Ctrl+W");
    row("FileMenu", 1, "UntitledSeparator0", "-", none, "");
    row("FileMenu", 2, "FileShowInFinder", "QAction", CAPTION("Show In Finder", "Finder に表示"), "Ctrl+R",
        QAction::NoRole, false);
    row("FileMenu", 3, "AppAbout", "QAction", "About", "", QAction::AboutRole);
    row("FileMenu", 4, "FileSeparator1", "-", none, "");
    row("FileMenu", 5, "FileQuit", "QAction", "Quit", "Ctrl+Q", QAction::QuitRole);
    row("EditMenu", 0, "EditUndo", "CocoaMenuItemUndo", "&Undo", "Ctrl+Z");
    row("EditMenu", 1, "EditRedo", "CocoaMenuItemRedo", "Redo", "Ctrl+Shift+Z");
    row("EditMenu", 2, "EditSeparator1", "-", none, "");
    row("EditMenu", 3, "EditCut", "TextEditingMenuItem", CAPTION("Cut", "カット"), "Ctrl+X");
    row("EditMenu", 4, "EditCopy", "TextEditingMenuItem", CAPTION("Copy", "コピー"), "Ctrl+C");
    row("EditMenu", 5, "EditPaste", "TextEditingMenuItem", CAPTION("Paste", "ペースト"), "Ctrl+V");
    row("EditMenu", 6, "EditClear", "TextEditingMenuItem", CAPTION("Delete", "削除"), "");
    row("EditMenu", 7, "EditSelectAll", "CocoaMenuItemSelectAll", CAPTION("Select All", "すべてを選択"), "Ctrl+A");
    row("EditMenu", 8, "UntitledSeparator", "-", none, "");
    row("EditMenu", 9, "EditFind", "CocoaMenuItemFind", CAPTION("Find...", "検索..."), "Ctrl+F");
    row("WindowMenu", 0, "WindowMinimize", "MenuItemMinimize", CAPTION("Minimize", "しまう"), "Ctrl+M");
    row("WindowMenu", 1, "WindowZoom", "MenuItemZoom", CAPTION("Zoom", "拡大/縮小"), "");
    row("WindowMenu", 2, "WindowSeparator1", "-", none, "");
    row("WindowMenu", 3, "WindowBringAlltoFront", "MenuItemBringAllToFront",
        CAPTION("Bring All to Front", "すべてを手前に移動"), "");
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
    QVERIFY(position < parent->actions().size());
    QAction *item = parent->actions().at(position);
    QCOMPARE(item->objectName(), name);
    QCOMPARE(bar->Item(name), item);
    QVERIFY(item->isVisible());
    if (kind == "-") {
        QVERIFY(item->isSeparator());
        return;
    }
    QVERIFY(!item->isSeparator());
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
    QVERIFY(!show->isEnabled());

    bool fileExists = true;
    const QMetaObject::Connection window = connect(bar, &MainMenuBar::EnableMenuItems, this, [&] {
        if (fileExists)
            show->setEnabled(true);
    });
    bar->UpdateMenuItems();
    QVERIFY(show->isEnabled());
    // Every update starts from disabled: a window that stops enabling it leaves it off.
    fileExists = false;
    bar->UpdateMenuItems();
    QVERIFY(!show->isEnabled());
    disconnect(window);
    bar->UpdateMenuItems();
    QVERIFY(!show->isEnabled());
    // Items served by handlers of their own stay available.
    QVERIFY(bar->Item("AppAbout")->isEnabled());
    QVERIFY(bar->Item("FileQuit")->isEnabled());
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
    bar->UpdateMenuItems();
    QAction *selectAll = bar->Item("EditSelectAll");
    QVERIFY(!selectAll->isEnabled());
    field->setText(QStringLiteral("Helvetica"));
    QVERIFY(!selectAll->isEnabled());

    QSignalSpy windowAsked(bar, &MainMenuBar::EnableMenuItems);
    for (const char *name : {"FileMenu", "EditMenu", "WindowMenu", "HelpMenu"}) {
        QMenu *menu = bar->Item<QMenu>(QLatin1String(name));
        menu->popup(window.geometry().center());
        QVERIFY(menu->isVisible());
        menu->hide();
    }
    QCOMPARE(windowAsked.count(), 4);
    QVERIFY(selectAll->isEnabled());
}

void TestMainMenuBar::instanceIsRebuiltAfterItsWindowDeletesIt()
{
    QPointer<MainMenuBar> first = MainMenuBar::Instance();
    QCOMPARE(MainMenuBar::Instance(), first.data());
    {
        QMainWindow window;
        window.setMenuBar(first);
        QCOMPARE(MainMenuBar::Instance(), first.data());
    }
    QVERIFY(first.isNull());
    MainMenuBar *second = MainMenuBar::Instance();
    QVERIFY(second);
    QCOMPARE(MainMenuBar::Instance(), second);
    QCOMPARE(second->Item("EditFind")->text(), CAPTION("Find...", "検索..."));
}

QTEST_MAIN(TestMainMenuBar)
#include "tst_mainmenubar.moc"
