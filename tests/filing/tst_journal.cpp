// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's records as its own reader reads them back: awkward bytes,
// numbers at the ends of their ranges, and confirmations that wait for the
// next record's write.
#include "FontPaths.h"
#include "Journal.h"
#include "JsonLine.h"

#include "../support/PosixFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

using namespace Filing;

// Registers the two identity types with Qt's meta-type system so they can be QTest data columns
// and be read back with QFETCH in recordsReadBack.
Q_DECLARE_METATYPE(Filing::Identity)
Q_DECLARE_METATYPE(Filing::FolderIdentity)

namespace {

// Builds an Identity flagged as an existing regular file. The numbers are converted to the POSIX
// types the struct holds, so the data rows can pass 64-bit extremes straight through.
Identity identity(quint64 device, quint64 inode, qint64 size, qint64 modifiedNs)
{
    Identity file;
    file.exists = true;
    file.regular = true;
    file.device = dev_t(device);
    file.inode = ino_t(inode);
    file.size = off_t(size);
    file.modifiedNs = modifiedNs;
    return file;
}

QByteArray fileOf(const Journal &journal)
{
    // Reads the journal's file as raw bytes from Journal::Folder(), using its id plus ".jsonl".
    // This shows exactly what has reached the disk so far, independent of the journal's own
    // reader.
    return PosixFiles::readAll(Journal::Folder() + '/' + journal.id().toLatin1() + ".jsonl");
}

// The record types of a journal's file, in order: "run,move,moved".
QByteArray typesIn(const QByteArray &bytes)
{
    // The trailing newline leaves an empty last piece, which is skipped. A line that fails to
    // parse yields an empty object and so an empty type in the list.
    QByteArrayList types;
    for (const QByteArray &line : bytes.split('\n'))
        if (!line.isEmpty())
            types << QJsonDocument::fromJson(line).object().value(QLatin1String("t")).toString().toLatin1();
    return types.join(',');
}

// Boundary values for the unsigned and signed 64-bit fields the records carry.
constexpr quint64 kMaxU64 = std::numeric_limits<quint64>::max();
constexpr qint64 kMinI64 = std::numeric_limits<qint64>::min();
constexpr qint64 kMaxI64 = std::numeric_limits<qint64>::max();

} // namespace

// Before each test function, init points XDG_STATE_HOME at a new temporary folder, and cleanup
// deletes that folder afterwards.
class TestJournal : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mState;

private Q_SLOTS:
    void init();
    void cleanup();
    void jsonLineReadsBack_data();
    void jsonLineReadsBack();
    void recordsReadBack_data();
    void recordsReadBack();
    void confirmationsGoWithTheNextRecord();
};

void TestJournal::init()
{
    // The variable must be set before any Journal is constructed in the test body.
    mState = std::make_unique<QTemporaryDir>();
    QVERIFY(mState->isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(mState->path()));
}

void TestJournal::cleanup()
{
    // Destroying the QTemporaryDir removes the folder together with every journal file written
    // into it.
    mState.reset();
}

