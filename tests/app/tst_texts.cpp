// SPDX-License-Identifier: GPL-3.0-or-later
// Every localisable text: its English default, and the set of the user's
// language loaded the way the application loads it at start-up. Run once in
// English and once in each language's locale (FF_EXPECT_LANGUAGE names the set
// expected, as a Hong Kong locale expects the Traditional Chinese one).

#include "AFDKO.h"
#include "App.h"
#include "FileManager.h"
#include "LocalizedTexts.h"
#include "Outcome.h"
#include "RegExVelk.h"
#include "../support/TranslationSet.h"

#include <QLocale>
#include <QTest>

#include <cerrno>
#include <functional>

namespace {

// Checks every localisable text twice: against the English literal in the table below when nothing
// is installed, and against the translation set for the expected language once
// App::InstallTranslations has run. allTexts pairs each text's set key with a function that reads
// it, so every check reads the text as it is at that moment. QtTest runs the private slots in
// declaration order, and the tests rely on that order: englishWithoutTranslations must come before
// any slot that installs translations. initTestCase first checks that the system locale matches
// mLanguage, so a run started in the wrong locale fails before any text is compared.
// aboutCaption_data yields a row only for the expected language, and translationSetIsComplete
// checks the set against the table in both directions.
struct Text
{
    // The key is the class and constant joined by a dot, as TranslationSet::Read keys the set; it
    // is also the message printed when a check on this text fails.
    const char *key;
    // Held as a function, not a string, so the same row can be read before and after translations
    // are installed and give the text in force at each moment.
    std::function<QString()> read;
    // UTF-8 bytes, turned into a QString with fromUtf8 so that characters such as the ellipsis and
    // the arrow compare correctly.
    const char *english;
};

// The list is built once, on the first call, as a function-local static, and every slot reuses it
// in the same order. A constant whose key is in a language's set but has no row here makes
// translationSetIsComplete fail on that key.
const QList<Text> &allTexts()
{
    // kLang holds a language code rather than words: "en" in the code, and the set's own code once
    // translations are installed, which installedTranslations and translationSetIsComplete both
    // check.
    static const QList<Text> texts{
        {"LocalizedMenu.kFile", LocalizedMenu::kFile, "&File"},
        {"LocalizedMenu.kFileClose", LocalizedMenu::kFileClose, "&Close"},
        {"LocalizedMenu.kShowInFinder", LocalizedMenu::kShowInFinder, "Show in File &Manager"},
        {"LocalizedMenu.kEdit", LocalizedMenu::kEdit, "&Edit"},
        {"LocalizedMenu.kCut", LocalizedMenu::kCut, "Cu&t"},
        {"LocalizedMenu.kCopy", LocalizedMenu::kCopy, "&Copy"},
        {"LocalizedMenu.kPaste", LocalizedMenu::kPaste, "&Paste"},
        {"LocalizedMenu.kDelete", LocalizedMenu::kDelete, "&Delete"},
        {"LocalizedMenu.kSelectAll", LocalizedMenu::kSelectAll, "Select &All"},
        {"LocalizedMenu.kFind", LocalizedMenu::kFind, "&Find..."},
        {"LocalizedMenu.kWindow", LocalizedMenu::kWindow, "&Window"},
        {"LocalizedMenu.kMinimize", LocalizedMenu::kMinimize, "Mi&nimize"},
        {"LocalizedMenu.kZoom", LocalizedMenu::kZoom, "Ma&ximize"},
        {"LocalizedMenu.kBringAllToFront", LocalizedMenu::kBringAllToFront, "&Bring All to Front"},
        {"LocalizedMenu.kHelp", LocalizedMenu::kHelp, "&Help"},
        {"LocalizedMenu.kLang", LocalizedMenu::kLang, "en"},
        {"LocalizedMenu.kAddFonts", LocalizedMenu::kAddFonts, "&Add Fonts…"},
        {"LocalizedMenu.kAddFolder", LocalizedMenu::kAddFolder, "Add &Folder…"},
        {"LocalizedMenu.kTrashDuplicates", LocalizedMenu::kTrashDuplicates, "Move &Duplicates to Trash"},
        {"LocalizedMenu.kQuit", LocalizedMenu::kQuit, "&Quit"},
        {"LocalizedMenu.kUndo", LocalizedMenu::kUndo, "&Undo"},
        {"LocalizedMenu.kRedo", LocalizedMenu::kRedo, "&Redo"},
        {"LocalizedMenu.kUndoFiling", LocalizedMenu::kUndoFiling, "&Undo Filing of %1 Fonts"},
        {"LocalizedMenu.kUndoFilingOne", LocalizedMenu::kUndoFilingOne, "&Undo Filing of 1 Font"},
        {"LocalizedMenu.kUndoTrash", LocalizedMenu::kUndoTrash, "&Undo Move to Trash of %1 Fonts"},
        {"LocalizedMenu.kUndoTrashOne", LocalizedMenu::kUndoTrashOne, "&Undo Move to Trash of 1 Font"},
        {"LocalizedMenu.kRedoFiling", LocalizedMenu::kRedoFiling, "&Redo Filing of %1 Fonts"},
        {"LocalizedMenu.kRedoFilingOne", LocalizedMenu::kRedoFilingOne, "&Redo Filing of 1 Font"},
        {"LocalizedMenu.kAbout", LocalizedMenu::kAbout, "&About %1"},
        {"LocalizedMenu.kView", LocalizedMenu::kView, "&View"},
        {"LocalizedMenu.kOnlyStaying", LocalizedMenu::kOnlyStaying, "Only Fonts That &Stay"},
        {"LocalizedMenu.kRemoveFromList", LocalizedMenu::kRemoveFromList, "Remove from &List"},
        {"LocalizedMenu.kCopyPath", LocalizedMenu::kCopyPath, "Copy &Path"},
        {"Localized.kRun", Localized::kRun, "Run"},
        {"Localized.kItem", Localized::kItem, "font"},
        {"Localized.kItems", Localized::kItems, "fonts"},
        {"Localized.Completed", Localized::Completed, "Completed"},
        {"Localized.kFiledCount", Localized::kFiledCount, "%1 filed"},
        {"Localized.kStop", Localized::kStop, "Stop"},
        {"Localized.kCountSeparator", Localized::kCountSeparator, ", "},
        {"Localized.kProgress", Localized::kProgress, "%1 of %2"},
        {"Localized.kFiledInto", Localized::kFiledInto, "→ %1"},
        {"Localized.kReasonAlreadyFiled", Localized::kReasonAlreadyFiled, "Already in its family folder"},
        {"Localized.kReasonGone", Localized::kReasonGone, "The file is no longer there"},
        {"Localized.kReasonToolFailed", Localized::kReasonToolFailed, "spot could not read this font"},
        {"Localized.kReasonNoName", Localized::kReasonNoName, "The font names no family"},
        {"Localized.kReasonUnsafeName", Localized::kReasonUnsafeName, "The family name cannot be a folder name"},
        {"Localized.kReasonBlocked", Localized::kReasonBlocked, "Something that is not a folder has the family's name"},
        {"Localized.kReasonExists", Localized::kReasonExists, "A file of this name is already in the family folder"},
        {"Localized.kReasonDuplicate", Localized::kReasonDuplicate, "The same font is already in %1"},
        {"Localized.kMovedToTrash", Localized::kMovedToTrash, "Moved to the Trash"},
        {"Localized.kDuplicatesToTrash", Localized::kDuplicatesToTrash, "Duplicates to the Trash"},
        {"Localized.kTrashedCount", Localized::kTrashedCount, "%1 moved"},
        {"Localized.kNotTrashedCount", Localized::kNotTrashedCount, "%1 kept"},
        {"Localized.kReasonMoveFailed", Localized::kReasonMoveFailed, "The font could not be moved"},
        {"Localized.kReasonLink", Localized::kReasonLink, "A symbolic link: not followed, not moved"},
        {"Localized.kReasonUnreadable", Localized::kReasonUnreadable, "Could not be read"},
        {"Localized.kReasonChanged", Localized::kReasonChanged, "The file there is not the one that was moved"},
        {"Localized.kReasonFolderFailed", Localized::kReasonFolderFailed, "The family folder could not be made or opened"},
        {"Localized.kCauseReadOnly", Localized::kCauseReadOnly, "read-only file system"},
        {"Localized.kCausePermission", Localized::kCausePermission, "permission denied"},
        {"Localized.kCauseNameTooLong", Localized::kCauseNameTooLong, "name too long"},
        {"Localized.kCauseNoSpace", Localized::kCauseNoSpace, "no space left"},
        {"Localized.kCauseNoLongerThere", Localized::kCauseNoLongerThere, "no longer there"},
        {"Localized.kWithCause", Localized::kWithCause, "%1: %2"},
        {"Localized.kNotPutBack", Localized::kNotPutBack, "Could not be put back: something is in the way"},
        {"Localized.kNotPutBackBecause", Localized::kNotPutBackBecause, "Could not be put back: %1"},
        {"Localized.kCauseJournal", Localized::kCauseJournal, "journal could not be written"},
        {"Localized.kPuttingBack", Localized::kPuttingBack, "Putting back %1 of %2"},
        {"Localized.kFilingAgain", Localized::kFilingAgain, "Filing again %1 of %2"},
        {"Localized.kJournalUnusable", Localized::kJournalUnusable,
         "Nothing was changed: the run's journal could not be used"},
        {"Localized.kUndone", Localized::kUndone, "Undone"},
        {"Localized.kStopped", Localized::kStopped, "Stopped"},
        {"Localized.kNotReachedCount", Localized::kNotReachedCount, "%1 not reached"},
        {"Localized.kToFileCount", Localized::kToFileCount, "%1 to file"},
        {"Localized.kWillStayCount", Localized::kWillStayCount, "%1 will stay"},
        {"Localized.kPutBackCount", Localized::kPutBackCount, "%1 put back"},
        {"Localized.kNotPutBackCount", Localized::kNotPutBackCount, "%1 not put back"},
        {"Localized.kDropHint", Localized::kDropHint, "Drop fonts or folders here"},
        {"Localized.kAddFontsTitle", Localized::kAddFontsTitle, "Add Fonts"},
        {"Localized.kAddFolderTitle", Localized::kAddFolderTitle, "Add Folder"},
        {"Localized.kFontFiles", Localized::kFontFiles, "Fonts"},
        {"Localized.kAboutLicense", Localized::kAboutLicense,
         "License: GPL-3.0-or-later. This program comes with ABSOLUTELY NO WARRANTY. This is "
         "free software, and you are welcome to redistribute it under certain conditions."},
        {"Localized.kAboutSpot", Localized::kAboutSpot, "Font tool: %1"},
        {"Localized.kAboutTitle", Localized::kAboutTitle, "About %1"},
        {"Localized.kAboutPurpose", Localized::kAboutPurpose,
         "Files fonts into folders named after their families."},
        {"FileManager.kRevealFailed", FileManager::kRevealFailed,
         "Could not show this font in a file manager."},
        {"Localized.kAlreadyInPlaceCount", Localized::kAlreadyInPlaceCount, "%1 already in place"},
        {"Localized.kNothingToFile", Localized::kNothingToFile, "Nothing to file"},
        {"Localized.kAlreadyIn", Localized::kAlreadyIn, "✓ already in %1"},
        {"Localized.kWillBeFiledIn", Localized::kWillBeFiledIn, "will be filed in %1"},
        {"Localized.kFiledIn", Localized::kFiledIn, "filed in %1"},
        {"Localized.kAlreadyInWords", Localized::kAlreadyInWords, "already in %1"},
        {"Localized.kWillStayBecause", Localized::kWillStayBecause, "will stay: %1"},
        {"Localized.kFontList", Localized::kFontList, "Fonts to file"},
        {"AFDKO.kQuit", AFDKO::kQuit, "Quit"},
        {"AFDKO.kInstallHint", AFDKO::kInstallHint, "Install the afdko-bin package."},
        {"RegExVelk.kAlert_Metacharacters", RegExVelk::kAlert_Metacharacters,
         "Metacharacters ^ $ \\b cannot be used alone."},
    };
    return texts;
}

} // namespace

