// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and Redo of a run through the session: the tree as it was, fonts that
// cannot go back left where they are, and a run resumed after a stop undone in one.

#include "SessionSupport.h"
#include "../support/PrivateTrash.h"

#include "Journal.h"
#include "LocalizedTexts.h"
#include "UndoRun.h"

#include <QtTest>

using namespace SessionSupport;
using PosixFiles::readAll;

namespace {

// Enough fonts that putting them back takes longer than the engine's first
// report, so that Stop comes while fonts are still to go.
constexpr int kManyFonts = 3000;

} // namespace

class TestSessionUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void undoPutsTheTreeBackAndRedoFilesAgain();
    void undoBlockedByAFileKeepsBoth();
    void undoAfterStopAndRunAgainPutsAllBack();
    void onlyTheLastRunIsUndone();
    void runIsJournaled();
    void undoAfterANewListLeavesItsRows();
    void undoAfterARestart();
    void stopDuringUndoLeavesTheRestUndoable();
    void unwritableJournalKeepsEveryFontAndSaysWhy();
    void duplicatesToTheTrashAndBack();
    void offerFollowsAnUndoElsewhere();

private:
    std::unique_ptr<QTemporaryDir> mState;
    std::unique_ptr<Scratch> mScratch;
    std::unique_ptr<FilingSession> mSession;
};

void TestSessionUndo::init()
{
    mScratch = std::make_unique<Scratch>();
    QVERIFY(mScratch->isValid());
    mState = std::make_unique<QTemporaryDir>();
    QVERIFY(mState->isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(mState->path()));
    mSession = std::make_unique<FilingSession>(QStringLiteral(FF_SPOT_PATH));
}

void TestSessionUndo::cleanup()
{
    mSession.reset();
    mScratch.reset();
    mState.reset();
}

