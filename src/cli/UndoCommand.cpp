// SPDX-License-Identifier: GPL-3.0-or-later
#include "UndoCommand.h"

#include "Cli.h"

#include "FontPaths.h"
#include "UndoRun.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>

namespace Cli {

namespace {

// Writes the text and its newline in one fwrite and flushes at once, so each line reaches the
// stream whole and before any later line on the other stream.
void printLine(FILE *to, const QByteArray &text)
{
    const QByteArray line = text + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), to);
    std::fflush(to);
}

void printError(const QByteArray &message)
{
    // After every line of output before it, wherever the two streams go.
    std::fflush(stdout);
    printLine(stderr, "familyfiler-cli: " + message);
}

// Paths as the text output shows them: control characters and bytes that
// are not UTF-8 escaped, never raw on the terminal.
QByteArray shown(const QByteArray &path)
{
    return TextString(path);
}

QByteArray journalFolder()
{
    return shown(Filing::Journal::Folder());
}

// Picks the word by the count, e.g. plural(1, "font", "fonts") gives "1 font" and plural(3,
// "font", "fonts") gives "3 fonts".
QByteArray plural(int n, const char *one, const char *many)
{
    return QByteArray::number(n) + ' ' + (n == 1 ? one : many);
}

// A run killed before its end record is as stopped as one stopped by Ctrl+C.
bool wasStopped(const Filing::RecordedRun &run)
{
    return run.stopped || (!run.ended && !run.running);
}

QByteArray stateOf(const Filing::RecordedRun &run)
{
    // The order of the checks matters: a running run is only "running", and a run that moved
    // nothing is never called undone. For example, 5 moved with 2 still in effect gives "partly
    // undone", or "undone, 2 could not go back" when the undone flag is set.
    const int filed = run.inEffect();
    if (run.running)
        return "running";
    if (run.moved() == 0)
        return "nothing moved";
    if (filed == 0)
        return "undone";
    if (run.undone)
        return "undone, " + QByteArray::number(filed) + " could not go back";
    return filed < run.moved() ? "partly undone" : "not undone";
}

QByteArray runText(const Filing::RecordedRun &run)
{
    // The start time is shown in local time, and an empty `by` shows as "?". The trailing space
    // plus each folder's leading space put two spaces before the first folder and one between the
    // others.
    QByteArray line = run.id.toLatin1() + "  "
                      + run.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1()
                      + "  " + (run.by.isEmpty() ? QByteArray("?") : run.by) + "  "
                      + plural(run.moved(), "font", "fonts") + " moved"
                      + (run.toTrash ? " to the Trash" : "")
                      + (wasStopped(run) ? " (stopped)" : "") + "  " + stateOf(run) + " ";
    for (const QByteArray &folder : run.folders)
        line += ' ' + shown(folder);
    if (run.moreFolders > 0)
        line += " (and " + QByteArray::number(run.moreFolders) + " more)";
    return line;
}

QByteArray runJson(const Filing::RecordedRun &run)
{
    QByteArray folders;
    for (const QByteArray &folder : run.folders)
        folders += (folders.isEmpty() ? "" : ", ") + JsonString(folder);
    const auto flag = [](bool on) { return on ? QByteArray("true") : QByteArray("false"); };
    // Unlike the text line, "when" keeps the recorded time in ISO form with milliseconds. "undone"
    // is true when nothing is in effect, so a run that moved nothing also reports true.
    return "{\"id\": \"" + run.id.toLatin1() + "\", \"when\": \""
           + run.started.toString(Qt::ISODateWithMs).toLatin1() + "\", \"by\": "
           + JsonString(run.by) + ", \"folders\": [" + folders
           + "], \"moved\": " + QByteArray::number(run.moved())
           + ", \"filed\": " + QByteArray::number(run.inEffect())
           + ", \"trash\": " + flag(run.toTrash) + ", \"stopped\": " + flag(wasStopped(run))
           + ", \"running\": " + flag(run.running)
           + ", \"undone\": " + flag(run.inEffect() == 0 || run.undone) + '}';
}

QByteArray outcomeText(const Filing::Outcome &o)
{
    // Only a put-back outcome has a destination to show; every other code is reported as kept,
    // with its code name.
    if (o.code == Filing::Code::PutBack)
        return (o.planned ? "would put back: " : "put back: ") + shown(o.path) + " -> "
               + shown(o.newPath);
    return QByteArray("kept (") + Filing::CodeName(o.code) + "): " + shown(o.path);
}

QByteArray outcomeJson(const Filing::Outcome &o)
{
    QByteArray line = "{\"path\": " + JsonString(o.path) + ", \"status\": ";
    if (o.code == Filing::Code::PutBack)
        return line + (o.planned ? "\"would-put-back\"" : "\"put-back\"") + ", \"to\": "
               + JsonString(o.newPath) + '}';
    return line + "\"kept\", \"reason\": \"" + Filing::CodeName(o.code) + "\"}";
}

// Set from the signal handler, and passed to UndoRun::Run, which stops between fonts once it is
// set.
std::atomic_bool interrupted{false};