// aboutCaption_data feeds aboutCaption one row at a time; the other slots each run once.
class TestTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void englishWithoutTranslations();
    void installedTranslations();
    void qtTextsFollowTheLanguage();
    void aboutCaption_data();
    void aboutCaption();
    void translationSetIsComplete();

private:
    // Read once, when the object is made; every slot treats an empty value as the English run.
    QString mLanguage = TranslationSet::ExpectedLanguage();
};

void TestTexts::initTestCase()
{
    // Only the language is compared, not the territory: a Hong Kong system locale and
    // QLocale("zh_TW") both give QLocale::Chinese, so that pair passes.
    const QLocale::Language system = QLocale::system().language();
    if (mLanguage.isEmpty())
        QCOMPARE(system, QLocale::C);
    else
        QCOMPARE(system, QLocale(mLanguage).language());
}

void TestTexts::englishWithoutTranslations()
{
    // Nothing installed yet: every text falls back to the English held in the code.
    for (const Text &text : allTexts())
        QCOMPARE(text.read(), QString::fromUtf8(text.english));
    // With no translation installed, the caption is kAboutTitle's English with the name put in for
    // %1.
    QCOMPARE(App::AboutCaption(QStringLiteral("familyfiler")), QStringLiteral("About familyfiler"));
    // The window names each cause in the words the command-line tool uses.
    for (const int error : {EROFS, EACCES, EPERM, ENAMETOOLONG, ENOSPC, EDQUOT, ENOENT})
        QCOMPARE(Localized::Cause(error), QString::fromUtf8(Filing::CauseText(error)));
    // The cause's words follow the text after kWithCause's separator.
    QCOMPARE(Localized::WithCause(QStringLiteral("Not moved"), ENAMETOOLONG),
             QStringLiteral("Not moved: name too long"));
    // An error of 0 adds no cause, and the text comes back on its own.
    QCOMPARE(Localized::WithCause(QStringLiteral("Not moved"), 0), QStringLiteral("Not moved"));
}

