// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of recorded runs, by identity, on real fonts filed by the real
// engine and `spot`, with the journal read back from its file: what a run
// never moved is never touched, folders the user made stay, and a journal cut
// short or holding garbage is read without harm.
#include "Engine.h"
#include "FontPaths.h"
#include "Journal.h"
#include "UndoRun.h"

#include "../support/PosixFiles.h"
#include "../support/TreeListing.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Filing;
using TreeListing::Tree;

namespace {

const QByteArray kSpot = FF_SPOT_PATH;
const QByteArray kFixtures = FF_FIXTURES_DIR;

QByteArray fixtureBytes(const char *name)
{
    return PosixFiles::readAll(kFixtures + '/' + name);
}

// The code of each outcome, in order, with the outcomes themselves.
struct Told
{
    QStringList codes;
    QList<Outcome> outcomes;
    Summary summary;
};

Told act(const QString &id, UndoRun::Direction direction, Mode mode)
{
    Told told;
    UndoRun run(id, direction, mode, Origin::Window);
    told.summary = run.Run([&](int, const Outcome &outcome) {
        told.codes << QString::fromLatin1(CodeName(outcome.code));
        told.outcomes << outcome;
    });
    return told;
}

QByteArray b64(const QByteArray &bytes)
{
    return '"' + bytes.toBase64() + '"';
}

// A move record as the journal writes it, for a move that was never made.
QByteArray moveRecord(int number, const QByteArray &from, const QByteArray &family,
                      const Identity &file)
{
    return "{\"t\":\"move\",\"n\":" + QByteArray::number(number) + ",\"from\":" + b64(from)
           + ",\"family\":" + b64(family) + ",\"dev\":\"" + QByteArray::number(quint64(file.device))
           + "\",\"ino\":\"" + QByteArray::number(quint64(file.inode)) + "\",\"size\":"
           + QByteArray::number(qint64(file.size)) + ",\"mtime\":"
           + QByteArray::number(file.modifiedNs) + ",\"made\":false}";
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mTemp;
    std::unique_ptr<QTemporaryDir> mState;
    QByteArray mDir;

    QByteArray at(const QByteArray &relative) const { return mDir + '/' + relative; }

    void place(const char *fixture, const QByteArray &relative)
    {
        QDir().mkpath(QFile::decodeName(FolderOf(at(relative))));
        QVERIFY(PosixFiles::writeBytes(at(relative), fixtureBytes(fixture)));
    }

    // Files the given fonts with the real engine, journalled as the
    // command-line tool journals a run; returns the run's id.
    QString fileAndRecord(const QList<QByteArray> &relative)
    {
        QList<QByteArray> paths;
        for (const QByteArray &path : relative)
            paths << at(path);
        Journal journal(Origin::Window, {mDir});
        Batch(kSpot).Run(
            paths, Mode::File,
            [&](int, const Outcome &outcome) { QCOMPARE(outcome.code, Code::Filed); }, nullptr,
            &journal);
        if (!journal.End(false))
            qWarning("journal not ended: %s", qPrintable(journal.error()));
        return journal.id();
    }

    QByteArray journalFile(const QString &id) const
    {
        return Journal::Folder() + '/' + id.toLatin1() + ".jsonl";
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void actsOnlyOnTheFileItMoved_data();
    void actsOnlyOnTheFileItMoved();
    void journalCutShort_data();
    void journalCutShort();
    void historyKeepsTheNewestRuns();
};

void TestUndo::init()
{
    mTemp = std::make_unique<QTemporaryDir>();
    mState = std::make_unique<QTemporaryDir>();
    QVERIFY(mTemp->isValid() && mState->isValid());
    mDir = QFile::encodeName(mTemp->path());
    qputenv("XDG_STATE_HOME", QFile::encodeName(mState->path()));
}

void TestUndo::cleanup()
{
    mTemp.reset();
    mState.reset();
}

// One font, tree/latin.ttf, filed into tree/Latin Sans/ (a folder the run
// makes); then, in turn, undo, redo and what someone else did meanwhile.
void TestUndo::actsOnlyOnTheFileItMoved_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("codes"); // of the font's outcome, per undo or redo
    QTest::addColumn<Tree>("after");

    const QByteArray font = TreeListing::FileEntry(fixtureBytes("latin.ttf"));
    const QByteArray foreign = TreeListing::FileEntry("not the font");
    QTest::newRow("the filed font replaced by another file")
        << QStringList{"replace the filed font", "undo"} << QStringList{"changed"}
        << Tree{{"tree", "dir"}, {"tree/Latin Sans", "dir"}, {"tree/Latin Sans/latin.ttf", foreign}};
    // The very file, reached through the link: it must not be pulled in.
    QTest::newRow("the family folder swapped for a link out of the tree")
        << QStringList{"swap the family folder for a link", "undo"} << QStringList{"blocked"}
        << Tree{{"tree", "dir"}, {"tree/Latin Sans", "link ../outside"}, {"outside", "dir"},
                {"outside/latin.ttf", font}};
    QTest::newRow("redo after a new file took the font's old place")
        << QStringList{"undo", "replace the font at its old place", "redo"}
        << QStringList{"put-back", "changed"}
        << Tree{{"tree", "dir"}, {"tree/latin.ttf", foreign}};
    QTest::newRow("the user's own folder between undo and redo")
        << QStringList{"undo", "make the family folder", "redo", "undo"}
        << QStringList{"put-back", "filed", "put-back"}
        << Tree{{"tree", "dir"}, {"tree/latin.ttf", font}, {"tree/Latin Sans", "dir"}};
    QTest::newRow("redo makes the folder again, undo removes it again")
        << QStringList{"undo", "redo", "undo"} << QStringList{"put-back", "filed", "put-back"}
        << Tree{{"tree", "dir"}, {"tree/latin.ttf", font}};
}

void TestUndo::actsOnlyOnTheFileItMoved()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, codes);
    QFETCH(Tree, after);
    place("latin.ttf", "tree/latin.ttf");
    const QString id = fileAndRecord({"tree/latin.ttf"});
    QVERIFY(Journal::IsRunId(id));
    const QByteArray filed = at("tree/Latin Sans/latin.ttf");
    const QByteArray family = at("tree/Latin Sans");

    QStringList told;
    for (const QString &step : steps) {
        if (step == QLatin1String("undo") || step == QLatin1String("redo")) {
            const auto direction = step == QLatin1String("undo") ? UndoRun::Direction::Undo
                                                                 : UndoRun::Direction::Redo;
            // The plan says what the act then does, and changes nothing.
            const Tree before = TreeListing::Of(mDir);
            const Told planned = act(id, direction, Mode::Plan);
            QCOMPARE(TreeListing::Of(mDir), before);
            const Told done = act(id, direction, Mode::File);
            QCOMPARE(done.codes, planned.codes);
            QCOMPARE(done.codes.size(), 1);
            QVERIFY(planned.outcomes.at(0).planned && !done.outcomes.at(0).planned);
            const Outcome &o = done.outcomes.at(0);
            QCOMPARE(o.path, direction == UndoRun::Direction::Undo ? filed : at("tree/latin.ttf"));
            QCOMPARE(o.newPath, direction == UndoRun::Direction::Undo ? at("tree/latin.ttf") : filed);
            told << done.codes;
        } else if (step == QLatin1String("replace the filed font")) {
            QCOMPARE(::unlink(filed.constData()), 0);
            QVERIFY(PosixFiles::writeBytes(filed, "not the font"));
        } else if (step == QLatin1String("swap the family folder for a link")) {
            QVERIFY(QDir().mkpath(QFile::decodeName(at("outside"))));
            QCOMPARE(::rename(filed.constData(), at("outside/latin.ttf").constData()), 0);
            QCOMPARE(::rmdir(family.constData()), 0);
            QCOMPARE(::symlink("../outside", family.constData()), 0);
        } else if (step == QLatin1String("replace the font at its old place")) {
            QCOMPARE(::unlink(at("tree/latin.ttf").constData()), 0);
            QVERIFY(PosixFiles::writeBytes(at("tree/latin.ttf"), "not the font"));
        } else if (step == QLatin1String("make the family folder")) {
            QCOMPARE(::mkdir(family.constData(), 0755), 0);
        } else {
            QFAIL(qPrintable(step));
        }
    }
    QCOMPARE(told, codes);
    QCOMPARE(TreeListing::Of(mDir), after);
}

