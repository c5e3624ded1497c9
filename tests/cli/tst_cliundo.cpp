// SPDX-License-Identifier: GPL-3.0-or-later
// familyfiler-cli --undo and --runs as a script uses them: the real
// executable on real fonts with the real spot, each case with a journal of
// its own, the file tree compared byte for byte.

#include "Engine.h"
#include "Journal.h"

#include "../support/PosixFiles.h"
#include "../support/ProcessRun.h"
#include "../support/TreeListing.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace fs = std::filesystem;
using TreeListing::Tree;

namespace {

using Result = ProcessResult;

// Builds a fixture's path by joining the compile-time FF_FIXTURES_DIR literal, a slash and `name`.
QByteArray fixture(const char *name)
{
    return QByteArray(FF_FIXTURES_DIR "/") + name;
}

// Creates every missing parent folder first, then copies `from` to `path`; the default
// std::filesystem::copy_file options throw if `path` already exists, so each case must put a given
// name only once.
void put(const QByteArray &path, const QByteArray &from)
{
    fs::create_directories(fs::path(path.toStdString()).parent_path());
    fs::copy_file(from.toStdString(), path.toStdString());
}

// A lone 0xE9 byte is not valid UTF-8, so this name only survives undo if the program handles
// paths as raw bytes.
const QByteArray kLatin1Name = "caf\xe9.ttf"; // not UTF-8

// "filed: P -> T" gives "put back: T -> P"; the JSON form likewise.
QByteArray putBackLine(const QByteArray &filed, bool json, bool planned)
{
    // JSON form, traced on {"path": "P", "status": "filed", "to": "T"}: the 9 characters of
    // `{"path": ` are skipped and the path runs up to `, "status"`, giving "P" with its quotes;
    // the 8 characters of `, "to": ` are skipped and the final `}` is dropped, giving "T"; the two
    // are then swapped.
    if (json) {
        const qsizetype to = filed.indexOf(", \"to\": ");
        const QByteArray path = filed.mid(9, filed.indexOf(", \"status\"") - 9);
        const QByteArray target = filed.mid(to + 8, filed.size() - to - 9);
        return "{\"path\": " + target + ", \"status\": \""
               + (planned ? "would-put-back" : "put-back") + "\", \"to\": " + path + '}';
    }
    // Text form: "filed: " is 7 bytes and " -> " is 4, so "filed: P -> T" splits into P and T and
    // is rebuilt as "put back: T -> P".
    const qsizetype arrow = filed.indexOf(" -> ");
    return (planned ? "would put back: " : "put back: ") + filed.mid(arrow + 4) + " -> "
           + filed.mid(7, arrow - 7);
}

// Names and inodes below `root`: a tree of thousands of hard links is
// compared without reading them.
QMap<QByteArray, QByteArray> inodesOf(const QByteArray &root)
{
    // Keys are paths relative to `root`; values are "dir N" or "file N" with N the inode, so two
    // trees match only when the same inode sits under the same name.
    QMap<QByteArray, QByteArray> tree;
    const fs::path base(root.toStdString());
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(base)) {
        struct stat info;
        const QByteArray rel =
            QByteArray::fromStdString(entry.path().lexically_relative(base).string());
        // lstat does not follow symbolic links, so a link is described by its own inode; an entry
        // that cannot be stat'ed is recorded as "unreadable" instead of failing the walk.
        if (::lstat(entry.path().c_str(), &info) != 0)
            tree[rel] = "unreadable";
        else
            tree[rel] = (S_ISDIR(info.st_mode) ? "dir " : "file ")
                        + QByteArray::number(quint64(info.st_ino));
    }
    return tree;
}

} // namespace

