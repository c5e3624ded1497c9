// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Identity.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <array>

namespace Filing {

enum class Mode {
    File, // move every font into its family folder
    Plan, // change nothing; tell where each font would go
};

// What became of one font. The names are stable: the window, the
// command-line tool and the tests use them.
enum class Code {
    Filed,        // moved into its family folder (a dry run: would be)
    AlreadyFiled, // its folder already bears its family's name
    Gone,         // the font itself is no longer there
    ToolFailed,   // the tool failed, crashed, ran too long or printed too much
    NoName,       // the dump names no family we take
    UnsafeName,   // the family's name cannot be one folder
    Blocked,      // something that is not a folder has the family's name
    Exists,       // a file of that name is already in the family folder
    MoveFailed,   // the move itself failed (error: why)
    Link,         // a symbolic link was named: never followed, never moved
    Unreadable,   // a folder or file that could not be read (or a path too long to reach)
    FolderFailed, // the family folder could not be made or opened (error: why)
    PutBack,      // undo: back where the run found it (a dry run: would be)
    Changed,      // undo, redo: the file there is not the one the run moved
    Duplicate,    // a file with the same bytes is already in the family folder
    Trashed,      // a duplicate moved to the Trash
};
constexpr int kCodeCount = int(Code::Trashed) + 1;

// "filed", "already-filed", "gone", "tool-failed", "no-name", "unsafe-name",
// "blocked", "exists", "move-failed", "link", "unreadable", "folder-failed",
// "put-back", "changed", "duplicate", "trashed".
const char *CodeName(Code code);

// The cause an errno stands for, in English words ("read-only file system",
// "permission denied", "name too long", "no space left", ...); empty for 0.
QByteArray CauseText(int error);

// Filed, already filed, put back and trashed count as success; everything
// else kept the font where it was.
inline bool IsSuccess(Code code)
{
    return code == Code::Filed || code == Code::AlreadyFiled || code == Code::PutBack
           || code == Code::Trashed;
}

// Not an errno: a move refused because its journal record could not be
// written (so that it could never be undone).
constexpr int kJournalUnwritten = -1;

struct Outcome
{
    Code code = Code::Gone;
    QByteArray path;    // where the font was when its turn came
    QByteArray newPath; // filed: where it is now (planned: would be); already filed: where it is
    QString family;     // the decoded family name, once one was chosen
    QString detail;     // the cause in words, when the code alone does not say it
    int error = 0;      // folder-failed, move-failed: the errno behind it (a plan's: foreseen), or kJournalUnwritten
    bool createdFolder = false; // this run made the family folder
    bool planned = false;       // a dry run: nothing was changed
    Identity file;       // the font as checked before its move
    Identity madeFolder; // the family folder, when this run made it
};

struct Summary
{
    int total = 0;
    int done = 0;
    bool stopped = false;
    std::array<int, kCodeCount> counts{};

    int count(Code code) const { return counts[size_t(code)]; }
    int kept() const
    {
        return done - count(Code::Filed) - count(Code::AlreadyFiled) - count(Code::PutBack)
               - count(Code::Trashed);
    }
    void add(Code code)
    {
        ++counts[size_t(code)];
        ++done;
    }
};

} // namespace Filing

Q_DECLARE_METATYPE(Filing::Outcome)
Q_DECLARE_METATYPE(Filing::Summary)