// Three fonts filed (a and c into Latin Sans/, which the run made, b into
// Alpha/); then the run's journal is cut or soiled the ways a kill, a full
// disk or a stray editor leave one.
void TestUndo::journalCutShort_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QStringList>("codes");     // of the undo, the newest move first
    QTest::addColumn<int>("unreadLines");
    QTest::addColumn<QByteArrayList>("stayed"); // relative to the tree

    QTest::newRow("the last move unconfirmed, no end")
        << QByteArray("drop last 2") << QStringList{"put-back", "put-back", "put-back"} << 0
        << QByteArrayList{};
    QTest::newRow("cut in the middle of the last move's record")
        << QByteArray("cut last move") << QStringList{"put-back", "put-back"} << 1
        << QByteArrayList{"Latin Sans/c.ttf"};
    QTest::newRow("an unconfirmed move whose font never left")
        << QByteArray("never moved") << QStringList{"put-back", "put-back", "put-back"} << 0
        << QByteArrayList{};
    QTest::newRow("an unconfirmed move whose font is nowhere")
        << QByteArray("nowhere") << QStringList{"gone", "put-back", "put-back", "put-back"} << 0
        << QByteArrayList{};
    // A kill between making a family folder and recording the move into it.
    QTest::newRow("killed after making a folder")
        << QByteArray("folder made") << QStringList{"put-back"} << 0 << QByteArrayList{};
    QTest::newRow("killed after recording a move into a folder made for it")
        << QByteArray("move into made folder") << QStringList{"put-back"} << 0 << QByteArrayList{};
    QTest::newRow("killed before making a folder that was there already")
        << QByteArray("folder there") << QStringList{"put-back"} << 0 << QByteArrayList{};
    QTest::newRow("garbage, unknown records and keys, a move out of its folder")
        << QByteArray("garbage") << QStringList{"put-back", "put-back", "put-back"} << 5
        << QByteArrayList{};
}

