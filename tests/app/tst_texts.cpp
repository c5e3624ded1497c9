// Every localisable text: its English default, and the Japanese set loaded
// the way the application loads it at start-up. Built once for an English
// and once for a Japanese environment (FF_EXPECT_JAPANESE).

#include "AFDKO.h"
#include "App.h"
#include "LocalizedTexts.h"
#include "RegExVelk.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

namespace {

struct Text
{
    const char *key;
    std::function<QString()> read;
    const char *english;
};

const QList<Text> &allTexts()
{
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
        {"Localized.kReasonMoveFailed", Localized::kReasonMoveFailed, "The font could not be moved"},
        {"Localized.kNotPutBack", Localized::kNotPutBack, "Could not be put back: something is in the way"},
        {"Localized.kUndone", Localized::kUndone, "Undone"},
        {"Localized.kStopped", Localized::kStopped, "Stopped"},
        {"Localized.kNotReachedCount", Localized::kNotReachedCount, "%1 not reached"},
        {"Localized.kToFileCount", Localized::kToFileCount, "%1 to file"},
        {"Localized.kWillStayCount", Localized::kWillStayCount, "%1 will stay"},
        {"Localized.kPutBackCount", Localized::kPutBackCount, "%1 put back"},
        {"Localized.kNotPutBackCount", Localized::kNotPutBackCount, "%1 not put back"},
        {"Localized.kDropHint", Localized::kDropHint, "Drop fonts or folders here"},
        {"Localized.kAddFontsTitle", Localized::kAddFontsTitle, "Add Fonts"},
        {"Localized.kFontFiles", Localized::kFontFiles, "Fonts"},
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

// "Context.source" -> translation, from the Japanese source file.
QHash<QString, QString> japaneseSet()
{
    QHash<QString, QString> set;
    QFile file(QStringLiteral(FF_SOURCE_DIR "/resources/familyfiler_ja.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return set;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type"))
                                    == QLatin1String("unfinished");
            const QString text = xml.readElementText();
            if (!unfinished)
                set.insert(context + QLatin1Char('.') + source, text);
        }
    }
    return set;
}

} // namespace

class TestTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void englishWithoutTranslations();
    void installedTranslations();
    void aboutCaption();
    void japaneseSetIsComplete();
};

void TestTexts::initTestCase()
{
#ifdef FF_EXPECT_JAPANESE
    QCOMPARE(QLocale::system().language(), QLocale::Japanese);
#else
    QVERIFY(QLocale::system().language() != QLocale::Japanese);
#endif
}

void TestTexts::englishWithoutTranslations()
{
    // Nothing installed yet: every text falls back to the English held in the code.
    for (const Text &text : allTexts())
        QCOMPARE(text.read(), QString::fromUtf8(text.english));
    QCOMPARE(App::AboutCaption(QStringLiteral("familyfiler")), QStringLiteral("About familyfiler"));
}

void TestTexts::installedTranslations()
{
    App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
#ifdef FF_EXPECT_JAPANESE
    const QHash<QString, QString> japanese = japaneseSet();
    QVERIFY(!japanese.isEmpty());
    QCOMPARE(LocalizedMenu::kLang(), QStringLiteral("ja"));
    for (const Text &text : allTexts()) {
        const QString key = QString::fromLatin1(text.key);
        QVERIFY2(japanese.contains(key), text.key);
        QCOMPARE(text.read(), japanese.value(key));
    }
#else
    for (const Text &text : allTexts())
        QCOMPARE(text.read(), QString::fromUtf8(text.english));
#endif
}

void TestTexts::aboutCaption()
{
    App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
    const QString name = QStringLiteral("family filer.v2");
#ifdef FF_EXPECT_JAPANESE
    QCOMPARE(App::AboutCaption(name), QStringLiteral("family filer.v2 について"));
    QCOMPARE(App::AboutItemCaption(name), QStringLiteral("family filer.v2 について(&A)"));
    QCOMPARE(App::AboutItemCaption(QStringLiteral("R&D")), QStringLiteral("R&&D について(&A)"));
#else
    QCOMPARE(App::AboutCaption(name), QStringLiteral("About family filer.v2"));
    QCOMPARE(App::AboutItemCaption(name), QStringLiteral("&About family filer.v2"));
    // An ampersand in the program's name is shown, not taken for the mnemonic.
    QCOMPARE(App::AboutItemCaption(QStringLiteral("R&D")), QStringLiteral("&About R&&D"));
#endif
}

void TestTexts::japaneseSetIsComplete()
{
    // Every constant has a Japanese text, and the set holds nothing that no code reads.
    const QHash<QString, QString> japanese = japaneseSet();
    QStringList keys;
    for (const Text &text : allTexts()) {
        const QString key = QString::fromLatin1(text.key);
        keys << key;
        QVERIFY2(!japanese.value(key).isEmpty(), text.key);
    }
    for (auto it = japanese.cbegin(); it != japanese.cend(); ++it)
        QVERIFY2(keys.contains(it.key()), qPrintable(it.key()));
    QCOMPARE(japanese.value(QStringLiteral("LocalizedMenu.kLang")), QStringLiteral("ja"));
}

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
