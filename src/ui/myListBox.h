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
    // What became (or, planned, would become) of the row's font: the outcome
    // code ("filed", "exists", ...), a note drawn dimmed after the name, a
    // warning mark for a font that stays, italics for a plan.
    static constexpr int OutcomeRole = Qt::UserRole + 1;
    static constexpr int NoteRole = Qt::UserRole + 2;
    static constexpr int WarningRole = Qt::UserRole + 3;
    static constexpr int PlannedRole = Qt::UserRole + 4;
    static constexpr int RowHeight = 23;

    explicit myListBox(QWidget *parent = nullptr);

    // Appends a row; the list is sorted only by SortRows. The tag is the
    // font's path as the file system's bytes.
    void AddRow(const QString &name, const QIcon &icon, const QByteArray &tag);
    QByteArray RowTag(int row) const;
    void SetRowTag(int row, const QByteArray &tag);

    struct RowOutcome
    {
        QByteArray code;
        QString note;    // drawn after the name
        QString reason;  // the tooltip and status tip
        bool warning = false;
        bool planned = false;

        bool operator==(const RowOutcome &o) const
        {
            return code == o.code && note == o.note && reason == o.reason && warning == o.warning
                   && planned == o.planned;
        }
    };
    void SetRowOutcome(int row, const RowOutcome &outcome);
    void ClearRowOutcome(int row);
    QByteArray RowOutcomeCode(int row) const;
    // One of the selected rows (the first selected), or -1.
    int SelectedRow() const;
    // Ascending Finder order of the row texts.
    void SortRows();

    // While the window is busy, drops are refused (the cursor says so).
    void SetDropsRefused(bool refused) { mDropsRefused = refused; }

    // Background of an unselected row (CellBackgroundPaint).
    QColor StripeColour(int row) const;

    // Negative, 0 or positive, like Finder: numbers by value, case and width
    // ignored except as a tie-break, so that only identical texts are equal.
    // The order of FinderOrder (src/text), which the rows sort by as well.
    static int FinderCompare(const QString &a, const QString &b);

Q_SIGNALS:
    // Drops over the list belong to the window.
    void Dropped(const QMimeData *data);
    // Delete was pressed with rows selected; the window decides what goes.
    void DeletePressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool AcceptDrop(QDropEvent *event);
    bool mDropsRefused = false;
    // The centred, dimmed invitation drawn while the list is empty.
    void PaintEmptyHint();
};

Q_DECLARE_METATYPE(myListBox::RowOutcome)
