// SPDX-License-Identifier: GPL-3.0-or-later
// Finder order of names, in the locale the test runs under (built once for
// LANG=C and once for a Japanese locale).

#include "Listing.h"
#include "myListBox.h"

#include <QApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <vector>

// Checks that myListBox::FinderCompare is a strict total order, and that Listing::Order lists
// names in that same order.
class TestFinderOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void compare_data();
    void compare();
    void onlyIdenticalTextsAreEqual_data();
    void onlyIdenticalTextsAreEqual();
    void listSortsLikeTheComparison();
    void strictOrderOverRandomNames();
};

void TestFinderOrder::initTestCase()
{
    // Make sure the locale this executable is meant for is the one in force.
    const QByteArray lang = qgetenv("LANG");
    // A build run with LANG=C must be in the C locale; any other LANG value expects Japanese, so a
    // run under a third locale fails here.
    if (lang == "C")
        QCOMPARE(QLocale().language(), QLocale::C);
    else
        QCOMPARE(QLocale().language(), QLocale::Japanese);
}

void TestFinderOrder::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    // a sorts before b.
    QTest::newRow("numbers by value") << "font2.otf" << "Font10.otf";
    QTest::newRow("numbers by value, case mixed") << "Font1.ttf" << "font2.otf";
    QTest::newRow("number in the middle") << "Sans 9 Bold.otf" << "Sans 10 Bold.otf";
    // Letters are compared ignoring case first, so "alpha" comes before "Beta" even though 'B'
    // precedes 'a' in code order.
    QTest::newRow("case ignored before the tie") << "alpha.otf" << "Beta.otf";
    QTest::newRow("upper case first letter") << "Apple.otf" << "banana.otf";
    // At the fifth character '.' meets 'B', and punctuation sorts before letters.
    QTest::newRow("punctuation before letters") << "Font.otf" << "FontBold.otf";
    QTest::newRow("Japanese numbers by value") << QStringLiteral("フォント2.otf")
                                              << QStringLiteral("フォント10.otf");
    // A 13-digit number still comes after a 12-digit one, so values beyond the 32-bit range are
    // compared by value too.
    QTest::newRow("big numbers") << "f999999999999.otf" << "f1000000000000.otf";
}

void TestFinderOrder::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QVERIFY(myListBox::FinderCompare(a, b) < 0);
    QVERIFY(myListBox::FinderCompare(b, a) > 0);
    QCOMPARE(myListBox::FinderCompare(a, a), 0);
}

void TestFinderOrder::onlyIdenticalTextsAreEqual_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Each pair differs only in case, width, leading zeros or Unicode composition; all of them tie
    // until the last step but must not compare equal.
    QTest::newRow("case") << "font.otf" << "FONT.otf";
    QTest::newRow("one letter's case") << "Font.otf" << "font.otf";
    QTest::newRow("full width") << QStringLiteral("Ａ.otf") << "A.otf";
    QTest::newRow("leading zero") << "Font02.otf" << "Font2.otf";
    QTest::newRow("composed and decomposed") << QStringLiteral("caf\u00e9.otf")
                                             << QStringLiteral("cafe\u0301.otf");
}

void TestFinderOrder::onlyIdenticalTextsAreEqual()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    const int ab = myListBox::FinderCompare(a, b);
    const int ba = myListBox::FinderCompare(b, a);
    QVERIFY(ab != 0);
    // The reversed comparison must give exactly the negated value, not merely the opposite sign.
    QCOMPARE(ba, -ab);
}

void TestFinderOrder::listSortsLikeTheComparison()
{
    // Includes case, width and composition variants, and "Font1.ttf" twice; identical strings
    // compare equal, so sorting by name and listing by index must still agree.
    QStringList names{"Font10.otf", "font2.otf", "Font1.ttf", "FONT2.otf", "Font02.otf",
                      "b.ttf", "B.ttf", QStringLiteral("Ｂ.ttf"), "a 10.otf", "a 9.otf",
                      QStringLiteral("フォント10.otf"), QStringLiteral("フォント2.otf"),
                      QStringLiteral("caf\u00e9.otf"), QStringLiteral("cafe\u0301.otf"),
                      "Font1.ttf"};
    QList<QByteArray> paths;
    for (const QString &name : names)
        paths << QByteArray("/fonts/" + name.toUtf8());
    QStringList listed;
    // Order returns indexes into paths in display order; every path shares the same /fonts/
    // prefix, so only the file names decide.
    for (const int index : Listing::Order(paths))
        listed << names.at(index);
    // std::sort with FinderCompare gives the expected order, which the list must match element for
    // element.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return myListBox::FinderCompare(a, b) < 0;
    });
    QCOMPARE(listed, names);

    // Spot checks that do not rely on FinderCompare, in case both orders are wrong in the same
    // way.
    const auto at = [&](const char *name) { return listed.indexOf(QLatin1String(name)); };
    QVERIFY(at("Font1.ttf") < at("font2.otf"));
    QVERIFY(at("font2.otf") < at("Font10.otf"));
    QVERIFY(at("a 9.otf") < at("a 10.otf"));
    QVERIFY(listed.indexOf(QStringLiteral("フォント2.otf"))
            < listed.indexOf(QStringLiteral("フォント10.otf")));
}

