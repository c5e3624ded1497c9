// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QUrl;

// Paths are kept as the exact bytes the file system knows them by, from the
// drop or the command line to the tool's arguments and the move: a name that
// is not valid UTF-8 is filed like any other, and never mistaken for another.
namespace Filing {

// The local path a file URL names, its percent escapes turned back into the
// raw bytes, cleaned (no trailing slash, no "." or ".." steps). Empty when the
// URL is not a local file.
QByteArray PathFromUrl(const QUrl &url);
QUrl UrlFromPath(const QByteArray &path);

// The path made absolute against the current folder, then cleaned.
QByteArray AbsolutePath(const QByteArray &path);
QByteArray CleanPath(const QByteArray &path);

// The path as the file system resolves it, its last name not followed: the
// real path of its folder (links and ".." steps taken as the kernel takes
// them), then the name; a last name of "." or ".." is resolved with its
// folder. Trailing slashes are dropped. When the folder cannot be resolved
// (missing, unreadable, too long), the path made absolute as it stands, so
// that looking at it later gives the same answer.
QByteArray PhysicalPath(const QByteArray &path);

// For people: UTF-8, with bytes that are not shown as U+FFFD. Never for
// finding the file again.
QString DisplayText(const QByteArray &bytes);

// Makes the absolute `path` and each missing folder on the way, each only
// its owner may enter (mode 0700), as the XDG base directories are made.
// True when `path` is a folder then.
bool MakePrivateFolders(const QByteArray &path);

QByteArray FileNameOf(const QByteArray &path);
QByteArray FolderOf(const QByteArray &path);

// Ends in ".otf", ".ttf" or, for a collection, ".otc" or ".ttc", in any case.
bool IsFontName(const QByteArray &name);

// The fonts the given paths name, in the order given: a path whose name is a
// font's is taken as it is; a folder (not a link to one) adds every font
// inside it at any depth, skipping the symbolic links inside it and every
// name that begins with "." (hidden files and folders, a Mac's "._" files),
// in no particular order. Kept as well, so that each is reported rather than passed
// over: a path named that does not exist or cannot be looked at, a symbolic
// link named (whatever it leads to), and a folder, or an entry of one, that
// could not be read. RefusalOf tells what the batch makes of these.
QList<QByteArray> CollectFonts(const QList<QByteArray> &paths);

// Why a listed path is kept without being read: a symbolic link (Link); a
// folder, which the list holds only when its scan could not read it, a path
// that cannot be looked at (no permission, too long) or a file that cannot be
// opened (Unreadable, with the cause). Nothing for a file to read, or for a
// path that is no longer there (the batch says Gone).
struct Refusal
{
    Code code;
    QString detail;
};
std::optional<Refusal> RefusalOf(const QByteArray &path);

} // namespace Filing
