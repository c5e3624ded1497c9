// SPDX-License-Identifier: GPL-3.0-or-later
// What only the window does around a run, over real fonts with the real
// `spot`: Return runs but never stops, Escape stops, the window stays live
// with a progress bar and the count, Edit > Undo and Redo reach the run, and
// closing mid-run waits for nothing.

#include "App.h"
#include "CocoaMenu.h"
#include "DropSupport.h"
#include "FontListModel.h"
#include "MainMenuBar.h"
#include "Preferences.h"


#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace DropSupport;

namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

#ifdef FF_EXPECT_JAPANESE
const char *const kThreeFiled = "完了: 3 件を整理";
const char *const kProgressOf = " 件中 ";
const char *const kStop = "停止";
const char *const kRun = "実行";
const char *const kStopped = "中止: ";
const char *const kUndone = "取り消し: 3 件を復元";
const char *const kUndoThree = "3 個のフォントの整理を取り消す(&U)";
const char *const kRedoThree = "3 個のフォントの整理をやり直す(&R)";
const char *const kUndo = "取り消す(&U)";
#else
const char *const kThreeFiled = "Completed: 3 filed";
const char *const kProgressOf = " of ";
const char *const kStop = "Stop";
const char *const kRun = "Run";
const char *const kStopped = "Stopped: ";
const char *const kUndone = "Undone: 3 put back";
const char *const kUndoThree = "&Undo Filing of 3 Fonts";
const char *const kRedoThree = "&Redo Filing of 3 Fonts";
const char *const kUndo = "&Undo";
#endif

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void returnFilesEveryListedFont();
    void returnNeverStopsARunAndEscapeDoes();
    void closingMidRunWaitsForNothing();
    void undoAndRedoFromTheEditMenu();

private:
    QStringList placeFonts(int count);
    QStringList filesUnder() const;
    void pressReturnInTheList();
    // A window whose tool sleeps a little before each font's dump.
    void useSlowTool();
    bool choose(const char *item);
    // The item's caption as the menu shows it.
    QString caption(const char *item) const;

    std::unique_ptr<QTemporaryDir> mState; // the journal of this test's runs only
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestBatch::initTestCase()
{
    // The texts in the language the test runs under, loaded as the app loads them.
    App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
    QVERIFY2(QFileInfo::exists(QStringLiteral(FF_SPOT_PATH)), FF_SPOT_PATH);
}

void TestBatch::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mState = std::make_unique<QTemporaryDir>();
    QVERIFY(mState->isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(mState->path()));
    mWindow = std::make_unique<Window1>(QStringLiteral(FF_SPOT_PATH));
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestBatch::cleanup()
{
    mWindow.reset();
    mDir.reset();
    mState.reset();
}

QStringList TestBatch::placeFonts(int count)
{
    return DropSupport::placeFonts(mDir->path(), count);
}

