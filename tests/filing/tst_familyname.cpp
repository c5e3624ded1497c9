// SPDX-License-Identifier: GPL-3.0-or-later
// The family-name scan over `spot -t name=3` dumps. Every record line below is
// in the exact shape spot prints (captured from real fonts); dumps/ holds two
// whole captured dumps.
#include "FamilyName.h"

#include <QFile>
#include <QtTest>

namespace {

// The two lines spot prints before each font's records. A second copy marks where the next font of
// a collection begins, so adding two withHeader results together models a two-font dump.
const QByteArray kHeader =
    "### [name] \n"
    "--- record[index]={platformId,scriptId,languageId,nameId,length,offset} = <name value>\n";

// The header spot prints, then the given lines.
QByteArray withHeader(std::initializer_list<QByteArray> lines)
{
    // Lines are appended exactly as given, so a line shortened with chopped(1) becomes a last line
    // with no line feed.
    QByteArray out = kHeader;
    for (const QByteArray &line : lines)
        out += line;
    return out;
}

QByteArray dump(const char *name)
{
    // FF_SOURCE_DIR is pasted in as a string literal, so the build must define it as the source
    // root. The dumps are read from the source tree.
    QFile file(QStringLiteral(FF_SOURCE_DIR "/tests/filing/dumps/") + QLatin1String(name));
    // A missing dump aborts the whole run through qFatal instead of failing only its row.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing captured dump %s", name);
    return file.readAll();
}

// The worked example's record lines, in spot's order.
const QByteArray kMacFamily = "[ 0]={ 1, 0,   0,   1,  10,0000} [0000]=<Alpha Sans>\n";
const QByteArray kMacStyle = "[ 1]={ 1, 0,   0,   2,   7,000a} [000a]=<Regular>\n";
const QByteArray kMacTypographic = "[ 2]={ 1, 0,   0,  16,   5,0011} [0011]=<Alpha>\n";
const QByteArray kEnFamily = "[ 3]={ 3, 1, 409,   1,  20,0016} [0016]=<Alpha Sans>\n";
const QByteArray kEnTypographic = "[ 4]={ 3, 1, 409,  16,  10,002a} [002a]=<Alpha>\n";
const QByteArray kJaFamily = "[ 5]={ 3, 1, 411,   1,  18,0034} [0034]=<\\30a2\\30eb\\30d5\\30a1 Sans>\n";
const QByteArray kJaTypographic = "[ 6]={ 3, 1, 411,  16,   8,0046} [0046]=<\\30a2\\30eb\\30d5\\30a1>\n";
const QByteArray kKoTypographic = "[ 7]={ 3, 1, 412,  16,   4,004e} [004e]=<\\bca0\\d0c0>\n";
const QByteArray kZhTypographic = "[ 8]={ 3, 1, 804,  16,   6,0052} [0052]=<\\963f\\5c14\\6cd5>\n";
// Index 0 because this line is only ever placed first, ahead of the 409 family.
const QByteArray kTwTypographic = "[ 0]={ 3, 1, 404,  16,   4,000e} [000e]=<\\4f3d\\746a>\n";

// The expected value keeps spot's backslash escapes as literal text, because the function does not
// turn them into characters.
const QString kAlphaJa = QStringLiteral("\\30a2\\30eb\\30d5\\30a1");

} // namespace

