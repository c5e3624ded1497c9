// familyfiler-cli as a script runs it: the real executable on real fonts with
// the real spot, its output lines, its exit status and the file tree after.

#include "Cli.h"

#include <QCryptographicHash>
#include <QProcess>

#include <csignal>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Result
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QList<QByteArray> lines() const { return out.split('\n').mid(0, out.count('\n')); }
};

Result run(const QStringList &arguments, const QString &folder,
           const QString &program = QStringLiteral(FF_CLI_BINARY), const QByteArray &input = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Result result;
    if (!process.waitForStarted(30000))
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Each JSON line's "path" and "to" turned back into bytes the way a Python
// script would (os.fsencode), written as hex: "<path> <to>".
QList<QByteArray> pythonDecoded(const QByteArray &jsonLines)
{
    const QString script = QStringLiteral(
        "import json, os, sys\n"
        "for line in sys.stdin.buffer:\n"
        "    o = json.loads(line)\n"
        "    print(' '.join(os.fsencode(o[k]).hex() for k in ('path', 'to') if k in o))\n");
    const Result r = run({QStringLiteral("-c"), script}, QStringLiteral("."),
                         QStringLiteral(FF_PYTHON), jsonLines);
    if (!r.finished || r.exitCode != 0)
        return {QByteArray("python failed: ") + r.err};
    return r.lines();
}

QByteArray fixture(const char *name)
{
    return QByteArray(FF_FIXTURES_DIR "/") + name;
}

void put(const QByteArray &path, const QByteArray &from)
{
    fs::create_directories(fs::path(path.toStdString()).parent_path());
    fs::copy_file(from.toStdString(), path.toStdString());
}

// Relative path -> what is there: "dir", "link <target>" or "file <sha1>".
using Tree = QMap<QByteArray, QByteArray>;

Tree snapshot(const QByteArray &root)
{
    Tree tree;
    const fs::path base(root.toStdString());
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(base)) {
        const QByteArray rel = QByteArray::fromStdString(entry.path().lexically_relative(base).string());
        if (entry.is_symlink()) {
            tree[rel] = "link " + QByteArray::fromStdString(fs::read_symlink(entry.path()).string());
        } else if (entry.is_directory()) {
            tree[rel] = "dir";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            tree[rel] = "file " + QCryptographicHash::hash(QByteArray::fromStdString(bytes),
                                                           QCryptographicHash::Sha1).toHex();
        }
    }
    return tree;
}

// What happens to one font of the tree below, relative to its Fonts folder.
struct Expected
{
    QByteArray path;
    const char *status; // as a real run reports it
    QByteArray to;      // filed: where it goes
    const char *reason; // kept: why
};

const QByteArray kLatin1Name = "caf\xe9.ttf"; // not UTF-8: é in Latin-1

// Finder order of the full paths: numbers by value, case ignored.
QList<Expected> expectedRun()
{
    return {
        {"b/font2.ttf", "filed", "b/Latin Sans/font2.ttf", nullptr},
        {"b/Font9.ttf", "filed", "b/Latin Sans/Font9.ttf", nullptr},
        {"b/font10.ttf", "filed", "b/Latin Sans/font10.ttf", nullptr},
        {kLatin1Name, "filed", "Latin Sans/" + kLatin1Name, nullptr},
        {"clash/Latin Sans/latin.ttf", "already-filed", {}, nullptr},
        {"clash/latin.ttf", "kept", {}, "exists"},
        {"deep/er/still/alpha.otf", "filed", "deep/er/still/Alpha/alpha.otf", nullptr},
        {"Latin Sans/latin.ttf", "already-filed", {}, nullptr},
        {"nameless.ttf", "kept", {}, "no-name"},
    };
}

// Written by hand: bytes that are not UTF-8 become \udcXX.
QByteArray json(const QByteArray &bytes)
{
    return '"' + QByteArray(bytes).replace("\xe9", "\\udce9") + '"';
}

QByteArray display(const QByteArray &bytes)
{
    return QByteArray(bytes).replace("\xe9", "\xef\xbf\xbd"); // U+FFFD
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonString_data();
    void jsonString();
    void filesTreeAndDryRunPredicts();
    void exitStatus_data();
    void exitStatus();
    void missingTool();
    void interruptStopsAfterTheFontInHand();
};

void TestCli::jsonString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QByteArray("/fonts/a b.otf") << QByteArray(R"("/fonts/a b.otf")");
    QTest::newRow("quote, backslash, controls")
        << QByteArray("a\"b\\c\nd\te\x01\x1f\x7f") << QByteArray(R"("a\"b\\c\nd\te\u0001\u001f)" "\x7f\"");
    QTest::newRow("valid UTF-8 as it is")
        << QByteArray("é日本\xf0\x9f\x98\x80") << QByteArray("\"é日本\xf0\x9f\x98\x80\"");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.ttf") << QByteArray(R"("caf\udce9.ttf")");
    QTest::newRow("lone continuation bytes")
        << QByteArray("\x80\xbf") << QByteArray(R"("\udc80\udcbf")");
    QTest::newRow("sequence cut short, then ASCII")
        << QByteArray("\xe2\x82" "A") << QByteArray(R"("\udce2\udc82A")");
    QTest::newRow("sequence cut short at the end") << QByteArray("x\xf0\x9f\x98")
                                                   << QByteArray(R"("x\udcf0\udc9f\udc98")");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray(R"("\udcc0\udcaf")");
    QTest::newRow("encoded surrogate")
        << QByteArray("\xed\xa0\x80") << QByteArray(R"("\udced\udca0\udc80")");
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QByteArray(R"("\udcf4\udc90\udc80\udc80")");
    QTest::newRow("0xff, then valid") << QByteArray("\xff\xc3\xa9") << QByteArray("\"\\udcff\xc3\xa9\"");
}

