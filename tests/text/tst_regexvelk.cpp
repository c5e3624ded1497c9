// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"
#include "RegExVelk.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

// The tests route every RegExVelk report into a warning message box, answer those boxes ahead of
// time, and then read back what the boxes were asked to show. The data rows expect no report. The
// refusal, malformed-pattern and translation tests each expect particular ones.
class TestRegExVelk : public QObject
{
    Q_OBJECT

    // What the reports said, in the message boxes the program shows them in.
    static QStringList Reports()
    {
        // Asked() gives the boxes seen since the last Reset, in order, so two reports become two
        // entries here.
        QStringList texts;
        for (const MessageBox::Seen &box : MessageBox::Next().Asked())
            texts << box.text;
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        // As the program reports them; every box is answered ahead.
        RegExVelk::SetReporter([](const QString &message) { MessageBox::Warn(message); });
        // Reset drops earlier answers and the record of boxes, so one test's reports never reach
        // the next. Three accept answers then cover the at most two reports any test here causes.
        MessageBox::Next().Reset();
        for (int box = 0; box < 3; ++box)
            MessageBox::Next().Set(QMessageBox::AcceptRole);
    }
    void cleanup()
    {
        // With an empty reporter, reports go to Qt's warning log instead, as defaultReporterWarns
        // checks.
        RegExVelk::SetReporter({});
        MessageBox::Next().Reset();
    }

    void machStr_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("expected");

