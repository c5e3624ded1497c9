// SPDX-License-Identifier: GPL-3.0-or-later
#include "Vocabulary.h"

#include "LocalizedTexts.h"

#include <QStringList>

namespace Vocabulary {

namespace {

// Writes the number the user's way through Localized::Number before putting it into the format's
// placeholder.
QString count(const QString &format, int n)
{
    return format.arg(Localized::Number(n));
}

// "title: a, b, c", leaving out the parts that count nothing.
QString summary(const QString &title, const QList<std::pair<QString, int>> &parts)
{
    // Parts keep the order given. A part whose count is 0 or negative is dropped, so when all
    // counts are 0 the bare title is returned, with no colon.
    QStringList said;
    for (const auto &[format, n] : parts) {
        if (n > 0)
            said << count(format, n);
    }
    if (said.isEmpty())
        return title;
    return title + QStringLiteral(": ") + said.join(Localized::kCountSeparator());
}

// The reason, and what caused it when something did.
QString because(Filing::Code code, int error, const QString &family)
{
    // kJournalUnwritten arrives in `error` in place of an errno, so it gets its own cause text and
    // does not go through WithCause.
    if (error == Filing::kJournalUnwritten)
        return Localized::kWithCause().arg(Reason(code, family), Localized::kCauseJournal());
    return Localized::WithCause(Reason(code, family), error);
}

// Something at the font's old place is the common case, and has its own words.
QString notPutBack(Filing::Code code)
{
    // Reason is asked with no family here. Codes with an empty reason, such as Filed or PutBack,
    // and Exists all fall back to the plain not-put-back wording.
    const QString reason = Reason(code);
    return code == Filing::Code::Exists || reason.isEmpty() ? Localized::kNotPutBack()
                                                            : Localized::kNotPutBackBecause().arg(reason);
}

} // namespace

// Codes that leave a font filed, already in place or back where it was have no reason. Only
// Duplicate puts `family` into its words. The final return covers a value outside the listed
// codes.
QString Reason(Filing::Code code, const QString &family)
{
    switch (code) {
    case Filing::Code::Filed:
    case Filing::Code::AlreadyFiled:
    case Filing::Code::PutBack:
        return {};
    case Filing::Code::Gone:
        return Localized::kReasonGone();
    case Filing::Code::ToolFailed:
        return Localized::kReasonToolFailed();
    case Filing::Code::NoName:
        return Localized::kReasonNoName();
    case Filing::Code::UnsafeName:
        return Localized::kReasonUnsafeName();
    case Filing::Code::Blocked:
        return Localized::kReasonBlocked();
    case Filing::Code::Exists:
        return Localized::kReasonExists();
    case Filing::Code::MoveFailed:
        return Localized::kReasonMoveFailed();
    case Filing::Code::Link:
        return Localized::kReasonLink();
    case Filing::Code::Unreadable:
        return Localized::kReasonUnreadable();
    case Filing::Code::FolderFailed:
        return Localized::kReasonFolderFailed();
    case Filing::Code::Changed:
        return Localized::kReasonChanged();
    case Filing::Code::Duplicate:
        return Localized::kReasonDuplicate().arg(family);
    case Filing::Code::Trashed:
        return Localized::kMovedToTrash();
    }
    return {};
}

QString Note(Fate fate, Filing::Code code, const QString &family, int error)
{
    // Unlike Description, ToFile and Filed share one wording here, because the row's other columns
    // already tell plan from run. WillStay gives the reason with its cause, if there is one.
    switch (fate) {
    case Fate::Unknown:
    case Fate::NotReached:
        return {};
    case Fate::ToFile:
    case Fate::Filed:
        return Localized::kFiledInto().arg(family);
    case Fate::AlreadyInPlace:
        return Localized::kAlreadyIn().arg(family);
    case Fate::WillStay:
        return because(code, error, family);
    case Fate::NotPutBack:
        return notPutBack(code);
    }
    return {};
}

QString Description(Fate fate, Filing::Code code, const QString &family, int error)
{
    switch (fate) {
    case Fate::Unknown:
    case Fate::NotReached:
        return {};
    case Fate::ToFile:
        return Localized::kWillBeFiledIn().arg(family);
    case Fate::Filed:
        return Localized::kFiledIn().arg(family);
    case Fate::AlreadyInPlace:
        return Localized::kAlreadyInWords().arg(family);
    // Checked before the will-stay wording, which would otherwise wrap the trash text as a reason
    // for staying.
    case Fate::WillStay:
        // Gone to the Trash: nothing stays.
        if (code == Filing::Code::Trashed)
            return Localized::kMovedToTrash();
        return Localized::kWillStayBecause().arg(because(code, error, family));
    case Fate::NotPutBack:
        return notPutBack(code);
    }
    return {};
}

// Only exactly 1 takes the singular; 0 and every other count take the plural.
QString FontCount(int rows)
{
    return Localized::Number(rows) + QLatin1Char(' ')
           + (rows == 1 ? Localized::kItem() : Localized::kItems());
}

QString PlanSummary(const Tally &tally, bool complete)
{
    const QList<std::pair<QString, int>> stays{
        {Localized::kAlreadyInPlaceCount(), tally.alreadyInPlace},
        {Localized::kWillStayCount(), tally.willStay}};
    // The nothing-to-file title needs a complete plan with at least one row. An empty listing, or
    // a plan still being made, keeps the font count as its title, with the to-file part first. For
    // example, 82 rows with 0 to file, 72 in place and 10 staying give the nothing-to-file title
    // and those two counts.
    if (complete && tally.toFile == 0 && tally.rows > 0)
        return summary(Localized::kNothingToFile(), stays);
    return summary(FontCount(tally.rows), QList<std::pair<QString, int>>{{Localized::kToFileCount(), tally.toFile}} + stays);
}

QString RunSummary(const Tally &tally, bool stopped)
{
    // The not-reached count is zeroed unless the run stopped, so summary drops it. Not-put-back
    // and unknown counts never appear in a run summary.
    const QList<std::pair<QString, int>> parts{
        {Localized::kFiledCount(), tally.filed},
        {Localized::kAlreadyInPlaceCount(), tally.alreadyInPlace},
        {Localized::kWillStayCount(), tally.willStay},
        {Localized::kNotReachedCount(), stopped ? tally.notReached : 0}};
    if (stopped)
        return summary(Localized::kStopped(), parts);
    // A finished run that filed nothing gets the nothing-to-file title even when some fonts were
    // already in place or stayed.
    return summary(tally.filed == 0 ? Localized::kNothingToFile() : Localized::Completed(), parts);
}

QString UndoSummary(int putBack, int notPutBack, int notReached)
{
    // Any fonts left unreached make the title Stopped rather than Undone.
    return summary(notReached > 0 ? Localized::kStopped() : Localized::kUndone(),
                   {{Localized::kPutBackCount(), putBack},
                    {Localized::kNotPutBackCount(), notPutBack},
                    {Localized::kNotReachedCount(), notReached}});
}

QString MenuCaption(bool undo, int fonts, bool fromTrash)
{
    // A count of 0 or less gives the bare Undo or Redo caption. `fromTrash` changes only Undo's
    // wording; Redo always uses the filing words.
    if (fonts <= 0)
        return undo ? LocalizedMenu::kUndo() : LocalizedMenu::kRedo();
    if (undo && fromTrash)
        return fonts == 1 ? LocalizedMenu::kUndoTrashOne()
                          : LocalizedMenu::kUndoTrash().arg(Localized::Number(fonts));
    if (fonts == 1)
        return undo ? LocalizedMenu::kUndoFilingOne() : LocalizedMenu::kRedoFilingOne();
    return (undo ? LocalizedMenu::kUndoFiling() : LocalizedMenu::kRedoFiling()).arg(Localized::Number(fonts));
}

QString JournalUnusable()
{
    return Localized::kJournalUnusable();
}

QString TrashSummary(int trashed, int kept)
{
    return summary(Localized::kDuplicatesToTrash(), {{Localized::kTrashedCount(), trashed},
                                                     {Localized::kNotTrashedCount(), kept}});
}

QString Progress(int done, int total)
{
    return Localized::kProgress().arg(Localized::Number(done), Localized::Number(total));
}

QString MovesProgress(bool back, int done, int total)
{
    return (back ? Localized::kPuttingBack() : Localized::kFilingAgain())
        .arg(Localized::Number(done), Localized::Number(total));
}

} // namespace Vocabulary
