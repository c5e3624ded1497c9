// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalizedTexts.h"

#include "Localizable.h"

#include <QLocale>
#include <QtGlobal>

#include <cerrno>
#include <cstring>

// Defines one function per text: the first argument, stringised, is the translation context and
// the function's own name is the key, so FF_TEXT(Localized, kStop, "Stop") defines kStop() that
// looks up context "Localized", key "kStop", and falls back to "Stop".
#define FF_TEXT(module, name, english)                                                             \
    QString name() { return Localizable::Lookup(#module, #name, english); }

namespace LocalizedMenu {
// The & before a letter marks it as the menu's keyboard mnemonic, so each translation places its
// own &.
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
FF_TEXT(LocalizedMenu, kAddFolder, "Add &Folder…")
FF_TEXT(LocalizedMenu, kTrashDuplicates, "Move &Duplicates to Trash")
FF_TEXT(LocalizedMenu, kQuit, "&Quit")
FF_TEXT(LocalizedMenu, kUndo, "&Undo")
FF_TEXT(LocalizedMenu, kRedo, "&Redo")
FF_TEXT(LocalizedMenu, kUndoFiling, "&Undo Filing of %1 Fonts")
FF_TEXT(LocalizedMenu, kUndoFilingOne, "&Undo Filing of 1 Font")
FF_TEXT(LocalizedMenu, kUndoTrash, "&Undo Move to Trash of %1 Fonts")
FF_TEXT(LocalizedMenu, kUndoTrashOne, "&Undo Move to Trash of 1 Font")
FF_TEXT(LocalizedMenu, kRedoFiling, "&Redo Filing of %1 Fonts")
FF_TEXT(LocalizedMenu, kRedoFilingOne, "&Redo Filing of 1 Font")
FF_TEXT(LocalizedMenu, kAbout, "&About %1")
FF_TEXT(LocalizedMenu, kView, "&View")
FF_TEXT(LocalizedMenu, kOnlyStaying, "Only Fonts That &Stay")
FF_TEXT(LocalizedMenu, kRemoveFromList, "Remove from &List")
FF_TEXT(LocalizedMenu, kCopyPath, "Copy &Path")
} // namespace LocalizedMenu

namespace Localized {
// Texts with %1 and %2 are filled with QString::arg, which replaces the lowest-numbered marker
// first; a translation may put the markers in any order.
FF_TEXT(Localized, kRun, "Run")
FF_TEXT(Localized, kItem, "font")
FF_TEXT(Localized, kItems, "fonts")
FF_TEXT(Localized, Completed, "Completed")
FF_TEXT(Localized, kFiledCount, "%1 filed")
FF_TEXT(Localized, kStop, "Stop")
FF_TEXT(Localized, kCountSeparator, ", ")
FF_TEXT(Localized, kProgress, "%1 of %2")
FF_TEXT(Localized, kFiledInto, "→ %1")
FF_TEXT(Localized, kReasonAlreadyFiled, "Already in its family folder")
FF_TEXT(Localized, kReasonGone, "The file is no longer there")
FF_TEXT(Localized, kReasonToolFailed, "spot could not read this font")
FF_TEXT(Localized, kReasonNoName, "The font names no family")
FF_TEXT(Localized, kReasonUnsafeName, "The family name cannot be a folder name")
FF_TEXT(Localized, kReasonBlocked, "Something that is not a folder has the family's name")
FF_TEXT(Localized, kReasonExists, "A file of this name is already in the family folder")
FF_TEXT(Localized, kReasonDuplicate, "The same font is already in %1")
FF_TEXT(Localized, kMovedToTrash, "Moved to the Trash")
FF_TEXT(Localized, kDuplicatesToTrash, "Duplicates to the Trash")
FF_TEXT(Localized, kTrashedCount, "%1 moved")
FF_TEXT(Localized, kNotTrashedCount, "%1 kept")
FF_TEXT(Localized, kReasonMoveFailed, "The font could not be moved")
FF_TEXT(Localized, kReasonLink, "A symbolic link: not followed, not moved")
FF_TEXT(Localized, kReasonUnreadable, "Could not be read")
FF_TEXT(Localized, kReasonChanged, "The file there is not the one that was moved")
FF_TEXT(Localized, kReasonFolderFailed, "The family folder could not be made or opened")
FF_TEXT(Localized, kCauseReadOnly, "read-only file system")
FF_TEXT(Localized, kCausePermission, "permission denied")
FF_TEXT(Localized, kCauseNameTooLong, "name too long")
FF_TEXT(Localized, kCauseNoSpace, "no space left")
FF_TEXT(Localized, kCauseNoLongerThere, "no longer there")
FF_TEXT(Localized, kWithCause, "%1: %2")
FF_TEXT(Localized, kNotPutBack, "Could not be put back: something is in the way")
FF_TEXT(Localized, kNotPutBackBecause, "Could not be put back: %1")
FF_TEXT(Localized, kCauseJournal, "journal could not be written")
FF_TEXT(Localized, kPuttingBack, "Putting back %1 of %2")
FF_TEXT(Localized, kFilingAgain, "Filing again %1 of %2")
FF_TEXT(Localized, kJournalUnusable, "Nothing was changed: the run's journal could not be used")
FF_TEXT(Localized, kUndone, "Undone")
FF_TEXT(Localized, kStopped, "Stopped")
FF_TEXT(Localized, kNotReachedCount, "%1 not reached")
FF_TEXT(Localized, kToFileCount, "%1 to file")
FF_TEXT(Localized, kWillStayCount, "%1 will stay")
FF_TEXT(Localized, kPutBackCount, "%1 put back")
FF_TEXT(Localized, kNotPutBackCount, "%1 not put back")
FF_TEXT(Localized, kDropHint, "Drop fonts or folders here")
FF_TEXT(Localized, kAddFontsTitle, "Add Fonts")
FF_TEXT(Localized, kAddFolderTitle, "Add Folder")
FF_TEXT(Localized, kFontFiles, "Fonts")
FF_TEXT(Localized, kAboutLicense,
        "License: GPL-3.0-or-later. This program comes with ABSOLUTELY NO WARRANTY. This is "
        "free software, and you are welcome to redistribute it under certain conditions.")
FF_TEXT(Localized, kAboutSpot, "Font tool: %1")
FF_TEXT(Localized, kAboutTitle, "About %1")
FF_TEXT(Localized, kAboutPurpose, "Files fonts into folders named after their families.")
FF_TEXT(Localized, kAlreadyInPlaceCount, "%1 already in place")
FF_TEXT(Localized, kNothingToFile, "Nothing to file")
FF_TEXT(Localized, kAlreadyIn, "✓ already in %1")
FF_TEXT(Localized, kWillBeFiledIn, "will be filed in %1")
FF_TEXT(Localized, kFiledIn, "filed in %1")
FF_TEXT(Localized, kAlreadyInWords, "already in %1")
FF_TEXT(Localized, kWillStayBecause, "will stay: %1")
FF_TEXT(Localized, kFontList, "Fonts to file")

QString Number(int n)
{
    // A default-constructed QLocale is the application's default locale, normally the system's.
    QLocale locale;
    // The C locale writes no group separators; English does.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // The digits and separators follow the chosen locale, e.g. 2995 as "2,995" under English
    // (United States).
    return locale.toString(n);
}

// Maps the errno values the program reports to its own translatable words, with EACCES and EPERM
// sharing one text and ENOSPC and EDQUOT another.
QString Cause(int error)
{
    switch (error) {
    // Zero means no error, so there is no cause to show; WithCause tests the error itself before
    // it gets here.
    case 0:
        return {};
    case EROFS:
        return kCauseReadOnly();
    case EACCES:
    case EPERM:
        return kCausePermission();
    case ENAMETOOLONG:
        return kCauseNameTooLong();
    case ENOSPC:
    case EDQUOT:
        return kCauseNoSpace();
    case ENOENT:
        return kCauseNoLongerThere();
    }
    // Any other errno falls back to the C library's message, converted from the local 8-bit
    // encoding and not drawn from the program's translations.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString WithCause(const QString &reason, int error)
{
    // Example: WithCause(kReasonMoveFailed(), EROFS) gives "The font could not be moved: read-only
    // file system"; with error 0 the reason comes back alone, without a colon.
    return error ? kWithCause().arg(reason, Cause(error)) : reason;
}
} // namespace Localized