// mTemp is the working folder holding the fonts tree, and mState holds the journal, HOME and the
// Trash; both are replaced for every case, so no case sees another's runs.
class TestCliUndo : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mTemp;
    std::unique_ptr<QTemporaryDir> mState;
    QByteArray mRoot;

    // Runs the real CLI binary with mTemp as its working folder, so a relative "Fonts" argument
    // resolves to mRoot/Fonts.
    Result run(const QStringList &arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The journal lives under XDG_STATE_HOME, so pointing it at mState keeps this case's runs
        // apart.
        environment.insert(QStringLiteral("XDG_STATE_HOME"), mState->path());
        // A Trash of the case's own, on the fonts' file system.
        environment.insert(QStringLiteral("HOME"), mState->path());
        // The Trash is looked up under XDG_DATA_HOME, which duplicatesToTheTrashAndBack reads back
        // as mState/data/Trash.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), mState->path() + QStringLiteral("/data"));
        return RunProcess(QStringLiteral(FF_CLI_BINARY), arguments, mTemp->path(), {}, environment);
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void undoRestoresTheTree_data();
    void undoRestoresTheTree();
    void undoKeepsWhatChanged();
    void undoPassesOverARunThatMovedNothing();
    void undoAfterKillRestoresTheTree();
    void unrecordedFontsStay();
    void duplicatesToTheTrashAndBack_data();
    void duplicatesToTheTrashAndBack();
    void usageAndNothingToUndo_data();
    void usageAndNothingToUndo();
};

// Runs before every case, data rows included, giving each its own empty fonts tree and journal.
void TestCliUndo::init()
{
    mTemp = std::make_unique<QTemporaryDir>();
    mState = std::make_unique<QTemporaryDir>();
    QVERIFY(mTemp->isValid() && mState->isValid());
    // mRoot is kept as local 8-bit bytes because the expected output lines are built from it byte
    // for byte.
    mRoot = QFile::encodeName(mTemp->path());
    // The run started in-process (as the window) records in the same journal.
    qputenv("XDG_STATE_HOME", QFile::encodeName(mState->path()));
}

// The tree is removed through std::filesystem before the QTemporaryDir objects are reset, so a
// non-UTF-8 name such as kLatin1Name cannot be left behind.
void TestCliUndo::cleanup()
{
    // QTemporaryDir cannot remove a name that is not UTF-8.
    fs::remove_all(mRoot.toStdString());
    mTemp.reset();
    mState.reset();
}

// Each row runs the whole undo sequence once in plain text and once with --json.
void TestCliUndo::undoRestoresTheTree_data()
{
    QTest::addColumn<bool>("json");
    QTest::newRow("text") << false;
    QTest::newRow("json") << true;
}

