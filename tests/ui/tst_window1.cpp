// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user first meets it, and the intake of dropped files.

#include "DropSupport.h"
#include "FontChooser.h"
#include "MainMenuBar.h"
#include "Window1.h"
#include "myListBox.h"
#include "../support/PrivateTrash.h"

#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace DropSupport;

// Each test gets a new temporary folder and a newly shown window. cleanup clears the FontChooser
// preset and then destroys the window before the folder it may have listed.
class TestWindow1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstStart();
    void tabOrder();
    void resizeKeepsControlsAnchored();
    void drop_data();
    void drop();
    void dropOfNonFontsEmptiesTheList();
    void dropAnywhereOnTheWindow_data();
    void dropAnywhereOnTheWindow();
    void dragsWithoutFilesAreRefused();
    void rowsCarryIconAndAbsolutePath();
    void rowsOfMissingFilesHaveNoIcon();
    void droppedFolderTreeListsExactlyItsFonts();
    void addFontsListsWhatADropWould_data();
    void addFontsListsWhatADropWould();
    void addFolderSkipsNamesBeginningWithADot();
    void moveDuplicatesToTrashOnceThePlanFoundThem();
    void deleteTakesSelectedRowsOffTheList();
    void newDropStartsAtTheFirstRow();

private:
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestWindow1::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mWindow = std::make_unique<Window1>(QStringLiteral(FF_SPOT_PATH));
    mWindow->show();
    // Being exposed is enough here. The tests that need keyboard focus wait for the window to be
    // active themselves.
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestWindow1::cleanup()
{
    // FontChooser::Next() keeps its preset answers and its record of requests between tests, so it
    // is cleared here.
    FontChooser::Next().Reset();
    mWindow.reset();
    mDir.reset();
}

