// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FontRow.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

class QUrl;

// A drop made into rows, off the window's thread: the fonts the dropped paths
// name, in Finder order of their names (rows of the same name in the order of
// their folders), and the folders they were listed from.
namespace Listing {

struct Rows
{
    QList<FontRow> rows;
    // By FontRow::folder: the folder as shown, relative to the folder all rows
    // share ("" for that folder itself).
    QStringList folders;
    QByteArray commonFolder;
};

// The local paths of the URLs, as the file system's bytes; others are left out.
QList<QByteArray> PathsOf(const QList<QUrl> &urls);

// Rows for the fonts the paths name (folders give the fonts inside them).
Rows Make(const QList<QByteArray> &paths);
// The same, telling `first` the first `firstCount` rows as soon as they can be
// told: before a path named like a font is looked at (a folder named like a
// font gives the fonts inside it) and before the other names are collated. In
// a locale that orders ASCII unlike English these may differ from the rows
// that follow. `first` is not called when it would save little.
using First = std::function<void(Rows &&)>;
Rows Make(QList<QByteArray> paths, const First &first, int firstCount);

// The positions of the paths in list order: Finder order of the file names,
// then of the folders; paths still equal keep their order.
QList<int> Order(const QList<QByteArray> &paths);

} // namespace Listing
