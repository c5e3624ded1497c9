// SPDX-License-Identifier: GPL-3.0-or-later
// familyfiler-cli as a script runs it: the real executable on real fonts with
// the real spot, its output lines, its exit status and the file tree after.

#include "Cli.h"

#include "../support/PosixFiles.h"
#include "../support/ProcessRun.h"
#include "../support/TreeListing.h"

#include <QProcess>

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Result = ProcessResult;

// Runs the command-line program as a child process on real font fixtures in temporary folders and
// checks three things: its output lines, its exit status and the file tree it leaves. Helpers
// build trees from copies, symbolic links and hard links, take snapshots with TreeListing::Of, and
// predict the snapshot after a run by applying moveIn to an earlier one. pythonDecoded and printfB
// turn the program's JSON and text escapes back into bytes, to show that the original path bytes
// survive both output forms. Tests that need a tool they control copy the binary into tree/bin
// under a temporary folder and put their own script at tree/libexec/familyfiler/spot beside it.
// PseudoTerminal lets a test read the output as a terminal would get it.
Result run(const QStringList &arguments, const QString &folder,
           const QString &program = QStringLiteral(FF_CLI_BINARY), const QByteArray &input = {},
           const std::function<void()> &inChild = {})
{
    return RunProcess(program, arguments, folder, input, {}, inChild);
}

// Each JSON line's "path" and "to" turned back into bytes the way a Python
// script would (os.fsencode), written as hex: "<path> <to>".
QList<QByteArray> pythonDecoded(const QByteArray &jsonLines)
{
    // For each input line the script prints the hex of "path" and, when present, of "to", joined
    // by a space; a kept or already-filed line yields only the path's hex.
    const QString script = QStringLiteral(
        "import json, os, sys\n"
        "for line in sys.stdin.buffer:\n"
        "    o = json.loads(line)\n"
        "    print(' '.join(os.fsencode(o[k]).hex() for k in ('path', 'to') if k in o))\n");
    // FF_PYTHON is the program, and the JSON lines go in on its standard input.
    const Result r = run({QStringLiteral("-c"), script}, QStringLiteral("."),
                         QStringLiteral(FF_PYTHON), jsonLines);
    // On failure the one line returned holds Python's standard error, so the comparison that
    // follows fails and shows why.
    if (!r.finished || r.exitCode != 0)
        return {QByteArray("python failed: ") + r.err};
    return r.lines();
}

QByteArray fixture(const char *name)
{
    // FF_FIXTURES_DIR is a literal, so it is joined with "/" at compile time, and only the name is
    // added at run time.
    return QByteArray(FF_FIXTURES_DIR "/") + name;
}

// The folder as the program names it: its real path (the temporary folder
// may lie behind a link).
QByteArray realPath(const QTemporaryDir &temp)
{
    // canonical resolves every link in the path, so root plus a relative name compares equal to
    // the resolved absolute paths the program prints; it throws if the folder does not exist.
    return QByteArray::fromStdString(fs::canonical(QFile::encodeName(temp.path()).toStdString()).string());
}

// What printf '%b' makes of text the program wrote.
QByteArray printfB(const QByteArray &text)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/printf"), {QStringLiteral("%b"), QString::fromUtf8(text)});
    process.waitForFinished();
    return process.readAllStandardOutput();
}

// A byte that would act on a terminal: C0 controls other than the line ends
// between output lines, DEL, and U+0080 to U+009F in UTF-8.
bool holdsRawControl(const QByteArray &output)
{
    for (qsizetype i = 0; i < output.size(); ++i) {
        const auto c = static_cast<unsigned char>(output.at(i));
        // A newline is allowed because it separates output lines; every other byte below 0x20, and
        // 0x7F, counts.
        if ((c < 0x20 && c != '\n') || c == 0x7f)
            return true;
        // U+0080 to U+009F are encoded as 0xC2 followed by 0x80 to 0x9F. For example, C2 9B counts
        // as a control while C2 A0, the no-break space, passes.
        if (c == 0xc2 && i + 1 < output.size() && static_cast<unsigned char>(output.at(i + 1)) <= 0x9f)
            return true;
    }
    return false;
}

void put(const QByteArray &path, const QByteArray &from)
{
    // Missing parent folders are made first; copy_file with no options throws if the target
    // already exists, so each path can be put only once per tree.
    fs::create_directories(fs::path(path.toStdString()).parent_path());
    fs::copy_file(from.toStdString(), path.toStdString());
}

// Relative path -> what is there: "dir", "link <target>" or "file <sha1>".
using TreeListing::Tree;
constexpr auto snapshot = TreeListing::Of;

// A font moved into a family folder, as a snapshot sees it.
void moveIn(Tree &tree, const QByteArray &from, const QByteArray &to)
{
    // take removes the old key, so the source path leaves the prediction while its content entry,
    // such as "file <sha1>", moves to the new name unchanged.
    tree[to] = tree.take(from);
    // Adds the family folder as a "dir" entry: for "Fonts/b/Latin Sans/font2.ttf" that is
    // "Fonts/b/Latin Sans". Assigning it again for a second font in the same folder changes
    // nothing.
    tree[to.left(to.lastIndexOf('/'))] = "dir";
}

// Removes the folder at the end of the scope: QTemporaryDir cannot remove a
// name that is not UTF-8.
using RemoveAll = std::unique_ptr<const char, void (*)(const char *)>;
RemoveAll removeAllAtEnd(const QByteArray &root)
{
    // The guard holds only a pointer into root's bytes, so root must outlive it; each caller
    // declares root before the guard.
    return RemoveAll(root.constData(), [](const char *path) { fs::remove_all(path); });
}

// What happens to one font of the tree below, relative to its Fonts folder.
struct Expected
{
    // Relative to the Fonts folder, and it may hold bytes that are not UTF-8.
    QByteArray path;
    const char *status; // as a real run reports it
    // Also relative to Fonts; empty for already-filed and kept entries, where it is not used.
    QByteArray to;      // filed: where it goes
    // Null unless the status is kept; the same word appears in the text line's parentheses and in
    // the JSON "reason".
    const char *reason; // kept: why
};

