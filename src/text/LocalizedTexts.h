// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Every user-visible text that may differ by language. Each call looks the
// text up afresh in the loaded translations and falls back to English.
namespace LocalizedMenu {
QString kFile();
QString kFileClose();
QString kShowInFinder();
QString kEdit();
QString kCut();
QString kCopy();
QString kPaste();
QString kDelete();
QString kSelectAll();
QString kFind();
QString kWindow();
QString kMinimize();
QString kZoom();
QString kBringAllToFront();
QString kHelp();
QString kLang(); // language code, never shown: "ja" puts the About caption in Japanese order
QString kAddFonts();
QString kAddFolder();
QString kTrashDuplicates();
QString kQuit();
QString kUndo();
QString kRedo();
// Edit > Undo and Redo while they act on a run: "&Undo Filing of %1 Fonts".
QString kUndoFiling();
QString kUndoFilingOne();
QString kUndoTrash();
QString kUndoTrashOne();
QString kRedoFiling();
QString kRedoFilingOne();
QString kAbout(); // "&About %1": the Help menu's item, %1 the program's name
QString kView();
QString kOnlyStaying(); // View > Only Fonts That Stay
QString kRemoveFromList(); // the rows' menu, and Edit's Delete while the list takes it
QString kCopyPath();
} // namespace LocalizedMenu

namespace Localized {
QString kRun();
QString kItem();
QString kItems();
QString Completed();
QString kFiledCount(); // "%1 filed"
QString kStop();
QString kCountSeparator(); // between two counts: ", "
QString kProgress();
QString kFiledInto();
QString kReasonAlreadyFiled();
QString kReasonGone();
QString kReasonToolFailed();
QString kReasonNoName();
QString kReasonUnsafeName();
QString kReasonBlocked();
QString kReasonExists();
QString kReasonDuplicate(); // "The same font is already in %1", the family
QString kMovedToTrash();    // a duplicate's row once it is in the Trash
QString kDuplicatesToTrash(); // the status after Move Duplicates to Trash: "...: 3 moved, 1 kept"
QString kTrashedCount();
QString kNotTrashedCount();
QString kReasonMoveFailed();
QString kReasonLink();
QString kReasonUnreadable();
QString kReasonChanged();
QString kReasonFolderFailed();
// Why a folder or a move failed, after the reason.
QString kCauseReadOnly();
QString kCausePermission();
QString kCauseNameTooLong();
QString kCauseNoSpace();
QString kCauseNoLongerThere();
QString kWithCause(); // "%1: %2", the reason and its cause
QString kNotPutBack();        // a row Undo left because something is at its old place
QString kNotPutBackBecause(); // "Could not be put back: %1", any other reason
QString kCauseJournal();      // a move refused because its journal record could not be written
QString kPuttingBack();       // Undo's progress: "Putting back %1 of %2"
QString kFilingAgain();       // Redo's progress
QString kJournalUnusable();   // Undo or Redo that could not open or write the run's journal
QString kUndone();
QString kStopped();
QString kNotReachedCount();
QString kToFileCount();
QString kWillStayCount();
QString kPutBackCount();
QString kNotPutBackCount();
QString kDropHint();      // drawn in the empty list
QString kAddFontsTitle(); // the file dialog's title
QString kAddFolderTitle(); // the folder dialog's title
QString kFontFiles();     // the file dialog's filter name
QString kAboutLicense();  // About: the licence and the warranty disclaimer
QString kAboutSpot();     // About: "Font tool: %1", the tool and its version
QString kAboutTitle();    // About: the box's title, %1 the program's name
QString kAboutPurpose();  // About: what the program does (also in --help, always English there)

// A count as the user's language writes numbers ("2,995").
QString Number(int n);
// The words for an outcome's error (an errno); empty for 0.
QString Cause(int error);
// The reason, followed by the error's words when there is one.
QString WithCause(const QString &reason, int error);
QString kAlreadyInPlaceCount(); // "%1 already in place"
QString kNothingToFile();
QString kAlreadyIn(); // a row's note: "✓ already in %1"
// A row's plan or outcome for a screen reader.
QString kWillBeFiledIn();
QString kFiledIn();
QString kAlreadyInWords();
QString kWillStayBecause(); // "will stay: %1", the reason
QString kFontList();        // the list's accessible name

} // namespace Localized
