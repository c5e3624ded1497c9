// The plan shown right after a drop: where each font would go, or why it
// would stay, with nothing changed on disk until Run.

#include "App.h"
#include "DropSupport.h"
#include "Window1.h"
#include "myListBox.h"

#include <QDirIterator>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace DropSupport;

namespace {

// Ends in a slash so a fixture name can be appended directly; place() uses it for any name not
// starting with '/'.
const QString kFixtures = QStringLiteral(FF_FIXTURES_DIR "/");
// A system font used as a third family; place() copies it by its absolute path.
const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

#ifdef FF_EXPECT_JAPANESE
// Picked at build time by FF_EXPECT_JAPANESE. Each constant is the exact text the summary label, a
// row's note or a tooltip must show.
const char *const kSummary = "7 フォント: 3 件を整理予定、4 件はそのまま";
const char *const kBlocked = "ファミリー名の場所にフォルダでないものがあります";
const char *const kUnsafe = "ファミリー名をフォルダ名にできません";
const char *const kFailed = "spot がこのフォントを読めませんでした";
const char *const kAlready = "すでにファミリーのフォルダにあります";
const char *const kLink = "シンボリックリンクです（たどらず、移動しません）";
#else
const char *const kSummary = "7 fonts: 3 to file, 4 will stay";
const char *const kBlocked = "Something that is not a folder has the family's name";
const char *const kUnsafe = "The family name cannot be a folder name";
const char *const kFailed = "spot could not read this font";
const char *const kAlready = "Already in its family folder";
const char *const kLink = "A symbolic link: not followed, not moved";
#endif

} // namespace

// Each test gets a fresh temporary folder and window from init. Fonts are dropped through
// DropSupport::drop. A QSignalSpy on PlanEnded or BatchEnded, made before the drop or the run,
// catches the end of the background work.
class TestPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once, before init builds any window, so every window's texts come out in the
        // expected language.
        App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
    }
    void init()
    {
        mDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mDir->isValid());
        // Uses the real tool; useSlowTool swaps in a slower one for tests that must catch a plan
        // half done.
        makeWindow(QStringLiteral(FF_SPOT_PATH));
    }
    void cleanup()
    {
        // The window is destroyed first, while the folder it points into still exists.
        mWindow.reset();
        mDir.reset();
    }

    void planShowsEveryFontsFate();
    void runDoesWhatThePlanShowed();
    void newDropCancelsThePlanInHand();
    void deletingRowsWhilePlanningKeepsResultsOnTheirRows();
    void droppedLinkIsARowNeverFollowed();

