// SPDX-License-Identifier: GPL-3.0-or-later
// Finder-order figures, QtCore only:
//   familyfiler_bench_order [N]
// sorts N (default 10,000) font names the way the list does (a key per name, then the keys)
// and N paths with FinderOrder::SortPaths, in one folder and spread over 100 folders.
// Prints the best of five runs of each. Goal: 10,000 in well under the drop's 1 s.

#include "FinderOrder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char *const kStyles[] = {"Regular", "Bold", "Oblique", "BoldOblique", "ExtraLight",
                               "Condensed", "Mono-Bold", "Serif-Italic"};

QStringList names(int n)
{
    QStringList result;
    result.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString style = QString::fromLatin1(kStyles[i % 8]);
        // Mixed case and a number in every name, as dropped copies have.
        result << (i % 3 == 0 ? QStringLiteral("font%1-%2.ttf") : QStringLiteral("Font%1-%2.otf"))
                      .arg((i * 7919) % n)
                      .arg(style);
    }
    return result;
}

double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 && QByteArray(argv[1]).toInt() > 0 ? QByteArray(argv[1]).toInt() : 10000;
    const QStringList fonts = names(n);

    const double rows = bestOf(5, [&] {
        std::vector<FinderOrder::Key> keys;
        keys.reserve(size_t(fonts.size()));
        for (const QString &name : fonts)
            keys.emplace_back(name);
        std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) {
            return a.Compare(b) < 0;
        });
    });
    std::printf("names: %d keyed and sorted in %.1f ms\n", n, rows);

    QStringList oneFolder;
    QStringList manyFolders;
    for (int i = 0; i < n; ++i) {
        oneFolder << QStringLiteral("/home/user/Fonts/") + fonts[i];
        manyFolders << QStringLiteral("/home/user/Fonts/Family %1/").arg(i % 100) + fonts[i];
    }
    const double one = bestOf(5, [&] {
        QStringList paths = oneFolder;
        FinderOrder::SortPaths(paths);
    });
    std::printf("paths, one folder: %d sorted in %.1f ms\n", n, one);
    const double many = bestOf(5, [&] {
        QStringList paths = manyFolders;
        FinderOrder::SortPaths(paths);
    });
    std::printf("paths, 100 folders: %d sorted in %.1f ms\n", n, many);
    return 0;
}
