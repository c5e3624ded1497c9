// SPDX-License-Identifier: GPL-3.0-or-later
// The plan made right after fonts are listed: where each font would go or why
// it would stay, nothing changed on disk, and the same counts in the plan, the
// run and Undo.

#include "SessionSupport.h"

#include <QtTest>

using namespace SessionSupport;

namespace {

const QString kSpot = QStringLiteral(FF_SPOT_PATH);

} // namespace

class TestSessionPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void planShowsEveryFontsFate();
    void countsAgreeAcrossPlanRunAndUndo();
    void runDoesWhatThePlanShowed();
    void newListDropsThePlanInHand();
    void removingRowsWhilePlanningKeepsResultsOnTheirRows();
    void emptyListingIsIdleAndSaysNothing();

private:
    // Three families, one font already filed, one blocked, one unsafe, one non-font.
    QStringList placeMixedSet();

    std::unique_ptr<Scratch> mScratch;
    std::unique_ptr<FilingSession> mSession;
};

void TestSessionPlan::init()
{
    mScratch = std::make_unique<Scratch>();
    QVERIFY(mScratch->isValid());
    mSession = std::make_unique<FilingSession>(kSpot);
}

void TestSessionPlan::cleanup()
{
    mSession.reset();
    mScratch.reset();
}

QStringList TestSessionPlan::placeMixedSet()
{
    const Scratch &s = *mScratch;
    const bool placed = s.place("fixture:latin.ttf", "a-latin.ttf") && s.place("fixture:korean.ttf", "b-korean.ttf")
                        && s.place("DejaVuSans.ttf", "c-dejavu.ttf")
                        && s.place("fixture:latin.ttf", "Latin Sans/d-filed.ttf")
                        && s.place("fixture:chinese_prc.ttf", "e-blocked.ttf") && s.makeFile(QStringLiteral("伽马"))
                        && s.place("fixture:acdc.ttf", "f-unsafe.ttf") && s.makeFile("g-text.ttf");
    if (!placed)
        return {};
    return {"g-text.ttf", "f-unsafe.ttf", "e-blocked.ttf", "Latin Sans/d-filed.ttf", "c-dejavu.ttf",
            "b-korean.ttf", "a-latin.ttf"};
}

void TestSessionPlan::planShowsEveryFontsFate()
{
    const QStringList names = placeMixedSet();
    QVERIFY(!names.isEmpty());
    const auto before = mScratch->tree();
    QSignalSpy planned(mSession.get(), &FilingSession::PlanEnded);
    QVERIFY(listAndPlan(*mSession, mScratch->paths(names)));

    QCOMPARE(mSession->Status(), QStringLiteral("7 fonts: 3 to file, 1 already in place, 3 will stay"));
    QCOMPARE(mSession->state(), FilingSession::State::Idle);
    QCOMPARE(mScratch->tree(), before);
    // Rows in Finder order of their names, whatever order they were given in.
    struct Expected
    {
        const char *name;
        Fate fate;
        Filing::Code code;
        QString note;
    };
    const QList<Expected> expected{
        {"a-latin.ttf", Fate::ToFile, Filing::Code::Filed, QStringLiteral("→ Latin Sans")},
        {"b-korean.ttf", Fate::ToFile, Filing::Code::Filed, QStringLiteral("→ 베타")},
        {"c-dejavu.ttf", Fate::ToFile, Filing::Code::Filed, QStringLiteral("→ DejaVu Sans")},
        // Looks unlike a font that would move.
        {"d-filed.ttf", Fate::AlreadyInPlace, Filing::Code::AlreadyFiled, QStringLiteral("✓ already in Latin Sans")},
        {"e-blocked.ttf", Fate::WillStay, Filing::Code::Blocked,
         QStringLiteral("Something that is not a folder has the family's name")},
        {"f-unsafe.ttf", Fate::WillStay, Filing::Code::UnsafeName, QStringLiteral("The family name cannot be a folder name")},
        {"g-text.ttf", Fate::WillStay, Filing::Code::ToolFailed, QStringLiteral("spot could not read this font")},
    };
    QCOMPARE(mSession->RowCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        const FontRow &font = mSession->Row(row);
        QCOMPARE(nameOf(font), QString::fromLatin1(expected[row].name));
        QCOMPARE(FateOf(font), expected[row].fate);
        QCOMPARE(CodeOf(font), expected[row].code);
        QCOMPARE(noteOf(*mSession, row), expected[row].note);
        QVERIFY(font.planned && !font.reached);
    }
    const Tally tally = planned.first().first().value<Tally>();
    QCOMPARE(tally.toFile, 3);
    QCOMPARE(tally.alreadyInPlace, 1);
    QCOMPARE(tally.willStay, 3);
}

// The same fonts counted the same way by the plan, the run, Undo, Redo and a
// second run that finds nothing left to move.
void TestSessionPlan::countsAgreeAcrossPlanRunAndUndo()
{
    QVERIFY(!placeMixedSet().isEmpty());
    QVERIFY(listAndPlan(*mSession, {QFile::encodeName(mScratch->path())}));
    QCOMPARE(mSession->RowCount(), 7);
    QCOMPARE(mSession->Status(), QStringLiteral("7 fonts: 3 to file, 1 already in place, 3 will stay"));

    QSignalSpy ran(mSession.get(), &FilingSession::RunEnded);
    QVERIFY(runAndWait(*mSession));
    const Tally run = ran.first().first().value<Tally>();
    QCOMPARE(run.filed, 3);
    QCOMPARE(run.alreadyInPlace, 1);
    QCOMPARE(run.willStay, 3);
    QCOMPARE(mSession->Status(), QStringLiteral("Completed: 3 filed, 1 already in place, 3 will stay"));

    QSignalSpy moved(mSession.get(), &FilingSession::MovesEnded);
    QVERIFY(moveAndWait(*mSession, true));
    QCOMPARE(moved.first().at(1).toInt(), 3);
    QCOMPARE(mSession->Status(), QStringLiteral("Undone: 3 put back"));
    QVERIFY(moveAndWait(*mSession, false));
    QCOMPARE(mSession->Status(), QStringLiteral("Completed: 3 filed, 1 already in place, 3 will stay"));

    QVERIFY(runAndWait(*mSession));
    QCOMPARE(mSession->Status(), QStringLiteral("Nothing to file: 4 already in place, 3 will stay"));
    // Nothing moved: the first run can still be undone.
    QVERIFY(mSession->CanUndo());
}

