// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// familyfiler-cli: files fonts (or tells where they would go) without a
// window, on the same engine as the window's Run.
namespace Cli {

enum ExitStatus {
    AllFiled = 0, // every font filed, would be, or already was
    SomeKept = 1, // at least one font stayed where it was, or a path was missing, a link or unreadable
    Usage = 2,    // bad arguments, or the tool is missing
    Interrupted = 130, // stopped by Ctrl+C (128 + SIGINT), after the font in hand
};

// The bytes as a JSON string, quotes included. Valid UTF-8 is written as it
// is (with JSON's escapes for quotes, backslashes and control characters,
// DEL and U+0080 to U+009F included, so none reaches a terminal raw); each
// byte that is not part of valid UTF-8 becomes \udcXX, the surrogate escape
// Python's os.fsdecode uses, so os.fsencode gives the bytes back.
QByteArray JsonString(const QByteArray &bytes);

// The bytes as the text output shows them: valid UTF-8 as it is, except a
// backslash (\\), tab, newline and return (\t \n \r), and every other control
// character and every byte that is not part of valid UTF-8 as \xHH escapes of
// its bytes. Nothing can move the cursor, retitle the terminal or fake a line,
// and printf '%b' gives the exact bytes back.
QByteArray TextString(const QByteArray &bytes);

// Sorts paths folder by folder in the window's order of names (numbers by
// value, case only breaking ties), paths shown alike in the order of their bytes.
void SortInFinderOrder(QList<QByteArray> &paths);

// The whole program; argv is read as the raw bytes the shell gave.
int Main(int argc, char **argv);

} // namespace Cli