void TestUndo::journalCutShort()
{
    QFETCH(QByteArray, damage);
    QFETCH(QStringList, codes);
    QFETCH(int, unreadLines);
    QFETCH(QByteArrayList, stayed);
    place("latin.ttf", "tree/a.ttf");
    place("alpha.otf", "tree/b.otf");
    place("latin.ttf", "tree/c.ttf");
    const Tree before = TreeListing::Of(mDir);
    const QString id = fileAndRecord({"tree/a.ttf", "tree/b.otf", "tree/c.ttf"});
    QVERIFY(!QFile::exists(QFile::decodeName(at("tree/a.ttf"))));

    const QByteArray file = journalFile(id);
    QByteArray bytes = PosixFiles::readAll(file);
    QList<QByteArray> lines = bytes.split('\n');
    // run, mkdir Latin Sans, move a, moved, mkdir Alpha, move b, moved,
    // move c, moved, end, and the empty piece after
    QCOMPARE(lines.size(), 11);
    const int lastMove = 7;
    const int mkdirAlpha = 4;
    QVERIFY(lines.at(lastMove).contains(R"("t":"move")"));
    QVERIFY(lines.at(mkdirAlpha).contains(R"("t":"mkdir")"));
    const QByteArray d = at("tree/d.ttf");
    if (damage == "drop last 2") {
        bytes = lines.mid(0, lastMove + 1).join('\n') + '\n';
    } else if (damage == "cut last move") {
        bytes = lines.mid(0, lastMove).join('\n') + '\n' + lines.at(lastMove).left(lines.at(lastMove).size() / 2);
    } else if (damage == "move into made folder") {
        QCOMPARE(::rename(at("tree/Alpha/b.otf").constData(), at("tree/b.otf").constData()), 0);
        QCOMPARE(::rename(at("tree/Latin Sans/c.ttf").constData(), at("tree/c.ttf").constData()), 0);
        bytes = lines.mid(0, mkdirAlpha + 2).join('\n') + '\n';
    } else if (damage == "folder made" || damage == "folder there") {
        // b and c never moved; Alpha was made the moment after it was said.
        QCOMPARE(::rename(at("tree/Alpha/b.otf").constData(), at("tree/b.otf").constData()), 0);
        QCOMPARE(::rename(at("tree/Latin Sans/c.ttf").constData(), at("tree/c.ttf").constData()), 0);
        QByteArray announced = lines.at(mkdirAlpha);
        if (damage == "folder there") {
            // Said after the folder was born: it was someone else's.
            const QRegularExpressionMatch at =
                QRegularExpression(QStringLiteral("\"at\":(\\d+)")).match(QString::fromLatin1(announced));
            QVERIFY(at.hasMatch());
            announced.replace(at.captured(1).toLatin1(), QByteArray::number(at.captured(1).toLongLong() + 1000000000));
        }
        bytes = lines.mid(0, mkdirAlpha).join('\n') + '\n' + announced + '\n';
    } else if (damage == "never moved" || damage == "nowhere") {
        place("latin.ttf", "tree/d.ttf");
        const Identity identity = Identity::Of(d);
        if (damage == "nowhere")
            QCOMPARE(::unlink(d.constData()), 0);
        bytes += moveRecord(3, d, "Latin Sans", identity) + '\n';
    } else if (damage == "garbage") {
        const Identity a = Identity::Of(at("tree/Latin Sans/a.ttf"));
        // A key this version does not know, in a record it must act on.
        QVERIFY(lines.at(lastMove).startsWith('{') && lines.at(lastMove).endsWith('}'));
        lines[lastMove].insert(1, R"("future":{"k":[1,2]},)");
        lines.insert(3, "not json at all");
        lines.insert(4, QByteArray("\x00\xff\xfe{", 4));
        lines.insert(5, R"({"t":"from-a-later-version","n":0,"what":[1,2]})");
        lines.insert(6, R"({"t":"back"})");
        lines.insert(7, R"({"t":"back","n":99})");
        // Out of its folder, or a number taken already: none is acted on.
        lines.insert(8, moveRecord(7, at("tree/a.ttf"), "..", a));
        lines.insert(9, moveRecord(8, at("tree/../../etc/a.ttf"), "Latin Sans", a));
        lines.insert(10, moveRecord(0, at("tree/zz.ttf"), "Latin Sans", a));
        bytes = lines.join('\n');
    }
    QFile::remove(QFile::decodeName(file));
    QVERIFY(PosixFiles::writeBytes(file, bytes, 0600));

    const std::optional<RecordedRun> run = Journal::Read(id);
    QVERIFY(run);
    QCOMPARE(run->unreadLines, unreadLines);
    QVERIFY(run->undoable());
    const Told told = act(id, UndoRun::Direction::Undo, Mode::File);
    QCOMPARE(told.codes, codes);
    if (damage == "nowhere")
        QCOMPARE(told.outcomes.at(0).path, at("tree/Latin Sans/d.ttf"));

    // Fonts the journal cannot prove moved stay filed, in their folder.
    Tree expected = before;
    for (const QByteArray &path : stayed) {
        expected["tree/" + path] = expected.take("tree/" + FileNameOf(path));
        expected["tree/" + FolderOf(path)] = "dir";
    }
    if (damage == "never moved")
        expected["tree/d.ttf"] = TreeListing::FileEntry(fixtureBytes("latin.ttf"));
    if (damage == "folder there")
        expected["tree/Alpha"] = "dir";
    QCOMPARE(TreeListing::Of(mDir), expected);

    // What went back is recorded: a second undo has nothing left but what
    // the journal cannot prove.
    const std::optional<RecordedRun> again = Journal::Read(id);
    QVERIFY(again);
    QCOMPARE(again->inEffect(), damage == "nowhere" ? 1 : 0);
}

