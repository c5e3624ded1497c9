// SPDX-License-Identifier: GPL-3.0-or-later
// The rows' menu (right click, the Menu key, Shift+F10) and what its items do,
// Edit's Delete as Remove from List, and the drop highlight, on the real window.

#include "App.h"
#include "CocoaMenu.h"
#include "DropSupport.h"
#include "FontPaths.h"
#include "MainMenuBar.h"

#include <QClipboard>
#include <QLabel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace DropSupport;

// init gives each test a new folder and an active window using the real tool; StartSlowRun
// replaces that window with one whose tool is slow. cleanup closes any popup still open, since a
// failed check returns early and can leave the menu up. It then destroys the window before the
// folder.
class TestRowMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opens_data();
    void opens();
    void noMenuOffTheRows();
    void removeTakesRowsNeverFiles();
    void copyPathKeepsTheBytes();
    void editRemoveFollowsSelectionAndRun();
    void dropHighlight_data();
    void dropHighlight();
    void dropHighlightRefusedDuringARun();

private:
    QMenu *OpenMenu() const
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // The active popup counts only if it is this window's row menu; any other popup reads as
        // no menu.
        return menu == mWindow->RowMenu() ? menu : nullptr;
    }
    // Items are looked up by object name, not caption, so the lookup does not depend on the
    // language.
    QAction *RowItem(const char *name) const { return mWindow->RowMenu()->findChild<QAction *>(QLatin1String(name)); }
    // Fetched from the menu bar singleton on every call.
    CocoaMenuItem *EditClear() const { return MainMenuBar::Instance()->Item<CocoaMenuItem>(QStringLiteral("EditClear")); }
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex &index : mWindow->ListBox1->selectionModel()->selectedRows())
            rows << index.row();
        // selectedRows() has no set order; sorting lets the tests compare against fixed lists.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void ListFonts(const QStringList &names);
    // A window whose tool is slow, running over enough fonts to be caught running.
    void StartSlowRun();

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestRowMenu::initTestCase()
{
    App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
}

void TestRowMenu::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mWindow = std::make_unique<Window1>(QStringLiteral(FF_SPOT_PATH));
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
}

void TestRowMenu::cleanup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    mWindow.reset();
    mDir.reset();
}

void TestRowMenu::ListFonts(const QStringList &names)
{
    QVERIFY(makeFiles(mDir->path(), names));
    // The drop must be accepted and give one row per name. The list then takes the focus, and the
    // wait makes sure it has it before keys are sent.
    QVERIFY(drop(*mWindow, mDir->path(), names).dropAccepted);
    QCOMPARE(mWindow->ListBox1->count(), names.size());
    mWindow->ListBox1->setFocus();
    QTRY_VERIFY(mWindow->ListBox1->hasFocus());
}

void TestRowMenu::StartSlowRun()
{
    // An empty path means the slow tool could not be written.
    const QString tool = writeSlowTool(mDir->path());
    QVERIFY(!tool.isEmpty());
    // Replaces the window init made; the assignment destroys the old one.
    mWindow = std::make_unique<Window1>(tool);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    const QStringList names = placeFonts(mDir->path(), 40);
    QVERIFY(!names.isEmpty());
    QVERIFY(drop(*mWindow, mDir->path(), names).dropAccepted);
    // The plan must finish before Run, and 40 slow fonts get up to 60 s.
    QVERIFY(waitForPlan(*mWindow, 60000));
    // Row 3 becomes current and selected, so a selection exists while fonts move.
    mWindow->ListBox1->setCurrentRow(3);
    mWindow->Session()->Run();
    // Run() puts the session into Filing before it returns, so the caller's checks happen while
    // fonts are still moving.
    QCOMPARE(mWindow->Session()->state(), FilingSession::State::Filing);
}

void TestRowMenu::opens_data()
{
    QTest::addColumn<QString>("how");
    // selectedBefore: -1 leaves nothing selected, 0 selects row 0, and 2 selects rows 1 and 2.
    // selectedAfter is the sorted selection once the menu is open.
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<QList<int>>("selectedAfter");

    // A right click on a row outside the selection selects it; inside, the selection stays.
    QTest::newRow("right click on an unselected row") << "mouse" << 0 << QList<int>{2};
    QTest::newRow("right click within the selection") << "mouse" << 2 << QList<int>{1, 2};
    // From the keyboard, with nothing selected, the current row is taken.
    QTest::newRow("Menu key, nothing selected") << "menu key" << -1 << QList<int>{0};
    QTest::newRow("Menu key on a selection") << "menu key" << 2 << QList<int>{1, 2};
    QTest::newRow("Shift+F10, nothing selected") << "shift+f10" << -1 << QList<int>{0};
}