const QByteArray kLatin1Name = "caf\xe9.ttf"; // not UTF-8: é in Latin-1

// Finder order of the full paths: numbers by value, case ignored.
QList<Expected> expectedRun()
{
    // b/font2, b/Font9 and b/font10 come in that order because digit runs compare by value and
    // case is ignored. The two already-filed entries already sit in a folder named after their
    // family.
    return {
        {"b/font2.ttf", "filed", "b/Latin Sans/font2.ttf", nullptr},
        {"b/Font9.ttf", "filed", "b/Latin Sans/Font9.ttf", nullptr},
        {"b/font10.ttf", "filed", "b/Latin Sans/font10.ttf", nullptr},
        {kLatin1Name, "filed", "Latin Sans/" + kLatin1Name, nullptr},
        {"clash/Latin Sans/latin.ttf", "already-filed", {}, nullptr},
        {"clash/latin.ttf", "kept", {}, "duplicate"}, // the same bytes are there
        {"deep/er/still/alpha.otf", "filed", "deep/er/still/Alpha/alpha.otf", nullptr},
        {"Latin Sans/latin.ttf", "already-filed", {}, nullptr},
        {"nameless.ttf", "kept", {}, "no-name"},
    };
}

// Written by hand: bytes that are not UTF-8 become \udcXX.
QByteArray json(const QByteArray &bytes)
{
    // Only 0xE9 is rewritten, the one byte outside UTF-8 that the tree uses; the quotes make it a
    // JSON string.
    return '"' + QByteArray(bytes).replace("\xe9", "\\udce9") + '"';
}

QByteArray display(const QByteArray &bytes)
{
    // Text output shows the same byte as \xe9, which printf '%b' turns back into the byte.
    return QByteArray(bytes).replace("\xe9", "\\xe9");
}

// A terminal for a child's standard output, read from the other side.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. O_CLOEXEC
        // keeps both ends out of children, except where a child dup2s the slave, because the
        // descriptor dup2 makes has no close-on-exec flag.
        mMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // Any failed step leaves mRaw false, so isValid reports false and the tests that need a
        // terminal skip.
        if (mMaster < 0 || ::grantpt(mMaster) != 0 || ::unlockpt(mMaster) != 0)
            return;
        const char *name = ::ptsname(mMaster);
        mSlave = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
        termios mode;
        // Raw: lines come as written, without a \r put before each \n.
        if (mSlave >= 0 && ::tcgetattr(mSlave, &mode) == 0) {
            ::cfmakeraw(&mode);
            // The terminal counts as usable only once raw mode is in force, because the tests
            // compare bytes exactly.
            mRaw = ::tcsetattr(mSlave, TCSANOW, &mode) == 0;
        }
    }
    ~PseudoTerminal()
    {
        // Ends left at -1 by a failed open are skipped.
        for (const int fd : {mSlave, mMaster})
            if (fd >= 0)
                ::close(fd);
    }
    // A copy would close the same descriptors twice.
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return mRaw; }
    // The child's side, given to it as its standard output.
    int terminal() const { return mSlave; }
    // What came within `ms`; empty when nothing did.
    QByteArray read(int ms) const
    {
        // Waits up to ms for data and returns at most 4096 bytes a call, so callers loop until
        // they have what they need or get an empty result.
        pollfd ready{mMaster, POLLIN, 0};
        // A timeout returns 0 and an error returns -1; both give an empty result.
        if (::poll(&ready, 1, ms) <= 0)
            return {};
        char block[4096];
        const ssize_t got = ::read(mMaster, block, sizeof block);
        // A failed or empty read also gives an empty array, which callers treat as the end.
        return got > 0 ? QByteArray(block, got) : QByteArray();
    }

private:
    int mMaster = -1;
    int mSlave = -1;
    bool mRaw = false;
};

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonString_data();
    void jsonString();
    void textString_data();
    void textString();
    void filesTreeAndDryRunPredicts();
    void exitStatus_data();
    void exitStatus();
    void namedPaths_data();
    void namedPaths();
    void hostileNamesNeverReachTheTerminalRaw();
    void unreadableFolderIsReported();
    void missingTool();
    void interruptStopsAfterTheFontInHand();
    void linesReachATerminalAsFontsAreFiled();
    void killedRunLeavesEveryFontOnce_data();
    void killedRunLeavesEveryFontOnce();
};

void TestCli::jsonString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QByteArray("/fonts/a b.otf") << QByteArray(R"("/fonts/a b.otf")");
    QTest::newRow("quote, backslash, controls")
        << QByteArray("a\"b\\c\nd\te\x01\x1f\x7f") << QByteArray(R"("a\"b\\c\nd\te\u0001\u001f\u007f")");
    QTest::newRow("C1 controls, then U+00A0")
        << QByteArray("\xc2\x80\xc2\x9b" "31m\xc2\xa0") << QByteArray("\"\\u0080\\u009b31m\xc2\xa0\"");
    QTest::newRow("valid UTF-8 as it is")
        << QByteArray("é日本\xf0\x9f\x98\x80") << QByteArray("\"é日本\xf0\x9f\x98\x80\"");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.ttf") << QByteArray(R"("caf\udce9.ttf")");
    QTest::newRow("lone continuation bytes")
        << QByteArray("\x80\xbf") << QByteArray(R"("\udc80\udcbf")");
    QTest::newRow("sequence cut short, then ASCII")
        << QByteArray("\xe2\x82" "A") << QByteArray(R"("\udce2\udc82A")");
    QTest::newRow("sequence cut short at the end") << QByteArray("x\xf0\x9f\x98")
                                                   << QByteArray(R"("x\udcf0\udc9f\udc98")");
    // Overlong forms, encoded surrogates and sequences past U+10FFFF are rejected whole, and each
    // of their bytes is escaped on its own.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray(R"("\udcc0\udcaf")");
    QTest::newRow("encoded surrogate")
        << QByteArray("\xed\xa0\x80") << QByteArray(R"("\udced\udca0\udc80")");
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QByteArray(R"("\udcf4\udc90\udc80\udc80")");
    // Decoding starts again at the byte after 0xFF, so the é that follows is kept as it is.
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

