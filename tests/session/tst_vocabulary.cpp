// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the plan, the run and Undo, from counts: parts that count
// nothing are left out, numbers are grouped the user's way, and a run that
// moved nothing says so. Built once for English and once for Japanese.

#include "App.h"
#include "Vocabulary.h"

#include <QtTest>

namespace {

// Builds a Tally from six counts, in the order rows, to file, filed, already in place, will stay,
// not reached; every row passes all six, so each case shows plainly which counts are zero.
Tally tally(int rows, int toFile, int filed, int already, int stay, int notReached)
{
    Tally t;
    t.rows = rows;
    t.toFile = toFile;
    t.filed = filed;
    t.alreadyInPlace = already;
    t.willStay = stay;
    t.notReached = notReached;
    return t;
}

#ifdef FF_EXPECT_JAPANESE
// With FF_EXPECT_JAPANESE defined, WORDS keeps only the second literal, so the one table checks
// the Japanese build.
#define WORDS(english, japanese) QStringLiteral(japanese)
#else
// Otherwise WORDS keeps the English literal; both arguments must be string literals, since
// QStringLiteral wraps the one chosen.
#define WORDS(english, japanese) QStringLiteral(english)
#endif

} // namespace

class TestVocabulary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs initTestCase before any data function, so the translations from the build-time
    // resources folder are in place when summaries_data and rows_data call Vocabulary.
    void initTestCase() { App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR)); }
    void summaries_data();
    void summaries();
    void rows_data();
    void rows();
};