void TestRowMenu::opens()
{
    QFETCH(QString, how);
    QFETCH(int, selectedBefore);
    QFETCH(QList<int>, selectedAfter);

    ListFonts({"a.otf", "b.otf", "c.otf"});
    myListBox *list = mWindow->ListBox1;
    if (selectedBefore == 0) {
        list->setCurrentRow(0);
    } else if (selectedBefore == 2) {
        list->setCurrentRow(1);
        // The Select flag adds row 2 and keeps row 1, leaving row 2 current.
        list->setCurrentRow(2, QItemSelectionModel::Select);
    }
    // No menu may be open before the trigger, so the later wait can only see a menu this case
    // opened.
    QCOMPARE(OpenMenu(), nullptr);

    const QPoint onRow = list->RowRect(2).center();
    if (how == QLatin1String("mouse")) {
        // What the window system sends for a right click, to the list's viewport.
        QContextMenuEvent event(QContextMenuEvent::Mouse, onRow, list->viewport()->mapToGlobal(onRow));
        QApplication::sendEvent(list->viewport(), &event);
    } else if (how == QLatin1String("menu key")) {
        // The Menu key reaches the focus widget as a keyboard context menu event.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        // The keyboard event gives no row position, only the pointer, so the list must place the
        // menu itself; the check further down confirms it does.
        QApplication::sendEvent(list, &event);
    } else {
        // Shift+F10 takes the key path and must open the same menu.
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    }
    // QTRY_ because the menu may appear after the event has returned.
    QTRY_VERIFY(OpenMenu());
    QCOMPARE(SelectedRows(), selectedAfter);

    QStringList captions;
    for (const QAction *action : OpenMenu()->actions()) {
        if (!action->isSeparator())
            captions << action->text();
    }
    // Separators are skipped; captions keep their & mnemonic markers.
    QCOMPARE(captions, (QStringList{"Show in File &Manager", "Remove from &List", "Copy &Path"}));
    QVERIFY(RowItem("RowShowInFinder")->isEnabled());
    QVERIFY(RowItem("RowRemoveFromList")->isEnabled());
    QVERIFY(RowItem("RowCopyPath")->isEnabled());
    // A keyboard menu opens under the row it is about, not where the pointer is.
    if (how != QLatin1String("mouse")) {
        // With rows 1 and 2 selected beforehand, the menu belongs under row 2, the current row; in
        // every other keyboard case it belongs under row 0, the single selected row.
        const QRect row = list->RowRect(selectedAfter.last() == 2 && selectedBefore == 2 ? 2 : selectedAfter.first());
        const QRect shown(OpenMenu()->pos(), OpenMenu()->size());
        // The menu must cover a point 30 in from the row's left and 4 below its bottom, in global
        // coordinates: just under the row.
        QVERIFY2(shown.contains(list->viewport()->mapToGlobal(QPoint(row.left() + 30, row.bottom() + 4))),
                 qPrintable(QStringLiteral("menu at %1,%2").arg(shown.x()).arg(shown.y())));
    }
    // Escape closes the menu, and the wait confirms it is gone before the next data row.
    QTest::keyClick(OpenMenu(), Qt::Key_Escape);
    QTRY_COMPARE(OpenMenu(), nullptr);
}

void TestRowMenu::noMenuOffTheRows()
{
    ListFonts({"a.otf"});
    myListBox *list = mWindow->ListBox1;
    // 5 points above the viewport's bottom, below the single row, so indexAt finds nothing there.
    const QPoint below(list->viewport()->width() / 2, list->viewport()->height() - 5);
    QVERIFY(!list->indexAt(below).isValid());
    QContextMenuEvent event(QContextMenuEvent::Mouse, below, list->viewport()->mapToGlobal(below));
    QApplication::sendEvent(list->viewport(), &event);
    // The short wait gives a late menu the chance to show before the check.
    QTest::qWait(50);
    QCOMPARE(OpenMenu(), nullptr);
    // A click off the rows must not select anything either.
    QVERIFY(SelectedRows().isEmpty());
}

void TestRowMenu::removeTakesRowsNeverFiles()
{
    ListFonts({"a.otf", "b.otf", "c.otf", "d.otf"});
    myListBox *list = mWindow->ListBox1;
    list->setCurrentRow(1);
    // Rows 1 and 3 (b and d) are selected. The right click lands on row 3, inside the selection,
    // so both stay selected.
    list->setCurrentRow(3, QItemSelectionModel::Select);
    const QPoint onRow = list->RowRect(3).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, onRow, list->viewport()->mapToGlobal(onRow));
    QApplication::sendEvent(list->viewport(), &event);
    QTRY_VERIFY(OpenMenu());
    OpenMenu()->setActiveAction(RowItem("RowRemoveFromList"));
    // Return triggers the active item, as choosing it from the keyboard would.
    QTest::keyClick(OpenMenu(), Qt::Key_Return);

    QCOMPARE(rowTexts(list), (QStringList{"a.otf", "c.otf"}));
    // The label counts the rows that are left.
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("2 fonts"));
    // All four files are still on disk: removal only takes away rows.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"a.otf", "b.otf", "c.otf", "d.otf"}));
    // Nothing is selected any more: the items say so.
    mWindow->EnableMenuItems();
    QVERIFY(!RowItem("RowRemoveFromList")->isEnabled());
    QVERIFY(!RowItem("RowCopyPath")->isEnabled());
}

