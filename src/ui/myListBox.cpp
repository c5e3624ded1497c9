#include "myListBox.h"

#include "Appearance.h"
#include "DropIntake.h"
#include "FocusMark.h"
#include "FontPaths.h"
#include "LocalizedTexts.h"

#include "FinderOrder.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// A row that sorts by a key made once, so that sorting thousands of rows does
// not collate the same names over and over.
class FontRow : public QListWidgetItem
{
public:
    FontRow(const QString &name, const QIcon &icon, const QByteArray &tag)
        : QListWidgetItem(icon, name), mKey(name)
    {
        setData(myListBox::TagRole, tag);
    }

    // The tooltip names the file's folder, worked out only when asked for, so
    // that listing thousands of fonts costs nothing more.
    // The outcome is one value, set in one go (one change for the view to
    // take in, thousands of times in a run); its parts are read from it.
    QVariant data(int role) const override
    {
        switch (role) {
        case Qt::ToolTipRole: {
            const QString reason = outcome().reason;
            if (!reason.isEmpty())
                return reason;
            return Filing::DisplayText(Filing::FolderOf(QListWidgetItem::data(myListBox::TagRole).toByteArray()));
        }
        case Qt::StatusTipRole:
            return outcome().reason;
        case myListBox::NoteRole:
            return outcome().note;
        case myListBox::WarningRole:
            return outcome().warning;
        case myListBox::PlannedRole:
            return outcome().planned;
        default:
            return QListWidgetItem::data(role);
        }
    }

    myListBox::RowOutcome outcome() const
    {
        return QListWidgetItem::data(myListBox::OutcomeRole).value<myListBox::RowOutcome>();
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
        // The style's own focus frame shows only after a Tab press; the list draws its own.
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        const QString note = index.data(myListBox::NoteRole).toString();
        if (note.isEmpty())
            QStyledItemDelegate::paint(painter, plain, index);
        else
            paintWithNote(painter, plain, index, note);
        if (option.state & QStyle::State_HasFocus)
            paintFocusMark(painter, option);
    }

    static void paintFocusMark(QPainter *painter, const QStyleOptionViewItem &option)
    {
        FocusMark::Draw(*painter, option.rect, option.palette, option.state & QStyle::State_Selected);
    }

    // The name, then the note dimmed after it ("→ DejaVu Sans", or why the
    // font stays, behind a warning mark at the row's end).
    void paintWithNote(QPainter *painter, QStyleOptionViewItem option, const QModelIndex &index,
                       const QString &note) const
    {
        initStyleOption(&option, index);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const bool warning = index.data(myListBox::WarningRole).toBool();
        const int mark = warning ? option.decorationSize.width() + 6 : 0;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget)
                               .adjusted(0, 0, -mark, 0);
        const QFontMetrics metrics(option.font);
        // The name keeps at least half of the room when both are long.
        const int noteWidth = metrics.horizontalAdvance(note) + 12;
        const int nameRoom = qMax(text.width() - noteWidth, text.width() / 2);
        option.text = metrics.elidedText(option.text, Qt::ElideMiddle, nameRoom);
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);

        const bool selected = option.state & QStyle::State_Selected;
        QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        colour.setAlphaF(selected ? 0.8 : 0.55);
        QFont font = option.font;
        font.setItalic(index.data(myListBox::PlannedRole).toBool());
        QRect noteRect = text;
        noteRect.setLeft(text.left() + metrics.horizontalAdvance(option.text) + 8);
        painter->save();
        painter->setPen(colour);
        painter->setFont(font);
        painter->drawText(noteRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(note, Qt::ElideRight, noteRect.width()));
        if (warning) {
            const QIcon icon = style->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, widget);
            const QSize size = option.decorationSize;
            const QRect at(option.rect.right() - size.width() - 4,
                           option.rect.top() + (option.rect.height() - size.height()) / 2,
                           size.width(), size.height());
            icon.paint(painter, at);
        }
        painter->restore();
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
    setSelectionMode(QAbstractItemView::ExtendedSelection);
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

void myListBox::AddRow(const QString &name, const QIcon &icon, const QByteArray &tag)
{
    addItem(new FontRow(name, icon, tag));
}

QByteArray myListBox::RowTag(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(TagRole).toByteArray() : QByteArray();
}

void myListBox::SetRowTag(int row, const QByteArray &tag)
{
    if (QListWidgetItem *it = item(row))
        it->setData(TagRole, tag);
}

void myListBox::SetRowOutcome(int row, const RowOutcome &outcome)
{
    QListWidgetItem *it = item(row);
    if (!it)
        return;
    it->setData(OutcomeRole, QVariant::fromValue(outcome));
}

void myListBox::ClearRowOutcome(int row)
{
    SetRowOutcome(row, RowOutcome());
}

QByteArray myListBox::RowOutcomeCode(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(OutcomeRole).value<RowOutcome>().code : QByteArray();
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

bool myListBox::AcceptDrop(QDropEvent *event)
{
    if (mDropsRefused) {
        event->ignore();
        return false;
    }
    return DropIntake::Accept(event);
}

void myListBox::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    if (count() == 0)
        PaintEmptyHint();
}

void myListBox::PaintEmptyHint()
{
    QPainter painter(viewport());
    // Halfway between the text and the background: dimmed in light and dark palettes alike.
    const QColor text = palette().color(QPalette::Text);
    const QColor base = palette().color(QPalette::Base);
    const QColor dimmed((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                        (text.blue() + base.blue()) / 2);
    painter.setPen(dimmed);
    painter.setFont(font());
    const int margin = 12;
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignCenter | Qt::TextWordWrap, Localized::kDropHint());
}

void myListBox::keyPressEvent(QKeyEvent *event)
{
    // Delete takes the selected rows off the list; the files stay as they are.
    if (event->matches(QKeySequence::Delete) && !selectedItems().isEmpty()) {
        Q_EMIT DeletePressed();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void myListBox::dragEnterEvent(QDragEnterEvent *event)
{
    AcceptDrop(event);
}

void myListBox::dragMoveEvent(QDragMoveEvent *event)
{
    AcceptDrop(event);
}

void myListBox::dropEvent(QDropEvent *event)
{
    if (AcceptDrop(event))
        Q_EMIT Dropped(event->mimeData());
}
