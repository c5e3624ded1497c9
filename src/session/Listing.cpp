#include "Listing.h"

#include "FinderOrder.h"
#include "FontPaths.h"

#include <QHash>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <numeric>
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

Sorted sortedNames(const QStringList &names, int from, int to)
{
    Sorted sorted;
    sorted.keys.reserve(size_t(to - from));
    for (int i = from; i < to; ++i)
        sorted.keys.emplace_back(names.at(i));
    sorted.order.resize(size_t(to - from));
    std::iota(sorted.order.begin(), sorted.order.end(), 0);
    std::sort(sorted.order.begin(), sorted.order.end(), [&](int a, int b) {
        return sorted.keys[size_t(a)].Compare(sorted.keys[size_t(b)]) < 0;
    });
    return sorted;
}

// Each name's place in Finder order. Collating is most of a big list's cost:
// two halves are collated side by side, then merged.
std::vector<int> nameRanks(const QStringList &names)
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
    // folder, and often one name in many folders.
    QHash<QByteArray, int> nameIndex, folderIndex;
    QStringList names, folders;
    std::vector<std::pair<int, int>> of; // name, folder
    of.reserve(size_t(paths.size()));
    for (const QByteArray &path : paths) {
        const QByteArray name = Filing::FileNameOf(path);
        const QByteArray folder = Filing::FolderOf(path);
        auto n = nameIndex.constFind(name);
        if (n == nameIndex.constEnd()) {
            n = nameIndex.insert(name, int(names.size()));
            names << Filing::DisplayText(name);
        }
        auto f = folderIndex.constFind(folder);
        if (f == folderIndex.constEnd()) {
            f = folderIndex.insert(folder, int(folders.size()));
            folders << Filing::DisplayText(folder);
        }
        of.emplace_back(n.value(), f.value());
    }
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

Rows Make(const QList<QByteArray> &paths)
{
    const QList<QByteArray> fonts = Filing::CollectFonts(paths);
    const QList<int> order = Order(fonts);
    Rows made;
    made.rows.reserve(fonts.size());
    QHash<QByteArray, int> folderIndex;
    QList<QByteArray> folders;
    for (const int index : order) {
        FontRow row;
        row.path = fonts.at(index);
        const QByteArray folder = Filing::FolderOf(row.path);
        auto f = folderIndex.constFind(folder);
        if (f == folderIndex.constEnd()) {
            f = folderIndex.insert(folder, int(folders.size()));
            folders << folder;
        }
        row.folder = f.value();
        made.rows << std::move(row);
    }
    made.commonFolder = commonFolderOf(folders);
    for (const QByteArray &folder : std::as_const(folders))
        made.folders << relativeFolder(folder, made.commonFolder);
    return made;
}

} // namespace Listing