// Folders the run made go; family folders that were there stay, the user's
// empty one too; a name that is not UTF-8 comes back byte for byte.
void TestCliUndo::undoRestoresTheTree()
{
    QFETCH(bool, json);
    const QByteArray fonts = mRoot + "/Fonts/";
    const QByteArray latin = fixture("latin.ttf");
    put(fonts + "a.ttf", latin);
    put(fonts + kLatin1Name, latin);
    // A font two folders deep, to check that undo puts it back into the nested path.
    put(fonts + "deep/er/alpha.otf", fixture("alpha.otf"));
    put(fonts + "had/latin.ttf", latin);
    put(fonts + "had/Latin Sans/old.ttf", latin);
    put(fonts + "empty/alpha.otf", fixture("alpha.otf"));
    // A user-made empty family folder, which undo must leave in place.
    fs::create_directories(QByteArray(fonts + "empty/Alpha").toStdString());
    // A font with no family name cannot be filed, which is why the filing run exits 1.
    put(fonts + "nameless.ttf", fixture("no_family.ttf"));
    // Snapshot taken before any run; undo must bring the tree back to exactly this.
    const Tree before = TreeListing::Of(mRoot);
    const QStringList form = json ? QStringList{QStringLiteral("--json")} : QStringList{};

    const Result filed = run(form + QStringList{QStringLiteral("Fonts")});
    QVERIFY2(filed.finished, filed.err.constData());
    QCOMPARE(filed.exitCode, 1); // nameless.ttf stays
    QList<QByteArray> planned, undone;
    // Only filed lines are turned into put-back lines, and each is prepended, because undo reports
    // its moves in the reverse of the order they were made.
    for (const QByteArray &line : filed.lines()) {
        if (json ? !line.contains("\"status\": \"filed\"") : !line.startsWith("filed: "))
            continue;
        planned.prepend(putBackLine(line, json, true));
        undone.prepend(putBackLine(line, json, false));
    }
    // Five moves are expected from this fixture set.
    QCOMPARE(undone.size(), 5);
    const Tree after = TreeListing::Of(mRoot);
    QVERIFY(after != before);

    const Result listed = run({QStringLiteral("--runs")});
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listed.lines().size(), 1);
    const QByteArray runLine = listed.lines().first();
    // A --runs line shows the origin, the number moved, the undo state and the folder the run was
    // given; the run id is the first word.
    QVERIFY2(runLine.contains(QByteArray("  cli  5 fonts moved  not undone  " + mRoot + "/Fonts")),
             runLine.constData());
    const QByteArray id = runLine.left(runLine.indexOf(' '));
    QVERIFY(Filing::Journal::IsRunId(QString::fromLatin1(id)));

    // The dry run must print the planned put-backs in the same order as the real undo, and leave
    // the tree as the filing run left it.
    const Result dry = run(form + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--undo")});
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(dry.lines(), planned);
    QCOMPARE(TreeListing::Of(mRoot), after);

    const Result back = run(form + QStringList{QStringLiteral("--undo")});
    // stderr must be empty on a full undo, and stdout must list every put-back.
    QVERIFY2(back.err.isEmpty(), back.err.constData());
    QCOMPARE(back.exitCode, 0);
    QCOMPARE(back.lines(), undone);
    QCOMPARE(TreeListing::Of(mRoot), before);

    // After undo the JSON listing still counts 5 moved but 0 filed, with undone set.
    const Result status = run({QStringLiteral("--runs"), QStringLiteral("--json")});
    const QJsonObject listedRun = QJsonDocument::fromJson(status.lines().value(0)).object();
    QCOMPARE(listedRun.value(QLatin1String("id")).toString().toLatin1(), id);
    QCOMPARE(listedRun.value(QLatin1String("moved")).toInt(), 5);
    QCOMPARE(listedRun.value(QLatin1String("filed")).toInt(), 0);
    QCOMPARE(listedRun.value(QLatin1String("undone")).toBool(), true);

    // With the only run already undone, a bare --undo fails with exit code 1, writes only to
    // stderr and leaves the tree alone.
    const Result again = run({QStringLiteral("--undo")});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains("nothing to undo"), again.err.constData());
    QVERIFY(again.out.isEmpty());
    QCOMPARE(TreeListing::Of(mRoot), before);
}