void TestTexts::installedTranslations()
{
    // FF_RESOURCES_DIR must be a string literal for QStringLiteral, so the folder is fixed when
    // the test is built; the translations installed here stay in force for the slots that follow.
    App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
    // English run: installing must change nothing, so every reader still gives its literal.
    if (mLanguage.isEmpty()) {
        for (const Text &text : allTexts())
            QCOMPARE(text.read(), QString::fromUtf8(text.english));
        return;
    }
    // The set read straight from the resources is the reference the loaded texts must equal; an
    // empty set means nothing was read for the language.
    const QHash<QString, QString> set = TranslationSet::Read(mLanguage);
    QVERIFY(!set.isEmpty());
    QCOMPARE(LocalizedMenu::kLang(), mLanguage);
    for (const Text &text : allTexts()) {
        const QString key = QString::fromLatin1(text.key);
        // The key is checked first, so a missing key fails with its name instead of being compared
        // with the empty QString that value() returns.
        QVERIFY2(set.contains(key), text.key);
        QCOMPARE(text.read(), set.value(key));
    }
}

void TestTexts::qtTextsFollowTheLanguage()
{
    // Qt's own texts (the standard buttons of a message box or a file dialog)
    // come from the system's Qt translations, in the same language.
    App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
    // "Cancel" in the QPlatformTheme context is one of Qt's own strings. It differs from the
    // English only when a Qt translator for the language was installed along with the program's
    // own.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    if (mLanguage.isEmpty())
        QCOMPARE(cancel, QStringLiteral("Cancel"));
    else
        QVERIFY2(cancel != QLatin1String("Cancel"), "Qt's translations did not load");
}

