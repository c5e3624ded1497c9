// The Run button over real fonts with the real `spot`: the window stays live,
// every row tells its font's fate, a run can be stopped, and undone.

#include "App.h"
#include "DropSupport.h"
#include "Moves.h"
#include "Preferences.h"
#include "Window1.h"
#include "myListBox.h"

#include "../support/PosixFiles.h"

#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace DropSupport;

namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
const QByteArray kFixtures = FF_FIXTURES_DIR;

#ifdef FF_EXPECT_JAPANESE
const char *const kThreeFiled = "完了: 3 件を整理";
const char *const kMixedSummary = "完了: 1 件を整理、4 件は未整理";
const char *const kExists = "ファミリーのフォルダに同じ名前のファイルがあります";
const char *const kNoName = "フォントにファミリー名がありません";
const char *const kGone = "ファイルがもうありません";
const char *const kToolFailed = "spot がこのフォントを読めませんでした";
const char *const kProgressOf = " 件中 ";
const char *const kStop = "停止";
const char *const kRun = "実行";
const char *const kStopped = "中止: ";
const char *const kNotReached = "%1 件は未処理";
const char *const kUndoneBlocked = "取り消し: 1 件を復元、1 件は復元できず";
#else
const char *const kThreeFiled = "Completed: 3 filed";
const char *const kMixedSummary = "Completed: 1 filed, 4 not filed";
const char *const kExists = "A file of this name is already in the family folder";
const char *const kNoName = "The font names no family";
const char *const kGone = "The file is no longer there";
const char *const kToolFailed = "spot could not read this font";
const char *const kProgressOf = " of ";
const char *const kStop = "Stop";
const char *const kRun = "Run";
const char *const kStopped = "Stopped: ";
const char *const kNotReached = "%1 not reached";
const char *const kUndoneBlocked = "Undone: 1 put back, 1 not put back";
#endif

using PosixFiles::readAll;

// Tool scripts among the files need to run.
bool writeBytes(const QByteArray &path, const QByteArray &data)
{
    return PosixFiles::writeBytes(path, data, 0755);
}

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void returnFilesEveryListedFont();
    void hostileNamesRunNothing();
    void everyRowTellsItsOutcome();
    void emptyListLeavesTheLabel();
    void runAgainFindsFontsFiled();
    void namesThatAreNotUtf8AreFiledAsDropped();
    void windowStaysLiveAndStops();
    void closingMidRunClosesCleanly();
    void undoPutsTheTreeBackAndRedoFilesAgain();
    void undoBlockedByAFileKeepsBoth();
    void undoAfterStopAndRunAgainPutsAllBack();

private:
    QString copyFont(const QString &dejaVuName, const QString &name);
    QByteArray placeFixture(const QByteArray &fixture, const QByteArray &name);
    // Every file and folder below the temporary folder, with contents.
    QMap<QByteArray, QByteArray> tree() const;
    QStringList filesUnder() const;
    void run();
    void runAndWait();
    // A window whose tool sleeps a little before each font's dump.
    void useSlowTool();

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestBatch::initTestCase()
{
    // The texts in the language the test runs under, loaded as the app loads them.
    App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
    QVERIFY2(QFileInfo::exists(QStringLiteral(FF_SPOT_PATH)), FF_SPOT_PATH);
    QVERIFY(QFileInfo::exists(kDejaVu + "DejaVuSans.ttf"));
}

void TestBatch::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mWindow = std::make_unique<Window1>(QStringLiteral(FF_SPOT_PATH));
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestBatch::cleanup()
{
    mWindow.reset();
    mDir.reset();
}

QString TestBatch::copyFont(const QString &dejaVuName, const QString &name)
{
    const QString path = mDir->filePath(name);
    if (!QFile::copy(kDejaVu + dejaVuName, path))
        return {};
    return path;
}

QByteArray TestBatch::placeFixture(const QByteArray &fixture, const QByteArray &name)
{
    const QByteArray path = QFile::encodeName(mDir->path()) + '/' + name;
    if (!writeBytes(path, readAll(kFixtures + '/' + fixture)))
        return {};
    return path;
}

