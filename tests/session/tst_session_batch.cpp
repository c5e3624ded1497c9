// SPDX-License-Identifier: GPL-3.0-or-later
// Runs over real fonts with the real `spot`, driven through the session alone:
// every row tells its font's fate, hostile names run nothing, and a run stops
// soon whatever the tool is doing.

#include "SessionSupport.h"

#include <QElapsedTimer>
#include <QUrl>
#include <QtTest>

#include <unistd.h>

using namespace SessionSupport;
using PosixFiles::readAll;

namespace {

const QString kSpot = QStringLiteral(FF_SPOT_PATH);

} // namespace

class TestSessionBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void filesEveryListedFont();
    void hostileNamesRunNothing();
    void everyRowTellsItsOutcome();
    void runAgainFindsFontsFiled();
    void namesThatAreNotUtf8AreFiledAsDropped();
    void stopEndsAfterTheFontInHand();
    void stopTakesEffectWhateverTheToolDoes_data();
    void stopTakesEffectWhateverTheToolDoes();

private:
    std::unique_ptr<Scratch> mScratch;
    std::unique_ptr<FilingSession> mSession;
};

void TestSessionBatch::init()
{
    mScratch = std::make_unique<Scratch>();
    QVERIFY(mScratch->isValid());
    mSession = std::make_unique<FilingSession>(kSpot);
}

void TestSessionBatch::cleanup()
{
    mSession.reset();
    mScratch.reset();
}

void TestSessionBatch::filesEveryListedFont()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "DejaVuSans.ttf"));
    QVERIFY(mScratch->place("DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"));
    QVERIFY(mScratch->place("DejaVuSerif.ttf", "Serif.TTF"));
    QVERIFY(mScratch->makeFile("notes.txt"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"DejaVuSans.ttf", "notes.txt", "Serif.TTF", "DejaVuSans-Bold.ttf"})));
    QList<QString> names;
    for (const FontRow &row : mSession->Rows())
        names << nameOf(row);
    QCOMPARE(names, (QList<QString>{"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "Serif.TTF"}));

    QSignalSpy states(mSession.get(), &FilingSession::StateChanged);
    QVERIFY(runAndWait(*mSession));
    QCOMPARE(states.first().first().value<FilingSession::State>(), FilingSession::State::Filing);
    QCOMPARE(mSession->state(), FilingSession::State::Idle);
    QCOMPARE(mSession->Status(), QStringLiteral("Completed: 3 filed"));
    QCOMPARE(mScratch->filesUnder(), (QStringList{"DejaVu Sans/DejaVuSans-Bold.ttf", "DejaVu Sans/DejaVuSans.ttf",
                                                  "DejaVu Serif/Serif.TTF", "notes.txt"}));
    // The rows keep their order and follow their fonts.
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(nameOf(mSession->Row(row)), names[row]);
        QCOMPARE(FateOf(mSession->Row(row)), Fate::Filed);
    }
    QCOMPARE(noteOf(*mSession, 2), QStringLiteral("→ DejaVu Serif"));
    QCOMPARE(mSession->Row(2).path, mScratch->bytes("DejaVu Serif/Serif.TTF"));
    QVERIFY(mSession->CanRun());
}

void TestSessionBatch::hostileNamesRunNothing()
{
    const QStringList names{"$(touch pwned).ttf", "`touch tick`.ttf", "it's.ttf", "-n.ttf",
                            "line\nbreak.ttf", "semi;touch semi.ttf"};
    for (const QString &name : names)
        QVERIFY2(mScratch->place("DejaVuSansMono.ttf", name), qPrintable(name));
    QVERIFY(listAndPlan(*mSession, mScratch->paths(names)));
    QCOMPARE(mSession->RowCount(), names.size());

    QVERIFY(runAndWait(*mSession));
    QStringList expected;
    for (const QString &name : names)
        expected << QStringLiteral("DejaVu Sans Mono/") + name;
    expected.sort();
    QCOMPARE(mScratch->filesUnder(), expected);
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    QVERIFY(!QFile::exists(QStringLiteral("tick")));
}

// Filed, exists, no name, gone and a tool failure: each row says which, in
// words, and the summary counts them.
void TestSessionBatch::everyRowTellsItsOutcome()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "a-filed.ttf"));
    QVERIFY(mScratch->place("DejaVuSerif.ttf", "b-exists.ttf"));
    QVERIFY(mScratch->makeFile("DejaVu Serif/b-exists.ttf"));
    QVERIFY(mScratch->place("fixture:no_family.ttf", "c-noname.ttf"));
    QVERIFY(mScratch->place("DejaVuSans.ttf", "d-gone.ttf"));
    QVERIFY(mScratch->place("fixture:truncated.ttf", "e-failed.ttf"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"a-filed.ttf", "b-exists.ttf", "c-noname.ttf", "d-gone.ttf",
                                                    "e-failed.ttf"})));
    QVERIFY(QFile::remove(mScratch->filePath("d-gone.ttf")));

    QVERIFY(runAndWait(*mSession));
    QCOMPARE(mSession->Status(), QStringLiteral("Completed: 1 filed, 4 will stay"));
    const QList<Filing::Code> codes{Filing::Code::Filed, Filing::Code::Exists, Filing::Code::NoName,
                                    Filing::Code::Gone, Filing::Code::ToolFailed};
    const QStringList notes{"→ DejaVu Sans", "A file of this name is already in the family folder",
                            "The font names no family", "The file is no longer there",
                            "spot could not read this font"};
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(mSession->Row(row).outcome, codes[row]);
        QCOMPARE(FateOf(mSession->Row(row)), row == 0 ? Fate::Filed : Fate::WillStay);
        QCOMPARE(noteOf(*mSession, row), notes[row]);
    }
    QCOMPARE(mSession->Row(0).path, mScratch->bytes("DejaVu Sans/a-filed.ttf"));
    QCOMPARE(mSession->Row(1).path, mScratch->bytes("b-exists.ttf"));
}