void TestCli::textString_data()
{
    // A backslash is doubled, and controls and invalid bytes become \xHH. Shell syntax and valid
    // UTF-8 stay as they are, because the output is only text.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain, quotes, shell syntax")
        << QByteArray("/f/a 'b\" $(x) `y`.otf") << QByteArray("/f/a 'b\" $(x) `y`.otf");
    QTest::newRow("valid UTF-8 as it is") << QByteArray("é日本\xf0\x9f\x98\x80") << QByteArray("é日本\xf0\x9f\x98\x80");
    QTest::newRow("backslash, then what looks like an escape")
        << QByteArray("a\\x41\\n") << QByteArray(R"(a\\x41\\n)");
    QTest::newRow("a line that fakes another")
        << QByteArray("x.ttf\nfiled: /etc/passwd\r") << QByteArray(R"(x.ttf\nfiled: /etc/passwd\r)");
    QTest::newRow("terminal title, bell, tab")
        << QByteArray("\x1b]0;PWN\x07\t") << QByteArray(R"(\x1b]0;PWN\x07\t)");
    QTest::newRow("NUL-free C0 and DEL") << QByteArray("\x01\x1f\x7f") << QByteArray(R"(\x01\x1f\x7f)");
    // The C1 character is written as its two bytes, \xc2\x9b, not as one code point.
    QTest::newRow("C1 CSI, byte by byte") << QByteArray("\xc2\x9b" "31m") << QByteArray(R"(\xc2\x9b31m)");
    QTest::newRow("U+00A0 is no control") << QByteArray("\xc2\xa0") << QByteArray("\xc2\xa0");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.ttf") << QByteArray(R"(caf\xe9.ttf)");
    QTest::newRow("sequence cut short") << QByteArray("\xe2\x82" "A") << QByteArray(R"(\xe2\x82A)");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray(R"(\xc0\xaf)");
}

void TestCli::textString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    const QByteArray written = Cli::TextString(bytes);
    QCOMPARE(written, expected);
    // No raw control byte and no newline, so one path cannot make its line look like two lines.
    QVERIFY(!holdsRawControl(written));
    QVERIFY(!written.contains('\n'));
    // printf '%b' gives the exact bytes back.
    QCOMPARE(printfB(written), bytes);
}