QMap<QByteArray, QByteArray> TestBatch::tree() const
{
    QMap<QByteArray, QByteArray> entries;
    QDirIterator it(mDir->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QByteArray key = QFile::encodeName(QDir(mDir->path()).relativeFilePath(info.filePath()));
        entries.insert(info.isDir() ? key + '/' : key,
                       info.isDir() ? QByteArray() : readAll(QFile::encodeName(info.filePath())));
    }
    return entries;
}

// Every file below the temporary folder, relative to it, sorted.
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
void TestBatch::run()
{
    mWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    mWindow->ListBox1->setFocus();
    QTest::keyClick(mWindow->ListBox1, Qt::Key_Return);
}

void TestBatch::runAndWait()
{
    QSignalSpy ended(mWindow.get(), &Window1::BatchEnded);
    mWindow->PushButtonRun_Action();
    QVERIFY(ended.wait(30000));
}

void TestBatch::useSlowTool()
{
    // Speaks the tool's own protocol, one font at a time, slowly.
    const QByteArray tool = QFile::encodeName(mDir->filePath(QStringLiteral("slow-spot")));
    QVERIFY(writeBytes(tool, "#!/bin/sh\nshift 2\nfor f; do sleep 0.05; " FF_SPOT_PATH
                             " -t name=3 \"$f\"; done\n"));
    mWindow = std::make_unique<Window1>(QFile::decodeName(tool));
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestBatch::returnFilesEveryListedFont()
{
    QVERIFY(!copyFont("DejaVuSans.ttf", "DejaVuSans.ttf").isEmpty());
    QVERIFY(!copyFont("DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf").isEmpty());
    QVERIFY(!copyFont("DejaVuSerif.ttf", "Serif.TTF").isEmpty());
    QVERIFY(makeFiles(mDir->path(), {"notes.txt"}));
    drop(*mWindow, mDir->path(), {"DejaVuSans.ttf", "notes.txt", "Serif.TTF", "DejaVuSans-Bold.ttf"});
    const QStringList rows = rowTexts(mWindow->ListBox1);

    QSignalSpy ended(mWindow.get(), &Window1::BatchEnded);
    run();
    QVERIFY(ended.wait(30000));
    QCOMPARE(mWindow->Label1->text(), QString::fromUtf8(kThreeFiled));
    QCOMPARE(filesUnder(), (QStringList{"DejaVu Sans/DejaVuSans-Bold.ttf", "DejaVu Sans/DejaVuSans.ttf",
                                        "DejaVu Serif/Serif.TTF", "notes.txt"}));
    // The rows keep their order; each names the folder its font went into.
    QCOMPARE(rowTexts(mWindow->ListBox1), rows);
    QCOMPARE(mWindow->ListBox1->item(2)->data(myListBox::NoteRole).toString(),
             QStringLiteral("→ DejaVu Serif"));
    QVERIFY(mWindow->PushButtonRun->isEnabled());
}

void TestBatch::hostileNamesRunNothing()
{
    const QStringList names{"$(touch pwned).ttf", "`touch tick`.ttf", "it's.ttf", "-n.ttf",
                            "line\nbreak.ttf", "semi;touch semi.ttf"};
    for (const QString &name : names)
        QVERIFY2(!copyFont("DejaVuSansMono.ttf", name).isEmpty(), qPrintable(name));
    drop(*mWindow, mDir->path(), names);
    QCOMPARE(mWindow->ListBox1->count(), names.size());

    runAndWait();
    QStringList expected;
    for (const QString &name : names)
        expected << QStringLiteral("DejaVu Sans Mono/") + name;
    expected.sort();
    QCOMPARE(filesUnder(), expected);
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    QVERIFY(!QFile::exists(QStringLiteral("tick")));
}

// Filed, exists, no name, gone and a tool failure: each row says which, in
// words, and the summary counts them.
void TestBatch::everyRowTellsItsOutcome()
{
    QVERIFY(!copyFont("DejaVuSans.ttf", "a-filed.ttf").isEmpty());
    QVERIFY(!copyFont("DejaVuSerif.ttf", "b-exists.ttf").isEmpty());
    QVERIFY(QDir().mkdir(mDir->filePath("DejaVu Serif")));
    QVERIFY(makeFiles(mDir->path(), {"DejaVu Serif/b-exists.ttf"}));
    QVERIFY(!placeFixture("no_family.ttf", "c-noname.ttf").isEmpty());
    QVERIFY(!copyFont("DejaVuSans.ttf", "d-gone.ttf").isEmpty());
    QVERIFY(!placeFixture("truncated.ttf", "e-failed.ttf").isEmpty());
    drop(*mWindow, mDir->path(), {"a-filed.ttf", "b-exists.ttf", "c-noname.ttf", "d-gone.ttf", "e-failed.ttf"});
    QVERIFY(QFile::remove(mDir->filePath("d-gone.ttf")));

    runAndWait();
    QCOMPARE(mWindow->Label1->text(), QString::fromUtf8(kMixedSummary));
    const myListBox *list = mWindow->ListBox1;
    const QList<QByteArray> codes{"filed", "exists", "no-name", "gone", "tool-failed"};
    const QList<const char *> reasons{nullptr, kExists, kNoName, kGone, kToolFailed};
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(list->RowOutcomeCode(row), codes[row]);
        const bool kept = reasons[row] != nullptr;
        QCOMPARE(list->item(row)->data(myListBox::WarningRole).toBool(), kept);
        if (kept) {
            QCOMPARE(list->item(row)->toolTip(), QString::fromUtf8(reasons[row]));
            QCOMPARE(list->item(row)->statusTip(), QString::fromUtf8(reasons[row]));
            QCOMPARE(list->item(row)->data(myListBox::NoteRole).toString(),
                     QString::fromUtf8(reasons[row]));
        }
    }
    // The filed row now names the font where it is; the kept ones where they were.
    QCOMPARE(QFile::decodeName(list->RowTag(0)), mDir->filePath("DejaVu Sans/a-filed.ttf"));
    QCOMPARE(QFile::decodeName(list->RowTag(1)), mDir->filePath("b-exists.ttf"));
}