void TestWindow1::firstStart()
{
    Window1 &w = *mWindow;
    QCOMPARE(w.centralWidget()->size(), QSize(460, 300));
    QCOMPARE(w.windowTitle(), QStringLiteral("tst_window1"));
    QVERIFY(!w.PushButtonRun->isEnabled());
    QVERIFY(w.Label1->text().isEmpty());
    QCOMPARE(w.ListBox1->count(), 0);

    // The list fills the full width, 460 pixels, and is 248 pixels tall, leaving 52 below it. The
    // button ends at 340+100=440, which leaves a 20-pixel right margin. The label runs from 20 to
    // 20+304=324, 16 pixels short of the button.
    QCOMPARE(w.ListBox1->geometry(), QRect(0, 0, 460, 248));
    QCOMPARE(w.PushButtonRun->geometry(), QRect(340, 260, 100, 20));
    QCOMPARE(w.Label1->geometry(), QRect(20, 252, 304, 34));

    QCOMPARE(w.PushButtonRun->text(), QStringLiteral("Run"));
    // As the default button, Run is what Return triggers. newDropStartsAtTheFirstRow relies on
    // this.
    QVERIFY(w.PushButtonRun->isDefault());
    QVERIFY(w.Label1->font().bold());
    QVERIFY(!w.ListBox1->font().bold());
    QVERIFY(w.Label1->alignment() & Qt::AlignRight);
    QCOMPARE(w.Label1->textInteractionFlags(), Qt::NoTextInteraction);

    QCOMPARE(w.ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(w.ListBox1->frameShape(), QFrame::NoFrame);
    QCOMPARE(w.ListBox1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestWindow1::tabOrder()
{
    // The list, then the button; the label takes no focus.
    Window1 &w = *mWindow;
    QVERIFY(makeFiles(mDir->path(), {"a.otf"}));
    DropSupport::drop(w, mDir->path(), {"a.otf"});
    // A drop comes first because Run stays disabled while the list is empty, and a disabled widget
    // takes no focus.
    QVERIFY(w.PushButtonRun->isEnabled());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.ListBox1->setFocus();
    QTRY_VERIFY(w.ListBox1->hasFocus());
    QTest::keyClick(w.ListBox1, Qt::Key_Tab);
    QTRY_VERIFY(w.PushButtonRun->hasFocus());
    // Tab from the button goes back to the list, so the cycle has only these two stops.
    QTest::keyClick(w.PushButtonRun, Qt::Key_Tab);
    QTRY_VERIFY(w.ListBox1->hasFocus());
}

void TestWindow1::resizeKeepsControlsAnchored()
{
    Window1 &w = *mWindow;
    // 460×300 plus 140×60 gives 600×360. The list takes all of the growth: 460 to 600 wide, 248 to
    // 308 tall. The button keeps its 20-pixel right margin and stays 40 pixels from the bottom
    // (360-320). The label grows from 304 to 444 wide.
    w.resize(w.size() + QSize(140, 60));
    QTRY_COMPARE(w.centralWidget()->size(), QSize(600, 360));
    QCOMPARE(w.ListBox1->geometry(), QRect(0, 0, 600, 308));
    QCOMPARE(w.PushButtonRun->geometry(), QRect(480, 320, 100, 20));
    QCOMPARE(w.Label1->geometry(), QRect(20, 312, 444, 34));

    // Never smaller than the first size.
    w.resize(200, 100);
    // Asked for 200×100, the window holds its first size, and the button returns to where it
    // started.
    QTRY_COMPARE(w.centralWidget()->size(), QSize(460, 300));
    QCOMPARE(w.PushButtonRun->geometry(), QRect(340, 260, 100, 20));
}

void TestWindow1::drop_data()
{
    // files are the names to create (a trailing slash makes a folder), dropped are the names
    // dragged in drag order, rows are the listed names in order, and label is the count text.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("label");

    // The rows come out as Font1, font2, Font10: sorted without regard to case, with the numbers
    // compared as numbers. The drag order plays no part.
    QTest::newRow("three fonts and a text file")
        << QStringList{"Font10.otf", "font2.otf", "Font1.ttf", "notes.txt"}
        << QStringList{"Font10.otf", "notes.txt", "font2.otf", "Font1.ttf"}
        << QStringList{"Font1.ttf", "font2.otf", "Font10.otf"} << "3 fonts";
    QTest::newRow("one font") << QStringList{"Only.otf"} << QStringList{"Only.otf"}
                              << QStringList{"Only.otf"} << "1 font";
    // Only a name that ends in ".otf" or ".ttf", in any case, is a font. Something after the
    // suffix (".zip" or a trailing space) or a missing dot ("fontotf") keeps a name off the list.
    QTest::newRow("suffix in any case, nothing else")
        << QStringList{"FONT.OTF", "Mixed.Ttf", "font.otf.zip", "otf", "fontotf", "font.otf "}
        << QStringList{"FONT.OTF", "Mixed.Ttf", "font.otf.zip", "otf", "fontotf", "font.otf "}
        << QStringList{"FONT.OTF", "Mixed.Ttf"} << "2 fonts";
    // ".ttf" is its own suffix and is listed. "otf" has no dot and is not.
    QTest::newRow("a four-character name is compared whole")
        << QStringList{".ttf", "otf"} << QStringList{".ttf", "otf"} << QStringList{".ttf"}
        << "1 font";
    // A folder is walked to any depth and never listed itself, even when, like "x.otf", its name
    // ends like a font's. Text files inside a folder are skipped as well.
    QTest::newRow("folders give the fonts inside them, a folder named like a font too")
        << QStringList{"x.otf/", "x.otf/inner.ttf", "plain/", "plain/deep/", "plain/deep/inside.otf",
                       "plain/notes.txt"}
        << QStringList{"x.otf", "plain"} << QStringList{"inner.ttf", "inside.otf"} << "2 fonts";
    QTest::newRow("folder URL with a trailing slash")
        << QStringList{"y/", "y/z.ttf"} << QStringList{"y/"} << QStringList{"z.ttf"} << "1 font";
    // A file dragged twice gives two rows, and the label counts both.
    QTest::newRow("same file twice") << QStringList{"a.ttf"} << QStringList{"a.ttf", "a.ttf"}
                                     << QStringList{"a.ttf", "a.ttf"} << "2 fonts";
    // With no fonts, the label is empty rather than reading "0 fonts".
    QTest::newRow("only non-fonts") << QStringList{"readme.txt", "font.woff"}
                                    << QStringList{"readme.txt", "font.woff"} << QStringList{}
                                    << QString();
}

void TestWindow1::drop()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, rows);
    QFETCH(QString, label);
    QVERIFY(makeFiles(mDir->path(), files));

    const DropResult result = DropSupport::drop(*mWindow, mDir->path(), dropped);
    QVERIFY(result.enterAccepted);
    QVERIFY(result.dropAccepted);

    QCOMPARE(rowTexts(mWindow->ListBox1), rows);
    QCOMPARE(mWindow->Label1->text(), label);
    QCOMPARE(mWindow->PushButtonRun->isEnabled(), !rows.isEmpty());
    for (int row = 0; row < mWindow->ListBox1->count(); ++row) {
        const QString tag = QFile::decodeName(mWindow->ListBox1->RowTag(row));
        QCOMPARE(QFileInfo(tag).fileName(), rows.at(row));
        // The trailing slash in the prefix stops a sibling folder whose name merely begins with
        // the same text from passing.
        QVERIFY(tag.startsWith(QDir(mDir->path()).absolutePath() + QLatin1Char('/')));
    }
}

void TestWindow1::dropOfNonFontsEmptiesTheList()
{
    QVERIFY(makeFiles(mDir->path(), {"a.otf", "b.ttf", "c.txt"}));
    DropSupport::drop(*mWindow, mDir->path(), {"a.otf", "b.ttf"});
    QCOMPARE(mWindow->ListBox1->count(), 2);
    QVERIFY(mWindow->PushButtonRun->isEnabled());

    // A drop with no fonts still replaces the list, leaving it empty, and Run is disabled again.
    DropSupport::drop(*mWindow, mDir->path(), {"c.txt"});
    QCOMPARE(mWindow->ListBox1->count(), 0);
    QVERIFY(!mWindow->PushButtonRun->isEnabled());
    QVERIFY(mWindow->Label1->text().isEmpty());

    // Each drop replaces the list; nothing from earlier drops is kept.
    DropSupport::drop(*mWindow, mDir->path(), {"b.ttf"});
    QCOMPARE(rowTexts(mWindow->ListBox1), QStringList{"b.ttf"});
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("1 font"));
}