void TestCli::filesTreeAndDryRunPredicts()
{
    // Builds one tree, predicts the text output, the JSON of a dry run, the JSON of a real run and
    // the tree afterwards from expectedRun, then runs again to see that a second run files
    // nothing.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray root = realPath(temp);
    // Declared after root, so root's bytes are still there when the guard removes the tree.
    const RemoveAll removeAll = removeAllAtEnd(root);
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
    // notes.txt is no font and has no entry in expectedRun, so it gets no line at all.
    put(fonts + "notes.txt", FF_SOURCE_DIR "/README.md");
    // Outside lies beside Fonts and can be reached from Fonts only through the two links made
    // next.
    put(root + "/Outside/outside.ttf", latin);
    // Links are not followed: neither a folder's nor a font's.
    fs::create_symlink("../Outside", QByteArray(fonts + "linked").toStdString());
    fs::create_symlink("../Outside/outside.ttf", QByteArray(fonts + "link.ttf").toStdString());
    // Taken before any run; both dry runs must leave the tree exactly like this.
    const Tree before = snapshot(root);

    // Relative paths, and a font named twice: it is filed once, shown absolute.
    const QStringList paths{QStringLiteral("Fonts"), QStringLiteral("Fonts/nameless.ttf")};
    // Four lists built in expectedRun order: the text lines, the dry run's JSON, the real run's
    // JSON, and the hex that pythonDecoded should give for the JSON.
    QList<QByteArray> text, planned, filed, decoded;
    for (const Expected &e : expectedRun()) {
        const QByteArray path = fonts + e.path;
        const QByteArray to = fonts + e.to;
        const QByteArray status = e.status;
        // Every JSON line starts with the path, then the status; a kept font adds "reason" and a
        // filed font adds "to".
        QByteArray line = "{\"path\": " + json(path) + ", \"status\": ";
        // A filed font's lines differ between the two runs only in "would-file" versus "filed".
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
        // A line without "to" decodes to the path's hex alone.
        decoded << path.toHex();
    }

    const Result plain = run(QStringList{QStringLiteral("--dry-run")} + paths, temp.path());
    QVERIFY2(plain.finished, plain.err.constData());
    QCOMPARE(plain.lines(), text);
    // Exit status 1 because two fonts are kept; a run that only files exits with 0, as exitStatus
    // shows.
    QCOMPARE(plain.exitCode, 1);
    QCOMPARE(snapshot(root), before);

    // -n acts as --dry-run here, combined with --json.
    const Result dry = run(QStringList{QStringLiteral("--json"), QStringLiteral("-n")} + paths, temp.path());
    QCOMPARE(dry.lines(), planned);
    QCOMPARE(dry.exitCode, 1);
    QCOMPARE(pythonDecoded(dry.out), decoded);
    QCOMPARE(snapshot(root), before);

    // The real run does exactly what the dry run said.
    const Result real = run(QStringList{QStringLiteral("--json")} + paths, temp.path());
    QCOMPARE(real.lines(), filed);
    QCOMPARE(real.exitCode, 1);
    // Turning "filed" into "would-file" must give the dry run's output byte for byte, so the dry
    // run named every move in the same order.
    QCOMPARE(QByteArray(real.out).replace("\"filed\"", "\"would-file\""), dry.out);
    // Only the filed entries move into their family folders; the links, Outside and the kept fonts
    // stay where they are.
    Tree after = before;
    for (const Expected &e : expectedRun()) {
        if (QByteArray(e.status) != "filed")
            continue;
        moveIn(after, "Fonts/" + e.path, "Fonts/" + e.to);
    }
    QCOMPARE(snapshot(root), after);

    // Again: what was filed is now already filed; the two kept fonts stay kept.
    const Result again = run({QStringLiteral("--json"), QStringLiteral("Fonts")}, temp.path());
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.lines().size(), expectedRun().size());
    // 7 is the 5 fonts the previous run filed plus the 2 that were already in place; nameless.ttf
    // and clash/latin.ttf are kept again.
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

    // Each row runs in a new tree holding f/latin.ttf and -dash.ttf. out and err are substrings
    // the output must contain, and changes says whether the tree must differ afterwards.
    const QString dir = QStringLiteral("f");
    QTest::newRow("filed") << QStringList{dir} << 0
                           << QByteArray("filed: @/f/latin.ttf -> @/f/Latin Sans/latin.ttf\n")
                           << QByteArray() << true;
    QTest::newRow("would file") << QStringList{QStringLiteral("--dry-run"), dir} << 0
                                << QByteArray("would file: @/f/latin.ttf -> @/f/Latin Sans/latin.ttf\n")
                                << QByteArray() << false;
    // After "--", an argument that starts with a dash is a path: here it is the -dash.ttf at the
    // top of the folder.
    QTest::newRow("a name after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("-dash.ttf")} << 0
        << QByteArray("filed: @/-dash.ttf -> @/Latin Sans/-dash.ttf\n") << QByteArray() << true;
    QTest::newRow("no path") << QStringList{QStringLiteral("--json")} << 2 << QByteArray()
                             << QByteArray("no PATH given") << false;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), dir} << 2
                                    << QByteArray() << QByteArray("unknown option --frobnicate")
                                    << false;
    QTest::newRow("one run at a time")
        << QStringList{QStringLiteral("--jobs"), QStringLiteral("1"), dir} << 0
        << QByteArray("filed: @/f/latin.ttf -> @/f/Latin Sans/latin.ttf\n") << QByteArray() << true;
    QTest::newRow("runs at once, attached")
        << QStringList{QStringLiteral("--jobs=3"), QStringLiteral("--dry-run"), dir} << 0
        << QByteArray("would file: @/f/latin.ttf -> @/f/Latin Sans/latin.ttf\n") << QByteArray()
        << false;
    // The value must be a decimal number of at least 1 with no sign or suffix. An empty argument
    // gets this message, unlike a missing value, which has its own message below.
    for (const char *bad : {"0", "-2", "x", "2x", "+2", ""})
        QTest::newRow(qPrintable(QStringLiteral("--jobs '%1'").arg(QLatin1String(bad))))
            << QStringList{QStringLiteral("--jobs"), QLatin1String(bad), dir} << 2 << QByteArray()
            << QByteArray("--jobs takes a whole number of at least 1") << false;
    QTest::newRow("--jobs without its number")
        << QStringList{dir, QStringLiteral("--jobs")} << 2 << QByteArray()
        << QByteArray("--jobs needs a number") << false;
    // An empty PATH ends the whole run with status 2 and moves nothing, even though f on its own
    // would be filed.
    QTest::newRow("empty path: nothing moves")
        << QStringList{dir, QString()} << 2 << QByteArray() << QByteArray("an empty PATH") << false;
    // The control bytes of the unknown option come back in the error as \x escapes, the same form
    // TextString writes.
    QTest::newRow("control bytes in an unknown option are escaped")
        << QStringList{QStringLiteral("--\x1b]0;PWN\x07")} << 2 << QByteArray()
        << QByteArray("unknown option --\\x1b]0;PWN\\x07\n") << false;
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
    const QByteArray root = realPath(temp);
    put(root + "/f/latin.ttf", fixture("latin.ttf"));
    put(root + "/-dash.ttf", fixture("latin.ttf"));
    const Tree before = snapshot(root);

    const Result r = run(arguments, temp.path());
    QVERIFY(r.finished);
    // Checked on every row, so even an error message that repeats an argument writes no raw
    // control byte.
    QVERIFY(!holdsRawControl(r.err));
    QCOMPARE(r.exitCode, exitCode);
    // @ becomes the resolved root before the substring check. Every array contains the empty
    // array, so a row with empty out also demands that nothing was written at all.
    QVERIFY2(r.out.contains(QByteArray(out).replace("@", root)), r.out.constData());
    if (out.isEmpty())
        QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(err), r.err.constData());
    if (changes)
        QVERIFY(snapshot(root) != before);
    else
        QCOMPARE(snapshot(root), before);
}

void TestCli::namedPaths_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArrayList>("lines"); // the whole output; @ stands for the folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArrayList>("moves"); // "from>to"; nothing else changes

    // Turns a list of UTF-8 literals into the QStringList that run takes.
    const auto args = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *a : list)
            out << QString::fromUtf8(a);
        return out;
    };
    // lex/sub leads to elsewhere/deeper, so lex/sub/.. is elsewhere, not lex.
    QTest::newRow("sub/../x.ttf through a link")
        << args({"lex/sub/../x.ttf"})
        << QByteArrayList{"filed: @/elsewhere/x.ttf -> @/elsewhere/Latin Sans/x.ttf"} << 0
        << QByteArrayList{"elsewhere/x.ttf>elsewhere/Latin Sans/x.ttf"};
    // A link named on the command line is kept with the reason "link". A link met while walking a
    // folder gets no line at all, as filesTreeAndDryRunPredicts shows.
    QTest::newRow("a link named directly")
        << args({"link.ttf"}) << QByteArrayList{"kept (link): @/link.ttf"} << 1 << QByteArrayList{};
    // The trailing slash does not make the link stand for its folder, and the line names linkdir
    // without the slash.
    QTest::newRow("a link to a folder, with a trailing slash")
        << args({"linkdir/"}) << QByteArrayList{"kept (link): @/linkdir"} << 1 << QByteArrayList{};
    QTest::newRow("a link, in JSON")
        << args({"--json", "link.ttf"})
        << QByteArrayList{R"({"path": "@/link.ttf", "status": "kept", "reason": "link"})"} << 1
        << QByteArrayList{};
    // "/." makes the system resolve the link, so the folder f is walked and its font filed.
    QTest::newRow("the folder a link leads to, by /.")
        << args({"linkdir/."})
        << QByteArrayList{"filed: @/f/latin.ttf -> @/f/Latin Sans/latin.ttf"} << 0
        << QByteArrayList{"f/latin.ttf>f/Latin Sans/latin.ttf"};
    // All three arguments resolve to the same file, which gets one line and one move.
    QTest::newRow("one font by three routes is filed once")
        << args({"f/latin.ttf", "linkdir/../f/latin.ttf", "lex/sub/../../f/latin.ttf"})
        << QByteArrayList{"filed: @/f/latin.ttf -> @/f/Latin Sans/latin.ttf"} << 0
        << QByteArrayList{"f/latin.ttf>f/Latin Sans/latin.ttf"};
    // The lines come in path order, not argument order. missing/../f/latin.ttf is gone because the
    // system needs the folder "missing" before it can go up from it, even though f/latin.ttf
    // exists.
    QTest::newRow("missing paths among good ones")
        << args({"nowhere", "f", "lex/gone.ttf", "none/x.ttf", "missing/../f/latin.ttf"})
        << QByteArrayList{"filed: @/f/latin.ttf -> @/f/Latin Sans/latin.ttf",
                          "kept (gone): @/lex/gone.ttf", "kept (gone): @/missing/../f/latin.ttf",
                          "kept (gone): @/none/x.ttf", "kept (gone): @/nowhere"}
        << 1 << QByteArrayList{"f/latin.ttf>f/Latin Sans/latin.ttf"};
    QTest::newRow("missing path, in JSON")
        << args({"--json", "nowhere"})
        << QByteArrayList{R"({"path": "@/nowhere", "status": "kept", "reason": "gone"})"} << 1
        << QByteArrayList{};
}