// Move Duplicates to Trash: the plan's duplicates go to a Trash of the test's
// own, as a journaled run of the window's; undoing that run brings them back.
void TestSessionUndo::duplicatesToTheTrashAndBack()
{
    const PrivateTrash trash(QFile::encodeName(mState->path()));
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a.ttf"));
    QVERIFY(mScratch->place("DejaVuSans.ttf", "DejaVu Sans/a.ttf"));
    QVERIFY(mScratch->place("DejaVuSerif.ttf", "b.ttf"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf", "b.ttf"})));
    QCOMPARE(noteOf(*mSession, 0), QStringLiteral("The same font is already in DejaVu Sans"));
    QCOMPARE(noteOf(*mSession, 1), QStringLiteral("→ DejaVu Serif"));
    QVERIFY(mSession->CanTrashDuplicates());
    const auto before = mScratch->tree();

    QSignalSpy ended(mSession.get(), &FilingSession::TrashEnded);
    mSession->TrashDuplicates();
    QVERIFY(!mSession->CanTrashDuplicates());
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
    QCOMPARE(ended.first().at(0).toInt(), 1);
    QCOMPARE(ended.first().at(1).toInt(), 0);
    QCOMPARE(mSession->Status(), QStringLiteral("Duplicates to the Trash: 1 moved"));
    QCOMPARE(noteOf(*mSession, 0), QStringLiteral("Moved to the Trash"));
    QVERIFY(!Stays(mSession->Row(0))); // no warning, and not among the fonts that stay
    QVERIFY(!mSession->CanTrashDuplicates());
    QVERIFY(!QFile::exists(mScratch->filePath(QStringLiteral("a.ttf"))));
    QCOMPARE(readAll(QFile::encodeName(mState->path()) + "/data/Trash/files/a.ttf"),
             readAll(mScratch->bytes("DejaVu Sans/a.ttf")));

    const QList<Filing::RecordedRun> runs = Filing::Journal::Runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().by, QByteArray("window"));
    QVERIFY(runs.first().toTrash && runs.first().undoable());
    // Edit > Undo offers it, says so, and brings the font back from the Trash.
    QVERIFY(mSession->CanUndo());
    QCOMPARE(mSession->UndoFonts(), 1);
    QVERIFY(mSession->UndoFromTrash());
    QSignalSpy undone(mSession.get(), &FilingSession::MovesEnded);
    mSession->Undo();
    QTRY_COMPARE_WITH_TIMEOUT(undone.size(), 1, 30000);
    QCOMPARE(mSession->Status(), QStringLiteral("Undone: 1 put back"));
    QCOMPARE(mScratch->tree(), before);
    QVERIFY(!QFile::exists(mState->path() + QStringLiteral("/data/Trash/info/a.ttf.trashinfo")));
    QCOMPARE(noteOf(*mSession, 0), QStringLiteral("The same font is already in DejaVu Sans"));
    // What came back from the Trash is not sent there again by Redo.
    QVERIFY(!mSession->CanRedo());

    // A run finds the duplicate again, and the command is there again.
    QVERIFY(runAndWait(*mSession));
    QCOMPARE(mSession->Row(0).outcome, Filing::Code::Duplicate);
    QVERIFY(mSession->CanTrashDuplicates());
}

// A window's run is in the journal, whole, and can be undone through it.
void TestSessionUndo::runIsJournaled()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a.ttf"));
    QVERIFY(mScratch->place("DejaVuSerif.ttf", "b.ttf"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf", "b.ttf"})));
    const auto before = mScratch->tree();
    QVERIFY(runAndWait(*mSession));
    QVERIFY(mScratch->tree() != before);

    const QList<Filing::RecordedRun> runs = Filing::Journal::Runs();
    QCOMPARE(runs.size(), 1);
    const Filing::RecordedRun &run = runs.first();
    QCOMPARE(run.by, QByteArray("window"));
    QVERIFY(run.ended);
    QCOMPARE(run.moved(), 2);
    QCOMPARE(run.folders, QList<QByteArray>{mSession->CommonFolder()});

    Filing::UndoRun undo(run.id, Filing::UndoRun::Direction::Undo, Filing::Mode::File,
                         Filing::Origin::Window);
    QCOMPARE(undo.status(), Filing::UndoRun::Status::Ready);
    QCOMPARE(undo.Run(nullptr).count(Filing::Code::PutBack), 2);
    QCOMPARE(mScratch->tree(), before);
}

void TestSessionUndo::undoPutsTheTreeBackAndRedoFilesAgain()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a.ttf"));
    QVERIFY(mScratch->place("DejaVuSerif.ttf", "b.ttf"));
    QVERIFY(QDir().mkdir(mScratch->filePath("DejaVu Serif"))); // there before: it stays
    QVERIFY(mScratch->place("fixture:no_family.ttf", "c.ttf"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf", "b.ttf", "c.ttf"})));
    const auto before = mScratch->tree();
    QVERIFY(!mSession->CanUndo());

    QVERIFY(runAndWait(*mSession));
    const auto filed = mScratch->tree();
    QVERIFY(filed != before);
    QVERIFY(mSession->CanUndo());
    QVERIFY(!mSession->CanRedo());

    QSignalSpy states(mSession.get(), &FilingSession::StateChanged);
    QVERIFY(moveAndWait(*mSession, true));
    QCOMPARE(states.first().first().value<FilingSession::State>(), FilingSession::State::Undoing);
    QCOMPARE(mScratch->tree(), before);
    QCOMPARE(mSession->Row(0).path, mScratch->bytes("a.ttf"));
    // Back where it was, the row shows where it would go again.
    QCOMPARE(FateOf(mSession->Row(0)), Fate::ToFile);
    QCOMPARE(noteOf(*mSession, 0), QStringLiteral("→ DejaVu Sans"));
    QCOMPARE(mSession->Status(), QStringLiteral("Undone: 2 put back"));
    QVERIFY(!mSession->CanUndo());
    QVERIFY(mSession->CanRedo());
    QVERIFY(mSession->CanRun());

    QVERIFY(moveAndWait(*mSession, false));
    QCOMPARE(mScratch->tree(), filed);
    QCOMPARE(FateOf(mSession->Row(0)), Fate::Filed);
    QCOMPARE(mSession->Status(), QStringLiteral("Completed: 2 filed, 1 will stay"));

    // And back once more; a new list leaves nothing to undo, and Redo still offered.
    QVERIFY(moveAndWait(*mSession, true));
    QCOMPARE(mScratch->tree(), before);
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf"})));
    QVERIFY(!mSession->CanUndo());
    QCOMPARE(mSession->RedoFonts(), 2);
    // A new run that moves a font ends what Redo offered.
    QVERIFY(runAndWait(*mSession));
    QVERIFY(!mSession->CanRedo());
    QCOMPARE(mSession->UndoFonts(), 1);
}

void TestSessionUndo::undoBlockedByAFileKeepsBoth()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a.ttf"));
    QVERIFY(mScratch->place("DejaVuSans.ttf", "b.ttf"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf", "b.ttf"})));
    QVERIFY(runAndWait(*mSession));
    QVERIFY(mScratch->makeFile("a.ttf")); // a new file where a.ttf was

    QVERIFY(moveAndWait(*mSession, true));
    QCOMPARE(mScratch->filesUnder(), (QStringList{"DejaVu Sans/a.ttf", "a.ttf", "b.ttf"}));
    QCOMPARE(readAll(mScratch->bytes("a.ttf")), QByteArray("not a font\n"));
    QCOMPARE(FateOf(mSession->Row(0)), Fate::NotPutBack);
    QVERIFY(Stays(mSession->Row(0)));
    QCOMPARE(noteOf(*mSession, 0), QStringLiteral("Could not be put back: something is in the way"));
    QCOMPARE(mSession->Row(0).path, mScratch->bytes("DejaVu Sans/a.ttf"));
    QCOMPARE(mSession->Status(), QStringLiteral("Undone: 1 put back, 1 not put back"));

    // Redo: the one that never went back is still filed.
    QVERIFY(moveAndWait(*mSession, false));
    QCOMPARE(FateOf(mSession->Row(0)), Fate::Filed);
    QCOMPARE(FateOf(mSession->Row(1)), Fate::Filed);
    QCOMPARE(mScratch->filesUnder(), (QStringList{"DejaVu Sans/a.ttf", "DejaVu Sans/b.ttf", "a.ttf"}));
}

// Stopped, then run again to the end: one Undo puts every font back.
void TestSessionUndo::undoAfterStopAndRunAgainPutsAllBack()
{
    mSession = std::make_unique<FilingSession>(mScratch->slowTool());
    QStringList names;
    for (int i = 0; i < 30; ++i) {
        names << QStringLiteral("f%1.ttf").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(mScratch->place("DejaVuSans.ttf", names.last()));
    }
    QVERIFY(listAndPlan(*mSession, mScratch->paths(names), 60000));
    const auto before = mScratch->tree();

    QSignalSpy ended(mSession.get(), &FilingSession::RunEnded);
    mSession->Run();
    QTRY_VERIFY(mSession->Row(3).reached);
    mSession->Stop();
    QVERIFY(ended.wait(10000));
    QVERIFY(runAndWait(*mSession, 60000));
    QVERIFY(!QFile::exists(mScratch->filePath(names.first())));
    QVERIFY(!QFile::exists(mScratch->filePath(names.last())));
    // One Undo offers the fonts of both runs.
    QCOMPARE(mSession->UndoFonts(), 30);

    QVERIFY(moveAndWait(*mSession, true));
    QCOMPARE(mScratch->tree(), before);
    QCOMPARE(mSession->Status(), QStringLiteral("Undone: 30 put back"));
}

// A complete run is not continued by the next: Undo takes back the last run only.
void TestSessionUndo::onlyTheLastRunIsUndone()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a.ttf"));
    QVERIFY(mScratch->place("DejaVuSerif.ttf", "b.ttf"));
    QVERIFY(mScratch->makeFile("DejaVu Serif")); // blocks b at first
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf", "b.ttf"})));
    QVERIFY(runAndWait(*mSession));
    QCOMPARE(mSession->Status(), QStringLiteral("Completed: 1 filed, 1 will stay"));
    QVERIFY(QFile::remove(mScratch->filePath("DejaVu Serif")));

    QVERIFY(runAndWait(*mSession));
    QCOMPARE(mSession->Status(), QStringLiteral("Completed: 1 filed, 1 already in place"));
    QCOMPARE(mSession->UndoFonts(), 1);
    QVERIFY(moveAndWait(*mSession, true));
    QCOMPARE(mSession->Status(), QStringLiteral("Undone: 1 put back"));
    QCOMPARE(mScratch->filesUnder(), (QStringList{"DejaVu Sans/a.ttf", "b.ttf"}));
    // The run before it is next, and Redo takes back the Undo just made.
    QCOMPARE(mSession->UndoFonts(), 1);
    QCOMPARE(mSession->RedoFonts(), 1);
    QVERIFY(moveAndWait(*mSession, true));
    QCOMPARE(mScratch->filesUnder(), (QStringList{"a.ttf", "b.ttf"}));
    QVERIFY(!mSession->CanUndo());
    QVERIFY(moveAndWait(*mSession, false));
    QCOMPARE(mScratch->filesUnder(), (QStringList{"DejaVu Sans/a.ttf", "b.ttf"}));
    QVERIFY(moveAndWait(*mSession, false));
    QCOMPARE(mScratch->filesUnder(), (QStringList{"DejaVu Sans/a.ttf", "DejaVu Serif/b.ttf"}));
    QVERIFY(!mSession->CanRedo());
}

// A drop of other fonts does not lose the run: Undo puts it back, and the
// rows of the new list stay as they are.
void TestSessionUndo::undoAfterANewListLeavesItsRows()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "first/a.ttf"));
    QVERIFY(mScratch->place("DejaVuSerif.ttf", "first/b.ttf"));
    QVERIFY(mScratch->place("DejaVuSansMono.ttf", "second/c.ttf"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"first/a.ttf", "first/b.ttf"})));
    const auto before = mScratch->tree();
    QVERIFY(runAndWait(*mSession));

    QVERIFY(listAndPlan(*mSession, mScratch->paths({"second"})));
    QCOMPARE(mSession->RowCount(), 1);
    const FontRow listed = mSession->Row(0);
    QVERIFY(mSession->CanUndo());
    QCOMPARE(mSession->UndoFonts(), 2);
    QVERIFY(moveAndWait(*mSession, true));
    QCOMPARE(mScratch->tree(), before);
    QCOMPARE(mSession->Status(), QStringLiteral("Undone: 2 put back"));
    QCOMPARE(mSession->Row(0).path, listed.path);
    QCOMPARE(FateOf(mSession->Row(0)), Fate::ToFile);
    QCOMPARE(noteOf(*mSession, 0), QStringLiteral("→ DejaVu Sans Mono"));
    // The new list's run is a run of its own.
    QVERIFY(runAndWait(*mSession));
    QCOMPARE(mSession->UndoFonts(), 1);
}

