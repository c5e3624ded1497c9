// SPDX-License-Identifier: GPL-3.0-or-later
#include "FinderOrder.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <numeric>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

namespace FinderOrder {

namespace {

// Qt's collator ignores numeric mode under the C locale, so C and POSIX users get English
// collation, which honours it.
QLocale CollationLocale()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// A collator that tells case and width apart. Its sort key holds ICU's levels one after the
// other (letters and numbers, then accents, then case and width), so comparing keys ranks by
// the letters and numbers first and lets case and width only break ties.
// One per thread, since a QCollator may not be shared; made again when the locale changes.
const QCollator &Collator()
{
    thread_local QLocale locale;
    thread_local std::optional<QCollator> collator;
    const QLocale wanted = CollationLocale();
    if (!collator || locale != wanted) {
        locale = wanted;
        collator.emplace(wanted);
        collator->setNumericMode(true);
        collator->setCaseSensitivity(Qt::CaseSensitive);
    }
    return *collator;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Collating is most of the work of ordering many names: on every core, each
// taking a share of the names (each thread has a collator of its own).
std::vector<Key> KeysOf(const QStringList &names)
{
    constexpr qsizetype kLeastShare = 2048;
    const qsizetype shares =
        qBound(qsizetype(1), names.size() / kLeastShare, qsizetype(QThread::idealThreadCount()));
    std::vector<std::vector<Key>> parts(static_cast<size_t>(shares));
    const auto collate = [&](qsizetype share) {
        const qsizetype from = names.size() * share / shares;
        const qsizetype to = names.size() * (share + 1) / shares;
        std::vector<Key> &part = parts[size_t(share)];
        part.reserve(size_t(to - from));
        for (qsizetype i = from; i < to; ++i)
            part.emplace_back(names.at(i));
    };
    std::vector<std::thread> helpers;
    for (qsizetype share = 1; share < shares; ++share)
        helpers.emplace_back(collate, share);
    collate(0);
    for (std::thread &helper : helpers)
        helper.join();
    std::vector<Key> keys = std::move(parts[0]);
    keys.reserve(size_t(names.size()));
    for (size_t share = 1; share < parts.size(); ++share)
        std::move(parts[share].begin(), parts[share].end(), std::back_inserter(keys));
    return keys;
}

} // namespace

Key::Key(const QString &name) : mCollated(Collator().sortKey(name)), mName(name) {}

int Key::Compare(const Key &other) const
{
    const int collated = mCollated.compare(other.mCollated);
    if (collated != 0)
        return Sign(collated);
    // Equal to the collator (a composed and a decomposed accent, leading zeros): the code
    // units decide, so that only identical names are equal.
    return Sign(QString::compare(mName, other.mName, Qt::CaseSensitive));
}

int Compare(const QString &a, const QString &b)
{
    return Key(a).Compare(Key(b));
}

std::vector<size_t> PathOrder(const QStringList &paths)
{
    // Each distinct component is collated once: the paths of one folder share all but one.
    QStringList names;
    QHash<QString, int> keyOf;
    std::vector<std::vector<int>> components;
    components.reserve(size_t(paths.size()));
    for (const QString &path : std::as_const(paths)) {
        std::vector<int> indices;
        for (const QString &component : path.split(QLatin1Char('/'))) {
            auto it = keyOf.constFind(component);
            if (it == keyOf.constEnd()) {
                it = keyOf.insert(component, int(names.size()));
                names << component;
            }
            indices.push_back(it.value());
        }
        components.push_back(std::move(indices));
    }
    const std::vector<Key> keys = KeysOf(names);

    const auto before = [&](size_t a, size_t b) {
        const std::vector<int> &x = components[a];
        const std::vector<int> &y = components[b];
        const size_t shared = std::min(x.size(), y.size());
        for (size_t i = 0; i < shared; ++i) {
            if (x[i] == y[i])
                continue;
            return keys[size_t(x[i])].Compare(keys[size_t(y[i])]) < 0;
        }
        return x.size() < y.size();
    };
    std::vector<size_t> order(components.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

void SortPaths(QStringList &paths)
{
    const std::vector<size_t> order = PathOrder(paths);
    QStringList sorted;
    sorted.reserve(paths.size());
    for (size_t index : order)
        sorted.append(paths.at(qsizetype(index)));
    paths = std::move(sorted);
}

} // namespace FinderOrder