void TestWindow1::dropAnywhereOnTheWindow_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("window") << QString();
    QTest::newRow("list") << QStringLiteral("list");
    QTest::newRow("label") << QStringLiteral("label");
    QTest::newRow("button") << QStringLiteral("button");
}

void TestWindow1::dropAnywhereOnTheWindow()
{
    QFETCH(QString, target);
    // A null target means the drop goes to the window itself, the "window" row.
    QWidget *widget = nullptr;
    if (target == QLatin1String("list"))
        widget = mWindow->ListBox1->viewport();
    else if (target == QLatin1String("label"))
        widget = mWindow->Label1;
    else if (target == QLatin1String("button"))
        widget = mWindow->PushButtonRun;

    QVERIFY(makeFiles(mDir->path(), {"f.otf"}));
    const DropResult result = DropSupport::drop(*mWindow, mDir->path(), {"f.otf"}, widget);
    QVERIFY(result.enterAccepted);
    QVERIFY(result.dropAccepted);
    // The source proposed a move; a move could make it delete the file it thinks we took.
    QCOMPARE(result.action, Qt::CopyAction);
    QCOMPARE(rowTexts(mWindow->ListBox1), QStringList{"f.otf"});
    // The dropped file is still in place, which shows the drop was taken as a copy.
    QVERIFY(QFile::exists(mDir->filePath("f.otf")));
}