// The rows follow their fonts, so a second run finds them filed and leaves
// them there, never one folder deeper, and says there was nothing to file.
void TestSessionBatch::runAgainFindsFontsFiled()
{
    QVERIFY(mScratch->place("DejaVuSans.ttf", "Sans.ttf"));
    QVERIFY(listAndPlan(*mSession, mScratch->paths({"Sans.ttf"})));
    QVERIFY(runAndWait(*mSession));
    QCOMPARE(mScratch->filesUnder(), QStringList{"DejaVu Sans/Sans.ttf"});

    QVERIFY(runAndWait(*mSession));
    QCOMPARE(mSession->Row(0).outcome, Filing::Code::AlreadyFiled);
    QCOMPARE(noteOf(*mSession, 0), QStringLiteral("✓ already in DejaVu Sans"));
    QCOMPARE(mSession->Status(), QStringLiteral("Nothing to file: 1 already in place"));
    QCOMPARE(mScratch->filesUnder(), QStringList{"DejaVu Sans/Sans.ttf"});
}

// The dropped bytes are the file filed, not a look-alike whose name is the
// same once shown.
void TestSessionBatch::namesThatAreNotUtf8AreFiledAsDropped()
{
    const QByteArray odd = mScratch->placeBytes("latin.ttf", "a\xff.ttf");
    const QByteArray broken = mScratch->placeBytes("latin.ttf", "b\xe3\x81.ttf");
    const QByteArray lookAlike = mScratch->placeBytes("korean.ttf", "a\xef\xbf\xbd.ttf");
    QVERIFY(!odd.isEmpty() && !broken.isEmpty() && !lookAlike.isEmpty());
    const QString folder = QUrl::fromLocalFile(mScratch->path()).toString(QUrl::FullyEncoded);
    QSignalSpy planned(mSession.get(), &FilingSession::PlanEnded);
    mSession->ListUrls({QUrl(folder + QStringLiteral("/a%FF.ttf")), QUrl(folder + QStringLiteral("/b%E3%81.ttf")),
                        QUrl(QStringLiteral("https://example.com/c.ttf"))});
    QVERIFY(planned.wait(20000));
    QCOMPARE(mSession->RowCount(), 2);
    QCOMPARE(mSession->Row(0).path, odd);

    QVERIFY(runAndWait(*mSession));
    const QByteArray dir = QFile::encodeName(mScratch->path());
    QCOMPARE(readAll(dir + "/Latin Sans/a\xff.ttf"), readAll(kFixtures + "/latin.ttf"));
    QCOMPARE(readAll(dir + "/Latin Sans/b\xe3\x81.ttf"), readAll(kFixtures + "/latin.ttf"));
    QCOMPARE(readAll(lookAlike), readAll(kFixtures + "/korean.ttf"));
    QCOMPARE(mSession->Row(0).path, dir + "/Latin Sans/a\xff.ttf");
    // QTemporaryDir cannot remove names that are not UTF-8.
    for (const QByteArray &name : QList<QByteArray>{dir + "/Latin Sans/a\xff.ttf", dir + "/Latin Sans/b\xe3\x81.ttf", lookAlike})
        QCOMPARE(::unlink(name.constData()), 0);
}