private:
    void useSlowTool()
    {
        // The script lives in the test folder and is removed with it.
        const QString tool = mDir->filePath(QStringLiteral("slow-spot"));
        QFile script(tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script discards its first two arguments, then runs the real tool once per remaining
        // file after a 20 ms sleep. So 80 files take at least 1.6 s and 40 at least 0.8 s.
        script.write("#!/bin/sh\nshift 2\nfor f; do sleep 0.02; " FF_SPOT_PATH " -t name=3 \"$f\"; done\n");
        script.close();
        // Owner read, write and execute; without the execute bit the window could not start the
        // script.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        makeWindow(tool);
    }
    void makeWindow(const QString &tool)
    {
        // Assigning here destroys any earlier window, which is how useSlowTool replaces the one
        // init made.
        mWindow = std::make_unique<Window1>(tool);
        mWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    }
    void place(const QString &font, const QString &name)
    {
        // QFile::copy does not create folders, so the target's parent is made first. The copy also
        // fails if the target already exists, and QVERIFY2 then reports the name.
        QDir().mkpath(QFileInfo(mDir->filePath(name)).path());
        QVERIFY2(QFile::copy(font.startsWith(QLatin1Char('/')) ? font : kFixtures + font,
                             mDir->filePath(name)),
                 qPrintable(name));
    }
    // The mixed set: three families, one already filed, one blocked, one unsafe, one non-font.
    QStringList placeMixedSet()
    {
        place(QStringLiteral("latin.ttf"), QStringLiteral("a-latin.ttf"));
        place(QStringLiteral("korean.ttf"), QStringLiteral("b-korean.ttf"));
        place(kDejaVuSans, QStringLiteral("c-dejavu.ttf"));
        // d already sits in a "Latin Sans" folder; its expected tooltip is kAlready.
        place(QStringLiteral("latin.ttf"), QStringLiteral("Latin Sans/d-filed.ttf"));
        place(QStringLiteral("chinese_prc.ttf"), QStringLiteral("e-blocked.ttf"));
        // A plain file named 伽马 lies in the folder; the expected note for row e is kBlocked.
        makeFiles(mDir->path(), {QStringLiteral("伽马")});
        place(QStringLiteral("acdc.ttf"), QStringLiteral("f-unsafe.ttf"));
        // g has a font's name, but its expected note, kFailed, says the tool could not read it.
        makeFiles(mDir->path(), {QStringLiteral("g-text.ttf")});
        // Paths relative to the folder, in the row order the tests expect.
        return {"a-latin.ttf", "b-korean.ttf", "c-dejavu.ttf", "Latin Sans/d-filed.ttf",
                "e-blocked.ttf", "f-unsafe.ttf", "g-text.ttf"};
    }
    QMap<QString, QByteArray> tree() const
    {
        QMap<QString, QByteArray> entries;
        // Subfolders are walked and hidden entries are included, so any entry created, moved or
        // removed anywhere in the folder changes the map.
        QDirIterator it(mDir->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            QFile file(info.filePath());
            // Folders, and anything that cannot be opened, record "<dir>"; files record their full
            // bytes, so changed contents are caught as well as changed names. QMap keeps its keys
            // sorted, so two snapshots compare equal whatever order the iterator used.
            entries.insert(QDir(mDir->path()).relativeFilePath(info.filePath()),
                           info.isDir() || !file.open(QIODevice::ReadOnly) ? QByteArray("<dir>")
                                                                          : file.readAll());
        }
        return entries;
    }
    // Reads the row's NoteRole; the row must exist.
    QString note(int row) const { return mWindow->ListBox1->item(row)->data(myListBox::NoteRole).toString(); }
    bool planned(int row) const { return mWindow->ListBox1->item(row)->data(myListBox::PlannedRole).toBool(); }

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestPlan::planShowsEveryFontsFate()
{
    const QStringList names = placeMixedSet();
    const auto before = tree();
    // The spy is made before the drop, so a PlanEnded emitted during or soon after drop() is not
    // missed.
    QSignalSpy planned_(mWindow.get(), &Window1::PlanEnded);
    drop(*mWindow, mDir->path(), names);
    QVERIFY(planned_.wait(20000));

    // a, b and c are the three to file. d (already filed) and e, f, g (blocked, unsafe,
    // unreadable) are the four that stay.
    QCOMPARE(mWindow->Label1->text(), QString::fromUtf8(kSummary));
    // Making the plan alone must leave the folder byte for byte as it was.
    QCOMPARE(tree(), before);
    // Rows in Finder order: a, b, c, d, e, f, g.
    const QStringList notes{QStringLiteral("→ Latin Sans"), QStringLiteral("→ 베타"),
                            QStringLiteral("→ DejaVu Sans"), QStringLiteral("→ Latin Sans"),
                            QString::fromUtf8(kBlocked), QString::fromUtf8(kUnsafe),
                            QString::fromUtf8(kFailed)};
    // Only rows that cannot be filed carry WarningRole; d stays but is not a warning.
    const QList<bool> warnings{false, false, false, false, true, true, true};
    QCOMPARE(mWindow->ListBox1->count(), notes.size());
    for (int row = 0; row < notes.size(); ++row) {
        QCOMPARE(note(row), notes[row]);
        QVERIFY(planned(row));
        QCOMPARE(mWindow->ListBox1->item(row)->data(myListBox::WarningRole).toBool(), warnings[row]);
    }
    QCOMPARE(mWindow->ListBox1->item(3)->toolTip(), QString::fromUtf8(kAlready));
    // A row to be filed shows its destination path as its tooltip.
    QCOMPARE(mWindow->ListBox1->item(0)->toolTip(), mDir->filePath(QStringLiteral("Latin Sans/a-latin.ttf")));
}

void TestPlan::runDoesWhatThePlanShowed()
{
    const QStringList names = placeMixedSet();
    QSignalSpy planEnded(mWindow.get(), &Window1::PlanEnded);
    drop(*mWindow, mDir->path(), names);
    QVERIFY(planEnded.wait(20000));
    QList<QByteArray> codes;
    QStringList notes;
    for (int row = 0; row < mWindow->ListBox1->count(); ++row) {
        // The plan's codes and notes are kept so the run's results can be matched row by row.
        codes << mWindow->ListBox1->RowOutcomeCode(row);
        notes << note(row);
    }
    // Changed since the plan: the run finds it gone.
    QVERIFY(QFile::remove(mDir->filePath(QStringLiteral("b-korean.ttf"))));
    // Only row 1's expectation changes. Its file is removed between the plan and the run, so the
    // run must check the disk again rather than replay the plan.
    codes[1] = "gone";

    QSignalSpy ended(mWindow.get(), &Window1::BatchEnded);
    mWindow->PushButtonRun_Action();
    QVERIFY(ended.wait(20000));
    for (int row = 0; row < mWindow->ListBox1->count(); ++row) {
        QCOMPARE(mWindow->ListBox1->RowOutcomeCode(row), codes[row]);
        // After the run no row is marked as planned.
        QVERIFY(!planned(row));
        // Row 1's note is not compared, as the gone file's result replaces the planned one.
        if (row != 1)
            QCOMPARE(note(row), notes[row]);
    }
    // a was moved into Latin Sans, d stayed where it was, and e was left in place.
    QVERIFY(QFile::exists(mDir->filePath(QStringLiteral("Latin Sans/a-latin.ttf"))));
    QVERIFY(QFile::exists(mDir->filePath(QStringLiteral("Latin Sans/d-filed.ttf"))));
    QVERIFY(QFile::exists(mDir->filePath(QStringLiteral("e-blocked.ttf"))));
}

// A drop while a plan is being made: the old plan stops and none of its
// results lands on the new rows.
void TestPlan::newDropCancelsThePlanInHand()
{
    // With the slow tool the 80-file plan lasts at least 1.6 s, long enough to still be running at
    // the second drop.
    useSlowTool();
    QStringList first, second;
    for (int i = 0; i < 80; ++i) {
        first << QStringLiteral("old/f%1.ttf").arg(i);
        place(QStringLiteral("latin.ttf"), first.last());
    }
    for (int i = 0; i < 5; ++i) {
        second << QStringLiteral("new/k%1.ttf").arg(i);
        place(QStringLiteral("korean.ttf"), second.last());
    }
    QSignalSpy planEnded(mWindow.get(), &Window1::PlanEnded);
    drop(*mWindow, mDir->path(), first);
    // At least one row has a result, so the first plan is running and, at this pace, far from
    // done.
    QTRY_VERIFY(!note(0).isEmpty()); // the first plan is under way
    drop(*mWindow, mDir->path(), second);
    QVERIFY(planEnded.wait(20000));
    QTest::qWait(200); // anything stale would have arrived by now
    // Exactly one PlanEnded across both drops: the cancelled plan never reports an end.
    QCOMPARE(planEnded.count(), 1);
    // The second drop replaces the 80 rows instead of adding to them.
    QCOMPARE(mWindow->ListBox1->count(), 5);
    // The new fonts are all Korean and the old ones Latin, so a stale result on a new row would
    // read "→ Latin Sans".
    for (int row = 0; row < 5; ++row)
        QCOMPARE(note(row), QStringLiteral("→ 베타"));
}

// Rows taken off the list while the plan is made: every row still shows its
// own font's plan.
void TestPlan::deletingRowsWhilePlanningKeepsResultsOnTheirRows()
{
    useSlowTool();
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        // Two-digit index plus family, e.g. f00-korean.ttf and f01-latin.ttf: even indexes are
        // Korean, odd ones Latin.
        names << QStringLiteral("f%1-%2.ttf").arg(i, 2, 10, QLatin1Char('0')).arg(i % 2 ? "latin" : "korean");
        place(i % 2 ? QStringLiteral("latin.ttf") : QStringLiteral("korean.ttf"), names.last());
    }
    QSignalSpy planEnded(mWindow.get(), &Window1::PlanEnded);
    drop(*mWindow, mDir->path(), names);
    // Row 1 already has its result, so the plan has passed the first rows and is still going.
    QTRY_VERIFY(!note(1).isEmpty());
    mWindow->ListBox1->setCurrentRow(0);
    mWindow->ListBox1->setFocus();
    // Delete removes the current row, f00-korean, and shifts every later row up by one.
    QTest::keyClick(mWindow->ListBox1, Qt::Key_Delete);
    QCOMPARE(mWindow->ListBox1->count(), 39);
    QVERIFY(planEnded.wait(20000));
    for (int row = 0; row < mWindow->ListBox1->count(); ++row) {
        const bool latin = mWindow->ListBox1->item(row)->text().contains(QStringLiteral("latin"));
        // The families alternate, so a result written to its old index would land one row off and
        // be wrong on every row after the deleted one.
        QCOMPARE(note(row), latin ? QStringLiteral("→ Latin Sans") : QStringLiteral("→ 베타"));
    }
}

