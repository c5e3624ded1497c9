// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Outcome.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>

// What the session knows of one listed font. Codes are the engine's; the words
// for them are Vocabulary's.
struct FontRow
{
    QByteArray path; // where the font is now: a filed row follows its font
    int folder = 0;  // where it was listed, an index into the listing's folders
    int family = -1; // its family's name, an index into the session's names; -1: none known
    Filing::Code plan = Filing::Code::Gone;    // what a run would do now, once `planned`
    Filing::Code outcome = Filing::Code::Gone; // what the last run did, once `reached`
    int error = 0; // the errno behind the code (folder-failed, move-failed), or Filing::kJournalUnwritten
    bool planned = false;
    bool reached = false;    // the last run (or Redo) came to this font
    bool notPutBack = false; // Undo could not take this font back; `outcome` says why
};

// Where a row stands, in the one vocabulary of the plan, the run and Undo.
enum class Fate {
    Unknown,        // not planned yet
    ToFile,         // the plan: it would move into its family folder
    Filed,          // the run moved it there
    AlreadyInPlace, // it is in its family folder already
    WillStay,       // it stays where it is, for the reason its code gives
    NotReached,     // counted only: a stopped run did not come to it (it shows its plan)
    NotPutBack,     // Undo could not take it back
};

// The row's fate as shown, and the code that says why: its outcome once the
// run reached it, else its plan (so a row a stopped run left shows its plan).
Fate FateOf(const FontRow &row);
Filing::Code CodeOf(const FontRow &row);
// Shown by View > Only Fonts That Stay.
bool Stays(const FontRow &row);

// Rows counted by fate: the one count behind every summary.
struct Tally
{
    int rows = 0;
    int toFile = 0;
    int filed = 0;
    int alreadyInPlace = 0;
    int willStay = 0;
    int notReached = 0;
    int notPutBack = 0;
    int unknown = 0;

    // The plan's count, or the run's (rows a stopped run left are not reached).
    static Tally OfPlan(const QList<FontRow> &rows);
    static Tally OfRun(const QList<FontRow> &rows);
};

Q_DECLARE_METATYPE(Tally)