// A run made from the window is undone from the command line: what changed
// meanwhile stays, with its reason, and the rest goes back.
void TestCliUndo::undoKeepsWhatChanged()
{
    const QByteArray fonts = mRoot + "/Fonts/";
    put(fonts + "x.ttf", fixture("latin.ttf"));
    put(fonts + "y.otf", fixture("alpha.otf"));
    // A journal opened in-process with the Window origin writes under the XDG_STATE_HOME set in
    // init, so the CLI sees this run.
    Filing::Journal journal(Filing::Origin::Window, {mRoot + "/Fonts"});
    Filing::Batch(FF_SPOT_PATH).Run({fonts + "x.ttf", fonts + "y.otf"}, Filing::Mode::File, nullptr,
                                    nullptr, &journal);
    // End closes the run; the test depends on it returning true.
    QVERIFY(journal.End(false));
    const QByteArray x = fonts + "Latin Sans/x.ttf";
    // The filed x.ttf is unlinked and a new file written under its name, so both its bytes and its
    // inode differ from what the journal recorded.
    QCOMPARE(::unlink(x.constData()), 0);
    QVERIFY(PosixFiles::writeBytes(x, "not the font"));

    const Result back = run({QStringLiteral("--json"), QStringLiteral("--undo")});
    // Exit 1 because one font could not go back; y.otf is put back first and x.ttf is reported as
    // kept with the reason "changed".
    QCOMPARE(back.exitCode, 1);
    QCOMPARE(back.lines(),
             (QList<QByteArray>{"{\"path\": \"" + fonts + "Alpha/y.otf\", \"status\": \"put-back\", "
                                "\"to\": \"" + fonts + "y.otf\"}",
                                "{\"path\": \"" + x + "\", \"status\": \"kept\", \"reason\": \"changed\"}"}));
    QCOMPARE(PosixFiles::readAll(x), QByteArray("not the font"));
    QVERIFY(!fs::exists(QByteArray(fonts + "x.ttf").toStdString()));
    // The Alpha folder made by the run goes once y.otf has left it.
    QVERIFY(!fs::exists(QByteArray(fonts + "Alpha").toStdString()));

    const Result listed = run({QStringLiteral("--runs")});
    QVERIFY2(listed.out.contains("  window  2 fonts moved  undone, 1 could not go back  "),
             listed.out.constData());
    // Undone as far as it could go: nothing newer to undo.
    QCOMPARE(run({QStringLiteral("--undo")}).exitCode, 1);
    // Naming the run id undoes it again, and it again reports the changed file as kept, in text
    // form.
    const Result text = run({QStringLiteral("--undo"), journal.id()});
    QCOMPARE(text.exitCode, 1);
    QCOMPARE(text.lines(), QList<QByteArray>{"kept (changed): " + x});
}

// A run killed after recording its first move but before making it has
// nothing to undo: --undo goes on to the run before it.
void TestCliUndo::undoPassesOverARunThatMovedNothing()
{
    put(mRoot + "/Fonts/a/x.ttf", fixture("latin.ttf"));
    put(mRoot + "/Fonts/b/y.ttf", fixture("latin.ttf"));
    const Tree before = TreeListing::Of(mRoot);
    // A first real run files Fonts/a/x.ttf and is the one undo should reach.
    QCOMPARE(run({QStringLiteral("Fonts/a")}).exitCode, 0);
    const Tree filed = TreeListing::Of(mRoot);
    {
        const QByteArray y = mRoot + "/Fonts/b/y.ttf";
        // The second run's journal records a move for y.ttf with WillMove, which returns 0 here;
        // the block then ends with no End call and no move made, as a run killed between recording
        // and moving would leave it.
        Filing::Journal killed(Filing::Origin::Cli, {mRoot + "/Fonts/b"});
        QCOMPARE(killed.WillMove(y, mRoot + "/Fonts/b/Latin Sans/y.ttf", Filing::Identity::Of(y),
                                 false, {}),
                 0);
    }
    // The dry run plans just one put-back, the x.ttf move of the earlier run.
    QCOMPARE(run({QStringLiteral("--dry-run"), QStringLiteral("--undo")}).lines().size(), 1);
    QCOMPARE(TreeListing::Of(mRoot), filed);
    const Result back = run({QStringLiteral("--undo")});
    QCOMPARE(back.exitCode, 0);
    QCOMPARE(back.lines(), QList<QByteArray>{"put back: " + mRoot + "/Fonts/a/Latin Sans/x.ttf -> "
                                             + mRoot + "/Fonts/a/x.ttf"});
    QCOMPARE(TreeListing::Of(mRoot), before);
    const QList<QByteArray> runs = run({QStringLiteral("--runs")}).lines();
    QCOMPARE(runs.size(), 2);
    // The later, stopped run is listed first and shows that it moved nothing; the earlier run is
    // now undone.
    QVERIFY2(runs.at(0).contains("  0 fonts moved (stopped)  nothing moved  "), runs.at(0).constData());
    QVERIFY2(runs.at(1).contains("  1 font moved  undone  "), runs.at(1).constData());
}