void TestWindow1::dragsWithoutFilesAreRefused()
{
    QVERIFY(makeFiles(mDir->path(), {"keep.otf"}));
    DropSupport::drop(*mWindow, mDir->path(), {"keep.otf"});
    QCOMPARE(mWindow->ListBox1->count(), 1);

    // Text only, and URLs that name no local file: neither is taken, and the list stays.
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.otf"));
    // The list's viewport is checked as well as the window, since either could receive the drag.
    for (QWidget *target : {static_cast<QWidget *>(mWindow.get()), mWindow->ListBox1->viewport()}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(!enter.isAccepted());
    }
    // An https URL names no local file, so neither the enter nor the drop is taken.
    const DropResult remote =
        dropUrls(*mWindow, {QUrl(QStringLiteral("https://example.com/remote.otf"))});
    QVERIFY(!remote.enterAccepted);
    QVERIFY(!remote.dropAccepted);
    QCOMPARE(rowTexts(mWindow->ListBox1), QStringList{"keep.otf"});

    // A source that offers only a move is refused rather than asked to move.
    QMimeData files;
    files.setUrls(fileUrls(mDir->path(), {"keep.otf"}));
    // Only MoveAction is offered, so the window has no copy to choose and must refuse the drop.
    QDropEvent moveOnly(QPointF(5, 5), Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mWindow.get(), &moveOnly);
    QVERIFY(!moveOnly.isAccepted());

    // A drag of files mixed with other URLs is taken; only the local fonts are listed.
    QVERIFY(makeFiles(mDir->path(), {"new.ttf"}));
    QList<QUrl> mixed = fileUrls(mDir->path(), {"new.ttf"});
    // The remote URL is put first, so the test also covers a drag whose first URL is not a local
    // file.
    mixed.prepend(QUrl(QStringLiteral("https://example.com/remote.otf")));
    QVERIFY(dropUrls(*mWindow, mixed).dropAccepted);
    QCOMPARE(rowTexts(mWindow->ListBox1), QStringList{"new.ttf"});
}