// What a path on the command line names is what the system resolves it to.
void TestCli::namedPaths()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArrayList, lines);
    QFETCH(int, exitCode);
    QFETCH(QByteArrayList, moves);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray root = realPath(temp);
    put(root + "/f/latin.ttf", fixture("latin.ttf"));
    put(root + "/elsewhere/x.ttf", fixture("latin.ttf"));
    put(root + "/lex/x.ttf", fixture("alpha.otf"));
    fs::create_directories(QByteArray(root + "/elsewhere/deeper").toStdString());
    fs::create_symlink("../elsewhere/deeper", QByteArray(root + "/lex/sub").toStdString());
    // Both link targets are relative and resolve from root, where the links lie.
    fs::create_symlink("f/latin.ttf", QByteArray(root + "/link.ttf").toStdString());
    fs::create_symlink("f", QByteArray(root + "/linkdir").toStdString());
    const Tree before = snapshot(root);

    const Result r = run(arguments, temp.path());
    QVERIFY2(r.finished, r.err.constData());
    QByteArrayList expected;
    for (const QByteArray &line : std::as_const(lines))
        expected << QByteArray(line).replace('@', root);
    QCOMPARE(r.lines(), expected);
    QCOMPARE(r.exitCode, exitCode);
    // Apart from the listed moves, everything stays, the three links included.
    Tree after = before;
    for (const QByteArray &move : std::as_const(moves)) {
        const QByteArrayList ends = move.split('>');
        moveIn(after, ends[0], ends[1]);
    }
    QCOMPARE(snapshot(root), after);
}

// Paths and family names with control characters, bytes that are not UTF-8
// and shell syntax: no raw control byte reaches the output, text or JSON, and
// both give the exact bytes back. Nothing the names say is run.
void TestCli::hostileNamesNeverReachTheTerminalRaw()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray root = realPath(temp);
    const RemoveAll removeAll = removeAllAtEnd(root);
    // Each name holds control bytes, a byte that is not UTF-8, or shell syntax; all are copies of
    // the same font.
    const QByteArrayList names{
        "esc\x1b]0;PWN\x07.ttf",          "new\nfiled: \\x2fetc\\passwd.ttf",
        "c1\xc2\x9b" "31m.ttf",          "del\x7f\r.ttf",
        "caf\xe9.ttf",                    "-n $(touch PWNED) `touch PWNED` 'q\".ttf",
    };
    QByteArrayList paths;
    for (const QByteArray &name : names) {
        paths << root + "/h/" + name;
        put(paths.last(), fixture("latin.ttf"));
    }
    // A family whose name is made of such characters.
    paths << root + "/h/family.ttf";
    // This font's family name is itself made of such characters, so the family also passes through
    // the escaping.
    put(paths.last(), fixture("control_family.ttf"));
    // Sorted, so the paths recovered from the output can be compared in whatever order it gives
    // them.
    std::sort(paths.begin(), paths.end());

    const Result text = run({QStringLiteral("--dry-run"), QStringLiteral("h")}, temp.path());
    QVERIFY2(text.finished, text.err.constData());
    QVERIFY2(!holdsRawControl(text.out), text.out.constData());
    QCOMPARE(text.lines().size(), paths.size());
    QByteArrayList told;
    for (const QByteArray &line : text.lines()) {
        // A would-file line has its path after a 12-byte prefix, a kept line after the "): " that
        // closes its reason. The path ends at " -> " when the line has one and at the end of the
        // line otherwise.
        const qsizetype from =
            line.startsWith("would file: ") ? qsizetype(12) : line.indexOf("): ") + 3;
        const qsizetype arrow = line.indexOf(" -> ");
        told << printfB(line.mid(from, arrow < 0 ? -1 : arrow - from));
    }
    std::sort(told.begin(), told.end());
    QCOMPARE(told, paths);

    // A real run this time: every font is filed, and the paths in the JSON must decode to the
    // original bytes.
    const Result json = run({QStringLiteral("--json"), QStringLiteral("h")}, temp.path());
    QVERIFY2(json.finished, json.err.constData());
    QVERIFY2(!holdsRawControl(json.out), json.out.constData());
    QByteArrayList decoded;
    for (const QByteArray &line : pythonDecoded(json.out))
        decoded << QByteArray::fromHex(line.split(' ').first());
    std::sort(decoded.begin(), decoded.end());
    QCOMPARE(decoded, paths);
    // Each name went into Latin Sans unchanged, bytes and all.
    for (const QByteArray &name : names)
        QVERIFY2(fs::exists(QByteArray(root + "/h/Latin Sans/" + name).toStdString()), name.constData());
    // PWNED would exist only if a name had been run by a shell, in the working folder or in h.
    QVERIFY(!fs::exists(QByteArray(root + "/PWNED").toStdString()));
    QVERIFY(!fs::exists(QByteArray(root + "/h/PWNED").toStdString()));
}