namespace {

// Names made to find inconsistencies: ASCII letters and punctuation, digits of several
// scripts (ASCII, full width, Arabic-Indic, Devanagari, and outside the Basic Multilingual
// Plane: mathematical bold and monospace, Osmanya), full-width letters, and for many names
// their variants in another case, width or digit script, so that ties are common.
QStringList RandomNames(quint32 seed, int count)
{
    // The zero of each script; adding a value from 0 to 9 gives that script's digit, so U'0' + 7
    // is '7'.
    const std::vector<char32_t> digitZeros{U'0', 0xFF10, 0x0660, 0x0966, 0x1D7CE, 0x1D7F6, 0x104A0};
    const QString letters = QStringLiteral("aAbBeEzZ\u00e9\u00c9\uff41\uff21 .-_");
    QRandomGenerator random(seed);
    const auto digit = [&](int value) {
        // Each digit picks its script on its own, so one run of digits can mix scripts, as in
        // "1𝟎".
        const char32_t code = digitZeros[random.bounded(int(digitZeros.size()))] + char32_t(value);
        return QString::fromUcs4(&code, 1);
    };

    QStringList names;
    QSet<QString> seen;
    // Duplicates are skipped, for example an upper-case variant of a name made only of digits, so
    // every name in the list is distinct.
    const auto add = [&](const QString &name) {
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    };
    // A cycle of the mixed comparison: "10" < "1𝟎" < "1A" < "10".
    add(QStringLiteral("10"));
    add(QString::fromUcs4(U"1\U0001D7CE"));
    add(QStringLiteral("1A"));
    while (names.size() < count) {
        QString name;
        // Each name has one to four parts, and each part is either a run of one to three digits or
        // a single letter or punctuation mark.
        const int parts = 1 + random.bounded(4);
        for (int part = 0; part < parts; ++part) {
            if (random.bounded(2) == 0) {
                const int length = 1 + random.bounded(3);
                for (int i = 0; i < length; ++i)
                    name += digit(random.bounded(10));
            } else {
                name += letters.at(random.bounded(int(letters.size())));
            }
        }
        add(name);
        // With a quarter chance each, the name gets an upper-case variant, a lower-case variant, a
        // variant with its digits in other scripts, or nothing.
        switch (random.bounded(4)) {
        case 0:
            add(name.toUpper());
            break;
        case 1:
            add(name.toLower());
            break;
        case 2: {
            // The same digits in other scripts.
            QString other;
            for (const char32_t code : name.toUcs4()) {
                // digitValue is -1 for anything that is not a digit, and such code points are
                // copied unchanged.
                const int value = QChar::digitValue(code);
                other += value >= 0 ? digit(value) : QString::fromUcs4(&code, 1);
            }
            add(other);
            break;
        }
        default:
            break;
        }
    }
    return names;
}

} // namespace

void TestFinderOrder::strictOrderOverRandomNames()
{
    // A fixed seed makes the same names on every run, and it is printed in every failure message.
    const quint32 seed = 20240611;
    // The loop stops once at least 300 names exist; one pass can add two, so n is read from the
    // list rather than assumed.
    const QStringList names = RandomNames(seed, 300);
    const qsizetype n = names.size();

    // Every pair once through FinderCompare; the properties are then read off the table.
    std::vector<signed char> table(size_t(n * n));
    const auto cmp = [&](qsizetype a, qsizetype b) { return table[size_t(a * n + b)]; };
    for (qsizetype a = 0; a < n; ++a)
        for (qsizetype b = 0; b < n; ++b)
            table[size_t(a * n + b)] = static_cast<signed char>(
                qBound(-1, myListBox::FinderCompare(names[a], names[b]), 1));

    const auto pair = [&](qsizetype a, qsizetype b) {
        return QStringLiteral("seed %1: \"%2\" and \"%3\"").arg(seed).arg(names[a], names[b]);
    };
    for (qsizetype a = 0; a < n; ++a) {
        QVERIFY2(cmp(a, a) == 0, qPrintable(pair(a, a)));
        for (qsizetype b = 0; b < n; ++b) {
            // Antisymmetric, and only identical names (none here) are equal.
            QVERIFY2(cmp(a, b) == -cmp(b, a), qPrintable(pair(a, b)));
            QVERIFY2(a == b || cmp(a, b) != 0, qPrintable(pair(a, b)));
        }
    }
    for (qsizetype a = 0; a < n; ++a) {
        for (qsizetype b = 0; b < n; ++b) {
            // Only pairs with a before b are checked further; every c after b must then come after
            // a as well, which means n³ table lookups but no further comparisons.
            if (cmp(a, b) >= 0)
                continue;
            for (qsizetype c = 0; c < n; ++c) {
                if (cmp(b, c) < 0 && cmp(a, c) >= 0)
                    QFAIL(qPrintable(pair(a, b)
                                     + QStringLiteral(" and \"%1\": not transitive").arg(names[c])));
            }
        }
    }

    // The list is ordered by keys made once per name; its order must be this same order.
    QList<QByteArray> paths;
    for (const QString &name : names)
        paths << "/fonts/" + name.toUtf8();
    // Listing::Order builds its sort keys once per name, so it must be checked against the
    // pairwise comparison.
    const QList<int> order = Listing::Order(paths);
    QCOMPARE(order.size(), n);
    // Each row must come strictly before the next; together with the transitivity checked above,
    // this puts the whole list in FinderCompare order.
    for (int row = 1; row < order.size(); ++row) {
        const qsizetype above = order.at(row - 1);
        const qsizetype below = order.at(row);
        QVERIFY2(cmp(above, below) < 0,
                 qPrintable(pair(above, below) + QStringLiteral(": rows %1 and %2").arg(row - 1).arg(row)));
    }
}

QTEST_MAIN(TestFinderOrder)
#include "tst_finderorder.moc"