void TestBatch::emptyListLeavesTheLabel()
{
    mWindow->Label1->setText(QStringLiteral("unchanged"));
    mWindow->PushButtonRun_Action();
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("unchanged"));

    // Return with Run disabled does nothing either.
    QVERIFY(!mWindow->PushButtonRun->isEnabled());
    run();
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("unchanged"));
}

// The rows follow their fonts, so a second run finds them filed and leaves
// them there, never one folder deeper.
void TestBatch::runAgainFindsFontsFiled()
{
    QVERIFY(!copyFont("DejaVuSans.ttf", "Sans.ttf").isEmpty());
    drop(*mWindow, mDir->path(), {"Sans.ttf"});
    runAndWait();
    QCOMPARE(filesUnder(), QStringList{"DejaVu Sans/Sans.ttf"});

    runAndWait();
    QCOMPARE(mWindow->ListBox1->RowOutcomeCode(0), QByteArray("already-filed"));
    QCOMPARE(filesUnder(), QStringList{"DejaVu Sans/Sans.ttf"});
}

// The dropped bytes are the file filed, not a look-alike whose name is the
// same once shown.
void TestBatch::namesThatAreNotUtf8AreFiledAsDropped()
{
    const QByteArray odd = placeFixture("latin.ttf", "a\xff.ttf");
    const QByteArray broken = placeFixture("latin.ttf", "b\xe3\x81.ttf");
    const QByteArray lookAlike = placeFixture("korean.ttf", "a\xef\xbf\xbd.ttf");
    QVERIFY(!odd.isEmpty() && !broken.isEmpty() && !lookAlike.isEmpty());
    const QString folder = QUrl::fromLocalFile(mDir->path()).toString(QUrl::FullyEncoded);
    dropUrls(*mWindow, {QUrl(folder + QStringLiteral("/a%FF.ttf")),
                        QUrl(folder + QStringLiteral("/b%E3%81.ttf"))});
    QCOMPARE(mWindow->ListBox1->count(), 2);
    QCOMPARE(mWindow->ListBox1->RowTag(0), odd);
    QCOMPARE(mWindow->ListBox1->item(0)->text(), QStringLiteral("a\uFFFD.ttf"));

    runAndWait();
    const QByteArray dir = QFile::encodeName(mDir->path());
    QCOMPARE(readAll(dir + "/Latin Sans/a\xff.ttf"), readAll(kFixtures + "/latin.ttf"));
    QCOMPARE(readAll(dir + "/Latin Sans/b\xe3\x81.ttf"), readAll(kFixtures + "/latin.ttf"));
    QCOMPARE(readAll(lookAlike), readAll(kFixtures + "/korean.ttf"));
    QCOMPARE(mWindow->ListBox1->RowTag(0), dir + "/Latin Sans/a\xff.ttf");
}