void stopOnInterrupt()
{
    // Both SIGINT and SIGTERM only set the flag instead of ending the process, so the font in hand
    // is finished and its move is recorded.
    struct sigaction stop {};
    stop.sa_handler = [](int) { interrupted = true; };
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);
}

} // namespace

RunJournal::RunJournal(const QList<QByteArray> &named, bool toTrash)
    : mJournal(Filing::Origin::Cli, named, toTrash)
{
}

void RunJournal::End(bool stopped)
{
    // Either a failed End or any error text left on the journal is reported; the message names the
    // journal folder and the cause.
    if (!mJournal.End(stopped) || !mJournal.error().isEmpty())
        printError("cannot write the journal in " + journalFolder() + " ("
                   + mJournal.error().toLocal8Bit()
                   + "): fonts whose move could not be recorded were not moved");
}

int ListRuns(bool json)
{
    const QList<Filing::RecordedRun> runs = Filing::Journal::Runs();
    // An empty list still exits with AllFiled; the note goes to standard error, so standard
    // output, JSON or not, stays empty.
    if (runs.isEmpty())
        printError("no runs recorded in " + journalFolder());
    for (const Filing::RecordedRun &run : runs)
        printLine(stdout, json ? runJson(run) : runText(run));
    return AllFiled;
}

int Undo(const QByteArray &id, bool dryRun, bool json)
{
    const Filing::Mode mode = dryRun ? Filing::Mode::Plan : Filing::Mode::File;
    const auto undoOf = [mode](const QString &runId) {
        return Filing::UndoRun(runId, Filing::UndoRun::Direction::Undo, mode, Filing::Origin::Cli);
    };
    std::optional<Filing::UndoRun> found;
    // Runs are tried in the order Journal::Runs gives. A run that is not undoable is skipped, and
    // one whose undo finds NothingToDo is dropped so that the next run is tried.
    if (id.isEmpty()) {
        // The newest run with anything left to put back.
        for (const Filing::RecordedRun &run : Filing::Journal::Runs()) {
            if (!run.undoable())
                continue;
            found.emplace(undoOf(run.id));
            if (found->status() != Filing::UndoRun::Status::NothingToDo)
                break;
            found.reset();
        }
        if (!found) {
            printError("nothing to undo: every run recorded in " + journalFolder()
                       + " is undone");
            return SomeKept;
        }
    } else if (!Filing::Journal::IsRunId(QString::fromLatin1(id))) {
        printError("not a run id: " + shown(id) + " (familyfiler-cli --runs lists them)");
        return Usage;
    } else {
        found.emplace(undoOf(QString::fromLatin1(id)));
    }

    Filing::UndoRun &undo = *found;
    // The name used in messages is the id typed, or the found run's own id when none was given.
    const QByteArray named = id.isEmpty() ? undo.run().id.toLatin1() : id;
    // Every status but Ready ends here with SomeKept, before anything is put back.
    switch (undo.status()) {
    case Filing::UndoRun::Status::Ready:
        break;
    case Filing::UndoRun::Status::NoSuchRun:
        printError("no run " + named + " is recorded in " + journalFolder());
        return SomeKept;
    case Filing::UndoRun::Status::Busy:
        printError("run " + named + " is in hand in another program (still filing, or being "
                   "undone); try again once it has ended");
        return SomeKept;
    case Filing::UndoRun::Status::NothingToDo:
        printError("nothing to undo: run " + named + " is undone");
        return SomeKept;
    case Filing::UndoRun::Status::Failed:
        printError("cannot use the journal of run " + named + ": " + undo.error().toLocal8Bit());
        return SomeKept;
    }

    // The handler is installed only now, so Ctrl+C during the lookup above still ends the program
    // at once.
    stopOnInterrupt();
    const Filing::Summary summary = undo.Run(
        [json](int, const Filing::Outcome &outcome) {
            printLine(stdout, json ? outcomeJson(outcome) : outcomeText(outcome));
        },
        &interrupted);
    // Failed after Run means the undo's own record could not be written, and no font was moved.
    if (undo.status() == Filing::UndoRun::Status::Failed) {
        printError("cannot write the journal of run " + named + ": " + undo.error().toLocal8Bit()
                   + "; nothing was put back");
        return SomeKept;
    }
    // Unread journal lines only warn; they do not change the exit status.
    if (undo.run().unreadLines > 0)
        printError(plural(undo.run().unreadLines, "line", "lines") + " of the journal of run "
                   + named + " could not be read (a run killed while writing leaves one); "
                   "a font only they name stays where it is");
    // A stop gives 130 even when fonts were also kept; done and total tell how far the undo got.
    if (summary.stopped) {
        printError("stopped after " + QByteArray::number(summary.done) + " of "
                   + QByteArray::number(summary.total)
                   + " fonts; --undo puts the others back later");
        return Interrupted;
    }
    // Any kept font gives 1; otherwise every font went back, or would go back in a dry run, and
    // the exit status is 0.
    return summary.kept() > 0 ? SomeKept : AllFiled;
}

} // namespace Cli