// Each kind of value alone in a line, read by the parser the journal reads with.
void TestJournal::jsonLineReadsBack_data()
{
    // kind picks the JsonLine method that writes "v". bytes feeds the text and bytes kinds, and
    // number feeds the number and unsigned kinds.
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("number");

    // Holds bytes 1 through 0x1f; the loop starts at 1, so byte 0 appears only in everyByte.
    QByteArray controls;
    for (char c = 1; c < 0x20; ++c)
        controls += c;
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    QTest::newRow("text: quote and backslash") << QByteArray("text") << QByteArray(R"(a"b\c\"\\)") << qint64(0);
    QTest::newRow("text: every control byte, then DEL") << QByteArray("text") << controls + '\x7f' << qint64(0);
    QTest::newRow("text: UTF-8 beyond ASCII") << QByteArray("text") << QByteArray("é日本\xf0\x9f\x98\x80") << qint64(0);
    QTest::newRow("text: empty") << QByteArray("text") << QByteArray() << qint64(0);
    QTest::newRow("bytes: every byte value") << QByteArray("bytes") << everyByte << qint64(0);
    // Four bytes are one group of three plus one byte, so the Base64 form is 8 characters ending
    // in two '='. Two bytes give 4 characters ending in one '='.
    QTest::newRow("bytes: one past a group of three") << QByteArray("bytes") << QByteArray("\xff\x00\x80\xfe", 4) << qint64(0);
    QTest::newRow("bytes: two past a group of three") << QByteArray("bytes") << QByteArray("\x00\xff", 2) << qint64(0);
    QTest::newRow("number: lowest") << QByteArray("number") << QByteArray() << kMinI64;
    QTest::newRow("number: highest") << QByteArray("number") << QByteArray() << kMaxI64;
    QTest::newRow("number: minus one") << QByteArray("number") << QByteArray() << qint64(-1);
    QTest::newRow("unsigned: highest") << QByteArray("unsigned") << QByteArray() << qint64(-1);
}

void TestJournal::jsonLineReadsBack()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, number);
    std::string out;
    JsonLine line(out, "x\"y");
    if (kind == "text")
        line.Text("v", bytes);
    else if (kind == "bytes")
        line.Bytes("v", bytes).BytesList("list", {bytes, bytes});
    else if (kind == "number")
        line.Number("v", number);
    else
        line.Unsigned("v", quint64(number));
    // The two flags after the value check that the fields written earlier do not break the ones
    // that follow.
    line.Flag("yes", true).Flag("no", false).End();
    // End must finish the record with exactly one newline and no other. A newline inside a field
    // would split the record across lines, and a line-by-line reader such as typesIn would see
    // broken lines.
    QVERIFY(out.size() > 0 && out.back() == '\n');
    const QByteArray written = QByteArray::fromStdString(out).chopped(1);
    QVERIFY2(!written.contains('\n'), written.constData());

    QJsonParseError error;
    const QJsonObject read = QJsonDocument::fromJson(written, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(read.value(QLatin1String("t")).toString(), QStringLiteral("x\"y"));
    const QJsonValue value = read.value(QLatin1String("v"));
    if (kind == "text") {
        QCOMPARE(value.toString(), QString::fromUtf8(bytes));
    } else if (kind == "bytes") {
        QCOMPARE(QByteArray::fromBase64(value.toString().toLatin1()), bytes);
        QCOMPARE(value.toString().toLatin1(), bytes.toBase64());
        for (const QJsonValue &item : read.value(QLatin1String("list")).toArray())
            QCOMPARE(item.toString().toLatin1(), bytes.toBase64());
        QCOMPARE(read.value(QLatin1String("list")).toArray().size(), 2);
    } else if (kind == "number") {
        // QJsonValue reports every number as Double. toInteger returns the exact qint64 only if
        // the parser kept the whole number, so the extremes must come back unrounded.
        QVERIFY(value.isDouble());
        QCOMPARE(value.toInteger(), number);
    } else {
        // The unsigned value is read back as a decimal string, not as a JSON number. toULongLong
        // parses it, so the highest quint64 survives intact.
        QCOMPARE(value.toString().toULongLong(), quint64(number));
    }
    QCOMPARE(read.value(QLatin1String("yes")), QJsonValue(true));
    QCOMPARE(read.value(QLatin1String("no")), QJsonValue(false));
}