// During a long run the window handles its events and counts up; Escape
// stops it after the font in hand, and every font is whole.
void TestBatch::windowStaysLiveAndStops()
{
    useSlowTool();
    QStringList names;
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("f%1.ttf").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString &name : names)
        QVERIFY(!copyFont("DejaVuSans.ttf", name).isEmpty());
    drop(*mWindow, mDir->path(), names);
    const QByteArray original = readAll(QFile::encodeName(kDejaVu + "DejaVuSans.ttf"));

    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QSignalSpy ended(mWindow.get(), &Window1::BatchEnded);
    mWindow->PushButtonRun_Action();
    QCOMPARE(mWindow->PushButtonRun->text(), QString::fromUtf8(kStop));
    QTRY_VERIFY(mWindow->Label1->text().contains(QString::fromUtf8(kProgressOf))
                && !mWindow->Label1->text().startsWith(QLatin1Char('0')));
    const QString early = mWindow->Label1->text();
    QTRY_VERIFY(mWindow->Label1->text() != early);
    QVERIFY(ticks > 5);
    // A drop is refused while the run goes on.
    QVERIFY(!drop(*mWindow, mDir->path(), {names.first()}).enterAccepted);

    mWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    QTest::keyClick(mWindow.get(), Qt::Key_Escape);
    QVERIFY(ended.wait(10000));
    QCOMPARE(mWindow->PushButtonRun->text(), QString::fromUtf8(kRun));
    int filed = 0;
    for (int row = 0; row < mWindow->ListBox1->count(); ++row) {
        const QByteArray tag = mWindow->ListBox1->RowTag(row);
        QCOMPARE(readAll(tag), original);
        const bool planned = mWindow->ListBox1->item(row)->data(myListBox::PlannedRole).toBool();
        if (mWindow->ListBox1->RowOutcomeCode(row) == "filed" && !planned) {
            ++filed;
            QVERIFY(tag.contains("/DejaVu Sans/"));
            QVERIFY(!QFile::exists(mDir->filePath(names[row])));
        } else {
            QVERIFY(mWindow->ListBox1->RowOutcomeCode(row).isEmpty() || planned);
            QCOMPARE(QFile::decodeName(tag), mDir->filePath(names[row]));
        }
    }
    QVERIFY(filed > 0 && filed < names.size());
    // A stopped run says so, and how many fonts it did not reach.
    QVERIFY2(mWindow->Label1->text().startsWith(QString::fromUtf8(kStopped)), qPrintable(mWindow->Label1->text()));
    QVERIFY(mWindow->Label1->text().endsWith(QString::fromUtf8(kNotReached).arg(names.size() - filed)));
}

void TestBatch::closingMidRunClosesCleanly()
{
    useSlowTool();
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("f%1.ttf").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString &name : names)
        QVERIFY(!copyFont("DejaVuSans.ttf", name).isEmpty());
    drop(*mWindow, mDir->path(), names);
    Preferences::pWindowLTWH.clear();
    mWindow->PushButtonRun_Action();
    QTRY_VERIFY(!mWindow->ListBox1->RowOutcomeCode(2).isEmpty());

    QVERIFY(mWindow->close());
    QVERIFY(!mWindow->isVisible());
    QCOMPARE(Preferences::pWindowLTWH.size(), 4);
    // Whole fonts only: each is in one place, exactly once.
    const QStringList files = filesUnder();
    QCOMPARE(files.size(), names.size() + 1); // and the tool script
    for (const QString &name : names)
        QVERIFY(files.contains(name) != files.contains(QStringLiteral("DejaVu Sans/") + name));
}