// A folder that cannot be read is a line of its own and makes the status 1;
// the fonts around it are filed. Root reads any folder, so the program runs
// as nobody then, from a copy of itself that nobody can reach.
void TestCli::unreadableFolderIsReported()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray root = realPath(temp);
    // A copy of the program in a private tree, with the real spot linked beside it at
    // libexec/familyfiler, where withTool puts its own tool.
    const QString program = temp.filePath(QStringLiteral("tree/bin/familyfiler-cli"));
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("tree/bin"))));
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("tree/libexec/familyfiler"))));
    QVERIFY(QFile::copy(QStringLiteral(FF_CLI_BINARY), program));
    // canonical gives the link an absolute target, so it resolves from the new folder.
    fs::create_symlink(fs::canonical(FF_SPOT_PATH), QByteArray(root + "/tree/libexec/familyfiler/spot").toStdString());
    put(root + "/fonts/good.ttf", fixture("latin.ttf"));
    put(root + "/fonts/locked/inside.ttf", fixture("latin.ttf"));
    put(root + "/fonts/open/deep.ttf", fixture("latin.ttf"));
    // The run's journal goes where the user running it can write.
    const QByteArray state = root + "/state";
    fs::create_directories(state.toStdString());
    const QByteArray stateBefore = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state);
    // The old value is put back however the test leaves, a QSKIP included.
    const auto restoreState = qScopeGuard([&] { qputenv("XDG_STATE_HOME", stateBefore); });

    std::function<void()> asNobody;
    if (::geteuid() == 0) {
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("running as root, and there is no user nobody to run as");
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        // Runs in the child before exec. It drops supplementary groups, then the group, then the
        // user, because after setuid the child could no longer change its group; exit 126 marks a
        // failed drop.
        asNobody = [uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        };
        // root becomes traversable for others, and the fonts and state folders belong to nobody so
        // it can file and keep its journal there.
        QVERIFY(::chmod(root.constData(), 0755) == 0);
        for (const char *folder : {"/fonts", "/fonts/locked", "/fonts/open", "/state"})
            QVERIFY(::chown(QByteArray(root + folder).constData(), uid, gid) == 0);
        // A trial --version as nobody shows whether nobody can reach the copy before the real run
        // depends on it.
        const Result reach = run({QStringLiteral("--version")}, temp.path(), program, {}, asNobody);
        if (!reach.finished || reach.exitCode != 0) {
            const QByteArray why = "nobody cannot run the program copied to " + root
                                   + " (a folder above it is closed to others) " + reach.err;
            QSKIP(why.constData());
        }
    }
    // Mode 0 closes locked for this run only; it is opened again straight after, before any check,
    // so the folder can still be removed.
    QVERIFY(::chmod(QByteArray(root + "/fonts/locked").constData(), 0) == 0);
    const Result r = run({QStringLiteral("fonts")}, temp.path(), program, {}, asNobody);
    QVERIFY(::chmod(QByteArray(root + "/fonts/locked").constData(), 0755) == 0);

    QVERIFY2(r.finished, r.err.constData());
    // The locked folder's line falls between the other two in path order, and its text is the
    // system's message for EACCES.
    QCOMPARE(r.lines(), (QByteArrayList{
                            "filed: " + root + "/fonts/good.ttf -> " + root + "/fonts/Latin Sans/good.ttf",
                            "kept (unreadable: Permission denied): " + root + "/fonts/locked",
                            "filed: " + root + "/fonts/open/deep.ttf -> " + root + "/fonts/open/Latin Sans/deep.ttf",
                        }));
    QCOMPARE(r.exitCode, 1);
    // The font inside the locked folder stays untouched.
    QVERIFY(fs::exists(QByteArray(root + "/fonts/locked/inside.ttf").toStdString()));

    // JSON: the code as reason, the cause as detail.
    QVERIFY(::chmod(QByteArray(root + "/fonts/locked").constData(), 0) == 0);
    // Naming the locked folder directly gives the same kept result as meeting it during a walk.
    const Result json = run({QStringLiteral("--json"), QStringLiteral("fonts/locked")}, temp.path(),
                            program, {}, asNobody);
    QVERIFY(::chmod(QByteArray(root + "/fonts/locked").constData(), 0755) == 0);
    QCOMPARE(json.lines(), QByteArrayList{"{\"path\": \"" + root
                                           + "/fonts/locked\", \"status\": \"kept\", \"reason\": "
                                             "\"unreadable\", \"detail\": \"Permission denied\"}"});
    QCOMPARE(json.exitCode, 1);
}

void TestCli::missingTool()
{
    // The program in a tree of its own, with no libexec/familyfiler/spot beside it.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString program = temp.filePath(QStringLiteral("tree/bin/familyfiler-cli"));
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("tree/bin"))));
    QVERIFY(QFile::copy(QStringLiteral(FF_CLI_BINARY), program));
    // Not resolved with realPath, because only the snapshot and the exit status are compared here.
    const QByteArray root = QFile::encodeName(temp.path());
    put(root + "/f/latin.ttf", fixture("latin.ttf"));
    const Tree before = snapshot(root);

    const Result r = run({QStringLiteral("f")}, temp.path(), program);
    QVERIFY(r.finished);
    // Status 2, nothing on standard output, an error naming the package to install, and an
    // unchanged tree: nothing was filed without the tool.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains("afdko-bin"), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QCOMPARE(snapshot(root), before);
}