void TestWindow1::rowsCarryIconAndAbsolutePath()
{
    QVERIFY(makeFiles(mDir->path(), {"b.otf", "a.ttf", "dir/", "dir/c.otf"}));
    DropSupport::drop(*mWindow, mDir->path(), {"b.otf", "a.ttf", "dir"});
    myListBox *list = mWindow->ListBox1;
    QCOMPARE(rowTexts(list), (QStringList{"a.ttf", "b.otf", "c.otf"}));
    for (int row = 0; row < list->count(); ++row) {
        const QIcon icon = list->RowData(row, Qt::DecorationRole).value<QIcon>();
        QVERIFY2(!icon.isNull(), qPrintable(list->RowText(row)));
        // At scale 1 the icon gives a 16-pixel pixmap, and at scale 2 a 32-pixel one, so it has a
        // form for high-density screens.
        QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
        QCOMPARE(icon.pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
        QVERIFY(list->RowTag(row).startsWith('/'));
        QCOMPARE(list->RowRect(row).height(), 23);
    }
    // After sorting, row 1 is b.otf. Its tag is the absolute path of the file in the folder.
    QCOMPARE(QFile::decodeName(list->RowTag(1)), QDir(mDir->path()).absoluteFilePath("b.otf"));
    // No row counts as selected after a drop. Once row 2 is made current, SelectedRow reports 2.
    QCOMPARE(list->SelectedRow(), -1);
    list->setCurrentRow(2);
    QCOMPARE(list->SelectedRow(), 2);
}

void TestWindow1::rowsOfMissingFilesHaveNoIcon()
{
    // A drop names files; one may be gone by the time it arrives. It is listed without an icon.
    QVERIFY(makeFiles(mDir->path(), {"here.otf"}));
    DropSupport::drop(*mWindow, mDir->path(), {"here.otf", "gone.otf"});
    // gone.otf sorts ahead of here.otf. It has no icon but is still listed and still counted in
    // the label.
    QCOMPARE(rowTexts(mWindow->ListBox1), (QStringList{"gone.otf", "here.otf"}));
    QVERIFY(mWindow->ListBox1->RowData(0, Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!mWindow->ListBox1->RowData(1, Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("2 fonts"));
}

namespace {

// Everything one row shows: its name, its path as bytes, and its tool tip. A whole list can then
// be compared with a single QCOMPARE.
struct Row
{
    QString text;
    QByteArray tag;
    QString toolTip;
    bool operator==(const Row &other) const
    {
        return text == other.text && tag == other.tag && toolTip == other.toolTip;
    }
};

// Reads the rows top to bottom, so the order of the result is the order on screen.
QList<Row> rowsOf(const myListBox *list)
{
    QList<Row> rows;
    for (int row = 0; row < list->count(); ++row)
        rows << Row{list->RowText(row), list->RowTag(row), list->RowData(row, Qt::ToolTipRole).toString()};
    return rows;
}

} // namespace

void TestWindow1::droppedFolderTreeListsExactlyItsFonts()
{
    // Fonts at three depths, non-fonts beside them, and links (to a folder of
    // fonts and to a font) that are not followed.
    const QString root = mDir->filePath(QStringLiteral("tree"));
    const QString outside = mDir->filePath(QStringLiteral("outside"));
    QVERIFY(makeFiles(mDir->path(), {"tree/", "tree/Top.otf", "tree/readme.txt", "tree/a/", "tree/a/Mid.TTF",
                                     "tree/a/Mid.ttf.bak", "tree/a/b/", "tree/a/b/c/", "tree/a/b/c/Deep.ttf",
                                     "tree/empty/", "outside/", "outside/Elsewhere.otf"}));
    // Neither link appears in the expected rows. Linked.otf and the fonts in linked-folder would
    // be listed only if links were followed.
    QVERIFY(QFile::link(outside, root + QStringLiteral("/a/linked-folder")));
    QVERIFY(QFile::link(outside + QStringLiteral("/Elsewhere.otf"), root + QStringLiteral("/a/Linked.otf")));

    const DropResult result = dropUrls(*mWindow, {QUrl::fromLocalFile(root)});
    QVERIFY(result.dropAccepted);

    // Encoded to bytes because RowTag returns bytes and the expected tags are compared byte for
    // byte.
    const QByteArray tree = QFile::encodeName(QDir(root).absolutePath());
    // Sorted by name. Each tool tip is the folder that holds the font. Mid.ttf.bak, readme.txt and
    // the empty folder add nothing.
    const QList<Row> expected{
        {"Deep.ttf", tree + "/a/b/c/Deep.ttf", QString::fromUtf8(tree + "/a/b/c")},
        {"Mid.TTF", tree + "/a/Mid.TTF", QString::fromUtf8(tree + "/a")},
        {"Top.otf", tree + "/Top.otf", QString::fromUtf8(tree)},
    };
    QCOMPARE(rowsOf(mWindow->ListBox1), expected);
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("3 fonts"));
    // Listing moves nothing.
    QVERIFY(QFile::exists(root + QStringLiteral("/a/b/c/Deep.ttf")));
    QVERIFY(QFile::exists(outside + QStringLiteral("/Elsewhere.otf")));
}

void TestWindow1::addFontsListsWhatADropWould_data()
{
    QTest::addColumn<bool>("byShortcut"); // Ctrl+O, or the menu item
    QTest::newRow("menu item") << false;
    QTest::newRow("Ctrl+O") << true;
}

void TestWindow1::addFontsListsWhatADropWould()
{
    QFETCH(bool, byShortcut);
    QVERIFY(makeFiles(mDir->path(), {"One.otf", "two.ttf", "notes.txt", "dir/", "dir/sub/", "dir/sub/Three.otf",
                                     "dir/skip.woff"}));
    // The same mixed choice that the dialog will return below: a font, a folder, a text file and
    // another font.
    const QStringList chosen{"two.ttf", "dir", "notes.txt", "One.otf"};

    DropSupport::drop(*mWindow, mDir->path(), chosen);
    const QList<Row> dropped = rowsOf(mWindow->ListBox1);
    const QString droppedLabel = mWindow->Label1->text();
    // Three rows: two.ttf, One.otf and dir/sub/Three.otf. notes.txt and skip.woff are left out.
    QCOMPARE(dropped.size(), 3);

    // A drop of something else, then the dialog's answer: the same list as the drop.
    QVERIFY(makeFiles(mDir->path(), {"other.otf"}));
    // A different list is put up first, so the comparison below shows that the dialog's answer
    // replaced it.
    DropSupport::drop(*mWindow, mDir->path(), {"other.otf"});
    QList<QByteArray> paths;
    for (const QString &name : chosen)
        paths << QFile::encodeName(mDir->filePath(name));
    // The preset answer for the next dialog: the chosen paths, absolute and encoded as bytes.
    FontChooser::Next().Set(paths);
    // The spy is made before the trigger, so an early RowsReset is not missed.
    QSignalSpy listed(mWindow->Session(), &FilingSession::RowsReset);
    if (byShortcut) {
        mWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
        QTest::keyClick(mWindow->ListBox1, Qt::Key_O, Qt::ControlModifier);
    } else {
        auto *bar = qobject_cast<MainMenuBar *>(mWindow->menuBar());
        QVERIFY(bar);
        QAction *add = bar->Item(QStringLiteral("FileAddFonts"));
        QVERIFY(add && add->isEnabled());
        add->trigger();
    }
    // Checked before the wait. The dialog is asked during the trigger, while the list arrives
    // later with RowsReset.
    QCOMPARE(FontChooser::Next().Asked().size(), 1);
    QVERIFY(listed.wait(10000));
    QCOMPARE(rowsOf(mWindow->ListBox1), dropped);
    QCOMPARE(mWindow->Label1->text(), droppedLabel);
    QVERIFY(mWindow->PushButtonRun->isEnabled());

    // Cancelling the dialog leaves the list alone.
    FontChooser::Next().Set({});
    mWindow->AddFonts();
    // The count is cumulative: this is the second request in the test.
    QCOMPARE(FontChooser::Next().Asked().size(), 2);
    QCOMPARE(rowsOf(mWindow->ListBox1), dropped);
}

// File > Add Folder… (Ctrl+Shift+O) lists the folder's fonts; a Mac's "._"
// files and hidden files and folders in it are no fonts of the user's.
void TestWindow1::addFolderSkipsNamesBeginningWithADot()
{
    // "._x.ttf", ".hidden.ttf" and everything under ".dir" all begin with a dot. Only fonts/x.ttf
    // should be listed.
    QVERIFY(makeFiles(mDir->path(), {"fonts/", "fonts/._x.ttf", "fonts/.hidden.ttf", "fonts/.dir/",
                                     "fonts/.dir/x.ttf", "fonts/x.ttf"}));
    FontChooser::Next().Set({QFile::encodeName(mDir->filePath(QStringLiteral("fonts")))});
    QSignalSpy listed(mWindow->Session(), &FilingSession::RowsReset);
    mWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    QTest::keyClick(mWindow->ListBox1, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(FontChooser::Next().Asked().size(), 1);
    QVERIFY(listed.wait(10000));
    QCOMPARE(mWindow->ListBox1->count(), 1);
    QCOMPARE(mWindow->ListBox1->RowText(0), QStringLiteral("x.ttf"));
}

// File > Move Duplicates to Trash is there only while the last plan found a
// font already in its family folder, byte for byte; it empties the font into
// a Trash (the test's own) and goes again.
void TestWindow1::moveDuplicatesToTrashOnceThePlanFoundThem()
{
    const QByteArray root = QFile::encodeName(mDir->path());
    // The Trash is rooted in the test folder, so files land under data/Trash/files there.
    const PrivateTrash privateTrash(root);
    // All three copies have the same bytes. a.ttf has a twin of the same name in Latin Sans. b.ttf
    // has no file of its name there, and the test expects it not to count as a duplicate.
    QFile latin(QStringLiteral(FF_FIXTURES_DIR "/latin.ttf"));
    QVERIFY(QDir().mkpath(mDir->filePath(QStringLiteral("Latin Sans"))));
    QVERIFY(latin.copy(mDir->filePath(QStringLiteral("a.ttf"))));
    QVERIFY(latin.copy(mDir->filePath(QStringLiteral("Latin Sans/a.ttf"))));
    QVERIFY(latin.copy(mDir->filePath(QStringLiteral("b.ttf"))));
    auto *bar = qobject_cast<MainMenuBar *>(mWindow->menuBar());
    QVERIFY(bar);
    QAction *trash = bar->Item(QStringLiteral("FileTrashDuplicates"));
    QVERIFY(trash);

    // b.ttf alone would be filed: nothing to trash.
    QSignalSpy planned(mWindow->Session(), &FilingSession::PlanEnded);
    DropSupport::drop(*mWindow, mDir->path(), {"b.ttf"});
    QTRY_COMPARE_WITH_TIMEOUT(planned.size(), 1, 30000);
    QVERIFY(!trash->isEnabled());
    DropSupport::drop(*mWindow, mDir->path(), {"a.ttf", "b.ttf"});
    QTRY_COMPARE_WITH_TIMEOUT(planned.size(), 2, 30000);
    QVERIFY(trash->isEnabled());

    QSignalSpy ended(mWindow->Session(), &FilingSession::TrashEnded);
    trash->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
    // Only a.ttf is moved into the Trash. b.ttf stays, and afterwards the item is disabled again.
    QVERIFY(!QFile::exists(mDir->filePath(QStringLiteral("a.ttf"))));
    QVERIFY(QFile::exists(mDir->filePath(QStringLiteral("data/Trash/files/a.ttf"))));
    QVERIFY(QFile::exists(mDir->filePath(QStringLiteral("b.ttf"))));
    QVERIFY(!trash->isEnabled());
}

void TestWindow1::deleteTakesSelectedRowsOffTheList()
{
    Window1 &w = *mWindow;
    QVERIFY(makeFiles(mDir->path(), {"a.otf", "b.otf", "c.otf", "d.otf"}));
    DropSupport::drop(w, mDir->path(), {"a.otf", "b.otf", "c.otf", "d.otf"});
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.ListBox1->setFocus();
    QTRY_VERIFY(w.ListBox1->hasFocus());

    // Nothing selected: Delete does nothing.
    QTest::keyClick(w.ListBox1, Qt::Key_Delete);
    QCOMPARE(w.ListBox1->count(), 4);

    // Rows picked with the keyboard, Shift extending the selection.
    QTest::keyClick(w.ListBox1, Qt::Key_Down);
    QTest::keyClick(w.ListBox1, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(w.ListBox1->selectionModel()->selectedRows().size(), 2);
    QTest::keyClick(w.ListBox1, Qt::Key_Delete);
    QCOMPARE(rowTexts(w.ListBox1), (QStringList{"a.otf", "d.otf"}));
    QCOMPARE(w.Label1->text(), QStringLiteral("2 fonts"));
    QVERIFY(w.PushButtonRun->isEnabled());

    w.ListBox1->selectAll();
    QTest::keyClick(w.ListBox1, Qt::Key_Delete);
    QCOMPARE(w.ListBox1->count(), 0);
    QVERIFY(w.Label1->text().isEmpty());
    QVERIFY(!w.PushButtonRun->isEnabled());
    // The files themselves are untouched.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"a.otf", "b.otf", "c.otf", "d.otf"}));
}

void TestWindow1::newDropStartsAtTheFirstRow()
{
    Window1 &w = *mWindow;
    QStringList names;
    // Sixty names, f00 to f59, padded to two digits so that the name order is the numeric order.
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("f%1.otf").arg(i, 2, 10, QLatin1Char('0'));
    QVERIFY(makeFiles(mDir->path(), names));
    DropSupport::drop(w, mDir->path(), names);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.ListBox1->setFocus();
    w.ListBox1->setCurrentRow(59);
    w.ListBox1->scrollToBottom();
    // Checked so that the scroll value of 0 after the next drop shows a real reset.
    QVERIFY(w.ListBox1->verticalScrollBar()->value() > 0);

    // The second drop leaves out f00, so f01 becomes row 0. The list is back at the top, with row
    // 0 current.
    DropSupport::drop(w, mDir->path(), names.mid(1));
    QCOMPARE(w.ListBox1->verticalScrollBar()->value(), 0);
    QCOMPARE(w.ListBox1->currentRow(), 0);
    QCOMPARE(w.ListBox1->RowText(0), QStringLiteral("f01.otf"));
    // Current, not selected: nothing is picked for the user.
    QCOMPARE(w.ListBox1->SelectedRow(), -1);

    // Return from the list still runs the batch.
    QSignalSpy ended(w.Session(), &FilingSession::RunEnded);
    QTRY_VERIFY(w.ListBox1->hasFocus());
    QTest::keyClick(w.ListBox1, Qt::Key_Return);
    // RunEnded may already have come during the key click. In that case wait times out, and the
    // recorded count of 1 is accepted instead.
    QVERIFY(ended.wait(60000) || ended.count() == 1);
}

QTEST_MAIN(TestWindow1)
#include "tst_window1.moc"
