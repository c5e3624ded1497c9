// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "FinderOrder.h"

#include "Engine.h"
#include "FontPaths.h"
#include "LicenceNotice.h"
#include "Outcome.h"
#include "SpotTool.h"
#include "Trash.h"
#include "UndoCommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace Cli {

namespace {

// The prefix of each error line and of the progress line, and the application name Qt is given.
const char kName[] = "familyfiler-cli";

// Printed as it is to standard output for -h or --help, which then ends the run with AllFiled.
const char kHelp[] =
    "Usage: familyfiler-cli [--dry-run] [--json] [--jobs N] PATH...\n"
    "       familyfiler-cli [--json] [--jobs N] --trash-duplicates PATH...\n"
    "       familyfiler-cli [--dry-run] [--json] --undo [ID]\n"
    "       familyfiler-cli [--json] --runs\n"
    "\n"
    "Files each .otf and .ttf font, and each .otc and .ttc collection, into a\n"
    "folder named after its family, made next to the font, exactly as the\n"
    "familyfiler window's Run does. A collection (any file that begins with the\n"
    "tag ttcf, whatever its name) is filed whole by the family of its first font.\n"
    "A PATH that is a folder gives every font inside it at any depth; symbolic\n"
    "links inside it are skipped, and so is every name that begins with \".\"\n"
    "(hidden files and folders, a Mac's ._ files); a PATH named is taken as it\n"
    "is. A PATH means what it means to the system (in sub/../x.ttf,\n"
    "where sub is a link, .. leads up from the link's target); a PATH that is a\n"
    "symbolic link itself is reported, never followed and never moved.\n"
    "Fonts are taken sorted by their full paths, folder by folder, names in\n"
    "alphabetical order with numbers by value (font2 before font10) and letter\n"
    "case only breaking ties. A font that cannot be filed stays where it is;\n"
    "nothing is ever overwritten.\n"
    "\n"
    "Options:\n"
    "  -n, --dry-run  change nothing; tell where each font would go\n"
    "  --json         one JSON object per line (JSON Lines) in place of text:\n"
    "                 {\"path\": ..., \"status\": \"filed\"|\"would-file\"|\"already-filed\"|\"kept\",\n"
    "                  \"to\": ... (filed, would-file), \"reason\": ... (kept),\n"
    "                  \"detail\": ... (the cause in words, when there is one)}\n"
    "                 Paths are absolute. A byte of a path that is not valid UTF-8\n"
    "                 is written as the escape \\udcXX (XX its value, 80 to ff),\n"
    "                 as Python's os.fsdecode does: os.fsencode gives the bytes back.\n"
    "  --trash-duplicates\n"
    "                 after the run, move each font whose family folder already\n"
    "                 holds a file with the same bytes (kept as duplicate) to the\n"
    "                 Trash, where the file manager can restore it; nothing is\n"
    "                 deleted. It is recorded as a run of its own, which --undo\n"
    "                 puts back. Lines read \"trashed: PATH\" (--json: {\"path\":\n"
    "                 PATH, \"status\": \"trashed\"}); a duplicate trashed counts\n"
    "                 as dealt with for the exit status. Not with --dry-run\n"
    "  --undo [ID]    put back the fonts of run ID, or of the newest run not yet\n"
    "                 undone: only the very file the run moved, only to an empty\n"
    "                 place, and a family folder only if the run made it and it\n"
    "                 is empty again. Lines read\n"
    "                 put back: TO -> FROM   or   kept (REASON): TO\n"
    "                 (--json: {\"path\": TO, \"status\": \"put-back\", \"to\": FROM}\n"
    "                 or {\"path\": TO, \"status\": \"kept\", \"reason\": ...}); the\n"
    "                 reasons: changed, exists, gone, blocked, move-failed\n"
    "  --runs         list the recorded runs, the newest first: id, when, from\n"
    "                 where, fonts moved, undone or not. The journal is kept in\n"
    "                 $XDG_STATE_HOME/familyfiler (~/.local/state/familyfiler),\n"
    "                 the last 50 runs\n"
    "  -j, --jobs N   run the font tool at most N times at once (N >= 1; by\n"
    "                 default once per core); fonts are filed in order either way\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Text lines: \"filed: PATH -> TO\", \"would file: PATH -> TO\", \"already filed:\n"
    "PATH\", \"kept (REASON): PATH\" or \"kept (REASON: DETAIL): PATH\". A backslash,\n"
    "control characters and bytes that are not valid UTF-8 are written as the\n"
    "escapes \\\\, \\t, \\n, \\r and \\xHH, which printf '%b' turns back into the bytes.\n"
    "\n"
    "Reasons a path is kept: tool-failed, no-name, unsafe-name, blocked, exists\n"
    "(a different file of that name is in the family folder), duplicate (the same\n"
    "bytes are), changed (a duplicate that changed before it could go to the\n"
    "Trash), move-failed, gone (not there, or no longer), link (a symbolic link\n"
    "was named), unreadable (a folder or file that could not be read, or a path\n"
    "too long to reach).\n"
    "\n"
    "Exit status: 0 when every font was filed, would be, or already was; 1 when\n"
    "anything was kept (a font, or a PATH that is missing, a link or unreadable);\n"
    "2 for a usage error or when the spot tool (Debian package afdko-bin) is\n"
    "missing; 130 when Ctrl+C stopped the run (after the font in hand: every font\n"
    "is either filed or untouched). --undo: 0 when every font of the run was put\n"
    "back (would be), 1 when any stayed or there is nothing to undo.\n";

// Bytes of the valid UTF-8 sequence at `at`, or 0. Overlong forms, surrogates
// and values past U+10FFFF are not valid, as in Python's decoder.
int validSequence(const QByteArray &bytes, qsizetype at)
{
    // Past the end it gives -1, which fails every range check below, so a sequence cut short at
    // the end of the bytes counts as not valid.
    const auto byte = [&](qsizetype i) -> int {
        return i < bytes.size() ? static_cast<unsigned char>(bytes.at(i)) : -1;
    };
    // Whether the byte at i lies in [low, high]; by default the plain continuation range 0x80 to
    // 0xbf, narrowed below for the second byte of some leads.
    const auto cont = [&](qsizetype i, int low = 0x80, int high = 0xbf) {
        const int b = byte(i);
        return b >= low && b <= high;
    };
    const int lead = byte(at);
    // One byte for ASCII. Lead bytes 0x80 to 0xc1 (a stray continuation byte, or an overlong
    // two-byte form) fall through every case to 0.
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return cont(at + 1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        // After e0 the second byte must be at least a0, or the value would fit in two bytes
        // (overlong). After ed it must be at most 9f, or the value is a surrogate: ed a0 80 would
        // be U+D800 and gives 0.
        const int low = lead == 0xe0 ? 0xa0 : 0x80;
        const int high = lead == 0xed ? 0x9f : 0xbf;
        return cont(at + 1, low, high) && cont(at + 2) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        // After f0 the second byte must be at least 90 (below that the value fits in three bytes);
        // after f4 at most 8f, so that f4 8f bf bf, U+10FFFF, is the highest accepted.
        const int low = lead == 0xf0 ? 0x90 : 0x80;
        const int high = lead == 0xf4 ? 0x8f : 0xbf;
        return cont(at + 1, low, high) && cont(at + 2) && cont(at + 3) ? 4 : 0;
    }
    // Leads f5 to ff start no valid sequence.
    return 0;
}

// \uXXXX (JSON) or \xXX (text).
void appendHex(QByteArray &out, char kind, int value)
{
    static const char digits[] = "0123456789abcdef";
    out += '\\';
    out += kind;
    for (int shift = kind == 'u' ? 12 : 4; shift >= 0; shift -= 4)
        out += digits[(value >> shift) & 0xf];
}

// Printable ASCII from `at` on that needs no escape (neither a backslash nor
// `quote`): most of any path, copied as one piece.
qsizetype plainRun(const QByteArray &bytes, qsizetype at, char quote)
{
    const char *data = bytes.constData();
    qsizetype end = at;
    // A byte of 0x80 or above fails one of the two bounds whether char is signed or not, so the
    // run ends at the first byte that is not ASCII.
    while (end < bytes.size() && data[end] >= 0x20 && data[end] < 0x7f && data[end] != '\\'
           && data[end] != quote)
        ++end;
    return end - at;
}

// U+0080 to U+009F, the C1 controls, in UTF-8.
bool isC1(const QByteArray &bytes, qsizetype at, int length)
{
    // Only called with a length from validSequence, so the second byte is already a continuation
    // byte; c2 80 to c2 9f are exactly U+0080 to U+009F.
    return length == 2 && static_cast<unsigned char>(bytes.at(at)) == 0xc2
           && static_cast<unsigned char>(bytes.at(at + 1)) <= 0x9f;
}

// One text line without its newline, both paths escaped so that each line stays one line, e.g.
// "kept (exists): /fonts/a.ttf".
QByteArray textLine(const Filing::Outcome &o)
{
    const QByteArray path = TextString(o.path);
    const QByteArray to = TextString(o.newPath);
    switch (o.code) {
    case Filing::Code::Filed:
        // A planned outcome (a dry run) reads "would file", a done one "filed".
        return (o.planned ? "would file: " : "filed: ") + path + " -> " + to;
    case Filing::Code::AlreadyFiled:
        return "already filed: " + path;
    case Filing::Code::Trashed:
        return "trashed: " + path;
    // Every other code means the path was kept, and its name becomes the reason in parentheses.
    default:
        break;
    }
    QByteArray reason = Filing::CodeName(o.code);
    // The detail is text, turned to UTF-8 and escaped like the paths, after a colon inside the
    // parentheses.
    if (!o.detail.isEmpty())
        reason += ": " + TextString(o.detail.toUtf8());
    return "kept (" + reason + "): " + path;
}

QByteArray jsonLine(const Filing::Outcome &o)
{
    // JsonString gives the path with its quotes, so it goes in as it is.
    QByteArray line = "{\"path\": " + JsonString(o.path) + ", \"status\": ";
    switch (o.code) {
    case Filing::Code::Filed:
        line += o.planned ? "\"would-file\"" : "\"filed\"";
        line += ", \"to\": " + JsonString(o.newPath);
        break;
    case Filing::Code::AlreadyFiled:
        line += "\"already-filed\"";
        break;
    case Filing::Code::Trashed:
        line += "\"trashed\"";
        break;
    default:
        // Every code not named above is written as kept, with the code's name as the reason.
        line += QByteArray("\"kept\", \"reason\": \"") + Filing::CodeName(o.code) + '"';
        break;
    }
    // A detail is added for any status that has one, not only kept.
    if (!o.detail.isEmpty())
        line += ", \"detail\": " + JsonString(o.detail.toUtf8());
    return line + '}';
}

void printError(const QByteArray &message)
{
    // After every line of output before it, wherever the two streams go.
    std::fflush(stdout);
    // The message is escaped, so a path inside it cannot break the line or write raw control bytes
    // to a terminal.
    const QByteArray line = QByteArray(kName) + ": " + TextString(message) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

int usageError(const QByteArray &message)
{
    // Two lines: the error itself, then where to find the usage; the caller returns Usage straight
    // away.
    printError(message);
    printError("try 'familyfiler-cli --help'");
    return Usage;
}

// "done/total" on standard error, redrawn in place, once a run on a terminal
// has gone on for a second. When the output lines go to the same terminal the
// progress line is taken away before each and drawn again after it, so it
// stays the last line; otherwise it is redrawn at most five times a second.
class Progress
{
public:
    // Drawing only when standard error is a terminal; sharing only when standard output is the
    // same kind of place too, which decides whether each output line first wipes the progress
    // line.
    explicit Progress(int total)
        : mTotal(total), mOn(::isatty(STDERR_FILENO) == 1),
          mSharesTerminal(mOn && ::isatty(STDOUT_FILENO) == 1)
    {
        mSinceStart.start();
        mSinceDrawn.start();
    }
    // Before a line of output.
    void makeRoom()
    {
        if (mSharesTerminal)
            erase();
    }
    void update(int done)
    {
        // Nothing for the first second, so a short run shows no progress at all.
        if (!mOn || mSinceStart.elapsed() < 1000)
            return;
        // At most one redraw per 200 ms. After erase clears mShown, the next update draws at once,
        // which puts the line back right after an output line.
        if (mShown && mSinceDrawn.elapsed() < 200)
            return;
        // \r goes back to the line's start and ESC [K clears to its end, so "familyfiler-cli:
        // 12/40 fonts" overwrites the last count in place.
        std::fprintf(stderr, "\r\033[K%s: %d/%d fonts", kName, done, mTotal);
        std::fflush(stderr);
        mShown = true;
        mSinceDrawn.restart();
    }
    void erase()
    {
        // Only a line that is on screen is cleared, so makeRoom and erase may be called any number
        // of times.
        if (mShown) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
            mShown = false;
        }
    }

private:
    int mTotal;
    bool mOn;
    bool mSharesTerminal;
    // Whether the progress line is on the screen now: update sets it, erase clears it.
    bool mShown = false;
    QElapsedTimer mSinceStart;
    QElapsedTimer mSinceDrawn;
};

} // namespace