// A run killed (-9) in the middle of thousands of fonts is put back whole:
// every move was recorded before it was made.
void TestCliUndo::undoAfterKillRestoresTheTree()
{
    const QByteArray originals = mRoot + "/originals/";
    // The three faces are copied from the system DejaVu folder, so this case needs those fonts
    // installed.
    const QList<QByteArray> faces{"DejaVuSans.ttf", "DejaVuSerif.ttf", "DejaVuSansMono.ttf"};
    for (const QByteArray &face : faces)
        put(originals + face, "/usr/share/fonts/truetype/dejavu/" + face);
    const QByteArray fonts = mRoot + "/Fonts/";
    constexpr int kFonts = 3000;
    for (int i = 0; i < kFonts; ++i) {
        // i / 300 spreads the 3000 names over ten folders d0 to d9 of 300 each, and i % 3 cycles
        // the three faces.
        const QByteArray folder = fonts + "d" + QByteArray::number(i / 300) + '/';
        fs::create_directories(folder.toStdString());
        const QByteArray name = folder + "f" + QByteArray::number(i) + ".ttf";
        // Hard links make 3000 names share three inodes, so the tree is cheap to build and
        // inodesOf compares it without reading any bytes.
        QCOMPARE(::link(QByteArray(originals + faces.at(i % 3)).constData(), name.constData()), 0);
    }
    // A family folder that was there before the run stays.
    fs::create_directories(QByteArray(fonts + "d0/DejaVu Sans").toStdString());
    QCOMPARE(::link(QByteArray(originals + faces.at(0)).constData(),
                    QByteArray(fonts + "d0/DejaVu Sans/old.ttf").constData()),
             0);
    const auto before = inodesOf(mRoot);

    // QProcess is used directly instead of RunProcess so that output can be read while the run
    // goes on and the process killed part way.
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), mState->path());
    cli.setProcessEnvironment(environment);
    cli.setWorkingDirectory(mTemp->path());
    cli.start(QStringLiteral(FF_CLI_BINARY), {QStringLiteral("Fonts")});
    QVERIFY(cli.waitForStarted());
    int filed = 0;
    QElapsedTimer waited;
    waited.start();
    // Waits until 300 "filed: " lines have been read, the process ends, or 120 seconds pass,
    // whichever comes first.
    while (filed < 300 && cli.state() == QProcess::Running && waited.elapsed() < 120000) {
        cli.waitForReadyRead(1000);
        while (cli.canReadLine())
            filed += cli.readLine().startsWith("filed: ") ? 1 : 0;
    }
    // If the run finished before it was killed, the case proves nothing, so it fails here.
    QVERIFY2(cli.state() == QProcess::Running, "the run ended before it could be killed");
    // On Unix QProcess::kill sends SIGKILL, so the run gets no chance to finish its journal.
    cli.kill();
    QVERIFY(cli.waitForFinished());
    QVERIFY(inodesOf(mRoot) != before);

    const QList<QByteArray> runs = run({QStringLiteral("--runs")}).lines();
    QCOMPARE(runs.size(), 1);
    const Result back = run({QStringLiteral("--undo")});
    QVERIFY2(back.err.isEmpty(), back.err.constData());
    QCOMPARE(back.exitCode, 0);
    // Every printed move was recorded before it was made, so undo must put back at least as many
    // fonts as were seen filed.
    QVERIFY2(back.lines().size() >= filed, runs.first().constData());
    QCOMPARE(inodesOf(mRoot), before);
}