// The journal outlives the session: a new one (the program started again)
// offers the last run and puts it back, the rows listed where it left them.
// The command-line tool undoes the window's run while the window waits: the
// window, read again, offers Redo of it, not Undo of what is no longer there.
void TestSessionUndo::offerFollowsAnUndoElsewhere()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a.ttf"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf"})));
    const auto before = mScratch->tree();
    QVERIFY(runAndWait(*mSession));
    QTRY_VERIFY(mSession->CanUndo());
    const QList<Filing::RecordedRun> runs = Filing::Journal::Runs();
    QCOMPARE(runs.size(), 1);
    Filing::UndoRun elsewhere(runs.first().id, Filing::UndoRun::Direction::Undo, Filing::Mode::File,
                              Filing::Origin::Cli);
    QCOMPARE(elsewhere.Run(nullptr).count(Filing::Code::PutBack), 1);
    QCOMPARE(mScratch->tree(), before);

    QSignalSpy offers(mSession.get(), &FilingSession::OffersChanged);
    mSession->RefreshOffers();
    QTRY_COMPARE(offers.size(), 1);
    QVERIFY(!mSession->CanUndo());
    QVERIFY(mSession->CanRedo());
    QCOMPARE(mSession->RedoFonts(), 1);
}

void TestSessionUndo::undoAfterARestart()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a.ttf"));
    QVERIFY(mScratch->place("DejaVuSerif.ttf", "b.ttf"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf", "b.ttf"})));
    const auto before = mScratch->tree();
    QVERIFY(runAndWait(*mSession));
    const auto filed = mScratch->tree();
    QSignalSpy ended(mSession.get(), &FilingSession::WorkEnded);
    mSession->Shutdown();
    QVERIFY(!mSession->HasWorkInHand() || ended.wait(10000));
    mSession.reset();

    mSession = std::make_unique<FilingSession>(QStringLiteral(FF_SPOT_PATH));
    QVERIFY(!mSession->CanUndo()); // until the journal is read, off this thread
    QTRY_COMPARE(mSession->UndoFonts(), 2);
    QVERIFY(mSession->CanUndo());
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"DejaVu Sans/a.ttf"})));
    QVERIFY(moveAndWait(*mSession, true));
    QCOMPARE(mScratch->tree(), before);
    QCOMPARE(mSession->Row(0).path, mScratch->bytes("a.ttf"));
    QCOMPARE(mSession->RedoFonts(), 2);
    QVERIFY(moveAndWait(*mSession, false));
    QCOMPARE(mScratch->tree(), filed);
    QCOMPARE(mSession->Row(0).path, mScratch->bytes("DejaVu Sans/a.ttf"));
    QCOMPARE(FateOf(mSession->Row(0)), Fate::Filed);
}