QByteArray JsonString(const QByteArray &bytes)
{
    QByteArray out;
    // Room for the bytes and the two quotes; escapes may grow it beyond that.
    out.reserve(bytes.size() + 2);
    out += '"';
    for (qsizetype i = 0; i < bytes.size();) {
        // The quote is passed as the stop character, so both '"' and '\\' leave the plain run and
        // are escaped below.
        if (const qsizetype plain = plainRun(bytes, i, '"')) {
            out.append(bytes.constData() + i, plain);
            i += plain;
            continue;
        }
        const int n = validSequence(bytes, i);
        if (n == 0) {
            appendHex(out, 'u', 0xdc00 | static_cast<unsigned char>(bytes.at(i)));
            ++i;
            continue;
        }
        if (n == 1) {
            const char c = bytes.at(i);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\t') {
                out += "\\t";
            } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                appendHex(out, 'u', c);
            } else {
                out += c;
            }
        } else if (isC1(bytes, i, n)) {
            appendHex(out, 'u', static_cast<unsigned char>(bytes.at(i + 1)));
        } else {
            // Any other valid sequence is copied as its UTF-8 bytes.
            out.append(bytes.constData() + i, n);
        }
        i += n;
    }
    out += '"';
    return out;
}

QByteArray TextString(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        // Passing the backslash as the quote means only the backslash, controls and non-ASCII
        // bytes end the plain run.
        if (const qsizetype plain = plainRun(bytes, i, '\\')) {
            out.append(bytes.constData() + i, plain);
            i += plain;
            continue;
        }
        const int n = validSequence(bytes, i);
        const unsigned char c = static_cast<unsigned char>(bytes.at(i));
        // Named escapes only for single bytes; a multi-byte sequence is never one of these.
        const char *named = n != 1 ? nullptr
                            : c == '\\' ? "\\\\"
                            : c == '\t' ? "\\t"
                            : c == '\n' ? "\\n"
                            : c == '\r' ? "\\r"
                                        : nullptr;
        if (named) {
            out += named;
        } else if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7f)) || isC1(bytes, i, n)) {
            // Byte by byte: a C1 control is two bytes in UTF-8.
            for (int k = 0; k < qMax(n, 1); ++k)
                appendHex(out, 'x', static_cast<unsigned char>(bytes.at(i + k)));
        } else {
            // Valid printable UTF-8 is kept, so names in other scripts read as they are.
            out.append(bytes.constData() + i, n);
        }
        // A byte that is not valid (n of 0) still moves on by one.
        i += qMax(n, 1);
    }
    return out;
}

