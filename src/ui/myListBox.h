#pragma once

#include <QColor>
#include <QListWidget>

class QMimeData;

// The font list: one row per dropped font, its name and icon, the file's
// absolute path as the row's tag, over alternating stripes, in Finder order.
class myListBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int TagRole = Qt::UserRole;
    static constexpr int RowHeight = 23;

    explicit myListBox(QWidget *parent = nullptr);

    // Appends a row; the list is sorted only by SortRows.
    void AddRow(const QString &name, const QIcon &icon, const QString &tag);
    QString RowTag(int row) const;
    // The selected row, or -1.
    int SelectedRow() const;
    // Ascending Finder order of the row texts.
    void SortRows();

    // Background of an unselected row (CellBackgroundPaint).
    QColor StripeColour(int row) const;

    // Negative, 0 or positive, like Finder: numbers by value, case and width
    // ignored except as a tie-break, so that only identical texts are equal.
    // The order of FinderOrder (src/text), which the rows sort by as well.
    static int FinderCompare(const QString &a, const QString &b);

Q_SIGNALS:
    // Drops over the list belong to the window.
    void Dropped(const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
