#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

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

// For people: UTF-8, with bytes that are not shown as U+FFFD. Never for
// finding the file again.
QString DisplayText(const QByteArray &bytes);

QByteArray FileNameOf(const QByteArray &path);
QByteArray FolderOf(const QByteArray &path);

// Ends in ".otf" or ".ttf", in any case.
bool IsFontName(const QByteArray &name);

// The fonts the given paths name, in the order given: a path whose name is a
// font's is taken as it is; a folder (not a link to one) adds every font
// inside it at any depth, following no symbolic link, in no particular order.
QList<QByteArray> CollectFonts(const QList<QByteArray> &paths);

} // namespace Filing