        // An empty source or pattern gives an empty result rather than an empty match.
        QTest::newRow("empty source") << "" << "a" << 0 << true << "";
        QTest::newRow("empty pattern") << "abc" << "" << 0 << true << "";
        QTest::newRow("first match") << "a1b22c333" << "\\d+" << 0 << true << "1";
        QTest::newRow("no match") << "abc" << "\\d" << 0 << true << "";
        // The result is the whole match, "<Alpha>", not the captured "Alpha".
        QTest::newRow("group text is not the result") << "x <Alpha> y" << "<(.+?)>" << 0 << true
                                                      << "<Alpha>";
        // Start 2 in "a1b22" skips "a1", so the search begins at 'b' and finds "22".
        QTest::newRow("start skips an earlier match") << "a1b22" << "\\d+" << 2 << true << "22";
        // Characters, not UTF-16 units or bytes: each emoji is one character.
        QTest::newRow("start counts characters") << "\U0001F600" "1\U0001F600" "2" << "\\d" << 2
                                                 << true << "2";
        // Start 3 skips "éé1" and leaves "é2", so "2" is found. Counted as UTF-8 bytes, 3 would
        // fall inside the second é.
        QTest::newRow("start in accented text") << "\u00e9\u00e91\u00e92" << "\\d" << 3 << true
                                                << "2";
        // A start beyond the length finds nothing and reports nothing.
        QTest::newRow("start past the end") << "a1" << "\\d" << 10 << true << "";
        QTest::newRow("case sensitive") << "ABC" << "b" << 0 << true << "";
        QTest::newRow("case insensitive") << "ABC" << "b" << 0 << false << "B";
        // MachStr lets a lone "^" through: it matches the empty text at 0, so the result is ""
        // with no report, unlike Replace.
        QTest::newRow("lone anchor is not guarded") << "abc" << "^" << 0 << true << "";
    }
    void machStr()
    {
        QFETCH(QString, source);
        QFETCH(QString, pattern);
        QFETCH(int, start);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, expected);
        QCOMPARE(RegExVelk::MachStr(source, pattern, start, caseSensitive), expected);
        QVERIFY(Reports().isEmpty());
    }

    void replace_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first occurrence only") << "a-b-c" << "-" << "+" << 0 << true << "a+b-c";
        // The greedy ".+" runs up to the last "<", and "\1" puts only the group in place of the
        // whole match, so everything before the bracket goes.
        QTest::newRow("first group") << "01e3} [01e3]=<DejaVu Sans>" << ".+<(.+?)>" << "\\1" << 0
                                     << true << "DejaVu Sans";
        QTest::newRow("text after the match stays") << "x <A> y" << ".+<(.+?)>" << "\\1" << 0
                                                    << true << "A y";
        // The greedy ".+" swallows "<a> ", so the group is "b".
        QTest::newRow("second bracketed part") << "<a> <b>" << ".+<(.+?)>" << "\\1" << 0 << true
                                               << "b";
        // In the replacement, \0 is the whole match and a doubled backslash is one backslash, so
        // "b" becomes "[b\]" after "a".
        QTest::newRow("whole match and escaped backslash") << "ab" << "b" << "[\\0\\\\]" << 0
                                                           << true << "a[b\\]";
        // "$1" is copied as plain text over the whole match "cost".
        QTest::newRow("dollar is literal") << "cost" << "cost" << "$1" << 0 << true << "$1";
        QTest::newRow("empty replacement deletes") << "a-b" << "-" << "" << 0 << true << "ab";
        QTest::newRow("no match") << "abc" << "\\d" << "X" << 0 << true << "abc";
        QTest::newRow("empty source") << "" << "a" << "X" << 0 << true << "";
        // Unlike MachStr's empty result, Replace hands back the source unchanged for an empty
        // pattern.
        QTest::newRow("empty pattern") << "abc" << "" << "X" << 0 << true << "abc";
        QTest::newRow("start skips an earlier match") << "a-b-c" << "-" << "+" << 2 << true
                                                      << "a-b+c";
        // Start 99 on "abc" is taken as the end, where "\z" matches, so "!" is appended.
        QTest::newRow("start past the end searches at the end") << "abc" << "\\z" << "!" << 99
                                                                << true << "abc!";
        // Only a lone anchor is refused; "^a" is an ordinary pattern.
        QTest::newRow("anchor with more is allowed") << "abc" << "^a" << "X" << 0 << true << "Xbc";
        QTest::newRow("case insensitive") << "ABC" << "b" << "x" << 0 << false << "AxC";
        QTest::newRow("case sensitive") << "ABC" << "b" << "x" << 0 << true << "ABC";
    }
    void replace()
    {
        QFETCH(QString, source);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(int, start);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, expected);
        QCOMPARE(RegExVelk::Replace(source, pattern, replacement, start, caseSensitive), expected);
        QVERIFY(Reports().isEmpty());
    }

    void loneAnchorIsRefused_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("^") << "^";
        QTest::newRow("$") << "$";
        QTest::newRow("\\b") << "\\b";
        // \B is refused as \b is.
        QTest::newRow("\\B, letter case ignored") << "\\B";
    }
    void loneAnchorIsRefused()
    {
        QFETCH(QString, pattern);
        // A refused pattern leaves the source as it was and raises exactly one report, the alert
        // text, in a box with the warning icon. The last check pins the English wording.
        QCOMPARE(RegExVelk::Replace("word", pattern, "X", 0, true), QStringLiteral("word"));
        QCOMPARE(Reports(), QStringList{RegExVelk::kAlert_Metacharacters()});
        QCOMPARE(MessageBox::Next().Asked().first().icon, QMessageBox::Warning);
        QCOMPARE(RegExVelk::kAlert_Metacharacters(),
                 QStringLiteral("Metacharacters ^ $ \\b cannot be used alone."));
    }

    void malformedPatternIsReported()
    {
        // An unbalanced "(" cannot compile. Both calls give an empty text, and Replace does not
        // fall back to the source as it does for a refused anchor.
        QCOMPARE(RegExVelk::MachStr("abc", "(a", 0, true), QString());
        QCOMPARE(RegExVelk::Replace("abc", "(a", "x", 0, true), QString()); // not the source
        const QStringList reports = Reports();
        QCOMPARE(reports.size(), 2);
        for (const QString &report : reports) {
            // Each report is the fixed prefix followed by a non-empty description of the error.
            QVERIFY2(report.startsWith(QLatin1String("RegEx error: \n")), qPrintable(report));
            QVERIFY(report.size() > int(qstrlen("RegEx error: \n")));
        }
    }

    void defaultReporterWarns()
    {
        RegExVelk::SetReporter({});
        // ignoreMessage both requires this warning and keeps it out of the log. The pattern needs
        // at least one character after the newline.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^RegEx error: \n."));
        QCOMPARE(RegExVelk::MachStr("abc", "[", 0, true), QString());
    }

    void alertFollowsTranslation()
    {
        QTranslator japanese;
        QVERIFY(japanese.load(QStringLiteral(FF_RESOURCES_DIR "/familyfiler_ja.qm")));
        // The translator is installed only around the call, so the alert must be looked up when it
        // is reported, not once and kept.
        QCoreApplication::installTranslator(&japanese);
        RegExVelk::Replace("word", "^", "X", 0, true);
        QCoreApplication::removeTranslator(&japanese);
        QCOMPARE(Reports(), QStringList{QStringLiteral("メタ文字 ^ $ \\b は単独では使えません。")});
    }
};

QTEST_MAIN(TestRegExVelk)
#include "tst_regexvelk.moc"
