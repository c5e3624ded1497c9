#include "myListBox.h"

#include "Appearance.h"
#include "DropIntake.h"

#include "FinderOrder.h"

#include <QDropEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// A row that sorts by a key made once, so that sorting thousands of rows does
// not collate the same names over and over.
class FontRow : public QListWidgetItem
{
public:
    FontRow(const QString &name, const QIcon &icon, const QString &tag)
        : QListWidgetItem(icon, name), mKey(name)
    {
        setData(myListBox::TagRole, tag);
    }

    bool operator<(const QListWidgetItem &other) const override
    {
        const auto *row = dynamic_cast<const FontRow *>(&other);
        if (!row)
            return myListBox::FinderCompare(text(), other.text()) < 0;
        return mKey.Compare(row->mKey) < 0;
    }

private:
    FinderOrder::Key mKey;
};

class StripeDelegate : public QStyledItemDelegate
{
public:
    explicit StripeDelegate(myListBox *list) : QStyledItemDelegate(list), mList(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Selected rows keep the platform's highlight.
        if (!(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, mList->StripeColour(index.row()));
        // No focus frame around the current row: the list shows no focus ring.
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), myListBox::RowHeight};
    }

private:
    myListBox *mList;
};

} // namespace

myListBox::myListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new StripeDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDropIndicatorShown(false);
    QFont plain = font();
    plain.setBold(false);
    setFont(plain);
    // Not for reordering rows: drops are passed on to the window.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void myListBox::AddRow(const QString &name, const QIcon &icon, const QString &tag)
{
    addItem(new FontRow(name, icon, tag));
}

QString myListBox::RowTag(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(TagRole).toString() : QString();
}

int myListBox::SelectedRow() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void myListBox::SortRows()
{
    sortItems(Qt::AscendingOrder);
}

QColor myListBox::StripeColour(int row) const
{
    const bool odd = row % 2 != 0;
    if (Appearance::IsDark(palette()))
        return odd ? QColor(23, 23, 23) : QColor(31, 31, 31);
    return odd ? QColor(241, 242, 242) : QColor(255, 255, 255, 12);
}

int myListBox::FinderCompare(const QString &a, const QString &b)
{
    return FinderOrder::Compare(a, b);
}

void myListBox::dragEnterEvent(QDragEnterEvent *event)
{
    DropIntake::Accept(event);
}

void myListBox::dragMoveEvent(QDragMoveEvent *event)
{
    DropIntake::Accept(event);
}

void myListBox::dropEvent(QDropEvent *event)
{
    if (DropIntake::Accept(event))
        Q_EMIT Dropped(event->mimeData());
}