void TestCli::jsonString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    const QByteArray written = Cli::JsonString(bytes);
    QCOMPARE(written, expected);
    // A script gets the exact bytes back.
    const QList<QByteArray> decoded = pythonDecoded("{\"path\": " + written + "}\n");
    QCOMPARE(decoded, QList<QByteArray>{bytes.toHex()});
}

void TestCli::filesTreeAndDryRunPredicts()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray root = QFile::encodeName(temp.path());
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const std::unique_ptr<const char, void (*)(const char *)> removeAll(
        root.constData(), [](const char *path) { fs::remove_all(path); });
    const QByteArray fonts = root + "/Fonts/";
    const QByteArray latin = fixture("latin.ttf");
    put(fonts + "b/font10.ttf", latin);
    put(fonts + "b/Font9.ttf", latin);
    put(fonts + "b/font2.ttf", latin);
    put(fonts + kLatin1Name, latin);
    put(fonts + "deep/er/still/alpha.otf", fixture("alpha.otf"));
    put(fonts + "Latin Sans/latin.ttf", latin);
    put(fonts + "clash/latin.ttf", latin);
    put(fonts + "clash/Latin Sans/latin.ttf", latin);
    put(fonts + "nameless.ttf", fixture("no_family.ttf"));
    put(fonts + "notes.txt", FF_SOURCE_DIR "/README.md");
    put(root + "/Outside/outside.ttf", latin);
    // Links are not followed: neither a folder's nor a font's.
    fs::create_symlink("../Outside", QByteArray(fonts + "linked").toStdString());
    fs::create_symlink("../Outside/outside.ttf", QByteArray(fonts + "link.ttf").toStdString());
    const Tree before = snapshot(root);

    // Relative paths, and a font named twice: it is filed once, shown absolute.
    const QStringList paths{QStringLiteral("Fonts"), QStringLiteral("Fonts/nameless.ttf")};
    QList<QByteArray> text, planned, filed, decoded;
    for (const Expected &e : expectedRun()) {
        const QByteArray path = fonts + e.path;
        const QByteArray to = fonts + e.to;
        const QByteArray status = e.status;
        QByteArray line = "{\"path\": " + json(path) + ", \"status\": ";
        if (status == "filed") {
            text << "would file: " + display(path) + " -> " + display(to);
            planned << line + "\"would-file\", \"to\": " + json(to) + '}';
            filed << line + "\"filed\", \"to\": " + json(to) + '}';
            decoded << path.toHex() + ' ' + to.toHex();
            continue;
        }
        if (status == "kept") {
            text << "kept (" + QByteArray(e.reason) + "): " + display(path);
            line += "\"kept\", \"reason\": \"" + QByteArray(e.reason) + "\"}";
        } else {
            text << "already filed: " + display(path);
            line += "\"already-filed\"}";
        }
        planned << line;
        filed << line;
        decoded << path.toHex();
    }

    const Result plain = run(QStringList{QStringLiteral("--dry-run")} + paths, temp.path());
    QVERIFY2(plain.finished, plain.err.constData());
    QCOMPARE(plain.lines(), text);
    QCOMPARE(plain.exitCode, 1);
    QCOMPARE(snapshot(root), before);

    const Result dry = run(QStringList{QStringLiteral("--json"), QStringLiteral("-n")} + paths, temp.path());
    QCOMPARE(dry.lines(), planned);
    QCOMPARE(dry.exitCode, 1);
    QCOMPARE(pythonDecoded(dry.out), decoded);
    QCOMPARE(snapshot(root), before);

    // The real run does exactly what the dry run said.
    const Result real = run(QStringList{QStringLiteral("--json")} + paths, temp.path());
    QCOMPARE(real.lines(), filed);
    QCOMPARE(real.exitCode, 1);
    QCOMPARE(QByteArray(real.out).replace("\"filed\"", "\"would-file\""), dry.out);
    Tree after = before;
    for (const Expected &e : expectedRun()) {
        if (QByteArray(e.status) != "filed")
            continue;
        const QByteArray from = "Fonts/" + e.path;
        const QByteArray to = "Fonts/" + e.to;
        after[to] = after.take(from);
        after[to.left(to.lastIndexOf('/'))] = "dir";
    }
    QCOMPARE(snapshot(root), after);

    // Again: what was filed is now already filed; the two kept fonts stay kept.
    const Result again = run({QStringLiteral("--json"), QStringLiteral("Fonts")}, temp.path());
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.lines().size(), expectedRun().size());
    QCOMPARE(again.out.count("\"already-filed\""), 7);
    QCOMPARE(again.out.count("\"kept\""), 2);
    QCOMPARE(snapshot(root), after);
}