// Text for people, the exact bytes for programs: a name that is not UTF-8
// comes back from the clipboard's URL byte for byte.
void TestRowMenu::copyPathKeepsTheBytes()
{
    const QByteArray folder = QFile::encodeName(mDir->path());
    // A lone 0xE9 byte is not valid UTF-8, and the name also holds spaces, $( ) and single quotes.
    const QByteArray latin1 = folder + "/caf\xe9 $(x) 'q'.otf";
    const QByteArray plain = folder + "/Beta Sans.ttf";
    // Written by raw byte path, since the name has no exact QString form.
    QVERIFY(PosixFiles::writeBytes(latin1, "not a font\n"));
    QVERIFY(PosixFiles::writeBytes(plain, "not a font\n"));
    QVERIFY(dropUrls(*mWindow, {Filing::UrlFromPath(latin1), Filing::UrlFromPath(plain)}).dropAccepted);
    myListBox *list = mWindow->ListBox1;
    QCOMPARE(list->count(), 2);
    // The drop's row order is not assumed; the Latin-1 row is found by its tag, which holds the
    // raw path bytes.
    const int latinRow = list->RowTag(0) == latin1 ? 0 : 1;
    QCOMPARE(list->RowTag(latinRow), latin1);

    // Only the plain row is selected at first: one path in the text and one URL.
    list->setCurrentRow(1 - latinRow);
    RowItem("RowCopyPath")->trigger();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QString::fromUtf8(plain));
    QCOMPARE(data->urls().size(), 1);
    QCOMPARE(Filing::PathFromUrl(data->urls().first()), plain);

    list->selectAll();
    RowItem("RowCopyPath")->trigger();
    data = QGuiApplication::clipboard()->mimeData();
    // With both rows selected the text has one line per row, in row order, joined by newlines; a
    // count of exactly 2 means there is no trailing newline.
    const QStringList lines = data->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    // In the text the lone 0xE9 byte shows as U+FFFD, while the URLs still carry the byte itself.
    QCOMPARE(lines.at(latinRow), QString::fromUtf8(folder) + QStringLiteral("/caf\uFFFD $(x) 'q'.otf"));
    QList<QByteArray> paths;
    for (const QUrl &url : data->urls())
        paths << Filing::PathFromUrl(url);
    QCOMPARE(paths.size(), 2);
    // Each URL maps back to the exact bytes of its row's path.
    QCOMPARE(paths.at(latinRow), latin1);
    QCOMPARE(paths.at(1 - latinRow), plain);
    // The URL list is there as bytes too, for a file manager's paste.
    QVERIFY(data->data(QStringLiteral("text/uri-list")).contains("caf%E9%20$(x)%20'q'.otf"));
}

void TestRowMenu::editRemoveFollowsSelectionAndRun()
{
    ListFonts({"a.otf", "b.otf", "c.otf"});
    CocoaMenuItem *item = EditClear();
    QVERIFY(item);
    // The item's shortcut is the platform's standard Delete sequence.
    QCOMPARE(item->shortcut(), QKeySequence(QKeySequence::Delete));

    // UpdateMenuItems recomputes the enabled state. With nothing selected the item is off but
    // keeps its caption.
    MainMenuBar::Instance()->UpdateMenuItems();
    QVERIFY(!item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("Remove from &List"));

    mWindow->ListBox1->setCurrentRow(1);
    MainMenuBar::Instance()->UpdateMenuItems();
    QVERIFY(item->isEnabled());
    // Calling Action() on the enabled item removes the selected row b, and it must return true.
    QVERIFY(item->Action());
    QCOMPARE(rowTexts(mWindow->ListBox1), (QStringList{"a.otf", "c.otf"}));

    // The Delete key reaches the same item through its shortcut.
    mWindow->ListBox1->setCurrentRow(0);
    // The key goes to the list; the item's shortcut catches it and removes a.
    QTest::keyClick(mWindow->ListBox1, Qt::Key_Delete);
    QCOMPARE(rowTexts(mWindow->ListBox1), (QStringList{"c.otf"}));

    // While fonts move, rows stay: the item and the rows' menu say so.
    StartSlowRun();
    // Fetched again, since StartSlowRun has replaced the window.
    item = EditClear();
    MainMenuBar::Instance()->UpdateMenuItems();
    QVERIFY(!mWindow->ListBox1->selectionModel()->selectedRows().isEmpty());
    QVERIFY(!item->isEnabled());
    // Copy Path stays on during the run; only removal is off.
    QVERIFY(!RowItem("RowRemoveFromList")->isEnabled());
    QVERIFY(RowItem("RowCopyPath")->isEnabled());
    QTest::keyClick(mWindow->ListBox1, Qt::Key_Delete);
    // Neither the Delete key nor triggering the item removes a row while filing, so all 40 remain.
    RowItem("RowRemoveFromList")->trigger();
    QCOMPARE(mWindow->ListBox1->count(), 40);

    QSignalSpy ended(mWindow->Session(), &FilingSession::RunEnded);
    // Stop ends the run; the spy waits up to 30 s for RunEnded before the item is checked again.
    mWindow->Session()->Stop();
    QVERIFY(ended.wait(30000));
    MainMenuBar::Instance()->UpdateMenuItems();
    QVERIFY(item->isEnabled());
}

