// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontListModel.h"

#include "FilingSession.h"
#include "Icon.h"
#include "Vocabulary.h"

#include "FontPaths.h"
#include "LocalizedTexts.h"

FontListModel::FontListModel(FilingSession *session, QObject *parent)
    : QAbstractListModel(parent), mSession(session)
{
    // Each session notification maps onto the model's begin or end call, so views see resets and
    // removals properly bracketed, and the icon caches are resized inside each bracket.
    connect(session, &FilingSession::RowsAboutToBeReset, this, &FontListModel::beginResetModel);
    connect(session, &FilingSession::RowsReset, this, [this] {
        // The icon caches are rebuilt to the new row count before endResetModel, so a view asking
        // for icons straight after the reset finds a slot for every row.
        mIcons = QList<QIcon>(mSession->RowCount());
        mIconMade = QList<bool>(mSession->RowCount(), false);
        endResetModel();
    });
    connect(session, &FilingSession::RowsChanged, this, [this](int first, int last) {
        // Rows first to last inclusive changed; every role is reported as changed.
        Q_EMIT dataChanged(index(first), index(last));
    });
    connect(session, &FilingSession::RowsAboutToBeRemoved, this, [this](int first, int last) {
        beginRemoveRows(QModelIndex(), first, last);
        // Removing the same inclusive range from both caches keeps them aligned with the session's
        // rows: first 3, last 5 removes three entries starting at index 3.
        mIcons.remove(first, last - first + 1);
        mIconMade.remove(first, last - first + 1);
    });
    connect(session, &FilingSession::RowsRemoved, this, &FontListModel::endRemoveRows);
}

int FontListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : mSession->RowCount();
}

bool FontListModel::ShowsFolders() const
{
    return mSession->SpansFolders();
}

QIcon FontListModel::IconOf(int row) const
{
    // Made once, when the row is first drawn, and kept: a row whose file has
    // gone since keeps its icon.
    if (!mIconMade.at(row)) {
        // Loaded lazily at 16 pixels, so rows never drawn never have their icon loaded; IconOf is
        // const, so both caches must be mutable members.
        mIcons[row] = Icon::Get(mSession->Row(row).path, 16);
        mIconMade[row] = true;
    }
    return mIcons.at(row);
}

QString FontListModel::ToolTipOf(const FontRow &row) const
{
    const QString family = mSession->FamilyOf(row);
    switch (FateOf(row)) {
    case Fate::ToFile:
        // Where it would go.
        return Filing::DisplayText(Filing::FolderOf(row.path) + '/' + family.toUtf8() + '/'
                                   + Filing::FileNameOf(row.path));
    case Fate::Filed:
        return Filing::DisplayText(row.path);
    case Fate::AlreadyInPlace:
        return Localized::kReasonAlreadyFiled();
    case Fate::WillStay:
    case Fate::NotPutBack:
        return Vocabulary::Note(FateOf(row), CodeOf(row), family, row.error);
    case Fate::Unknown:
    case Fate::NotReached:
        break;
    }
    // Unknown and NotReached rows fall through to the folder that holds the file.
    return Filing::DisplayText(Filing::FolderOf(row.path));
}

QVariant FontListModel::data(const QModelIndex &index, int role) const
{
    // The row check keeps a view from asking about a row the session no longer has.
    if (!index.isValid() || index.row() >= mSession->RowCount())
        return {};
    const FontRow &row = mSession->Row(index.row());
    const Fate fate = FateOf(row);
    // The lambdas compute their texts only for the roles that ask for them; folder() and words()
    // may each run twice for the accessible text.
    const auto note = [&] { return Vocabulary::Note(fate, CodeOf(row), mSession->FamilyOf(row), row.error); };
    const auto folder = [&] { return ShowsFolders() ? mSession->ListedFolderOf(row) : QString(); };
    const auto words = [&] { return Vocabulary::Description(fate, CodeOf(row), mSession->FamilyOf(row), row.error); };
    switch (role) {
    case Qt::DisplayRole:
        return Filing::DisplayText(Filing::FileNameOf(row.path));
    case Qt::DecorationRole:
        return IconOf(index.row());
    case Qt::ToolTipRole:
        return ToolTipOf(row);
    case Qt::StatusTipRole:
        // The status tip stays empty until a row's fate is known, while the tooltip already shows
        // the file's folder.
        return fate == Fate::Unknown ? QString() : ToolTipOf(row);
    case Qt::AccessibleTextRole: {
        QStringList parts{Filing::DisplayText(Filing::FileNameOf(row.path))};
        if (!folder().isEmpty())
            parts << folder();
        if (!words().isEmpty())
            parts << words();
        // The file name, then the folder and the description where they are not empty, joined by
        // the count separator, e.g. "A.otf, Sans" in English.
        return parts.join(Localized::kCountSeparator());
    }
    case Qt::AccessibleDescriptionRole:
        return words();
    case PathRole:
        return row.path;
    case NoteRole:
        return note();
    case WarningRole:
        // WarningRole and StaysRole carry the same value.
        return Stays(row);
    case PlannedRole:
        // Still waiting: planned, not yet reached, and not a row that Undo left behind.
        return !row.reached && row.planned && !row.notPutBack;
    case FolderRole:
        return folder();
    case StaysRole:
        return Stays(row);
    case FateRole:
        return int(fate);
    default:
        return {};
    }
}

void StayingFilter::SetOnlyStaying(bool only)
{
    if (only == mOnly)
        return;
    mOnly = only;
    // invalidateRowsFilter runs filterAcceptsRow again for every source row; the early return
    // above skips that when nothing changed.
    invalidateRowsFilter();
}

bool StayingFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!mOnly)
        return true;
    // Each row is judged by the source model's StaysRole, so the filter follows Stays() for that
    // row.
    return sourceModel()->index(sourceRow, 0, sourceParent).data(FontListModel::StaysRole).toBool();
}
