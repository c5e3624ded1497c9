// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QItemSelectionModel>
#include <QListView>

class FilingSession;
class FontListModel;
class QMimeData;
class StayingFilter;

// The font list: one row per listed font, its name and icon, what became (or
// would become) of it, and its folder when the list spans folders, over
// alternating stripes, in Finder order. It shows a session's rows; rows here
// are rows as shown (all of them, or only the fonts that stay).
class myListBox : public QListView
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 23;

    explicit myListBox(QWidget *parent = nullptr);

    void SetSession(FilingSession *session);
    FontListModel *Model() const { return mModel; }

    int count() const;
    QModelIndex RowIndex(int row) const;
    QString RowText(int row) const;
    QVariant RowData(int row, int role) const;
    // The font's path as the file system's bytes.
    QByteArray RowTag(int row) const;
    QRect RowRect(int row) const;
    // The session's row shown at `row`.
    int SessionRow(int row) const;

    int currentRow() const;
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags command =
                                    QItemSelectionModel::ClearAndSelect);
    // One of the selected rows (the first selected), or -1; all of them, as the session's rows.
    int SelectedRow() const;
    QList<int> SelectedSessionRows() const;

    // View > Only Fonts That Stay.
    void ShowOnlyStaying(bool only);
    bool OnlyStaying() const;

    // While the window is busy, drops are refused (the cursor says so).
    void SetDropsRefused(bool refused);
    // Files dragged over the window (the list or around it) that a drop would
    // take: the list wears a frame in the accent colour until they leave or drop.
    void SetDropHighlight(bool on);
    bool DropHighlighted() const { return mDropHighlight; }

    // Background of an unselected row (CellBackgroundPaint).
    QColor StripeColour(int row) const;

    // Negative, 0 or positive, like Finder: numbers by value, case and width
    // ignored except as a tie-break, so that only identical texts are equal.
    // The order of FinderOrder (src/text), which the rows are listed in.
    static int FinderCompare(const QString &a, const QString &b);

Q_SIGNALS:
    // Drops over the list belong to the window.
    void Dropped(const QMimeData *data);
    // Delete was pressed with rows selected; the window decides what goes.
    void DeletePressed();
    void SelectionChanged();
    // The rows' menu is asked for (right click, the Menu key or Shift+F10),
    // with the row under it selected; `at` is on the screen.
    void RowMenuRequested(const QPoint &at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool AcceptDrop(QDropEvent *event);
    // From the keyboard the menu opens under the current row, which is
    // selected first when nothing is.
    void RequestRowMenuAtCurrentRow();
    void PaintDropHighlight();
    // The centred, dimmed invitation drawn while the list is empty.
    void PaintEmptyHint();

    FontListModel *mModel = nullptr;
    StayingFilter *mFilter = nullptr;
    bool mDropsRefused = false;
    bool mDropHighlight = false;
};