// A move that cannot be recorded is not made: nothing could undo it.
void TestCliUndo::unrecordedFontsStay()
{
    put(mRoot + "/Fonts/a.ttf", fixture("latin.ttf"));
    // A regular file where the journal's folder would go, so the journal cannot be created.
    const QByteArray notAFolder = mRoot + "/state";
    QVERIFY(PosixFiles::writeBytes(notAFolder, "a file where the journal's folder would be"));
    const Tree before = TreeListing::Of(mRoot);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QFile::decodeName(notAFolder));
    const Result r = RunProcess(QStringLiteral(FF_CLI_BINARY), {QStringLiteral("Fonts")},
                                mTemp->path(), {}, environment);
    QCOMPARE(r.exitCode, 1);
    // The move is refused before it is made: the font is reported kept with the reason, and the
    // run exits 1.
    QCOMPARE(r.lines(), QList<QByteArray>{"kept (move-failed: journal could not be written): "
                                          + mRoot + "/Fonts/a.ttf"});
    QVERIFY2(r.err.contains("cannot write the journal in"), r.err.constData());
    QCOMPARE(TreeListing::Of(mRoot), before);

    // Where both streams go to one place, the complaint follows the line it explains.
    const Result merged = RunProcess(QStringLiteral(FF_CLI_BINARY), {QStringLiteral("Fonts")},
                                     mTemp->path(), {}, environment,
                                     [] { ::dup2(STDOUT_FILENO, STDERR_FILENO); });
    QCOMPARE(merged.lines().size(), 2);
    QCOMPARE(merged.lines().at(0), r.lines().at(0));
    QVERIFY2(merged.lines().at(1).startsWith("familyfiler-cli: cannot write the journal in"),
             merged.out.constData());
}

void TestCliUndo::duplicatesToTheTrashAndBack_data()
{
    QTest::addColumn<bool>("json");
    QTest::newRow("text") << false;
    QTest::newRow("json") << true;
}

// The same bytes in the family folder: kept as a duplicate, then moved to the
// Trash; a different file of the name stays as exists. --undo takes back the
// Trash first, then the filing, and the tree is as it was, byte for byte.
void TestCliUndo::duplicatesToTheTrashAndBack()
{
    QFETCH(bool, json);
    const QByteArray fonts = mRoot + "/Fonts/";
    put(fonts + "a.ttf", fixture("latin.ttf"));
    // Same bytes already in the family folder: a.ttf is kept as a duplicate and then trashed.
    put(fonts + "Latin Sans/a.ttf", fixture("latin.ttf"));
    put(fonts + "b.ttf", fixture("latin.ttf"));
    // Different bytes under the same name: b.ttf is kept as "exists" and is not trashed.
    put(fonts + "Latin Sans/b.ttf", fixture("alpha.otf"));
    put(fonts + "k.ttf", fixture("korean.ttf"));
    const Tree before = TreeListing::Of(mRoot);
    const QStringList form = json ? QStringList{QStringLiteral("--json")} : QStringList{};

    // One command gives two runs: the filing and then the Trash run, which --runs lists first.
    const Result filed = run(form + QStringList{QStringLiteral("--trash-duplicates"), QStringLiteral("Fonts")});
    QVERIFY2(filed.finished, filed.err.constData());
    QCOMPARE(filed.exitCode, 1); // b.ttf stays
    const QByteArray a = fonts + "a.ttf";
    const QByteArrayList expected =
        json ? QByteArrayList{"{\"path\": \"" + a + "\", \"status\": \"kept\", \"reason\": \"duplicate\"}",
                              "{\"path\": \"" + fonts + "b.ttf\", \"status\": \"kept\", \"reason\": \"exists\"}",
                              "{\"path\": \"" + a + "\", \"status\": \"trashed\"}"}
             : QByteArrayList{"kept (duplicate): " + a, "kept (exists): " + fonts + "b.ttf",
                              "trashed: " + a};
    for (const QByteArray &line : expected)
        QVERIFY2(filed.lines().contains(line), filed.out.constData());
    QVERIFY(!QFile::exists(QFile::decodeName(a)));
    // The Trash is found under XDG_DATA_HOME as set by run, and the trashed file must hold the
    // fixture's exact bytes.
    const QByteArray trash = QFile::encodeName(mState->path()) + "/data/Trash/files/a.ttf";
    QCOMPARE(PosixFiles::readAll(trash), PosixFiles::readAll(fixture("latin.ttf")));

    const QList<QByteArray> runs = run({QStringLiteral("--runs")}).lines();
    QCOMPARE(runs.size(), 2);
    QVERIFY2(runs.first().contains("  cli  1 font moved to the Trash  not undone  "), runs.first().constData());

    // The first --undo takes back only the newest run, the Trash move, and removes both the file
    // and its .trashinfo from the Trash.
    const Result fromTrash = run({QStringLiteral("--undo")});
    QCOMPARE(fromTrash.exitCode, 0);
    QCOMPARE(fromTrash.lines(), QByteArrayList{"put back: " + trash + " -> " + a});
    QVERIFY(!QFile::exists(QFile::decodeName(trash)));
    QVERIFY(!QFile::exists(QFile::decodeName(QFile::encodeName(mState->path()) + "/data/Trash/info/a.ttf.trashinfo")));
    // The second --undo reverses the filing run, after which the tree matches the snapshot.
    const Result unfiled = run({QStringLiteral("--undo")});
    QCOMPARE(unfiled.exitCode, 0);
    QCOMPARE(TreeListing::Of(mRoot), before);
}