// Every record the filing writes, with awkward paths and numbers at the ends
// of their ranges, written by the journal and read back by its reader.
void TestJournal::recordsReadBack_data()
{
    QTest::addColumn<QByteArray>("record"); // what follows the move: moved, failed, trashed
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("family"); // the family folder, or the Trash's place
    QTest::addColumn<Identity>("file");
    // made says whether this move created the family folder. folder is that folder's identity,
    // which is compared only when made is true.
    QTest::addColumn<bool>("made");
    QTest::addColumn<FolderIdentity>("folder");

    // Mixes shell syntax, a leading dash, a newline, a quote, a backslash, control bytes and bytes
    // that are not valid UTF-8, so paths must round-trip as raw bytes.
    const QByteArray hostile = "/f/$(touch x)/`id`/-n\n\"q\\\x01\x1f\x7f/caf\xe9\xff\x80.ttf";
    // Every field of the folder identity sits at or next to a 64-bit limit.
    const FolderIdentity bigFolder{kMaxU64, kMaxU64 - 1, kMinI64};
    QTest::newRow("moved: bytes that are not UTF-8, quotes, controls, 64-bit numbers")
        << QByteArray("moved") << hostile << QByteArray("Fam\"ily\\\n\xe9")
        << identity(kMaxU64, quint64(1) << 63, kMaxI64, -1) << true << bigFolder;
    QTest::newRow("moved: into a folder that was there, before 1970")
        << QByteArray("moved") << QByteArray("/a b/c.otf") << QByteArray("Sans")
        << identity(1, 2, 0, -1234567890123456789) << false << FolderIdentity();
    QTest::newRow("failed")
        << QByteArray("failed") << hostile << QByteArray("\t") << identity(0, kMaxU64, 1, kMinI64)
        << true << FolderIdentity{1, 1, 0};
    QTest::newRow("trashed")
        << QByteArray("trashed") << hostile
        << QByteArray("/home/u/.local/share/Trash/files/caf\xe9\n\"1\".ttf")
        << identity(kMaxU64, kMaxU64, 5, -5) << false << FolderIdentity();
    QTest::newRow("trash failed")
        << QByteArray("trash failed") << QByteArray("/\\") << QByteArray()
        << identity(3, 4, 5, 6) << false << FolderIdentity();
}