void TestRowMenu::dropHighlight_data()
{
    QTest::addColumn<bool>("onTheList");
    QTest::newRow("over the list") << true;
    QTest::newRow("over the strip under it") << false;
}

void TestRowMenu::dropHighlight()
{
    QFETCH(bool, onTheList);
    myListBox *list = mWindow->ListBox1;
    // Off the list, the window takes the drag: the label passes it on.
    QWidget *target = onTheList ? static_cast<QWidget *>(list->viewport()) : mWindow->Label1;
    // The leave goes to whichever widget took the enter: the viewport itself, or the window when
    // the label passes the drag on.
    QWidget *taker = onTheList ? target : mWindow.get();
    const QPoint at = target->rect().center();
    QVERIFY(makeFiles(mDir->path(), {"a.otf"}));
    QMimeData files;
    files.setUrls(fileUrls(mDir->path(), {"a.otf"}));
    QMimeData words;
    // A drag that holds text only, with no URLs.
    words.setText(QStringLiteral("a.otf"));

    // Words are refused, and nothing shows.
    QDragEnterEvent refused(at, Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &refused);
    QVERIFY(!refused.isAccepted());
    QVERIFY(!list->DropHighlighted());

    // Taken before any highlight, to check the tint and the restored look against.
    const QImage before = list->viewport()->grab().toImage();
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(list->DropHighlighted());
    // The frame is drawn in the accent colour at the list's edges; the middle is only tinted.
    const QImage lit = list->viewport()->grab().toImage();
    const qreal dpr = lit.devicePixelRatio();
    const QColor accent = list->palette().color(QPalette::Active, QPalette::Highlight);
    // The left and right edges at y 40 and the top edge at x 60, scaled by the device pixel ratio.
    for (const QPoint &edge : {QPoint(0, 40), QPoint(list->viewport()->width() - 1, 40), QPoint(60, 0)})
        QCOMPARE(lit.pixelColor(edge * dpr).rgb(), accent.rgb());
    const QPoint middle = list->viewport()->rect().center() * dpr;
    // The middle must change from its unlit look yet not become the full accent colour.
    QVERIFY(lit.pixelColor(middle) != before.pixelColor(middle));
    QVERIFY(lit.pixelColor(middle) != accent);

    QDragLeaveEvent leave;
    QApplication::sendEvent(taker, &leave);
    QVERIFY(!list->DropHighlighted());
    // After the leave the viewport must match the earlier grab exactly.
    QCOMPARE(list->viewport()->grab().toImage(), before);

    // Entered again, then dropped: the frame goes with the drop.
    QApplication::sendEvent(target, &enter);
    QVERIFY(list->DropHighlighted());
    QDropEvent dropped(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // The drop itself clears the highlight, with no leave event sent.
    QApplication::sendEvent(target, &dropped);
    QVERIFY(dropped.isAccepted());
    QVERIFY(!list->DropHighlighted());
}

void TestRowMenu::dropHighlightRefusedDuringARun()
{
    StartSlowRun();
    myListBox *list = mWindow->ListBox1;
    QMimeData files;
    files.setUrls(fileUrls(mDir->path(), {"f00.ttf"}));
    // Both the list's viewport and the label must refuse, so neither way into the window can light
    // the frame.
    for (QWidget *target : {static_cast<QWidget *>(list->viewport()), static_cast<QWidget *>(mWindow->Label1)}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!list->DropHighlighted());
    }
    QSignalSpy ended(mWindow->Session(), &FilingSession::RunEnded);
    // The run is stopped and its end awaited, so the test does not finish with fonts still moving.
    mWindow->Session()->Stop();
    QVERIFY(ended.wait(30000));
}

QTEST_MAIN(TestRowMenu)
#include "tst_rowmenu.moc"