// Only the row whose language equals mLanguage is added, so each run checks its own language. The
// English row, whose language is empty, is given the name "en".
void TestTexts::aboutCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("ampersandItem"); // for a program named "R&D"

    struct Row
    {
        const char *language;
        QString caption, item, ampersandItem;
    };
    // The expected strings keep each language's word order. In item captions, "&&" shows a literal
    // ampersand from the name, and "(&A)" after the text marks the mnemonic.
    const QList<Row> rows{
        {"", QStringLiteral("About family filer.v2"), QStringLiteral("&About family filer.v2"),
         QStringLiteral("&About R&&D")},
        // Japanese puts the name first, in fixed texts of the program's own.
        {"ja", QStringLiteral("family filer.v2 について"), QStringLiteral("family filer.v2 について(&A)"),
         QStringLiteral("R&&D について(&A)")},
        {"zh_CN", QStringLiteral("关于 family filer.v2"), QStringLiteral("关于 family filer.v2(&A)"),
         QStringLiteral("关于 R&&D(&A)")},
        {"zh_TW", QStringLiteral("關於 family filer.v2"), QStringLiteral("關於 family filer.v2(&A)"),
         QStringLiteral("關於 R&&D(&A)")},
        {"ko", QStringLiteral("family filer.v2 정보"), QStringLiteral("family filer.v2 정보(&A)"),
         QStringLiteral("R&&D 정보(&A)")},
    };
    for (const Row &row : rows) {
        if (QLatin1String(row.language) == mLanguage)
            QTest::newRow(mLanguage.isEmpty() ? "en" : row.language) << row.caption << row.item << row.ampersandItem;
    }
}

