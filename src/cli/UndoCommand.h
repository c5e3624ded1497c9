// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Journal.h"

#include <QByteArray>
#include <QList>

// familyfiler-cli's side of Undo: the journal a real run writes, --runs and
// --undo.
namespace Cli {

// The journal of one filing run, handed to the batch, which records each
// move before making it (a font whose record cannot be written stays). Ending
// it says on standard error when something could not be written.
class RunJournal
{
public:
    // `toTrash`: the run moves duplicates to the Trash.
    explicit RunJournal(const QList<QByteArray> &named, bool toTrash = false);
    Filing::Journal *journal() { return &mJournal; }
    void End(bool stopped);

private:
    Filing::Journal mJournal;
};

// --runs: the recorded runs, the newest first, a line (or a JSON object) each.
int ListRuns(bool json);

// --undo [ID]: puts back the fonts of run `id`, or of the newest run not yet
// undone when `id` is empty; with `dryRun` tells what would go back.
int Undo(const QByteArray &id, bool dryRun, bool json);

} // namespace Cli