// Only the newest runs are kept, and only the journal's own files go: never
// another file, nor a run a program still holds.
void TestUndo::historyKeepsTheNewestRuns()
{
    place("latin.ttf", "tree/a/latin.ttf");
    place("latin.ttf", "tree/b/latin.ttf");
    const QString first = fileAndRecord({"tree/a/latin.ttf"});
    // Private: the journal names the user's files.
    const QByteArray folder = Journal::Folder();
    struct stat info;
    QCOMPARE(::stat(folder.constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
    QCOMPARE(::stat(journalFile(first).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));

    QStringList old;
    for (int i = 0; i < Journal::kKeptRuns + 5; ++i) {
        const QString id = QStringLiteral("20200101T0000%1.000-1").arg(i, 2, 10, QLatin1Char('0'));
        old << id;
        QVERIFY(PosixFiles::writeBytes(journalFile(id), R"({"t":"run","v":1,"by":"cli"})" "\n"));
    }
    const QList<QByteArray> others{"notes.txt", "20190101T000000.000-1.jsonl.bak",
                                   "20190101T000000.000-2"};
    for (const QByteArray &name : others)
        QVERIFY(PosixFiles::writeBytes(folder + '/' + name, "mine"));
    QVERIFY(QDir().mkpath(QFile::decodeName(folder + "/20190101T000000.000-3.jsonl")));
    // The oldest run, held as a run in hand holds it.
    const int held = ::open(journalFile(old.first()).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);

    const QString second = fileAndRecord({"tree/b/latin.ttf"});
    ::close(held);

    QStringList kept;
    for (const RecordedRun &run : Journal::Runs())
        kept << run.id;
    // The newest first: the two real runs, the 48 newest old ones, the held one.
    QStringList expected{second, first};
    for (qsizetype i = old.size() - 1; i >= old.size() - (Journal::kKeptRuns - 2); --i)
        expected << old.at(i);
    expected << old.first();
    QCOMPARE(kept, expected);
    for (const QByteArray &name : others)
        QCOMPARE(PosixFiles::readAll(folder + '/' + name), QByteArray("mine"));
    QVERIFY(QFileInfo(QFile::decodeName(folder + "/20190101T000000.000-3.jsonl")).isDir());
}

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"