void TestCliUndo::usageAndNothingToUndo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");

    // Exit code 1 means nothing could be undone; exit code 2 means the arguments were refused.
    QTest::newRow("nothing recorded") << QStringList{"--undo"} << 1 << QByteArray("nothing to undo");
    QTest::newRow("a run never recorded")
        << QStringList{"--undo", "20200101T000000.000-1"} << 1
        << QByteArray("no run 20200101T000000.000-1 is recorded");
    QTest::newRow("--undo=ID") << QStringList{"--undo=20200101T000000.000-1"} << 1
                               << QByteArray("no run 20200101T000000.000-1 is recorded");
    // A value that does not parse as a run id, such as a relative path, is refused as usage.
    QTest::newRow("not a run id") << QStringList{"--undo", "../../x"} << 2
                                  << QByteArray("not a run id: ../../x");
    QTest::newRow("two ids") << QStringList{"--undo", "a", "b"} << 2
                             << QByteArray("--undo takes one run id");
    QTest::newRow("--runs with a path") << QStringList{"--runs", "Fonts"} << 2
                                        << QByteArray("--runs takes no PATH");
    // An empty journal is not an error for --runs: it exits 0, but still writes its notice to
    // stderr.
    QTest::newRow("--runs, none recorded") << QStringList{"--runs"} << 0
                                           << QByteArray("no runs recorded in");
    QTest::newRow("--trash-duplicates with --dry-run")
        << QStringList{"--trash-duplicates", "--dry-run", "Fonts"} << 2
        << QByteArray("--trash-duplicates goes with a run only");
    QTest::newRow("--trash-duplicates with --undo") << QStringList{"--undo", "--trash-duplicates"}
                                                    << 2 << QByteArray("--trash-duplicates goes with a run only");
}

// Every row must leave stdout empty and the fonts tree untouched, whatever the exit code.
void TestCliUndo::usageAndNothingToUndo()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    put(mRoot + "/Fonts/a.ttf", fixture("latin.ttf"));
    const Tree before = TreeListing::Of(mRoot);
    const Result r = run(arguments);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(err), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QCOMPARE(TreeListing::Of(mRoot), before);
}

// A QTest main with no GUI application, since every case runs the command-line binary or the
// engine directly.
QTEST_GUILESS_MAIN(TestCliUndo)
#include "tst_cliundo.moc"
