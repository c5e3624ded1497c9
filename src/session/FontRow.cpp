// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontRow.h"

namespace {

// Maps an engine code to a fate. `planned` tells the plan from the run, so Filed gives ToFile
// before a run and Filed after it. Every other code, Trashed and PutBack among them, falls to
// WillStay.
Fate fateOfCode(Filing::Code code, bool planned)
{
    switch (code) {
    case Filing::Code::Filed:
        return planned ? Fate::ToFile : Fate::Filed;
    case Filing::Code::AlreadyFiled:
        return Fate::AlreadyInPlace;
    default:
        return Fate::WillStay;
    }
}

void count(Tally &tally, Fate fate)
{
    switch (fate) {
    case Fate::Unknown:
        ++tally.unknown;
        break;
    case Fate::ToFile:
        ++tally.toFile;
        break;
    case Fate::Filed:
        ++tally.filed;
        break;
    case Fate::AlreadyInPlace:
        ++tally.alreadyInPlace;
        break;
    case Fate::WillStay:
        ++tally.willStay;
        break;
    case Fate::NotReached:
        ++tally.notReached;
        break;
    case Fate::NotPutBack:
        ++tally.notPutBack;
        break;
    }
}

} // namespace

// Undo's failure outranks the run's outcome, and the outcome outranks the plan. A planned row that
// a stopped run never reached therefore still shows ToFile.
Fate FateOf(const FontRow &row)
{
    if (row.notPutBack)
        return Fate::NotPutBack;
    if (row.reached)
        return fateOfCode(row.outcome, false);
    if (row.planned)
        return fateOfCode(row.plan, true);
    return Fate::Unknown;
}

Filing::Code CodeOf(const FontRow &row)
{
    return row.reached ? row.outcome : row.plan;
}

// fateOfCode folds Trashed into WillStay, so a trashed duplicate has to be told apart here by its
// code. NotPutBack counts as staying whatever its code.
bool Stays(const FontRow &row)
{
    const Fate fate = FateOf(row);
    // A duplicate gone to the Trash stays nowhere.
    return (fate == Fate::WillStay && CodeOf(row) != Filing::Code::Trashed)
           || fate == Fate::NotPutBack;
}

// Reads only `planned` and `plan`, so after a run it still counts what the plan said. Unplanned
// rows go to unknown, and the fate fields sum to `rows`.
Tally Tally::OfPlan(const QList<FontRow> &rows)
{
    Tally tally;
    tally.rows = int(rows.size());
    for (const FontRow &row : rows)
        count(tally, row.planned ? fateOfCode(row.plan, true) : Fate::Unknown);
    return tally;
}

// An unreached row counts as NotReached rather than by its plan. Since the outcome is mapped with
// planned false, toFile, unknown and notPutBack always stay 0 here.
Tally Tally::OfRun(const QList<FontRow> &rows)
{
    Tally tally;
    tally.rows = int(rows.size());
    for (const FontRow &row : rows)
        count(tally, row.reached ? fateOfCode(row.outcome, false) : Fate::NotReached);
    return tally;
}
