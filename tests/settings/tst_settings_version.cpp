// SPDX-License-Identifier: GPL-3.0-or-later
// The operating-system version as one comparable integer.
#include "General.h"

#include <QtTest>

class TestSettingsVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows feed fromText one at a time; each expects the major number followed by minor and patch,
    // each padded to two digits, with a missing part counting as zero, so 13.4 reads as 13, 04, 00
    // and gives 130400.
    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("major.minor.patch") << "10.15.7" << qint64(101507);
        QTest::newRow("major.minor") << "13.4" << qint64(130400);
        QTest::newRow("major only") << "11" << qint64(110000);
        QTest::newRow("one-digit patch") << "14.2.1" << qint64(140201);
        QTest::newRow("one-digit minor") << "10.9" << qint64(100900);
        QTest::newRow("fourth number ignored") << "10.4.11.1" << qint64(100411);
        QTest::newRow("trailing line break") << "10.15.7\n" << qint64(101507);
        QTest::newRow("surrounding white space") << " \t13.4\r\n" << qint64(130400);
        QTest::newRow("text after a space") << "14.2.1 (23C71)" << qint64(140201);
        QTest::newRow("last 10.x stays below 11") << "10.99.99" << qint64(109999);
        // A minor above 99 keeps all its digits instead of carrying into the major: 10, 123, 04
        // gives 1012304.
        QTest::newRow("three-digit minor") << "10.123.4" << qint64(1012304);
        // Text with no leading number gives 0, whether it is empty, blank or a word.
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("line break only") << "\n" << qint64(0);
        QTest::newRow("not a version") << "unknown" << qint64(0);
        // Only a part's leading digits count, so 12beta gives 12.
        QTest::newRow("words after numbers") << "12beta.1" << qint64(120100);
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(General::SystemVersionIntFromText(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestSettingsVersion)
#include "tst_settings_version.moc"