// Stopped mid-run: the font in hand is finished, every font is whole, and
// the rows not reached keep their plan.
void TestSessionBatch::stopEndsAfterTheFontInHand()
{
    mSession = std::make_unique<FilingSession>(mScratch->slowTool());
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        names << QStringLiteral("f%1.ttf").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(mScratch->place("DejaVuSans.ttf", names.last()));
    }
    QVERIFY(listAndPlan(*mSession, mScratch->paths(names), 60000));
    const QByteArray original = readAll(QFile::encodeName(kDejaVu + "DejaVuSans.ttf"));

    QSignalSpy ended(mSession.get(), &FilingSession::RunEnded);
    QSignalSpy progress(mSession.get(), &FilingSession::ProgressChanged);
    mSession->Run();
    QTRY_VERIFY(mSession->Row(3).reached);
    QVERIFY(progress.count() > 1);
    QVERIFY(mSession->Status().contains(QStringLiteral(" of 60")));
    mSession->Stop();
    QVERIFY(ended.wait(10000));
    QVERIFY(ended.first().at(1).toBool());
    int filed = 0;
    for (int row = 0; row < mSession->RowCount(); ++row) {
        const FontRow &font = mSession->Row(row);
        QCOMPARE(readAll(font.path), original);
        if (font.reached) {
            QCOMPARE(font.outcome, Filing::Code::Filed);
            QVERIFY(font.path.contains("/DejaVu Sans/"));
            ++filed;
        } else {
            QCOMPARE(FateOf(font), Fate::ToFile);
            QCOMPARE(noteOf(*mSession, row), QStringLiteral("→ DejaVu Sans"));
            QCOMPARE(font.path, mScratch->bytes(names[row].toUtf8()));
        }
    }
    QVERIFY(filed > 0 && filed < names.size());
    QCOMPARE(mSession->Status(),
             QStringLiteral("Stopped: %1 filed, %2 not reached").arg(filed).arg(names.size() - filed));
}

void TestSessionBatch::stopTakesEffectWhateverTheToolDoes_data()
{
    QTest::addColumn<bool>("plan"); // a plan dropped by a new list, or a run stopped
    QTest::newRow("run") << false;
    QTest::newRow("plan") << true;
}

// A tool that never answers, not even for the separator font a run starts
// with: the run still ends soon after Stop, and a plan's thread soon after a
// new list drops it. Nothing waits for it meanwhile.
void TestSessionBatch::stopTakesEffectWhateverTheToolDoes()
{
    QFETCH(bool, plan);
    const QByteArray tool = mScratch->bytes("hanging-spot");
    QVERIFY(PosixFiles::writeBytes(tool, "#!/bin/sh\nexec sleep 60\n", 0755));
    mSession = std::make_unique<FilingSession>(QFile::decodeName(tool));
    for (const char *name : {"a.ttf", "b.ttf", "c.ttf"})
        QVERIFY(mScratch->place("DejaVuSans.ttf", name));
    mSession->List(mScratch->paths({"a.ttf", "b.ttf", "c.ttf"}));
    QTRY_COMPARE(mSession->RowCount(), 3);
    QTest::qWait(300); // the plan is in the tool's hands
    QVERIFY(mSession->HasWorkInHand());

    QElapsedTimer clock;
    if (plan) {
        clock.start();
        mSession->List(mScratch->paths({"a.ttf"}));
        QVERIFY2(clock.elapsed() < 1000, "a new list waited for the old plan");
        QTRY_COMPARE(mSession->RowCount(), 1);
        // Only the new plan's thread is left, and it too hangs; drop it the same way.
        mSession->Shutdown();
    } else {
        QSignalSpy ended(mSession.get(), &FilingSession::RunEnded);
        // The plan is dropped for the run, which hangs on the tool in turn.
        mSession->Run();
        QTest::qWait(300);
        clock.start();
        mSession->Stop();
        QVERIFY(ended.wait(5000));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(mScratch->filesUnder(), (QStringList{"a.ttf", "b.ttf", "c.ttf", "hanging-spot"}));
    }
    // Every thread the session started ends on its own within a second or so.
    clock.restart();
    QTRY_VERIFY_WITH_TIMEOUT(!mSession->HasWorkInHand(), 5000);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestSessionBatch)
#include "tst_session_batch.moc"