void TestSessionPlan::runDoesWhatThePlanShowed()
{
    const QStringList names = placeMixedSet();
    QVERIFY(listAndPlan(*mSession, mScratch->paths(names)));
    QList<Filing::Code> codes;
    for (const FontRow &row : mSession->Rows())
        codes << row.plan;
    // Changed since the plan: the run finds it gone.
    QVERIFY(QFile::remove(mScratch->filePath("b-korean.ttf")));
    codes[1] = Filing::Code::Gone;

    QVERIFY(runAndWait(*mSession));
    for (int row = 0; row < mSession->RowCount(); ++row) {
        QVERIFY(mSession->Row(row).reached);
        QCOMPARE(mSession->Row(row).outcome, codes[row]);
    }
    QVERIFY(QFile::exists(mScratch->filePath("Latin Sans/a-latin.ttf")));
    QVERIFY(QFile::exists(mScratch->filePath("Latin Sans/d-filed.ttf")));
    QVERIFY(QFile::exists(mScratch->filePath("e-blocked.ttf")));
}

// A list given while a plan is being made: the old plan is dropped (not
// waited for) and none of its results lands on the new rows.
void TestSessionPlan::newListDropsThePlanInHand()
{
    mSession = std::make_unique<FilingSession>(mScratch->slowTool("0.02"));
    QStringList first, second;
    for (int i = 0; i < 80; ++i) {
        first << QStringLiteral("old/f%1.ttf").arg(i);
        QVERIFY(mScratch->place("fixture:latin.ttf", first.last()));
    }
    for (int i = 0; i < 5; ++i) {
        second << QStringLiteral("new/k%1.ttf").arg(i);
        QVERIFY(mScratch->place("fixture:korean.ttf", second.last()));
    }
    QSignalSpy planEnded(mSession.get(), &FilingSession::PlanEnded);
    mSession->List(mScratch->paths(first));
    QTRY_VERIFY(mSession->RowCount() > 0 && mSession->Row(0).planned); // the first plan is under way
    mSession->List(mScratch->paths(second));
    QVERIFY(planEnded.wait(20000));
    QTest::qWait(200); // anything stale would have arrived by now
    QCOMPARE(planEnded.count(), 1);
    QCOMPARE(mSession->RowCount(), 5);
    for (int row = 0; row < 5; ++row)
        QCOMPARE(noteOf(*mSession, row), QStringLiteral("→ 베타"));
    // The dropped plan's thread ends by itself.
    QTRY_VERIFY(!mSession->HasWorkInHand());
}

// Rows taken off the list while the plan is made: every row still shows its
// own font's plan.
void TestSessionPlan::removingRowsWhilePlanningKeepsResultsOnTheirRows()
{
    mSession = std::make_unique<FilingSession>(mScratch->slowTool("0.02"));
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        names << QStringLiteral("f%1-%2.ttf").arg(i, 2, 10, QLatin1Char('0')).arg(i % 2 ? "latin" : "korean");
        QVERIFY(mScratch->place(i % 2 ? "fixture:latin.ttf" : "fixture:korean.ttf", names.last()));
    }
    QSignalSpy planEnded(mSession.get(), &FilingSession::PlanEnded);
    mSession->List(mScratch->paths(names));
    QTRY_VERIFY(mSession->RowCount() == 40 && mSession->Row(1).planned);
    QSignalSpy removed(mSession.get(), &FilingSession::RowsRemoved);
    mSession->Remove({0, 2, 3, 39});
    // Neighbours go together, the last first.
    QCOMPARE(removed.count(), 3);
    QCOMPARE(removed.at(0), (QVariantList{39, 39}));
    QCOMPARE(removed.at(1), (QVariantList{2, 3}));
    QCOMPARE(mSession->RowCount(), 36);
    QVERIFY(planEnded.wait(20000));
    for (int row = 0; row < mSession->RowCount(); ++row) {
        const bool latin = nameOf(mSession->Row(row)).contains(QStringLiteral("latin"));
        QCOMPARE(noteOf(*mSession, row), latin ? QStringLiteral("→ Latin Sans") : QStringLiteral("→ 베타"));
    }
    QCOMPARE(mSession->Status(), QStringLiteral("36 fonts: 36 to file"));
}

void TestSessionPlan::emptyListingIsIdleAndSaysNothing()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a.ttf"));
    QVERIFY(mScratch->makeFile("notes.txt"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf"})));
    QCOMPARE(mSession->RowCount(), 1);
    QCOMPARE(mSession->Status(), QStringLiteral("1 font: 1 to file"));

    QSignalSpy reset(mSession.get(), &FilingSession::RowsReset);
    mSession->List(mScratch->paths({"notes.txt"}));
    QVERIFY(reset.wait(10000));
    QCOMPARE(mSession->RowCount(), 0);
    QCOMPARE(mSession->Status(), QString());
    QCOMPARE(mSession->state(), FilingSession::State::Idle);
    QVERIFY(!mSession->CanRun());
}

QTEST_MAIN(TestSessionPlan)
#include "tst_session_plan.moc"