void TestVocabulary::summaries_data()
{
    // The text under test is produced here in the data function, so summaries() only compares; a
    // mismatch is reported under the row's name.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // With all parts zero, only the grouped total is left: 1200 becomes "1,200 fonts".
    QTest::newRow("listed") << Vocabulary::PlanSummary(tally(1200, 0, 0, 0, 0, 0), false)
                            << WORDS("1,200 fonts", "1,200 フォント");
    QTest::newRow("one font") << Vocabulary::FontCount(1) << WORDS("1 font", "1 フォント");
    // With the flag true and a count to file, the total is followed by each non-zero part in a
    // fixed order.
    QTest::newRow("plan") << Vocabulary::PlanSummary(tally(82, 69, 0, 3, 10, 0), true)
                          << WORDS("82 fonts: 69 to file, 3 already in place, 10 will stay",
                                   "82 フォント: 69 件を整理予定、3 件は整理済み、10 件はそのまま");
    // Here the flag is false and only willStay is non-zero, so the total stays and the zero parts
    // are dropped, leaving "82 fonts: 2 will stay".
    QTest::newRow("plan under way") << Vocabulary::PlanSummary(tally(82, 0, 0, 0, 2, 0), false)
                                    << WORDS("82 fonts: 2 will stay", "82 フォント: 2 件はそのまま");
    // With the flag true and toFile zero, the total gives way to "Nothing to file" followed by the
    // non-zero parts; 72 + 10 are shown, not 82.
    QTest::newRow("plan with nothing to file") << Vocabulary::PlanSummary(tally(82, 0, 0, 72, 10, 0), true)
                                               << WORDS("Nothing to file: 72 already in place, 10 will stay",
                                                        "整理するフォントはありません: 72 件は整理済み、10 件はそのまま");
    // RunSummary reads filed rather than toFile; with the flag false the run reads as completed.
    QTest::newRow("run") << Vocabulary::RunSummary(tally(82, 0, 69, 3, 10, 0), false)
                         << WORDS("Completed: 69 filed, 3 already in place, 10 will stay",
                                  "完了: 69 件を整理、3 件は整理済み、10 件はそのまま");
    QTest::newRow("run of thousands") << Vocabulary::RunSummary(tally(2995, 0, 2995, 0, 0, 0), false)
                                      << WORDS("Completed: 2,995 filed", "完了: 2,995 件を整理");
    // A run with filed zero falls back to the same words as a plan with nothing to file.
    QTest::newRow("run that moved nothing") << Vocabulary::RunSummary(tally(82, 0, 0, 72, 10, 0), false)
                                            << WORDS("Nothing to file: 72 already in place, 10 will stay",
                                                     "整理するフォントはありません: 72 件は整理済み、10 件はそのまま");
    // With the flag true the run reads as stopped, and notReached is added as the last part; 20 +
    // 1 + 2 + 59 = 82.
    QTest::newRow("stopped") << Vocabulary::RunSummary(tally(82, 0, 20, 1, 2, 59), true)
                             << WORDS("Stopped: 20 filed, 1 already in place, 2 will stay, 59 not reached",
                                      "中止: 20 件を整理、1 件は整理済み、2 件はそのまま、59 件は未処理");
    // Stopped before any font: every other count is zero, so only the 82 not reached remain.
    QTest::newRow("stopped before the first") << Vocabulary::RunSummary(tally(82, 0, 0, 0, 0, 82), true)
                                              << WORDS("Stopped: 82 not reached", "中止: 82 件は未処理");
    // A not-put-back count of zero is dropped, as in the other summaries.
    QTest::newRow("undone") << Vocabulary::UndoSummary(69, 0) << WORDS("Undone: 69 put back", "取り消し: 69 件を復元");
    QTest::newRow("undone, one in the way") << Vocabulary::UndoSummary(68, 1)
                                            << WORDS("Undone: 68 put back, 1 not put back",
                                                     "取り消し: 68 件を復元、1 件は復元できず");
    QTest::newRow("duplicates to the Trash") << Vocabulary::TrashSummary(3, 1)
                                             << WORDS("Duplicates to the Trash: 3 moved, 1 kept",
                                                      "重複をゴミ箱へ: 3 件を移動、1 件はそのまま");
    QTest::newRow("progress") << Vocabulary::Progress(120, 3000) << WORDS("120 of 3,000", "3,000 件中 120 件");
    // The third count makes the undo read as stopped, with the not-reached part added and the zero
    // not-put-back part dropped.
    QTest::newRow("undo stopped") << Vocabulary::UndoSummary(120, 0, 2880)
                                  << WORDS("Stopped: 120 put back, 2,880 not reached",
                                           "中止: 120 件を復元、2,880 件は未処理");
    // The bool picks putting back (true) or filing again (false); a position of 0 is still shown,
    // as the next row proves.
    QTest::newRow("putting back") << Vocabulary::MovesProgress(true, 120, 3000)
                                  << WORDS("Putting back 120 of 3,000", "3,000 個中 120 個を元に戻しています");
    QTest::newRow("filing again") << Vocabulary::MovesProgress(false, 0, 1)
                                  << WORDS("Filing again 0 of 1", "1 個中 0 個をもう一度整理しています");
    // The count picks singular or plural ("1 Font" against "2 Fonts"), and the mnemonic stays &U
    // or &R; the Japanese strings carry it as a trailing (&U).
    QTest::newRow("undo caption") << Vocabulary::MenuCaption(true, 3000)
                                  << WORDS("&Undo Filing of 3,000 Fonts", "3,000 個のフォントの整理を取り消す(&U)");
    QTest::newRow("undo caption, one") << Vocabulary::MenuCaption(true, 1)
                                       << WORDS("&Undo Filing of 1 Font", "1 個のフォントの整理を取り消す(&U)");
    QTest::newRow("redo caption") << Vocabulary::MenuCaption(false, 2)
                                  << WORDS("&Redo Filing of 2 Fonts", "2 個のフォントの整理をやり直す(&R)");
    // The third argument switches the wording from filing to a move to the Trash.
    QTest::newRow("undo caption, Trash") << Vocabulary::MenuCaption(true, 2, true)
                                         << WORDS("&Undo Move to Trash of 2 Fonts",
                                                  "2 個のフォントのゴミ箱への移動を取り消す(&U)");
    // A count of zero leaves the bare &Undo or &Redo with no count.
    QTest::newRow("nothing to undo") << Vocabulary::MenuCaption(true, 0) << WORDS("&Undo", "取り消す(&U)");
    QTest::newRow("nothing to redo") << Vocabulary::MenuCaption(false, 0) << WORDS("&Redo", "やり直す(&R)");
}

