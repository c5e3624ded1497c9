#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <array>

namespace Filing {

// What became of one font. The names are stable: the window, the
// command-line tool and the tests use them.
enum class Code {
    Filed,        // moved into its family folder (a dry run: would be)
    AlreadyFiled, // its folder already bears its family's name
    Gone,         // no longer there
    ToolFailed,   // the tool failed, crashed, ran too long or printed too much
    NoName,       // the dump names no family we take
    UnsafeName,   // the family's name cannot be one folder
    Blocked,      // a non-folder or a link holds the family's name, or the folder could not be made
    Exists,       // a file of that name is already in the family folder
    MoveFailed,   // the move itself failed
    Link,         // a symbolic link was named: never followed, never moved
    Unreadable,   // a folder or file that could not be read (or a path too long to reach)
    PutBack,      // undo: back where the run found it (a dry run: would be)
    Changed,      // undo, redo: the file there is not the one the run moved
};
constexpr int kCodeCount = int(Code::Changed) + 1;

// "filed", "already-filed", "gone", "tool-failed", "no-name", "unsafe-name",
// "blocked", "exists", "move-failed", "link", "unreadable", "put-back", "changed".
const char *CodeName(Code code);

// Filed, already filed and put back count as success; everything else kept
// the font where it was.
inline bool IsSuccess(Code code)
{
    return code == Code::Filed || code == Code::AlreadyFiled || code == Code::PutBack;
}

struct Outcome
{
    Code code = Code::Gone;
    QByteArray path;    // where the font was when its turn came
    QByteArray newPath; // filed: where it is now (planned: would be); already filed: where it is
    QString family;     // the decoded family name, once one was chosen
    QString detail;     // the cause in words, when the code alone does not say it
    bool createdFolder = false; // this run made the family folder
    bool planned = false;       // a dry run: nothing was changed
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
        return done - count(Code::Filed) - count(Code::AlreadyFiled) - count(Code::PutBack);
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