void TestBatch::undoPutsTheTreeBackAndRedoFilesAgain()
{
    QVERIFY(!copyFont("DejaVuSans.ttf", "a.ttf").isEmpty());
    QVERIFY(!copyFont("DejaVuSerif.ttf", "b.ttf").isEmpty());
    QVERIFY(QDir().mkdir(mDir->filePath("DejaVu Serif"))); // there before: it stays
    QVERIFY(!placeFixture("no_family.ttf", "c.ttf").isEmpty());
    drop(*mWindow, mDir->path(), {"a.ttf", "b.ttf", "c.ttf"});
    const auto before = tree();
    QVERIFY(!mWindow->validateMenuItem(QStringLiteral("undo:")));

    runAndWait();
    const auto filed = tree();
    QVERIFY(filed != before);
    QVERIFY(mWindow->validateMenuItem(QStringLiteral("undo:")));
    QVERIFY(!mWindow->canRedo());

    QSignalSpy moved(mWindow.get(), &Window1::MovesEnded);
    mWindow->undo();
    QVERIFY(moved.wait(10000));
    QCOMPARE(tree(), before);
    QCOMPARE(QFile::decodeName(mWindow->ListBox1->RowTag(0)), mDir->filePath("a.ttf"));
    QVERIFY(mWindow->ListBox1->RowOutcomeCode(0).isEmpty());
    QVERIFY(!mWindow->validateMenuItem(QStringLiteral("undo:")));
    QVERIFY(mWindow->canRedo());
    QVERIFY(mWindow->PushButtonRun->isEnabled());

    mWindow->redo();
    QVERIFY(moved.wait(10000));
    QCOMPARE(tree(), filed);
    QCOMPARE(mWindow->ListBox1->RowOutcomeCode(0), QByteArray("filed"));

    // And back once more; then a new drop leaves nothing to undo.
    mWindow->undo();
    QVERIFY(moved.wait(10000));
    QCOMPARE(tree(), before);
    drop(*mWindow, mDir->path(), {"a.ttf"});
    QVERIFY(!mWindow->validateMenuItem(QStringLiteral("undo:")));
    QVERIFY(!mWindow->canRedo());
}

void TestBatch::undoBlockedByAFileKeepsBoth()
{
    QVERIFY(!copyFont("DejaVuSans.ttf", "a.ttf").isEmpty());
    QVERIFY(!copyFont("DejaVuSans.ttf", "b.ttf").isEmpty());
    drop(*mWindow, mDir->path(), {"a.ttf", "b.ttf"});
    runAndWait();
    QVERIFY(makeFiles(mDir->path(), {"a.ttf"})); // a new file where a.ttf was

    QSignalSpy moved(mWindow.get(), &Window1::MovesEnded);
    mWindow->undo();
    QVERIFY(moved.wait(10000));
    QCOMPARE(filesUnder(), (QStringList{"DejaVu Sans/a.ttf", "a.ttf", "b.ttf"}));
    QCOMPARE(readAll(QFile::encodeName(mDir->filePath("a.ttf"))), QByteArray("not a font\n"));
    QCOMPARE(mWindow->ListBox1->RowOutcomeCode(0), QByteArray("not-put-back"));
    QVERIFY(mWindow->ListBox1->item(0)->data(myListBox::WarningRole).toBool());
    QCOMPARE(mWindow->Label1->text(), QString::fromUtf8(kUndoneBlocked));
}

// Stopped, then run again to the end: one Undo puts every font back.
void TestBatch::undoAfterStopAndRunAgainPutsAllBack()
{
    useSlowTool();
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names << QStringLiteral("f%1.ttf").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString &name : names)
        QVERIFY(!copyFont("DejaVuSans.ttf", name).isEmpty());
    drop(*mWindow, mDir->path(), names);
    const auto before = tree();

    QSignalSpy ended(mWindow.get(), &Window1::BatchEnded);
    mWindow->PushButtonRun_Action();
    QTRY_VERIFY(mWindow->ListBox1->RowOutcomeCode(3) == "filed"
                && !mWindow->ListBox1->item(3)->data(myListBox::PlannedRole).toBool());
    mWindow->StopRun();
    QVERIFY(ended.wait(10000));
    runAndWait();
    QVERIFY(!QFile::exists(mDir->filePath(names.first())));
    QVERIFY(!QFile::exists(mDir->filePath(names.last())));

    QSignalSpy moved(mWindow.get(), &Window1::MovesEnded);
    mWindow->undo();
    QVERIFY(moved.wait(10000));
    QCOMPARE(tree(), before);
}

QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