void TestTexts::aboutCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, item);
    QFETCH(QString, ampersandItem);
    // Installed here again before the captions are built, so they use the set's word order and not
    // the English fallback.
    App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
    // A name with a space and a dot, which must be put into the caption unchanged.
    const QString name = QStringLiteral("family filer.v2");
    QCOMPARE(App::AboutCaption(name), caption);
    // The menu item adds a mnemonic to the caption: "&" before the A in English, and "(&A)" after
    // the text in the translated rows.
    QCOMPARE(App::AboutItemCaption(name), item);
    // An ampersand in the program's name is shown, not taken for the mnemonic.
    QCOMPARE(App::AboutItemCaption(QStringLiteral("R&D")), ampersandItem);
}

void TestTexts::translationSetIsComplete()
{
    // Every constant has a text in the language's set, and the set holds nothing that no code reads.
    if (mLanguage.isEmpty())
        QSKIP("English is the code's own");
    // Only reached for a translated run, because the English run has already skipped.
    const QHash<QString, QString> set = TranslationSet::Read(mLanguage);
    QStringList keys;
    for (const Text &text : allTexts()) {
        const QString key = QString::fromLatin1(text.key);
        keys << key;
        // An empty translation counts as missing, just like an absent key.
        QVERIFY2(!set.value(key).isEmpty(), text.key);
    }
    // Reverse check: a key in the set that no row reads fails and prints that key.
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        QVERIFY2(keys.contains(it.key()), qPrintable(it.key()));
    // The set's kLang entry must be the language code itself, the same value installedTranslations
    // checks on the loaded text.
    QCOMPARE(set.value(QStringLiteral("LocalizedMenu.kLang")), mLanguage);
}

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