// Stopped after the fonts in hand: those put back are back, the others still
// filed, and the next Undo takes back the rest.
void TestSessionUndo::stopDuringUndoLeavesTheRestUndoable()
{
    QStringList names;
    for (int i = 0; i < kManyFonts; ++i) {
        names << QStringLiteral("f%1.ttf").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(mScratch->place("fixture:latin.ttf", names.last()));
    }
    QVERIFY(listAndPlan(*mSession, mScratch->paths(names), 120000));
    const auto before = mScratch->tree();
    QVERIFY(runAndWait(*mSession, 120000));
    QCOMPARE(mSession->UndoFonts(), kManyFonts);

    // Stopped as soon as the first fonts are told back.
    QSignalSpy moved(mSession.get(), &FilingSession::MovesEnded);
    connect(mSession.get(), &FilingSession::RowsChanged, mSession.get(), [this] {
        if (mSession->state() == FilingSession::State::Undoing)
            mSession->Stop();
    });
    QSignalSpy status(mSession.get(), &FilingSession::StatusChanged);
    mSession->Undo();
    QVERIFY(moved.wait(60000));
    disconnect(mSession.get(), &FilingSession::RowsChanged, mSession.get(), nullptr);
    QCOMPARE(status.first().first().toString(), QStringLiteral("Putting back 0 of %1").arg(Localized::Number(kManyFonts)));
    const int back = moved.first().at(1).toInt();
    QVERIFY2(back > 0 && back < kManyFonts, qPrintable(QString::number(back)));
    QCOMPARE(moved.first().at(2).toInt(), 0);
    QCOMPARE(mSession->Status(), QStringLiteral("Stopped: %1 put back, %2 not reached")
                                     .arg(Localized::Number(back), Localized::Number(kManyFonts - back)));
    // Undo goes from the newest move back: the last fonts are back, the first still filed.
    const QStringList files = mScratch->filesUnder();
    for (int i = 0; i < kManyFonts; ++i) {
        const bool stillFiled = i < kManyFonts - back;
        QVERIFY2(files.contains(QStringLiteral("Latin Sans/") + names.at(i)) == stillFiled, qPrintable(names.at(i)));
        QVERIFY(files.contains(names.at(i)) != stillFiled);
        QCOMPARE(FateOf(mSession->Row(i)), stillFiled ? Fate::Filed : Fate::ToFile);
    }
    QCOMPARE(mSession->UndoFonts(), kManyFonts - back);
    QVERIFY(!mSession->CanRedo());

    QVERIFY(moveAndWait(*mSession, true, 60000));
    QCOMPARE(mScratch->tree(), before);
    QCOMPARE(mSession->Status(), QStringLiteral("Undone: %1 put back").arg(Localized::Number(kManyFonts - back)));
    QVERIFY(!mSession->CanUndo());
}

// A move whose record cannot be written is not made: nothing could undo it.
void TestSessionUndo::unwritableJournalKeepsEveryFontAndSaysWhy()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a.ttf"));
    QVERIFY(mScratch->makeFile("state")); // where the journal's folder would be
    qputenv("XDG_STATE_HOME", mScratch->bytes("state"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a.ttf"})));
    const auto before = mScratch->tree();
    QVERIFY(runAndWait(*mSession));
    QCOMPARE(mScratch->tree(), before);
    QCOMPARE(FateOf(mSession->Row(0)), Fate::WillStay);
    const FontRow &row = mSession->Row(0);
    QCOMPARE(Vocabulary::Note(FateOf(row), CodeOf(row), mSession->FamilyOf(row), row.error),
             QStringLiteral("The font could not be moved: journal could not be written"));
    QVERIFY(!mSession->CanUndo());
}

QTEST_MAIN(TestSessionUndo)
#include "tst_session_undo.moc"