// The command-line tool in a tree of its own in `temp`, with a tool of its
// own that speaks spot's protocol: each font's dump as the real spot gives
// it, after `beforeEach` (shell) has run. Returns the program's path.
QString withTool(const QTemporaryDir &temp, const QByteArray &beforeEach)
{
    // Returns an empty string when a folder, the copy or the tool file cannot be made; callers
    // check with isEmpty.
    const QString program = temp.filePath(QStringLiteral("tree/bin/familyfiler-cli"));
    QFile tool(temp.filePath(QStringLiteral("tree/libexec/familyfiler/spot")));
    if (!QDir().mkpath(temp.filePath(QStringLiteral("tree/bin")))
        || !QDir().mkpath(temp.filePath(QStringLiteral("tree/libexec/familyfiler")))
        || !QFile::copy(QStringLiteral(FF_CLI_BINARY), program) || !tool.open(QIODevice::WriteOnly))
        return {};
    // The script drops its first two arguments, then for each remaining file runs beforeEach and
    // after it spot -t name=3 on that file.
    tool.write("#!/bin/sh\nshift 2\nfor f; do " + beforeEach + "; " FF_SPOT_PATH " -t name=3 \"$f\"; done\n");
    tool.close();
    // Read, write and execute for the owner; a failure to set them also gives an empty path.
    return tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ? program
                                                                                       : QString();
}

// Ctrl+C: the run stops after the font in hand; each font is filed or untouched.
void TestCli::interruptStopsAfterTheFontInHand()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // Slowly, so that the run is long.
    const QString program = withTool(temp, "sleep 0.02");
    QVERIFY(!program.isEmpty());
    const QByteArray root = QFile::encodeName(temp.path());
    // 200 copies of the same font, all to be filed into Latin Sans.
    for (int i = 0; i < 200; ++i)
        put(root + "/f/font" + QByteArray::number(i) + ".ttf", fixture("latin.ttf"));

    QProcess process;
    process.setWorkingDirectory(temp.path());
    // Both streams into one, in the order they are written.
    process.setChildProcessModifier([] { ::dup2(STDOUT_FILENO, STDERR_FILENO); });
    process.start(program, {QStringLiteral("f")});
    // The first output shows the run is under way, with at least one font handled, before SIGINT
    // is sent.
    QVERIFY(process.waitForReadyRead(30000));
    QVERIFY(::kill(pid_t(process.processId()), SIGINT) == 0);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // 130 is 128 plus SIGINT's number 2, while NormalExit shows the program caught the signal and
    // ended by itself.
    QCOMPARE(process.exitCode(), 130);
    QList<QByteArray> told = process.readAllStandardOutput().split('\n');
    // Why the run ended comes after every font's line.
    QVERIFY(told.size() >= 2 && told.takeLast().isEmpty());
    QVERIFY2(told.takeLast().startsWith("familyfiler-cli: stopped after "), told.join('\n').constData());
    int filed = 0;
    for (int i = 0; i < 200; ++i) {
        const QByteArray name = "font" + QByteArray::number(i) + ".ttf";
        const bool there = fs::exists(QByteArray(root + "/f/" + name).toStdString());
        const bool moved = fs::exists(QByteArray(root + "/f/Latin Sans/" + name).toStdString());
        // Exactly one of the two places holds each font: never both and never neither.
        QVERIFY2(there != moved, name.constData());
        filed += moved ? 1 : 0;
    }
    // Some fonts filed and some not, so the signal really came in the middle of the run.
    QVERIFY(filed > 0 && filed < 200);
    // Once the empty piece and the stop message are taken off, one line is left for each filed
    // font.
    QCOMPARE(told.size(), filed);
}

// On a terminal each font's line is there as soon as the font is filed: the
// tool holds the run after the first font's dump until its line is seen.
void TestCli::linesReachATerminalAsFontsAreFiled()
{
    const PseudoTerminal screen;
    if (!screen.isValid())
        QSKIP("no pseudo-terminal to be had");
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray root = realPath(temp);
    // The first font is dumped by a run of its own (the collection after it
    // is read apart); the tool waits before it dumps the collection.
    const QString program = withTool(
        temp, "case $(readlink -f \"$f\") in */font1.ttf) while [ ! -e '" + root
                  + "/go' ]; do sleep 0.01; done;; esac");
    QVERIFY(!program.isEmpty());
    // font1.ttf holds a collection and the other two hold a single font.
    for (int i = 0; i < 3; ++i)
        put(root + "/f/font" + QByteArray::number(i) + ".ttf",
            fixture(i == 1 ? "collection.ttf" : "latin.ttf"));

    QProcess process;
    process.setWorkingDirectory(temp.path());
    // The child writes its standard output to the slave end; the descriptor dup2 makes has no
    // close-on-exec flag and stays open across exec.
    process.setChildProcessModifier([fd = screen.terminal()] { ::dup2(fd, STDOUT_FILENO); });
    // One job, so the fonts are handled one after another, and font2 cannot be filed while the
    // tool waits on font1.
    process.start(program, {QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("f")});
    QVERIFY(process.waitForStarted(30000));
    // Releases the tool and waits for the program on every way out of the test, so a failed check
    // does not leave it blocked.
    const auto letGo = qScopeGuard([&] {
        PosixFiles::writeBytes(root + "/go", {});
        process.waitForFinished(30000);
    });
    QByteArray out;
    // Reads until a whole line has come; an empty read within 20 s ends the loop, and the
    // comparison below then fails.
    while (!out.contains('\n')) {
        const QByteArray more = screen.read(20000);
        if (more.isEmpty())
            break;
        out += more;
    }
    // font0's line arrives while the run is still held at font1, so the line was written when the
    // font was filed and not kept in a buffer.
    QCOMPARE(out, "filed: " + root + "/f/font0.ttf -> " + root + "/f/Latin Sans/font0.ttf\n");
    QCOMPARE(process.state(), QProcess::Running);
    // font2 is not filed yet, which shows the run really is still held.
    QVERIFY(!fs::exists(QByteArray(root + "/f/Latin Sans/font2.ttf").toStdString()));

    QVERIFY(PosixFiles::writeBytes(root + "/go", {}));
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    // Collects the rest and stops after 500 ms with nothing new.
    for (QByteArray more = screen.read(500); !more.isEmpty(); more = screen.read(500))
        out += more;
    // One line for each of the three files, the collection included.
    QCOMPARE(out.count("filed: "), 3);
}