void TestVocabulary::summaries()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestVocabulary::rows_data()
{
    // Fate and Filing::Code are stored as plain ints and cast back in rows(), so the table holds
    // only ints and strings.
    QTest::addColumn<int>("fate");
    QTest::addColumn<int>("code");
    // The error number is passed unchanged to Note and Description; only the journal row sets it
    // to something other than 0.
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("note");
    // The note is the short text from Note and the words are the longer text from Description, for
    // the same fate, code and family.
    QTest::addColumn<QString>("words");

    // ToFile and Filed share the code Filed, so the fate alone picks future or past wording; the
    // arrow note is a QStringLiteral, so it is expected to be the same in both builds.
    QTest::newRow("to file") << int(Fate::ToFile) << int(Filing::Code::Filed) << 0 << QStringLiteral("→ DejaVu Sans")
                             << WORDS("will be filed in DejaVu Sans", "DejaVu Sans に整理予定");
    QTest::newRow("filed") << int(Fate::Filed) << int(Filing::Code::Filed) << 0 << QStringLiteral("→ DejaVu Sans")
                           << WORDS("filed in DejaVu Sans", "DejaVu Sans に整理しました");
    // The note carries a check mark, while the description words the same fact differently.
    QTest::newRow("already in place") << int(Fate::AlreadyInPlace) << int(Filing::Code::AlreadyFiled) << 0
                                      << WORDS("✓ already in DejaVu Sans", "✓ DejaVu Sans に整理済み")
                                      << WORDS("already in DejaVu Sans", "すでに DejaVu Sans にあります");
    // For WillStay rows the description is the note prefixed by "will stay: " (そのまま: in Japanese).
    QTest::newRow("will stay") << int(Fate::WillStay) << int(Filing::Code::ToolFailed) << 0
                               << WORDS("spot could not read this font", "spot がこのフォントを読めませんでした")
                               << WORDS("will stay: spot could not read this font",
                                        "そのまま: spot がこのフォントを読めませんでした");
    // Passing Filing::kJournalUnwritten as the error adds the journal clause to the MoveFailed
    // text.
    QTest::newRow("move refused, journal not written")
        << int(Fate::WillStay) << int(Filing::Code::MoveFailed) << Filing::kJournalUnwritten
        << WORDS("The font could not be moved: journal could not be written",
                 "フォントを移動できませんでした（記録を書き込めませんでした）")
        << WORDS("will stay: The font could not be moved: journal could not be written",
                 "そのまま: フォントを移動できませんでした（記録を書き込めませんでした）");
    // For NotPutBack the note and the description are the same text with no prefix, and Exists
    // reads differently here than in the WillStay row below, so the fate changes what one code
    // says.
    QTest::newRow("not put back, something there")
        << int(Fate::NotPutBack) << int(Filing::Code::Exists) << 0
        << WORDS("Could not be put back: something is in the way", "元に戻せませんでした: 元の場所に別のファイルがあります")
        << WORDS("Could not be put back: something is in the way", "元に戻せませんでした: 元の場所に別のファイルがあります");
    QTest::newRow("not put back, changed")
        << int(Fate::NotPutBack) << int(Filing::Code::Changed) << 0
        << WORDS("Could not be put back: The file there is not the one that was moved",
                 "元に戻せませんでした: そこにあるのは移動したファイルではありません")
        << WORDS("Could not be put back: The file there is not the one that was moved",
                 "元に戻せませんでした: そこにあるのは移動したファイルではありません");
    // The family the same bytes are in, not "a file of this name".
    QTest::newRow("duplicate") << int(Fate::WillStay) << int(Filing::Code::Duplicate) << 0
                               << WORDS("The same font is already in DejaVu Sans",
                                        "同じフォントが DejaVu Sans にすでにあります")
                               << WORDS("will stay: The same font is already in DejaVu Sans",
                                        "そのまま: 同じフォントが DejaVu Sans にすでにあります");
    // Exists under WillStay speaks of a name clash in the family folder, unlike Duplicate above,
    // which names the family.
    QTest::newRow("exists") << int(Fate::WillStay) << int(Filing::Code::Exists) << 0
                            << WORDS("A file of this name is already in the family folder",
                                     "ファミリーのフォルダに同じ名前のファイルがあります")
                            << WORDS("will stay: A file of this name is already in the family folder",
                                     "そのまま: ファミリーのフォルダに同じ名前のファイルがあります");
    // Trashed is the one WillStay row without the "will stay: " prefix; the note and the
    // description match.
    QTest::newRow("trashed") << int(Fate::WillStay) << int(Filing::Code::Trashed) << 0
                             << WORDS("Moved to the Trash", "ゴミ箱に入れました")
                             << WORDS("Moved to the Trash", "ゴミ箱に入れました");
    // Unknown with Gone gives no text at all; QString compares a null string equal to an empty
    // one, so an empty result also passes.
    QTest::newRow("unknown") << int(Fate::Unknown) << int(Filing::Code::Gone) << 0 << QString() << QString();
}

void TestVocabulary::rows()
{
    QFETCH(int, fate);
    QFETCH(int, code);
    QFETCH(int, error);
    QFETCH(QString, note);
    QFETCH(QString, words);
    // Both calls get the same four arguments, with "DejaVu Sans" as the family, so each row checks
    // the note and the description as a pair.
    QCOMPARE(Vocabulary::Note(Fate(fate), Filing::Code(code), QStringLiteral("DejaVu Sans"), error), note);
    QCOMPARE(Vocabulary::Description(Fate(fate), Filing::Code(code), QStringLiteral("DejaVu Sans"), error), words);
}

QTEST_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
