// SPDX-License-Identifier: GPL-3.0-or-later
// A drop made into rows: Finder order of the names, the same name ordered by
// its folders, one order however the work is split, and each row's folder
// relative to the folder they all share.

#include "Listing.h"

#include "FinderOrder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

class TestListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data();
    void order();
    void bigListsSortAsOneSortWould();
    void firstRowsAreTheFirstOfTheList();
    void foldersRelativeToTheCommonFolder();
    void pathsOfUrls_data();
    void pathsOfUrls();
};

namespace {

QList<QByteArray> inOrder(const QList<QByteArray> &paths)
{
    QList<QByteArray> sorted;
    for (const int index : Listing::Order(paths))
        sorted << paths.at(index);
    return sorted;
}

} // namespace

void TestListing::order_data()
{
    QTest::addColumn<QList<QByteArray>>("paths");
    QTest::addColumn<QList<QByteArray>>("expected");

    QTest::newRow("names, numbers by value")
        << QList<QByteArray>{"/f/Font10.otf", "/f/font2.otf", "/f/Font1.ttf"}
        << QList<QByteArray>{"/f/Font1.ttf", "/f/font2.otf", "/f/Font10.otf"};
    QTest::newRow("name first, then folder")
        << QList<QByteArray>{"/f/b/x.ttf", "/f/a10/x.ttf", "/f/a/y.ttf", "/f/a9/x.ttf", "/f/x.ttf"}
        << QList<QByteArray>{"/f/x.ttf", "/f/a9/x.ttf", "/f/a10/x.ttf", "/f/b/x.ttf", "/f/a/y.ttf"};
    QTest::newRow("the same path twice: two rows, in the order given")
        << QList<QByteArray>{"/f/b.ttf", "/f/a.ttf", "/f/b.ttf"}
        << QList<QByteArray>{"/f/a.ttf", "/f/b.ttf", "/f/b.ttf"};
}

void TestListing::order()
{
    QFETCH(QList<QByteArray>, paths);
    QFETCH(QList<QByteArray>, expected);
    QCOMPARE(inOrder(paths), expected);
}

// Past a few thousand names the keys are made on two threads and merged: the
// order must be the one a single sort by FinderOrder gives.
void TestListing::bigListsSortAsOneSortWould()
{
    QRandomGenerator random(20240611);
    const QStringList parts{"Font", "font", "FONT", "Ｆont", "Sans", "sans-", "Bold", "é", "e\u0301", "_", " ", "-"};
    QList<QByteArray> paths;
    for (int i = 0; i < 9000; ++i) {
        QString name;
        for (int p = 0, n = 1 + random.bounded(3); p < n; ++p)
            name += parts.at(random.bounded(int(parts.size()))) + QString::number(random.bounded(200));
        // Every tenth name again in another folder.
        paths << QByteArray("/fonts/set") + QByteArray::number(i % 7) + '/' + name.toUtf8() + ".ttf";
        if (i % 10 == 0)
            paths << QByteArray("/fonts/other/") + name.toUtf8() + ".ttf";
    }
    const QList<QByteArray> sorted = inOrder(paths);
    QCOMPARE(sorted.size(), paths.size());
    const auto name = [](const QByteArray &path) { return QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1)); };
    const auto folder = [](const QByteArray &path) { return QString::fromUtf8(path.left(path.lastIndexOf('/'))); };
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const int byName = FinderOrder::Compare(name(sorted[i - 1]), name(sorted[i]));
        QVERIFY2(byName <= 0, qPrintable(QStringLiteral("%1 before %2").arg(name(sorted[i - 1]), name(sorted[i]))));
        if (byName == 0)
            QVERIFY(FinderOrder::Compare(folder(sorted[i - 1]), folder(sorted[i])) <= 0);
    }
}