void TestCli::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // part of standard output; @ stands for the folder
    QTest::addColumn<QByteArray>("err"); // part of standard error
    QTest::addColumn<bool>("changes");   // the tree changed

    const QString dir = QStringLiteral("f");
    QTest::newRow("filed") << QStringList{dir} << 0
                           << QByteArray("filed: @/f/latin.ttf -> @/f/Latin Sans/latin.ttf\n")
                           << QByteArray() << true;
    QTest::newRow("would file") << QStringList{QStringLiteral("--dry-run"), dir} << 0
                                << QByteArray("would file: @/f/latin.ttf -> @/f/Latin Sans/latin.ttf\n")
                                << QByteArray() << false;
    QTest::newRow("a name after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("-dash.ttf")} << 0
        << QByteArray("filed: @/-dash.ttf -> @/Latin Sans/-dash.ttf\n") << QByteArray() << true;
    QTest::newRow("no path") << QStringList{QStringLiteral("--json")} << 2 << QByteArray()
                             << QByteArray("no PATH given") << false;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), dir} << 2
                                    << QByteArray() << QByteArray("unknown option --frobnicate")
                                    << false;
    QTest::newRow("missing path: nothing moves")
        << QStringList{dir, QStringLiteral("nowhere")} << 2 << QByteArray()
        << QByteArray("nowhere: no such file or folder") << false;
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                          << QByteArray("is written as the escape \\udcXX (XX its value, 80 to ff),")
                          << QByteArray() << false;
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QByteArray("familyfiler-cli 3.2.2\nCopyright 2026 the familyfiler "
                                           "developers.\nLicense GPL-3.0-or-later: ")
                             << QByteArray() << false;
}

void TestCli::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(bool, changes);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray root = QFile::encodeName(temp.path());
    put(root + "/f/latin.ttf", fixture("latin.ttf"));
    put(root + "/-dash.ttf", fixture("latin.ttf"));
    const Tree before = snapshot(root);

    const Result r = run(arguments, temp.path());
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.out.contains(QByteArray(out).replace("@", root)), r.out.constData());
    if (out.isEmpty())
        QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(err), r.err.constData());
    if (changes)
        QVERIFY(snapshot(root) != before);
    else
        QCOMPARE(snapshot(root), before);
}

void TestCli::missingTool()
{
    // The program in a tree of its own, with no libexec/familyfiler/spot beside it.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString program = temp.filePath(QStringLiteral("tree/bin/familyfiler-cli"));
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("tree/bin"))));
    QVERIFY(QFile::copy(QStringLiteral(FF_CLI_BINARY), program));
    const QByteArray root = QFile::encodeName(temp.path());
    put(root + "/f/latin.ttf", fixture("latin.ttf"));
    const Tree before = snapshot(root);

    const Result r = run({QStringLiteral("f")}, temp.path(), program);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains("afdko-bin"), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QCOMPARE(snapshot(root), before);
}

// Ctrl+C: the run stops after the font in hand; each font is filed or untouched.
void TestCli::interruptStopsAfterTheFontInHand()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString program = temp.filePath(QStringLiteral("tree/bin/familyfiler-cli"));
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("tree/bin"))));
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("tree/libexec/familyfiler"))));
    QVERIFY(QFile::copy(QStringLiteral(FF_CLI_BINARY), program));
    // A tool that speaks spot's protocol, slowly, so that the run is long.
    QFile tool(temp.filePath(QStringLiteral("tree/libexec/familyfiler/spot")));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\nshift 2\nfor f; do sleep 0.02; " FF_SPOT_PATH " -t name=3 \"$f\"; done\n");
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray root = QFile::encodeName(temp.path());
    for (int i = 0; i < 200; ++i)
        put(root + "/f/font" + QByteArray::number(i) + ".ttf", fixture("latin.ttf"));

    QProcess process;
    process.setWorkingDirectory(temp.path());
    process.start(program, {QStringLiteral("f")});
    QVERIFY(process.waitForReadyRead(30000));
    QVERIFY(::kill(pid_t(process.processId()), SIGINT) == 0);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    const QList<QByteArray> told = process.readAllStandardOutput().split('\n');
    int filed = 0;
    for (int i = 0; i < 200; ++i) {
        const QByteArray name = "font" + QByteArray::number(i) + ".ttf";
        const bool there = fs::exists(QByteArray(root + "/f/" + name).toStdString());
        const bool moved = fs::exists(QByteArray(root + "/f/Latin Sans/" + name).toStdString());
        QVERIFY2(there != moved, name.constData());
        filed += moved ? 1 : 0;
    }
    QVERIFY(filed > 0 && filed < 200);
    QCOMPARE(told.size() - 1, filed);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
