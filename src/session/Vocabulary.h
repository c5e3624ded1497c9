// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FontRow.h"

#include <QString>

// The words for what happens to fonts, the same in the plan, the run, Undo and
// every row: filed, already in place, will stay (and why), not reached, put
// back. Counts are written the user's way ("1,200").
namespace Vocabulary {

// Why a font stays where it is; empty for codes that move or keep a font in
// place. `family`: the family folder a duplicate is in.
QString Reason(Filing::Code code, const QString &family = {});

// Drawn dimmed after the row's name: "→ DejaVu Sans", "✓ already in DejaVu
// Sans", or why it stays. Empty while the row's fate is unknown.
// `error`, when not 0, adds its cause in words to a reason.
QString Note(Fate fate, Filing::Code code, const QString &family, int error = 0);
// The same for a screen reader, in words: "will be filed in DejaVu Sans".
QString Description(Fate fate, Filing::Code code, const QString &family, int error = 0);

// "1,200 fonts".
QString FontCount(int rows);
// The plan so far, or complete: "82 fonts: 69 to file, 3 already in place,
// 10 will stay", or "Nothing to file: 72 already in place, 10 will stay".
QString PlanSummary(const Tally &tally, bool complete);
// "Completed: 69 filed, 3 already in place, 10 will stay", "Stopped: ...,
// 59 not reached", or "Nothing to file: ..." for a run that moved nothing.
QString RunSummary(const Tally &tally, bool stopped);
// "Undone: 69 put back, 1 not put back"; an Undo stopped with fonts left:
// "Stopped: 120 put back, 2,880 not reached".
QString UndoSummary(int putBack, int notPutBack, int notReached = 0);
// Edit > Undo's (`undo`) or Redo's caption: "&Undo Filing of 3,000 Fonts",
// "&Redo Filing of 1 Font", "&Undo Move to Trash of 2 Fonts" (`fromTrash`), or
// plain "&Undo" when there is nothing to do.
QString MenuCaption(bool undo, int fonts, bool fromTrash = false);
// Undo or Redo that could not use a run's journal, and changed nothing.
QString JournalUnusable();
// "Duplicates to the Trash: 3 moved, 1 kept".
QString TrashSummary(int trashed, int kept);
// "120 of 3,000".
QString Progress(int done, int total);
// Undo's (back) or Redo's: "Putting back 120 of 3,000".
QString MovesProgress(bool back, int done, int total);

} // namespace Vocabulary
