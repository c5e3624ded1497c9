// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decode.h"

#include <QtTest>

// TestDecode checks DecodeUnicode, which rewrites backslash escapes across a whole string, and
// CodePoint::Decode, which turns one run of hex digits into text, against table rows.
class TestDecode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeUnicode_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one escape") << "Caf\\00e9" << "Caf\u00e9";
        QTest::newRow("Japanese") << "\\30a2\\30eb\\30d5\\30a1" << "\u30a2\u30eb\u30d5\u30a1";
        // By these rows an escape is a backslash and exactly four lower-case hex digits; otherwise
        // the backslash is dropped and what follows stays text.
        QTest::newRow("upper-case digits are no escape") << "\\00E9" << "00E9";
        QTest::newRow("only four digits belong") << "\\00e9f" << "\u00e9f";
        // Only the first four digits count, so backslash plus "abc0041" gives U+ABC0 and then the
        // literal "041".
        QTest::newRow("first four decide") << "\\abc0041" << "\uabc0" "041";
        QTest::newRow("too few digits") << "\\42 " << "42 ";
        QTest::newRow("two backslashes") << "a\\\\b" << "ab";
        QTest::newRow("backslash at the end") << "ab\\" << "ab";
        QTest::newRow("digits later in the piece stay") << "\\x00e9" << "x00e9";
        QTest::newRow("no backslash") << "DejaVu Sans" << "DejaVu Sans";
        QTest::newRow("empty") << "" << "";
        // A high surrogate escape directly followed by a low one joins into one code point; a
        // lone, reversed or split half becomes U+FFFD.
        QTest::newRow("surrogate pair") << "Smile \\d83d\\de00" << "Smile \U0001F600";
        QTest::newRow("two pairs") << "\\d83d\\de00\\d83d\\de01" << "\U0001F600\U0001F601";
        QTest::newRow("lone high surrogate") << "a\\d83db" << "a\ufffd" "b";
        QTest::newRow("lone low surrogate") << "\\de00" << "\ufffd";
        QTest::newRow("high then text then low") << "\\d83dx\\de00" << "\ufffdx\ufffd";
        QTest::newRow("reversed pair") << "\\de00\\d83d" << "\ufffd\ufffd";
        // A decoded backslash or dollar is text, not the start of another escape.
        QTest::newRow("decoded backslash is literal") << "\\005c0041" << "\\0041";
        QTest::newRow("decoded dollar is literal") << "\\00241" << "$1";
        QTest::newRow("decoded slash") << "AC\\002fDC" << "AC/DC";
        // QChar(0) is appended apart because a C string literal would end at the NUL.
        QTest::newRow("decoded NUL") << "a\\0000b" << QString("a") + QChar(0) + "b";
    }
    void decodeUnicode()
    {
        QFETCH(QString, raw);
        QFETCH(QString, expected);
        QCOMPARE(DecodeUnicode(raw), expected);
    }

    void codePointDecode_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("expected");

        QTest::newRow("four digits") << "00e9" << "\u00e9";
        // Unlike DecodeUnicode, CodePoint::Decode reads upper-case digits and up to five digits;
        // six give an empty string.
        QTest::newRow("upper case reads too") << "00E9" << "\u00e9";
        QTest::newRow("five digits") << "1f600" << "\U0001F600";
        QTest::newRow("six digits") << "01f600" << "";
        QTest::newRow("surrogate") << "d83d" << "\ufffd";
        // Reading stops at the first non-hex character, so only "41" is decoded.
        QTest::newRow("leading digits only") << "41zz" << "A";
    }
    void codePointDecode()
    {
        QFETCH(QString, digits);
        QFETCH(QString, expected);
        QCOMPARE(CodePoint::Decode(digits), expected);
    }
};

QTEST_GUILESS_MAIN(TestDecode)
#include "tst_decode.moc"
