// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

#include <vector>

// Names in the order Finder lists them, for the current locale (English collation under C and
// POSIX): runs of digits by their value, so Font2 comes before Font10; letter case and
// character width only break ties; and texts that still tie get a fixed order, so that only
// identical texts are equal.
//
// There is one ordering, Key::Compare. ICU's direct comparison and its sort keys do not
// always agree in numeric mode (digits outside the Basic Multilingual Plane), and mixing the
// two gave cycles; everything here compares keys.
namespace FinderOrder {

// A name's place in the order, made once, so that sorting many names does not collate the
// same name over and over.
class Key
{
public:
    explicit Key(const QString &name);

    // Negative, 0 or positive; 0 only for identical names.
    int Compare(const Key &other) const;
    const QString &Name() const { return mName; }

private:
    QCollatorSortKey mCollated;
    QString mName;
};

// Key(a).Compare(Key(b)): negative, 0 or positive.
int Compare(const QString &a, const QString &b);

// Sorts paths ascending, folder by folder: the components ("/"-separated) compare in the
// order above, a path that ends where another goes on comes first. Paths in one folder end
// up in the order of their names, as the window lists them.
void SortPaths(QStringList &paths);
// The same as positions: the index of the first path in order, then the second...
// Paths that compare equal keep their order.
std::vector<size_t> PathOrder(const QStringList &paths);

} // namespace FinderOrder