// A link dropped itself gets a row that says so; neither the plan nor the run
// follows or moves it.
void TestPlan::droppedLinkIsARowNeverFollowed()
{
    // The link's target is relative and resolves against the link's own folder, to
    // elsewhere/target.ttf inside the test folder.
    place(QStringLiteral("latin.ttf"), QStringLiteral("elsewhere/target.ttf"));
    QVERIFY(QFile::link(QStringLiteral("elsewhere/target.ttf"), mDir->filePath(QStringLiteral("link.ttf"))));
    // Opening link.ttf in tree() reads its target's bytes, so the snapshot also covers the
    // target's contents.
    const auto before = tree();
    QSignalSpy planEnded(mWindow.get(), &Window1::PlanEnded);
    drop(*mWindow, mDir->path(), {QStringLiteral("link.ttf")});
    QVERIFY(planEnded.wait(20000));
    QCOMPARE(mWindow->ListBox1->count(), 1);
    // The plan already gives the row the outcome code "link", with a warning note.
    QCOMPARE(mWindow->ListBox1->RowOutcomeCode(0), QByteArray("link"));
    QCOMPARE(note(0), QString::fromUtf8(kLink));
    QVERIFY(mWindow->ListBox1->item(0)->data(myListBox::WarningRole).toBool());

    QSignalSpy ended(mWindow.get(), &Window1::BatchEnded);
    mWindow->PushButtonRun_Action();
    QVERIFY(ended.wait(20000));
    QCOMPARE(mWindow->ListBox1->RowOutcomeCode(0), QByteArray("link"));
    // After Run the folder matches the snapshot. The link still exists and, resolved to an
    // absolute path, still points at the same target.
    QCOMPARE(tree(), before);
    QCOMPARE(QFile::symLinkTarget(mDir->filePath(QStringLiteral("link.ttf"))),
             mDir->filePath(QStringLiteral("elsewhere/target.ttf")));
}

QTEST_MAIN(TestPlan)
#include "tst_plan.moc"