void SortInFinderOrder(QList<QByteArray> &paths)
{
    // Byte order first, so that paths shown alike (bytes that are not UTF-8)
    // still come in one fixed order.
    std::sort(paths.begin(), paths.end());
    QStringList shown;
    shown.reserve(paths.size());
    for (const QByteArray &path : std::as_const(paths))
        shown << Filing::DisplayText(path);
    QList<QByteArray> sorted;
    sorted.reserve(paths.size());
    // PathOrder gives positions in shown, which are positions in paths too, because shown was
    // built from paths in the same order.
    for (const size_t index : FinderOrder::PathOrder(shown))
        sorted << paths.at(qsizetype(index));
    paths = std::move(sorted);
}

int Main(int argc, char **argv)
{
    // The raw bytes, before anything decodes them: names that are not UTF-8
    // must reach the file system unchanged.
    QList<QByteArray> arguments;
    // From 1 on: argv[0], the program's own name, is no PATH.
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);

    // A line per font: seen as it comes on a terminal, written in blocks
    // to a pipe or a file, where a flush per line costs more than the filing.
    std::setvbuf(stdout, nullptr, ::isatty(STDOUT_FILENO) == 1 ? _IOLBF : _IOFBF, 0);

    // Only after argv has been copied to bytes; the options below are read from that copy.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kName));
    QCoreApplication::setApplicationVersion(QStringLiteral(FAMILYFILER_VERSION));

    bool dryRun = false;
    bool json = false;
    bool undo = false;
    bool runs = false;
    bool trashDuplicates = false;
    QByteArray runId;
    bool optionsEnd = false;
    int jobs = 0;
    QList<QByteArray> named;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments.at(i);
        // A lone "-", and every argument after "--", is a PATH, even one that begins with "-".
        if (optionsEnd || argument == "-" || !argument.startsWith('-')) {
            named << argument;
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "-h" || argument == "--help") {
            std::fputs(kHelp, stdout);
            return AllFiled;
        } else if (argument == "--version") {
            std::printf("%s %s\n%s", kName, FAMILYFILER_VERSION, Platform::LicenceNotice);
            return AllFiled;
        } else if (argument == "-n" || argument == "--dry-run") {
            dryRun = true;
        } else if (argument == "--json") {
            json = true;
        } else if (argument == "--undo" || argument.startsWith("--undo=")) {
            undo = true;
            // "--undo" gives an empty id (the newest run, or an id given next as a PATH);
            // "--undo=5" gives "5".
            runId = argument.mid(7);
        } else if (argument == "--runs") {
            runs = true;
        } else if (argument == "--trash-duplicates") {
            trashDuplicates = true;
        } else if (argument == "-j" || argument == "--jobs" || argument.startsWith("--jobs=")) {
            const bool attached = argument.startsWith("--jobs=");
            if (!attached && i + 1 >= arguments.size())
                return usageError(argument + " needs a number");
            // "-j 4" and "--jobs 4" take the next argument; "--jobs=4" the text after "=", so
            // "--jobs=" gives an empty value that fails below.
            const QByteArray value = attached ? argument.mid(7) : arguments.at(++i);
            bool ok = false;
            jobs = value.toInt(&ok);
            // toInt would take "+4", so a leading plus is refused apart; 0 and negatives are
            // refused too, while jobs left at 0 when no option is given keeps the default.
            if (!ok || jobs < 1 || value.startsWith('+'))
                return usageError("--jobs takes a whole number of at least 1, not " + value);
        } else {
            // Also any option with an attached value the loop does not know, such as "--json=1".
            return usageError("unknown option " + argument);
        }
    }
    // --runs only lists, so it takes --json and nothing else.
    if (runs && (undo || dryRun || trashDuplicates || !named.isEmpty()))
        return usageError("--runs takes no PATH, --undo, --dry-run or --trash-duplicates");
    if (trashDuplicates && (dryRun || undo))
        return usageError("--trash-duplicates goes with a run only: not with --dry-run or --undo");
    if (runs)
        return ListRuns(json);
    // One id in total, either attached or as the single PATH: "--undo=3 4" and "--undo 3 4" are
    // both refused.
    if (undo && (named.size() > 1 || (!runId.isEmpty() && !named.isEmpty())))
        return usageError("--undo takes one run id, and no PATH");
    if (undo)
        return Undo(runId.isEmpty() ? named.value(0) : runId, dryRun, json);
    if (named.isEmpty())
        return usageError("no PATH given");

    // Each path as the system resolves it, so that the file reported is the
    // file it names. One that is missing or out of reach is reported with the
    // fonts and keeps none of them from being filed.
    QList<QByteArray> physical;
    for (const QByteArray &path : std::as_const(named)) {
        // An empty PATH would name no file, so the whole run is refused before anything is
        // touched.
        if (path.isEmpty())
            return usageError("an empty PATH");
        physical << Filing::PhysicalPath(path);
    }

    // Looked for before any font is collected, so a missing tool ends the run with nothing
    // touched.
    const Filing::SpotPlace tool = Filing::LocateSpot();
    const QByteArray &spot = tool.path;
    if (!tool.found) {
        // spot holds the path that was looked for even when it was not found, so the message can
        // name it.
        printError("the font tool spot is missing (looked for " + spot
                   + "); install the Debian package afdko-bin");
        return Usage;
    }

    // A font named twice, or given and inside a given folder, is filed once.
    QList<QByteArray> fonts;
    QSet<QByteArray> seen;
    // The first time a font is seen counts; the sort below then makes the order of the given PATHs
    // no matter.
    for (const QByteArray &font : Filing::CollectFonts(physical)) {
        if (!seen.contains(font)) {
            seen.insert(font);
            fonts << font;
        }
    }
    SortInFinderOrder(fonts);

    // Ctrl+C (or a TERM) stops after the font in hand, never halfway through one.
    static std::atomic_bool interrupted{false};
    struct sigaction stop {};
    stop.sa_handler = [](int) { interrupted = true; };
    // No signal is blocked while the handler runs; it only sets the flag, and Batch::Run reads it
    // between fonts.
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);

    Progress progress(int(fonts.size()));
    std::optional<RunJournal> journal;
    // A dry run records no journal, so it leaves --undo nothing to take back.
    if (!dryRun)
        journal.emplace(physical);
    const auto print = [&](const Filing::Outcome &outcome) {
        // The progress line is wiped first, so an output line never lands after it on a shared
        // terminal.
        progress.makeRoom();
        const QByteArray line = (json ? jsonLine(outcome) : textLine(outcome)) + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    };
    QList<Filing::Duplicate> duplicates;
    Filing::SpotLimits limits;
    limits.jobs = jobs;
    // jobs of 0 leaves the number of runs at once to the batch.
    const Filing::Batch batch(spot, limits);
    const Filing::Summary summary = batch.Run(
        fonts, dryRun ? Filing::Mode::Plan : Filing::Mode::File,
        [&](int index, const Filing::Outcome &outcome) {
            print(outcome);
            // Each duplicate keeps its path, the family folder's file and the file itself, for the
            // Trash step after the run.
            if (outcome.code == Filing::Code::Duplicate)
                duplicates.append({outcome.path, outcome.newPath, outcome.file});
            // index counts from 0, so after the first font the count shown is 1.
            progress.update(index + 1);
        },
        &interrupted, journal ? journal->journal() : nullptr);
    // Whether the run was stopped goes into the journal too.
    if (journal)
        journal->End(summary.stopped);
    // Cleared before the closing messages and before the Trash step prints.
    progress.erase();
    if (summary.stopped) {
        printError("stopped after " + QByteArray::number(summary.done) + " of "
                   + QByteArray::number(summary.total) + " fonts; the others were not touched");
        // A stopped run skips the Trash step altogether.
        return Interrupted;
    }
    int kept = summary.kept();
    if (trashDuplicates && !duplicates.isEmpty()) {
        // A run of its own in the journal, so that --undo takes it back first.
        RunJournal trashJournal(physical, true);
        const Filing::Summary trashed = Filing::TrashDuplicates(
            duplicates, trashJournal.journal(),
            [&](int, const Filing::Outcome &outcome) {
                // Only trashed duplicates get a line; those that stay were already told as kept
                // during the run.
                if (outcome.code == Filing::Code::Trashed)
                    print(outcome);
            },
            &interrupted);
        trashJournal.End(trashed.stopped);
        // A trashed duplicate was counted as kept, so it is taken off: with 3 kept of which 2 are
        // trashed, 1 is left and the status is SomeKept; with only trashed duplicates kept it is
        // AllFiled.
        kept -= trashed.count(Filing::Code::Trashed);
        // A duplicate that stays was told as kept already; why it stays is told now.
        if (trashed.kept() > 0)
            printError(QByteArray::number(trashed.kept())
                       + " of the duplicates could not be moved to the Trash (changed, gone or "
                         "refused) and stay where they are");
        if (trashed.stopped)
            return Interrupted;
    }
    // Any kept font, or any PATH missing, a link or unreadable, makes the status SomeKept.
    return kept > 0 ? SomeKept : AllFiled;
}

} // namespace Cli
