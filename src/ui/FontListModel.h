// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QSortFilterProxyModel>

class FilingSession;
struct FontRow;

// The session's rows as the font list shows them: the file's name and icon,
// the note after it, the folder it was listed from, and the same in words for
// a screen reader. Icons are made for the rows that are shown, when first shown.
class FontListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole, // the font's path, as the file system's bytes
        NoteRole,                // "→ DejaVu Sans", "✓ already in ...", or why it stays
        WarningRole,             // it stays where it is: a warning mark
        PlannedRole,             // a plan, not yet an outcome: drawn in italics
        FolderRole,              // where it was listed, when the list spans folders
        StaysRole,               // shown by View > Only Fonts That Stay
        FateRole,                // the row's Fate, as an int
    };

    explicit FontListModel(FilingSession *session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    FilingSession *Session() const { return mSession; }
    // Rows show their folders: the list spans more than one.
    bool ShowsFolders() const;

private:
    QIcon IconOf(int row) const;
    QString ToolTipOf(const FontRow &row) const;

    FilingSession *mSession;
    mutable QList<QIcon> mIcons;
    mutable QList<bool> mIconMade;
};

// The rows of a font list model, or only those whose fonts stay where they are.
class StayingFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetOnlyStaying(bool only);
    bool OnlyStaying() const { return mOnly; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool mOnly = false;
};