void TestJournal::recordsReadBack()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, family);
    QFETCH(Identity, file);
    QFETCH(bool, made);
    QFETCH(FolderIdentity, folder);
    const bool trash = record.startsWith("trash");
    // For trash rows the family column already holds the place in the Trash. Otherwise the
    // destination is built from the source's folder, the family, and the source's file name.
    const QByteArray to = trash ? family : FolderOf(from) + '/' + family + '/' + FileNameOf(from);
    const QByteArray named = "/named/\xe9\"\\\n";

    QString id;
    {
        Journal journal(Origin::Cli, {named, from}, trash);
        // Announces a folder with awkward bytes ahead of the move. This record is checked only
        // indirectly, through unreadLines being 0.
        QVERIFY(journal.WillMakeFolder("/made\n\"in\"/\\\xfe", "F\"\\\n\xe9"));
        const int number = trash ? journal.WillTrash(from, file)
                                 : journal.WillMove(from, to, file, made, folder);
        // Moves are numbered from 0; the later test sees 0, 1, 2.
        QCOMPARE(number, 0);
        if (record == "moved")
            QVERIFY(journal.Moved(number));
        else if (record == "trashed")
            QVERIFY(journal.Trashed(number, to));
        else
            QVERIFY(journal.NotMoved(number));
        // Ending with false is what Read later reports as ended and not stopped.
        QVERIFY(journal.End(false));
        id = journal.id();
    }
    const std::optional<RecordedRun> run = Journal::Read(id);
    QVERIFY(run);
    // Zero unread lines means every line, including those with non-UTF-8 bytes, was parsed.
    QCOMPARE(run->unreadLines, 0);
    QCOMPARE(run->folders, (QList<QByteArray>{named, from}));
    QCOMPARE(run->toTrash, trash);
    QVERIFY(run->ended && !run->stopped);
    QCOMPARE(run->by, QByteArray("cli"));
    // Allows a minute of slack between the run's recorded start and the time of this check.
    QVERIFY(qAbs(run->started.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    QCOMPARE(run->moves.size(), 1);
    const RecordedMove &move = run->moves.first();
    QCOMPARE(move.number, 0);
    QCOMPARE(move.from, from);
    QCOMPARE(move.toTrash, trash);
    QCOMPARE(move.state, record == "moved" || record == "trashed" ? RecordedMove::State::Filed
                                                                  : RecordedMove::State::NotMoved);
    // A failed move into a family folder keeps its planned destination, but a failed move to the
    // Trash records none.
    QCOMPARE(move.to, record == "trash failed" ? QByteArray() : to);
    // The casts compare the platform types as fixed-width integers.
    QCOMPARE(quint64(move.file.device), quint64(file.device));
    QCOMPARE(quint64(move.file.inode), quint64(file.inode));
    QCOMPARE(qint64(move.file.size), qint64(file.size));
    QCOMPARE(move.file.modifiedNs, file.modifiedNs);
    QCOMPARE(move.madeFolder, made);
    // When no folder was made, the default FolderIdentity in the data row is not compared.
    if (made) {
        QCOMPARE(move.folder.device, folder.device);
        QCOMPARE(move.folder.inode, folder.inode);
        QCOMPARE(move.folder.bornNs, folder.bornNs);
    }
}

// A confirmation is not written on its own: it goes first in the next
// record's write, and is written at the end, on closing or when the journal
// goes; meanwhile the journal itself tells it.
void TestJournal::confirmationsGoWithTheNextRecord()
{
    const Identity file = identity(1, 2, 3, 4);
    auto journal = std::make_unique<Journal>(Origin::Window, QList<QByteArray>{"/f"});
    QCOMPARE(journal->WillMove("/f/a.ttf", "/f/A/a.ttf", file, false, {}), 0);
    QVERIFY(journal->Moved(0));
    // Moved(0) has been accepted, but its "moved" record is not in the file yet.
    QCOMPARE(typesIn(fileOf(*journal)), QByteArray("run,move"));
    // The in-memory Read already reports the held confirmation as Filed.
    QCOMPARE(journal->Read().moves.value(0).state, RecordedMove::State::Filed);

    // Before the announcement of a folder, which must stay the last record.
    QVERIFY(journal->WillMakeFolder("/f", "B"));
    QCOMPARE(typesIn(fileOf(*journal)), QByteArray("run,move,moved,mkdir"));
    std::optional<RecordedRun> run = Journal::Read(journal->id());
    QVERIFY(run);
    // The path is the parent "/f" joined with "B". It is reported as unfinished because the mkdir
    // is the last record on disk.
    QCOMPARE(run->unfinishedFolder, QByteArray("/f/B"));
    QCOMPARE(run->moves.value(0).state, RecordedMove::State::Filed);

    QCOMPARE(journal->WillMove("/f/b.ttf", "/f/B/b.ttf", file, false, {}), 1);
    QVERIFY(journal->NotMoved(1));
    QCOMPARE(journal->WillMove("/f/c.ttf", "/f/B/c.ttf", file, false, {}), 2);
    QVERIFY(journal->Moved(2));
    // NotMoved(1) was held too, and went out as "failed" ahead of move 2. Moved(2) is still
    // waiting.
    QCOMPARE(typesIn(fileOf(*journal)), QByteArray("run,move,moved,mkdir,move,failed,move"));

    // Handed on, then let go without an end, as a window that is closed mid-run does.
    const QString id = journal->id();
    Journal handedOn = std::move(*journal);
    journal.reset();
    QCOMPARE(typesIn(fileOf(handedOn)), QByteArray("run,move,moved,mkdir,move,failed,move"));
    { const Journal gone = std::move(handedOn); }
    run = Journal::Read(id);
    QVERIFY(run);
    QCOMPARE(run->moves.size(), 3);
    QCOMPARE(run->moves.at(1).state, RecordedMove::State::NotMoved);
    QCOMPARE(run->moves.at(2).state, RecordedMove::State::Filed);
    QVERIFY(!run->ended);
    QCOMPARE(run->unreadLines, 0);
}

// The tests need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