// Each row added in chooseFamilyName_data drives one run of chooseFamilyName.
class TestFamilyName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooseFamilyName_data()
    {
        // Raw spot output goes in and the chosen name comes out; an empty QString means that no
        // record was taken.
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("expected");

        // Traced: the Mac family at language 0 gives "Alpha Sans", and the Mac typographic
        // replaces it with "Alpha". The 409 family and typographic replace it again, and the 411
        // family gives the escaped "... Sans". The 411 typographic then sets kAlphaJa and stops
        // the scan, so the 804 line after it is never taken.
        QTest::newRow("worked example")
            << withHeader({kMacFamily, kMacStyle, kMacTypographic, kEnFamily, kEnTypographic,
                           kJaFamily, kJaTypographic, kZhTypographic})
            << kAlphaJa;
        QTest::newRow("worked example, captured") << dump("japanese.txt") << kAlphaJa;
        // With no Asian typographic line, nothing stops the scan, so the last taken record wins.
        QTest::newRow("no Asian lines: last English typographic")
            << withHeader({kMacFamily, kMacStyle, kMacTypographic, kEnFamily, kEnTypographic})
            << "Alpha";
        QTest::newRow("no typographic, no Asian: last family")
            << withHeader({kMacFamily, kMacStyle, kEnFamily}) << "Alpha Sans";
        // License lines hold commas; the typographic family comes after the family.
        QTest::newRow("DejaVu Sans ExtraLight, captured") << dump("DejaVuSans-ExtraLight.txt")
                                                          << "DejaVu Sans";
        // Typographic records (ID 16) in 411, 412, 804 or 404 end the scan as soon as they are
        // taken. Family records and 409 records never end it.
        QTest::newRow("Korean typographic") << withHeader({kEnFamily, kKoTypographic})
                                            << "\\bca0\\d0c0";
        QTest::newRow("Chinese PRC typographic") << withHeader({kEnFamily, kZhTypographic})
                                                 << "\\963f\\5c14\\6cd5";
        QTest::newRow("Chinese Taiwan stops before English")
            << withHeader({kTwTypographic, kEnFamily}) << "\\4f3d\\746a";
        QTest::newRow("Japanese before Korean") << withHeader({kJaTypographic, kKoTypographic})
                                                << kAlphaJa;
        // Family records replace one another whatever their accepted language, so the last one
        // wins.
        QTest::newRow("Asian family names before English") << withHeader({kJaFamily, kEnFamily})
                                                           << "Alpha Sans";
        QTest::newRow("Asian family alone") << withHeader({kJaFamily})
                                            << QString(kAlphaJa + QLatin1String(" Sans"));
        QTest::newRow("English typographic does not stop")
            << withHeader({kEnTypographic, kJaFamily}) << QString(kAlphaJa + QLatin1String(" Sans"));
        QTest::newRow("a stop cannot be undone by an empty name")
            << withHeader({kJaTypographic, "[ 9]={ 3, 1, 409,  16,   0,0060} [0060]=<>\n"})
            << kAlphaJa;
        // Only the language and name ID decide; the platform and script fields are not checked,
        // and language 0 is accepted.
        QTest::newRow("platform is not read")
            << withHeader({"[ 0]={ 3, 1,   0,   1,  10,0000} [0000]=<Windows Zero>\n"})
            << "Windows Zero";
        // Name IDs 2 and 4 and language 407 are all passed over, which leaves an empty result.
        QTest::newRow("other name IDs and languages")
            << withHeader({kMacStyle, "[ 1]={ 3, 1, 409,   4,  20,0016} [0016]=<Full Name>\n",
                           "[ 2]={ 3, 1, 407,   1,  20,0016} [0016]=<Deutsch>\n"})
            << "";

        // A comma in a name makes more than six fields: that line is passed over.
        QTest::newRow("comma in the later name")
            << withHeader({"[ 0]={ 1, 0,   0,   1,  12,0000} [0000]=<Comma Family>\n",
                           "[ 1]={ 3, 1, 409,   1,  26,000c} [000c]=<Comma, Family>\n"})
            << "Comma Family";
        QTest::newRow("comma in the only name")
            << withHeader({"[ 0]={ 3, 1, 409,   1,  26,0000} [0000]=<Comma, Family>\n"}) << "";

        // IDs are compared as trimmed text, not as numbers, so 0409, 0x409 and 01 match nothing.
        QTest::newRow("language with a leading zero")
            << withHeader({"[ 0]={ 3, 1, 0409,   1,  10,0000} [0000]=<Zero>\n"}) << "";
        QTest::newRow("language with a hex prefix")
            << withHeader({"[ 0]={ 3, 1, 0x409,   1,  10,0000} [0000]=<Hex>\n"}) << "";
        QTest::newRow("name ID with a leading zero")
            << withHeader({"[ 0]={ 3, 1, 409,  01,  10,0000} [0000]=<One>\n"}) << "";
        // 016 is not 16, so this 411 line neither sets a name nor stops the scan, and the 409
        // family after it is taken.
        QTest::newRow("016 neither matches nor stops")
            << withHeader({"[ 0]={ 3, 1, 411, 016,  10,0000} [0000]=<Padded>\n", kEnFamily})
            << "Alpha Sans";
        // Blanks and tabs on either side of an ID are trimmed before the comparison.
        QTest::newRow("blanks and tabs around the IDs")
            << withHeader({"[ 0]={ 3, 1,\t 409 \t,\t1 ,  10,0000} [0000]=<Tabbed>\n"})
            << "Tabbed";
        // A record must start in the first column: one leading blank keeps the line from being
        // read.
        QTest::newRow("line beginning with a blank") << withHeader({" " + kEnFamily}) << "";
        QTest::newRow("header lines only") << kHeader << "";

        // A taken record with an empty value still overwrites the earlier name; only a stop
        // protects it.
        QTest::newRow("empty field 6 replaces an earlier name")
            << withHeader({kEnFamily, "[ 1]={ 3, 1, 409,  16,   0,"}) << "";
        QTest::newRow("empty name replaces an earlier name")
            << withHeader({kEnFamily, "[ 1]={ 3, 1, 409,  16,   0,000a} [000a]=<>\n"}) << "";
        // When field 6 has no "<" with a ">" after it, the whole field is the name, without its
        // line feed.
        QTest::newRow("field 6 without brackets is taken whole")
            << withHeader({"[ 0]={ 3, 1, 409,   1,  5,0000} Plain\n"}) << "0000} Plain";
        QTest::newRow("field 6 beginning with < is taken whole")
            << withHeader({"[ 0]={ 3, 1, 409,   1,  5,<Lead>\n"}) << "<Lead>";
        // Angle brackets inside a name: the last "<" with a ">" after it decides.
        QTest::newRow("brackets inside the name")
            << withHeader({"[ 4]={ 3, 1, 409,   1,  10,0010} [0010]=<x<y>z>\n"}) << "yz>";
        // Escapes are not decoded: a bare backslash and surrogate escapes pass through unchanged.
        QTest::newRow("backslash printed bare")
            << withHeader({"[ 5]={ 3, 1, 409,   1,  20,001a} [001a]=<Back\\Slash>\n"})
            << "Back\\Slash";
        QTest::newRow("surrogate escapes stay raw")
            << withHeader({"[ 6]={ 3, 1, 409,   1,  16,002e} [002e]=<Smile \\d83d\\de00>\n"})
            << "Smile \\d83d\\de00";

        // A collection: a section per font; the first font's records alone count.
        QTest::newRow("collection: the first font's family")
            << withHeader({kEnFamily}) + withHeader({kJaTypographic}) << "Alpha Sans";
        // The second header ends the scan, so the 409 family in the second font never counts.
        QTest::newRow("collection: a first font without a family names none")
            << withHeader({kMacStyle}) + withHeader({kEnFamily}) << "";

        // Empty input takes no record and gives an empty name.
        QTest::newRow("empty output") << QByteArray() << "";
        // A lone line without a line feed is not read. The same line is read after a header (next
        // row), and also alone when it keeps its line feed (the row after that).
        QTest::newRow("single line without line feed") << kEnFamily.chopped(1) << "";
        QTest::newRow("last line without line feed is read")
            << withHeader({kEnFamily.chopped(1)}) << "Alpha Sans";
        // No header is needed: one record line with its line feed is enough.
        QTest::newRow("single record line with its line feed") << kEnFamily << "Alpha Sans";
        // Only a line feed ends a line; a carriage return stays in it.
        QTest::newRow("CR kept in a line") << withHeader({kEnFamily}).replace('\n', "\r\n")
                                           << "Alpha Sans\r";
        // With every line feed turned into a carriage return, the text before the final line feed
        // is a single line that begins with the header, so no record is read.
        QTest::newRow("CR alone ends no line")
            << QByteArray(withHeader({kEnFamily}).replace('\n', '\r') + '\n') << "";
    }
    void chooseFamilyName()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, expected);
        // The QString result is compared exactly, so a stray carriage return, escape or trailing
        // character fails the row.
        QCOMPARE(Filing::ChooseFamilyName(output), expected);
    }
};

// Runs without a GUI application object, since the test uses only QtCore and QtTest.
QTEST_GUILESS_MAIN(TestFamilyName)
#include "tst_familyname.moc"
