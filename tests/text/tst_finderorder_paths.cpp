// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting paths in Finder order, folder by folder, as a command-line tool lists them.

#include "FinderOrder.h"

#include <QTest>

#include <algorithm>

class TestFinderOrderPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortPaths_data();
    void sortPaths();
};

void TestFinderOrderPaths::sortPaths_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("one folder: the names' order")
        << QStringList{"/f/Font10.otf", "/f/font2.otf", "/f/Font1.ttf", "/f/FONT2.otf"}
        << QStringList{"/f/Font1.ttf", "/f/font2.otf", "/f/FONT2.otf", "/f/Font10.otf"};
    // Compared as whole texts, "a b/" would come before "a/": a space sorts before a slash.
    QTest::newRow("a folder's paths stay together")
        << QStringList{"/f/b/a.otf", "/f/a b/a.otf", "/f/a/z.otf", "/f/a/b/a.otf"}
        << QStringList{"/f/a/b/a.otf", "/f/a/z.otf", "/f/a b/a.otf", "/f/b/a.otf"};
    QTest::newRow("folder numbers by value")
        << QStringList{"/f/disk10/a.otf", "/f/disk9/b.otf", "/f/Disk9/a.otf"}
        << QStringList{"/f/disk9/b.otf", "/f/Disk9/a.otf", "/f/disk10/a.otf"};
    QTest::newRow("same name in two folders") << QStringList{"y/a.otf", "x/a.otf", "/z/a.otf"}
                                              << QStringList{"/z/a.otf", "x/a.otf", "y/a.otf"};
    QTest::newRow("identical paths, digits of other scripts")
        << QStringList{"/f/1A.otf", QString::fromUcs4(U"/f/1\U0001D7CE.otf"), "/f/10.otf", "/f/1A.otf"}
        << QStringList{"/f/1A.otf", "/f/1A.otf", "/f/10.otf", QString::fromUcs4(U"/f/1\U0001D7CE.otf")};

    // Enough names that several threads collate a share each: the shares
    // join up in one order.
    QStringList many;
    QStringList manySorted;
    for (int i = 1; i <= 9000; ++i) {
        manySorted << QStringLiteral("/f/font%1.otf").arg(i) << QStringLiteral("/f/Font%1.otf").arg(i);
        many << manySorted.last() << manySorted.at(manySorted.size() - 2);
    }
    std::reverse(many.begin(), many.end());
    QTest::newRow("many names") << many << manySorted;
}

void TestFinderOrderPaths::sortPaths()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, sorted);
    FinderOrder::SortPaths(paths);
    QCOMPARE(paths, sorted);
}

QTEST_GUILESS_MAIN(TestFinderOrderPaths)
#include "tst_finderorder_paths.moc"
