// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Journal.h"

#include <QByteArray>
#include <QList>

// familyfiler-cli's side of Undo: the journal a real run writes, --runs and
// --undo.
namespace Cli {

// The journal of one filing run; says once on standard error when it cannot
// be written (the run goes on, but cannot be undone).
class RunJournal
{
public:
    explicit RunJournal(const QList<QByteArray> &named);
    void Record(const Filing::Outcome &outcome);
    void End(bool stopped);

private:
    void Warn();

    Filing::Journal mJournal;
    bool mWorking = true;
};

// --runs: the recorded runs, the newest first, a line (or a JSON object) each.
int ListRuns(bool json);

// --undo [ID]: puts back the fonts of run `id`, or of the newest run not yet
// undone when `id` is empty; with `dryRun` tells what would go back.
int Undo(const QByteArray &id, bool dryRun, bool json);

} // namespace Cli
