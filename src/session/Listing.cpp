// SPDX-License-Identifier: GPL-3.0-or-later
#include "Listing.h"

#include "FinderOrder.h"
#include "FontPaths.h"

#include <QHash>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>
#include <vector>

namespace Listing {

namespace {

// Below this many names one thread is quicker than two.
constexpr qsizetype kNamesForTwoThreads = 4096;

// names[from, to) in Finder order: their keys, and the order as positions in `keys`.
struct Sorted
{
    std::vector<FinderOrder::Key> keys;
    std::vector<int> order;
};

Sorted sortedNames(const QList<QByteArrayView> &names, int from, int to)
{
    Sorted sorted;
    sorted.keys.reserve(size_t(to - from));
    for (int i = from; i < to; ++i)
        sorted.keys.emplace_back(QString::fromUtf8(names.at(i)));
    sorted.order.resize(size_t(to - from));
    std::iota(sorted.order.begin(), sorted.order.end(), 0);
    std::sort(sorted.order.begin(), sorted.order.end(), [&](int a, int b) {
        return sorted.keys[size_t(a)].Compare(sorted.keys[size_t(b)]) < 0;
    });
    return sorted;
}

// Each name's place in Finder order. Collating is most of a big list's cost:
// two halves are collated side by side, then merged.
std::vector<int> nameRanks(const QList<QByteArrayView> &names)
{
    const int n = int(names.size());
    std::vector<int> order;
    order.reserve(size_t(n));
    if (n < kNamesForTwoThreads || QThread::idealThreadCount() < 2) {
        order = sortedNames(names, 0, n).order;
    } else {
        const int half = n / 2;
        Sorted second;
        QThread *helper = QThread::create([&] { second = sortedNames(names, half, n); });
        helper->start();
        const Sorted first = sortedNames(names, 0, half);
        helper->wait();
        delete helper;
        size_t a = 0, b = 0;
        while (a < first.order.size() && b < second.order.size()) {
            const int x = first.order[a];
            const int y = second.order[b];
            // Ties go to the first half, as one sort of the whole would keep them.
            if (second.keys[size_t(y)].Compare(first.keys[size_t(x)]) < 0) {
                order.push_back(half + y);
                ++b;
            } else {
                order.push_back(x);
                ++a;
            }
        }
        for (; a < first.order.size(); ++a)
            order.push_back(first.order[a]);
        for (; b < second.order.size(); ++b)
            order.push_back(half + second.order[b]);
    }
    std::vector<int> rank(static_cast<size_t>(n));
    for (int place = 0; place < n; ++place)
        rank[size_t(order[size_t(place)])] = place;
    return rank;
}

// The folder that holds every one of `folders`, at any depth.
QByteArray commonFolderOf(const QList<QByteArray> &folders)
{
    if (folders.isEmpty())
        return {};
    QByteArray common = folders.first();
    for (const QByteArray &folder : folders) {
        while (!(folder == common || common == "/" || folder.startsWith(QByteArray(common + '/')))) {
            const QByteArray up = Filing::FolderOf(common);
            if (up == common)
                return {};
            common = up;
        }
    }
    return common;
}

QString relativeFolder(const QByteArray &folder, const QByteArray &common)
{
    if (folder == common || common.isEmpty())
        return common.isEmpty() ? Filing::DisplayText(folder) : QString();
    return Filing::DisplayText(folder.mid(common == "/" ? 1 : common.size() + 1));
}

} // namespace

QList<QByteArray> PathsOf(const QList<QUrl> &urls)
{
    QList<QByteArray> paths;
    paths.reserve(urls.size());
    for (const QUrl &url : urls) {
        const QByteArray path = Filing::PathFromUrl(url);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

QList<int> Order(const QList<QByteArray> &paths)
{
    // Names and folders are collated once each: a list holds many fonts of a
    // folder, and often one name in many folders. They are looked at in place,
    // in the paths, rather than copied out of them.
    QHash<QByteArrayView, int> nameIndex, folderIndex;
    QList<QByteArrayView> names;
    QStringList folders;
    std::vector<std::pair<int, int>> of; // name, folder
    of.reserve(size_t(paths.size()));
    for (const QByteArray &path : paths) {
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArrayView name = QByteArrayView(path).sliced(slash + 1);
        const QByteArrayView folder = slash < 0 ? QByteArrayView(".") : QByteArrayView(path).first(qMax<qsizetype>(slash, 1));
        auto n = nameIndex.constFind(name);
        if (n == nameIndex.constEnd()) {
            n = nameIndex.insert(name, int(names.size()));
            names << name;
        }
        auto f = folderIndex.constFind(folder);
        if (f == folderIndex.constEnd()) {
            f = folderIndex.insert(folder, int(folders.size()));
            folders << QString::fromUtf8(folder);
        }
        of.emplace_back(n.value(), f.value());
    }
    nameIndex.clear();
    folderIndex.clear();
    const std::vector<int> nameRank = nameRanks(names);
    std::vector<int> folderRank(size_t(folders.size()));
    const std::vector<size_t> folderOrder = FinderOrder::PathOrder(folders);
    for (size_t place = 0; place < folderOrder.size(); ++place)
        folderRank[folderOrder[place]] = int(place);

    std::vector<std::pair<quint64, int>> keyed;
    keyed.reserve(of.size());
    for (size_t i = 0; i < of.size(); ++i)
        keyed.emplace_back(quint64(nameRank[size_t(of[i].first)]) << 32
                               | quint64(folderRank[size_t(of[i].second)]),
                           int(i));
    std::sort(keyed.begin(), keyed.end());
    QList<int> order;
    order.reserve(qsizetype(keyed.size()));
    for (const auto &entry : keyed)
        order << entry.second;
    return order;
}

namespace {

// Rows for `fonts` in the order given by positions into it, the first `count` of them.
Rows arranged(const QList<QByteArray> &fonts, const QList<int> &order, qsizetype count)
{
    Rows made;
    made.rows.reserve(qMin(count, order.size()));
    QHash<QByteArrayView, int> folderIndex;
    QList<QByteArray> folders;
    for (qsizetype i = 0; i < order.size() && i < count; ++i) {
        FontRow row;
        row.path = fonts.at(order.at(i));
        const qsizetype slash = row.path.lastIndexOf('/');
        const QByteArrayView folder = slash < 0 ? QByteArrayView(".") : QByteArrayView(row.path).first(qMax<qsizetype>(slash, 1));
        auto f = folderIndex.constFind(folder);
        if (f == folderIndex.constEnd()) {
            folders << folder.toByteArray();
            f = folderIndex.insert(QByteArrayView(folders.last()), int(folders.size()) - 1);
        }
        row.folder = f.value();
        made.rows << std::move(row);
    }
    made.commonFolder = commonFolderOf(folders);
    for (const QByteArray &folder : std::as_const(folders))
        made.folders << relativeFolder(folder, made.commonFolder);
    return made;
}

// A short key of a name's place in Finder order, made without collating: the
// characters' places as the collation gives them once for each printable ASCII
// character (letter case set aside), a run of digits as its value. Comparing
// two keys as bytes orders their names the way Finder does, as far as the keys
// go; a key stops at the first character that is not printable ASCII (the name
// is then `open`: it may come anywhere after what its key says).
class QuickKeys
{
public:
    QuickKeys()
    {
        QList<char> characters;
        for (char c = ' '; c < 0x7f; ++c) {
            if (!(c >= 'A' && c <= 'Z') && !(c > '0' && c <= '9'))
                characters << c;
        }
        std::sort(characters.begin(), characters.end(), [](char a, char b) {
            return FinderOrder::Compare(QString(QLatin1Char(a)), QString(QLatin1Char(b))) < 0;
        });
        mPlace.fill(0);
        for (int place = 0; place < characters.size(); ++place)
            mPlace[size_t(uchar(characters.at(place)))] = char(place + 1);
        for (char c = 'A'; c <= 'Z'; ++c)
            mPlace[size_t(uchar(c))] = mPlace[size_t(uchar(c - 'A' + 'a'))];
    }

    // Appends the key of `name` to `keys`; false when it stops early (the name is open).
    bool Append(QByteArrayView name, QByteArray &keys) const
    {
        for (qsizetype i = 0; i < name.size();) {
            const uchar c = uchar(name.at(i));
            if (c < 0x20 || c >= 0x7f)
                return false;
            if (c < '0' || c > '9') {
                keys += mPlace[c];
                ++i;
                continue;
            }
            // A number: how many digits it has (leading zeros aside), then the digits.
            while (name.at(i) == '0' && i + 1 < name.size() && name.at(i + 1) >= '0' && name.at(i + 1) <= '9')
                ++i;
            qsizetype end = i;
            while (end < name.size() && name.at(end) >= '0' && name.at(end) <= '9')
                ++end;
            if (end - i > 100)
                return false;
            keys += mPlace[uchar('0')];
            keys += char(end - i);
            keys += name.sliced(i, end - i);
            i = end;
        }
        return true;
    }

private:
    std::array<char, 128> mPlace;
};

// The first `count` rows of `fonts`, collating only the names whose quick key
// can put them there. Empty when that would save little.
Rows firstRows(const QList<QByteArray> &fonts, int count)
{
    if (fonts.size() < 4 * qsizetype(count))
        return {};
    const QuickKeys quick;
    // All keys in one buffer: 100,000 names make no 100,000 allocations.
    struct Span
    {
        qsizetype at;
        qsizetype size;
        bool open;
    };
    QByteArray buffer;
    buffer.reserve(fonts.size() * 24);
    std::vector<Span> spans;
    spans.reserve(size_t(fonts.size()));
    std::vector<size_t> closed;
    for (const QByteArray &font : fonts) {
        const qsizetype at = buffer.size();
        const QByteArrayView name = QByteArrayView(font).sliced(font.lastIndexOf('/') + 1);
        const bool whole = quick.Append(name, buffer);
        spans.push_back({at, buffer.size() - at, !whole});
        if (whole)
            closed.push_back(spans.size() - 1);
    }
    const auto key = [&](const Span &span) { return QByteArrayView(buffer).sliced(span.at, span.size); };
    if (closed.size() < size_t(count))
        return {};
    // The count-th smallest whole key: no name whose key is above it can come first.
    std::nth_element(closed.begin(), closed.begin() + (count - 1), closed.end(),
                     [&](size_t a, size_t b) { return key(spans[a]) < key(spans[b]); });
    const QByteArrayView bound = key(spans[closed[size_t(count - 1)]]);
    QList<QByteArray> candidates;
    for (size_t i = 0; i < spans.size(); ++i) {
        const QByteArrayView k = key(spans[i]);
        // An open key may go on below the bound where it stops.
        if (spans[i].open ? k <= bound.first(qMin(k.size(), bound.size())) : k <= bound)
            candidates << fonts.at(qsizetype(i));
    }
    if (candidates.size() > fonts.size() / 4)
        return {};
    return arranged(candidates, Order(candidates), count);
}

} // namespace

Rows Make(QList<QByteArray> paths, const First &first, int firstCount)
{
    // Paths named like fonts are taken at their word for the first rows; only
    // then is each looked at, for a folder named like a font gives the fonts
    // inside it. Lists of 100,000 paths are let go as soon as they are done with.
    QList<QByteArray> named, others;
    for (const QByteArray &path : std::as_const(paths))
        // The last four bytes of a path are those of its name, when they can be a font's.
        (Filing::IsFontName(path) ? named : others) << path;
    paths = {};
    QList<QByteArray> inFolders = Filing::CollectFonts(std::exchange(others, {}));
    Rows rows = firstRows(inFolders.isEmpty() ? named : named + inFolders, firstCount);
    if (!rows.rows.isEmpty())
        first(std::move(rows));
    const QList<QByteArray> fonts = Filing::CollectFonts(std::exchange(named, {})) + std::exchange(inFolders, {});
    return arranged(fonts, Order(fonts), fonts.size());
}

Rows Make(const QList<QByteArray> &paths)
{
    const QList<QByteArray> fonts = Filing::CollectFonts(paths);
    return arranged(fonts, Order(fonts), fonts.size());
}

} // namespace Listing