QStringList TestBatch::filesUnder() const
{
    QStringList files;
    QDirIterator it(mDir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(mDir->path()).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Return in the list: Run is the window's default button.
void TestBatch::pressReturnInTheList()
{
    mWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    mWindow->ListBox1->setFocus();
    QTest::keyClick(mWindow->ListBox1, Qt::Key_Return);
}

void TestBatch::useSlowTool()
{
    const QString tool = writeSlowTool(mDir->path());
    QVERIFY(!tool.isEmpty());
    mWindow = std::make_unique<Window1>(tool);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

// Chooses a standard-action item the way the menu does.
QString TestBatch::caption(const char *item) const
{
    MainMenuBar::Instance()->UpdateMenuItems();
    return MainMenuBar::Instance()->Item(QLatin1String(item))->text();
}

bool TestBatch::choose(const char *item)
{
    auto *action = MainMenuBar::Instance()->Item<CocoaMenuItem>(QLatin1String(item));
    action->EnableMenu();
    return action->isEnabled() && action->Action();
}

void TestBatch::returnFilesEveryListedFont()
{
    QVERIFY(QFile::copy(kDejaVu + "DejaVuSans.ttf", mDir->filePath("a.ttf")));
    QVERIFY(QFile::copy(kDejaVu + "DejaVuSans-Bold.ttf", mDir->filePath("b.ttf")));
    QVERIFY(QFile::copy(kDejaVu + "DejaVuSerif.ttf", mDir->filePath("c.TTF")));
    QVERIFY(makeFiles(mDir->path(), {"notes.txt"}));
    drop(*mWindow, mDir->path(), {"a.ttf", "notes.txt", "c.TTF", "b.ttf"});
    QVERIFY(waitForPlan(*mWindow));

    QSignalSpy ended(mWindow->Session(), &FilingSession::RunEnded);
    pressReturnInTheList();
    QVERIFY(ended.wait(30000));
    QCOMPARE(mWindow->Label1->text(), QString::fromUtf8(kThreeFiled));
    QCOMPARE(mWindow->Label1->accessibleName(), QString::fromUtf8(kThreeFiled));
    QCOMPARE(filesUnder(), (QStringList{"DejaVu Sans/a.ttf", "DejaVu Sans/b.ttf", "DejaVu Serif/c.TTF", "notes.txt"}));
    QCOMPARE(mWindow->ListBox1->RowData(2, FontListModel::NoteRole).toString(), QStringLiteral("→ DejaVu Serif"));
    QVERIFY(!mWindow->ListBox1->RowData(2, FontListModel::PlannedRole).toBool());
    QVERIFY(mWindow->PushButtonRun->isEnabled());
    QVERIFY(!mWindow->ProgressBar1->isVisible());
}

// Run becomes Stop, which is no default button: a second Return goes on
// running. Escape stops after the font in hand; meanwhile the window answers,
// counts up and fills its progress bar.
void TestBatch::returnNeverStopsARunAndEscapeDoes()
{
    useSlowTool();
    const QStringList names = placeFonts(60);
    QVERIFY(!names.isEmpty());
    drop(*mWindow, mDir->path(), names);
    QVERIFY(waitForPlan(*mWindow, 60000));

    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QSignalSpy ended(mWindow->Session(), &FilingSession::RunEnded);
    pressReturnInTheList();
    QCOMPARE(mWindow->PushButtonRun->text(), QString::fromUtf8(kStop));
    QVERIFY(!mWindow->PushButtonRun->isDefault());
    QTRY_VERIFY(mWindow->Label1->text().contains(QString::fromUtf8(kProgressOf))
                && mWindow->ProgressBar1->value() > 0);
    QVERIFY(mWindow->ProgressBar1->isVisible());
    QCOMPARE(mWindow->ProgressBar1->maximum(), 60);
    const QString early = mWindow->Label1->text();
    QTRY_VERIFY(mWindow->Label1->text() != early);
    QCOMPARE(mWindow->Label1->accessibleName(), mWindow->Label1->text());
    QVERIFY(ticks > 5);

    // Return again, from the list and with the focus on the button itself.
    QTest::keyClick(mWindow->ListBox1, Qt::Key_Return);
    mWindow->PushButtonRun->setFocus();
    QTest::keyClick(mWindow->PushButtonRun, Qt::Key_Return);
    QTest::qWait(200);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(mWindow->Session()->state(), FilingSession::State::Filing);
    // A drop is refused while the run goes on.
    QVERIFY(!drop(*mWindow, mDir->path(), {names.first()}).enterAccepted);

    QTest::keyClick(mWindow.get(), Qt::Key_Escape);
    QVERIFY(ended.wait(10000));
    QCOMPARE(mWindow->PushButtonRun->text(), QString::fromUtf8(kRun));
    QVERIFY(mWindow->PushButtonRun->isDefault());
    QVERIFY(!mWindow->ProgressBar1->isVisible());
    QVERIFY2(mWindow->Label1->text().startsWith(QString::fromUtf8(kStopped)), qPrintable(mWindow->Label1->text()));
}

// Closing mid-run: the window goes at once and nothing waits; the run ends
// after the font in hand, every font whole and in one place.
void TestBatch::closingMidRunWaitsForNothing()
{
    useSlowTool();
    const QStringList names = placeFonts(40);
    QVERIFY(!names.isEmpty());
    drop(*mWindow, mDir->path(), names);
    QVERIFY(waitForPlan(*mWindow, 60000));
    Preferences::pWindowLTWH.clear();
    mWindow->PushButtonRun_Action();
    QTRY_VERIFY(mWindow->Session()->Row(2).reached);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(mWindow->close());
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!mWindow->isVisible());
    QCOMPARE(Preferences::pWindowLTWH.size(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(!mWindow->Session()->HasWorkInHand(), 10000);
    const QStringList files = filesUnder();
    QCOMPARE(files.size(), names.size() + 1); // and the tool script
    for (const QString &name : names)
        QVERIFY(files.contains(name) != files.contains(QStringLiteral("DejaVu Sans/") + name));
}

// Edit > Undo and Redo find the window through the responder's declared
// interface, and are offered only while there is something to take back.
void TestBatch::undoAndRedoFromTheEditMenu()
{
    const QStringList names = placeFonts(3);
    QVERIFY(!names.isEmpty());
    drop(*mWindow, mDir->path(), names);
    QVERIFY(waitForPlan(*mWindow));
    mWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    mWindow->ListBox1->setFocus();
    QVERIFY(!choose("EditUndo"));
    QCOMPARE(caption("EditUndo"), QString::fromUtf8(kUndo));

    QSignalSpy ended(mWindow->Session(), &FilingSession::RunEnded);
    mWindow->PushButtonRun_Action();
    QVERIFY(ended.wait(30000));
    const QStringList filed = filesUnder();
    QCOMPARE(caption("EditUndo"), QString::fromUtf8(kUndoThree));
    // While fonts move back, Run is Stop, as during a run.
    QStringList button;
    connect(mWindow->Session(), &FilingSession::StateChanged, this, [&](FilingSession::State state) {
        if (state == FilingSession::State::Undoing)
            button << mWindow->PushButtonRun->text() + (mWindow->PushButtonRun->isEnabled() ? "" : " (disabled)");
    });
    QSignalSpy moved(mWindow->Session(), &FilingSession::MovesEnded);
    QVERIFY(choose("EditUndo"));
    QVERIFY(moved.wait(10000));
    QCOMPARE(button, QStringList{QString::fromUtf8(kStop)});
    QCOMPARE(mWindow->PushButtonRun->text(), QString::fromUtf8(kRun));
    QCOMPARE(filesUnder(), names);
    QCOMPARE(mWindow->Label1->text(), QString::fromUtf8(kUndone));
    QVERIFY(!choose("EditUndo"));
    QCOMPARE(caption("EditUndo"), QString::fromUtf8(kUndo));
    QCOMPARE(caption("EditRedo"), QString::fromUtf8(kRedoThree));

    QVERIFY(choose("EditRedo"));
    QVERIFY(moved.wait(10000));
    QCOMPARE(filesUnder(), filed);
    QVERIFY(!choose("EditRedo"));
}

QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