// A big list's first rows are told before the rest is sorted, from short keys
// of the names; they must be the rows the sorted list begins with. Names that
// are not ASCII, numbers with leading zeros, case and punctuation all take part.
void TestListing::firstRowsAreTheFirstOfTheList()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    // A folder named like a font, far down the list: listed for its fonts.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("zz-folder.ttf"))));
    QFile inner(dir.filePath(QStringLiteral("zz-folder.ttf/inner.ttf")));
    QVERIFY(inner.open(QIODevice::WriteOnly));
    inner.close();

    QRandomGenerator random(7);
    const QStringList parts{"Font", "font", "FONT", "Sans", "sans", "-", "_", " ", ".", "0", "00", "007", "7",
                            "10", "b", "B", "(", "~"};
    const QStringList others{"Ｆ", "é", "Ä", "フォント"};
    QList<QByteArray> paths{root + "/zz-folder.ttf"};
    for (int i = 0; i < 1500; ++i) {
        QString name;
        for (int p = 0, n = 1 + random.bounded(4); p < n; ++p)
            name += random.bounded(20) == 0 ? others.at(random.bounded(int(others.size())))
                                            : parts.at(random.bounded(int(parts.size())));
        // Files that need not exist: only folders are looked into.
        paths << root + "/" + name.toUtf8() + (i % 2 ? ".ttf" : ".OTF");
    }
    int told = 0;
    Listing::Rows first;
    const Listing::Rows all = Listing::Make(paths, [&](Listing::Rows &&rows) {
        ++told;
        first = std::move(rows);
    }, 100);
    QCOMPARE(told, 1);
    QCOMPARE(all.rows.size(), paths.size());
    QCOMPARE(first.rows.size(), 100);
    for (int row = 0; row < 100; ++row)
        QCOMPARE(first.rows.at(row).path, all.rows.at(row).path);
    const bool folderListed = std::any_of(all.rows.cbegin(), all.rows.cend(), [&](const FontRow &row) {
        return row.path == root + "/zz-folder.ttf/inner.ttf";
    });
    QVERIFY(folderListed);

    // A short list is sorted whole at once.
    told = 0;
    QCOMPARE(Listing::Make(paths.mid(0, 300), [&](Listing::Rows &&) { ++told; }, 100).rows.size(), 300);
    QCOMPARE(told, 0);
}

void TestListing::foldersRelativeToTheCommonFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"top.ttf", "sub/b.ttf", "sub/deep/c.otf", "other/a.ttf", "other/readme.txt"}) {
        QDir().mkpath(QFileInfo(dir.filePath(QString::fromLatin1(name))).path());
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QByteArray root = QFile::encodeName(dir.path());
    const Listing::Rows made = Listing::Make({root + "/sub", root + "/top.ttf", root + "/other"});
    QStringList rows;
    for (const FontRow &row : made.rows)
        rows << QString::fromUtf8(row.path.mid(root.size() + 1)) + QLatin1Char('|') + made.folders.at(row.folder);
    QCOMPARE(rows, (QStringList{"other/a.ttf|other", "sub/b.ttf|sub", "sub/deep/c.otf|sub/deep", "top.ttf|"}));
    QCOMPARE(made.commonFolder, root);

    // One folder: nothing to tell the rows apart by.
    const Listing::Rows one = Listing::Make({root + "/sub/b.ttf"});
    QCOMPARE(one.folders, QStringList{QString()});
    QCOMPARE(one.commonFolder, root + "/sub");
    QVERIFY(Listing::Make({root + "/other/readme.txt"}).rows.isEmpty());
}

void TestListing::pathsOfUrls_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QList<QByteArray>>("paths");

    QTest::newRow("bytes that are not UTF-8") << QList<QUrl>{QUrl(QStringLiteral("file:///f/a%FF.ttf"))}
                                              << QList<QByteArray>{"/f/a\xff.ttf"};
    QTest::newRow("not a local file") << QList<QUrl>{QUrl(QStringLiteral("https://example.com/b.ttf"))}
                                      << QList<QByteArray>{};
    QTest::newRow("a folder's trailing slash") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/f/dir/"))}
                                               << QList<QByteArray>{"/f/dir"};
    QTest::newRow("steps cleaned away") << QList<QUrl>{QUrl(QStringLiteral("file:///f/./a/../b.ttf")),
                                                       QUrl(QStringLiteral("file:///f//g/..."))}
                                        << QList<QByteArray>{"/f/b.ttf", "/f/g/..."};
    QTest::newRow("the root") << QList<QUrl>{QUrl(QStringLiteral("file:///"))} << QList<QByteArray>{"/"};
}

void TestListing::pathsOfUrls()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QList<QByteArray>, paths);
    QCOMPARE(Listing::PathsOf(urls), paths);
}

QTEST_MAIN(TestListing)
#include "tst_listing.moc"