void TestCli::killedRunLeavesEveryFontOnce_data()
{
    // A terminal is given each line as its font is filed; a pipe, in blocks.
    QTest::addColumn<bool>("terminal");
    QTest::newRow("lines to a terminal") << true;
    QTest::newRow("lines to a pipe") << false;
}

// kill -9 in the middle of a long run: every font is still there exactly once,
// in its folder or its family folder, the same file it was.
void TestCli::killedRunLeavesEveryFontOnce()
{
    QFETCH(bool, terminal);
    const PseudoTerminal screen;
    if (terminal && !screen.isValid())
        QSKIP("no pseudo-terminal to be had");
    // Three system fonts whose family folders begin with the prefix checked below; the test skips
    // if any is absent.
    const QByteArrayList sources{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
    for (const QByteArray &source : sources) {
        if (!fs::exists(source.toStdString()))
            QSKIP("DejaVu fonts missing (Debian package fonts-dejavu-core)");
    }
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray root = realPath(temp);
    // 3000 hard links make the run long while using almost no disk space.
    const int count = 3000;
    // One inode for each source; every link to a source shares its inode, so a file found later
    // can be traced back to its source.
    QList<ino_t> inodes;
    for (int s = 0; s < sources.size(); ++s) {
        const QByteArray copy = root + "/source" + QByteArray::number(s) + ".ttf";
        // Copied into the temporary folder first, because hard links can only be made on the same
        // file system.
        QVERIFY(PosixFiles::writeBytes(copy, PosixFiles::readAll(sources[s])));
        struct stat info;
        QVERIFY(::stat(copy.constData(), &info) == 0);
        inodes << info.st_ino;
    }
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("many"))));
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("tmp"))));
    for (int i = 0; i < count; ++i) {
        const QByteArray font = root + "/many/f" + QByteArray::number(i) + ".ttf";
        const QByteArray source = root + "/source" + QByteArray::number(i % sources.size()) + ".ttf";
        // f{i} links to source i % 3; for example, f7 links to source1.
        QVERIFY(::link(source.constData(), font.constData()) == 0);
    }

    QProcess process;
    process.setWorkingDirectory(temp.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program's temporary files go to a folder the test owns, which must be empty at the end.
    environment.insert(QStringLiteral("TMPDIR"), temp.filePath(QStringLiteral("tmp")));
    process.setProcessEnvironment(environment);
    if (terminal)
        process.setChildProcessModifier([fd = screen.terminal()] { ::dup2(fd, STDOUT_FILENO); });
    process.start(QStringLiteral(FF_CLI_BINARY), {QStringLiteral("many")});
    QByteArray out;
    // False when nothing more came for 30 s.
    const auto readMore = [&] {
        // On a terminal the pseudo-terminal is read, otherwise the pipe QProcess holds.
        const QByteArray more = terminal ? screen.read(30000)
                                : process.waitForReadyRead(30000) ? process.readAllStandardOutput()
                                                                  : QByteArray();
        out += more;
        return !more.isEmpty();
    };
    // Waits for at least 200 lines, so the kill comes in the middle of the run and not at its
    // start.
    while (out.count('\n') < 200 && readMore())
        ;
    QVERIFY2(out.count('\n') >= 200, out.constData());
    // SIGKILL cannot be caught, so the program gets no chance to finish what it is doing, and
    // QProcess reports CrashExit.
    QVERIFY(::kill(pid_t(process.processId()), SIGKILL) == 0);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // Gathers what was already written before the kill: from the terminal until 500 ms pass with
    // nothing, from the pipe whatever QProcess has buffered.
    if (terminal) {
        for (QByteArray more = screen.read(500); !more.isEmpty(); more = screen.read(500))
            out += more;
    } else {
        out += process.readAllStandardOutput();
    }

    // Name -> where it is now; each name once, each file the one it was.
    QMap<QByteArray, QByteArray> found;
    int filed = 0;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root.toStdString() + "/many")) {
        if (entry.is_directory())
            continue;
        const QByteArray path = QByteArray::fromStdString(entry.path().string());
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        // Each name must appear only once across many and its family folders.
        QVERIFY2(!found.contains(name), path.constData());
        found.insert(name, path);
        // The number between "f" and ".ttf" picks the expected source: f1234.ttf has size 9, and
        // mid(1, 4) gives 1234.
        const int number = name.mid(1, name.size() - 5).toInt();
        struct stat info;
        // lstat, so a link left in place of a file fails the S_ISREG check.
        QVERIFY(::lstat(path.constData(), &info) == 0);
        QVERIFY2(S_ISREG(info.st_mode) && info.st_ino == inodes[number % sources.size()], path.constData());
        const QByteArray folder = path.left(path.lastIndexOf('/'));
        // A font outside many's top level must be in a folder named with the family prefix, and
        // then counts as filed.
        if (folder != root + "/many") {
            QVERIFY2(folder.startsWith(QByteArray(root + "/many/DejaVu ")), path.constData());
            ++filed;
        }
    }
    QCOMPARE(found.size(), count);
    for (int s = 0; s < sources.size(); ++s) {
        struct stat info;
        QVERIFY(::stat(QByteArray(root + "/source" + QByteArray::number(s) + ".ttf").constData(), &info) == 0);
        // Each source has 1 + 1000 links, so the moves neither added nor lost any file.
        QCOMPARE(int(info.st_nlink), 1 + count / int(sources.size()));
    }
    // Each line told was done; on a terminal, at most the font in hand moved untold.
    const int told = int(out.count("\nfiled: ") + (out.startsWith("filed: ") ? 1 : 0));
    // On a pipe, lines still in the program's buffer at the kill are lost, so filed may exceed
    // told by any amount; only filed >= told holds there.
    QVERIFY2(filed >= told && (!terminal || filed <= told + 1),
             qPrintable(QStringLiteral("%1 filed, %2 told").arg(filed).arg(told)));
    // The kill came before the run could finish.
    QVERIFY(filed < count);
    // Nothing the run made for itself outlives it.
    QCOMPARE(QDir(temp.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
