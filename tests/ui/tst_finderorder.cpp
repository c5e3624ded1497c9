// Finder order of names, in the locale the test runs under (built once for
// LANG=C and once for a Japanese locale).

#include "myListBox.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <algorithm>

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
};

void TestFinderOrder::initTestCase()
{
    // Make sure the locale this executable is meant for is the one in force.
    const QByteArray lang = qgetenv("LANG");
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
    QTest::newRow("case ignored before the tie") << "alpha.otf" << "Beta.otf";
    QTest::newRow("upper case first letter") << "Apple.otf" << "banana.otf";
    QTest::newRow("punctuation before letters") << "Font.otf" << "FontBold.otf";
    QTest::newRow("Japanese numbers by value") << QStringLiteral("フォント2.otf")
                                              << QStringLiteral("フォント10.otf");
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
    QCOMPARE(ba, -ab);
}

void TestFinderOrder::listSortsLikeTheComparison()
{
    QStringList names{"Font10.otf", "font2.otf", "Font1.ttf", "FONT2.otf", "Font02.otf",
                      "b.ttf", "B.ttf", QStringLiteral("Ｂ.ttf"), "a 10.otf", "a 9.otf",
                      QStringLiteral("フォント10.otf"), QStringLiteral("フォント2.otf"),
                      QStringLiteral("caf\u00e9.otf"), QStringLiteral("cafe\u0301.otf"),
                      "Font1.ttf"};
    myListBox list;
    for (const QString &name : names)
        list.AddRow(name, QIcon(), QByteArray("/fonts/" + name.toUtf8()));
    list.SortRows();

    QStringList listed;
    for (int row = 0; row < list.count(); ++row) {
        listed << list.item(row)->text();
        QCOMPARE(list.RowTag(row), QByteArray("/fonts/" + listed.last().toUtf8()));
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return myListBox::FinderCompare(a, b) < 0;
    });
    QCOMPARE(listed, names);

    const auto at = [&](const char *name) { return listed.indexOf(QLatin1String(name)); };
    QVERIFY(at("Font1.ttf") < at("font2.otf"));
    QVERIFY(at("font2.otf") < at("Font10.otf"));
    QVERIFY(at("a 9.otf") < at("a 10.otf"));
    QVERIFY(listed.indexOf(QStringLiteral("フォント2.otf"))
            < listed.indexOf(QStringLiteral("フォント10.otf")));
}

QTEST_MAIN(TestFinderOrder)
#include "tst_finderorder.moc"
