/*
 * Defines the menu captions and window texts as functions that look each text up through
 * Localizable by its module and name, with the English given here as the text to fall back on. It
 * also formats counts with the current locale's digit grouping and puts them into the filed and
 * not-filed texts.
 */
#include "LocalizedTexts.h"

#include "Localizable.h"

#include <QLocale>
#include <QtGlobal>

// Each use defines a function named after the key. The stringized module and name form the lookup
// key, so renaming a function changes which translation it finds.
#define FF_TEXT(module, name, english)                                                             \
    QString name() { return Localizable::Lookup(#module, #name, english); }

namespace LocalizedMenu {
FF_TEXT(LocalizedMenu, kFile, "&File")
FF_TEXT(LocalizedMenu, kFileClose, "&Close")
FF_TEXT(LocalizedMenu, kShowInFinder, "Show in File &Manager")
FF_TEXT(LocalizedMenu, kEdit, "&Edit")
FF_TEXT(LocalizedMenu, kCut, "Cu&t")
FF_TEXT(LocalizedMenu, kCopy, "&Copy")
FF_TEXT(LocalizedMenu, kPaste, "&Paste")
FF_TEXT(LocalizedMenu, kDelete, "&Delete")
FF_TEXT(LocalizedMenu, kSelectAll, "Select &All")
FF_TEXT(LocalizedMenu, kFind, "&Find...")
FF_TEXT(LocalizedMenu, kWindow, "&Window")
FF_TEXT(LocalizedMenu, kMinimize, "Mi&nimize")
FF_TEXT(LocalizedMenu, kZoom, "Ma&ximize")
FF_TEXT(LocalizedMenu, kBringAllToFront, "&Bring All to Front")
FF_TEXT(LocalizedMenu, kHelp, "&Help")
FF_TEXT(LocalizedMenu, kLang, "en")
FF_TEXT(LocalizedMenu, kAddFonts, "&Add Fonts…")
} // namespace LocalizedMenu

namespace Localized {
FF_TEXT(Localized, kRun, "Run")
FF_TEXT(Localized, kItem, "font")
FF_TEXT(Localized, kItems, "fonts")
FF_TEXT(Localized, Completed, "Completed")
FF_TEXT(Localized, kFiledCount, "%1 filed")
FF_TEXT(Localized, kNotFiledCount, "%1 not filed")
FF_TEXT(Localized, kDropHint, "Drop fonts or folders here")
FF_TEXT(Localized, kAddFontsTitle, "Add Fonts")
FF_TEXT(Localized, kFontFiles, "Fonts")

QString Number(int n)
{
    QLocale locale;
    // The C locale writes no group separators; English does.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // With the English fallback, 1234 comes out as "1,234", so FiledCount(1234) gives "1,234
    // filed".
    return locale.toString(n);
}

QString FiledCount(int n)
{
    return kFiledCount().arg(Number(n));
}

QString NotFiledCount(int n)
{
    return kNotFiledCount().arg(Number(n));
}
} // namespace Localized
