// SPDX-License-Identifier: GPL-3.0-or-later
#include "myListBox.h"

#include "Appearance.h"
#include "DropIntake.h"
#include "FocusMark.h"
#include "FontListModel.h"

#include "FinderOrder.h"
#include "LocalizedTexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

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
        const QString note = index.data(FontListModel::NoteRole).toString();
        const QString folder = index.data(FontListModel::FolderRole).toString();
        if (note.isEmpty() && !Columns())
            QStyledItemDelegate::paint(painter, plain, index);
        else
            paintWithNote(painter, plain, index, note, folder);
        if (option.state & QStyle::State_HasFocus)
            FocusMark::Draw(*painter, option.rect, option.palette, option.state & QStyle::State_Selected);
    }

    // The name, then dimmed after it the folder it was listed from (in a
    // column of its own, when the list spans folders) and the note ("→ DejaVu
    // Sans", or why the font stays, behind a warning mark at the row's end).
    void paintWithNote(QPainter *painter, QStyleOptionViewItem option, const QModelIndex &index,
                       const QString &note, const QString &folder) const
    {
        initStyleOption(&option, index);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const bool warning = index.data(FontListModel::WarningRole).toBool();
        // Room for the mark is kept on every row, so that the columns line up.
        const int mark = option.decorationSize.width() + 6;
        const QRect whole = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
        const QRect text = whole.adjusted(0, 0, warning || Columns() ? -mark : 0, 0);
        const QFontMetrics metrics(option.font);
        const bool columns = Columns();
        int nameRoom;
        QRect folderRect;
        if (columns) {
            // Names, folders and notes each in a column, so that a long list reads down.
            nameRoom = text.width() * 2 / 5 - 8;
            folderRect = QRect(text.left() + text.width() * 2 / 5, text.top(), text.width() / 4 - 8, text.height());
        } else {
            // The name keeps at least half of the room when both are long.
            const int noteWidth = metrics.horizontalAdvance(note) + 12;
            nameRoom = qMax(text.width() - noteWidth, text.width() / 2);
        }
        option.text = metrics.elidedText(option.text, Qt::ElideMiddle, nameRoom);
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);

        const bool selected = option.state & QStyle::State_Selected;
        QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        colour.setAlphaF(selected ? 0.8 : 0.55);
        QFont font = option.font;
        font.setItalic(index.data(FontListModel::PlannedRole).toBool());
        QRect noteRect = text;
        if (columns)
            noteRect.setLeft(folderRect.right() + 9);
        else
            noteRect.setLeft(text.left() + metrics.horizontalAdvance(option.text) + 8);
        painter->save();
        painter->setPen(colour);
        if (columns)
            painter->drawText(folderRect, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(folder, Qt::ElideMiddle, folderRect.width()));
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
    bool Columns() const { return mList->Model() && mList->Model()->ShowsFolders(); }

    myListBox *mList;
};

} // namespace

myListBox::myListBox(QWidget *parent) : QListView(parent)
{
    setItemDelegate(new StripeDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One row height for all: laying out 100,000 rows asks no row for its size.
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDropIndicatorShown(false);
    setAccessibleName(Localized::kFontList());
    QFont plain = font();
    plain.setBold(false);
    setFont(plain);
    // Not for reordering rows: drops are passed on to the window.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void myListBox::SetSession(FilingSession *session)
{
    mModel = new FontListModel(session, this);
    mFilter = new StayingFilter(this);
    mFilter->setSourceModel(mModel);
    setModel(mFilter);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &myListBox::SelectionChanged);
}

int myListBox::count() const
{
    return model() ? model()->rowCount() : 0;
}

QModelIndex myListBox::RowIndex(int row) const
{
    return model() ? model()->index(row, 0) : QModelIndex();
}

QString myListBox::RowText(int row) const
{
    return RowData(row, Qt::DisplayRole).toString();
}

QVariant myListBox::RowData(int row, int role) const
{
    return RowIndex(row).data(role);
}

QByteArray myListBox::RowTag(int row) const
{
    return RowData(row, FontListModel::PathRole).toByteArray();
}

QRect myListBox::RowRect(int row) const
{
    return visualRect(RowIndex(row));
}

int myListBox::SessionRow(int row) const
{
    return mFilter ? mFilter->mapToSource(RowIndex(row)).row() : -1;
}

int myListBox::currentRow() const
{
    return currentIndex().row();
}

void myListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command)
{
    if (selectionModel())
        selectionModel()->setCurrentIndex(RowIndex(row), command);
}

int myListBox::SelectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QList<int> myListBox::SelectedSessionRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << mFilter->mapToSource(index).row();
    return rows;
}

void myListBox::ShowOnlyStaying(bool only)
{
    if (mFilter)
        mFilter->SetOnlyStaying(only);
}

bool myListBox::OnlyStaying() const
{
    return mFilter && mFilter->OnlyStaying();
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

void myListBox::SetDropsRefused(bool refused)
{
    mDropsRefused = refused;
    if (refused)
        SetDropHighlight(false);
}

void myListBox::SetDropHighlight(bool on)
{
    if (mDropHighlight == on)
        return;
    mDropHighlight = on;
    viewport()->update();
}

bool myListBox::AcceptDrop(QDropEvent *event)
{
    const bool accepted = !mDropsRefused && DropIntake::Accept(event);
    if (!accepted)
        event->ignore();
    // A drop ends the drag: the frame goes with it.
    SetDropHighlight(accepted && event->type() != QEvent::Drop);
    return accepted;
}

void myListBox::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (count() == 0)
        PaintEmptyHint();
    if (mDropHighlight)
        PaintDropHighlight();
}

void myListBox::PaintDropHighlight()
{
    QPainter painter(viewport());
    // The accent colour, a faint wash of it over the rows and a 2 px frame:
    // visible on light and dark palettes alike.
    QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    QColor tint = accent;
    tint.setAlphaF(Appearance::IsDark(palette()) ? 0.16 : 0.10);
    const QRect area = viewport()->rect();
    painter.fillRect(area, tint);
    painter.setPen(QPen(accent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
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
    if (event->matches(QKeySequence::Delete) && SelectedRow() >= 0) {
        Q_EMIT DeletePressed();
        event->accept();
        return;
    }
    // Shift+F10 opens the rows' menu, as on other Linux desktops. The Menu key
    // comes as a context menu event from the window system.
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        RequestRowMenuAtCurrentRow();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void myListBox::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) {
        RequestRowMenuAtCurrentRow();
        return;
    }
    // The event comes through the viewport, in its coordinates.
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    if (!selectionModel()->isSelected(index))
        setCurrentRow(index.row());
    Q_EMIT RowMenuRequested(event->globalPos());
}

void myListBox::RequestRowMenuAtCurrentRow()
{
    if (!selectionModel() || count() == 0)
        return;
    QModelIndex index = currentIndex();
    if (!selectionModel()->hasSelection()) {
        if (!index.isValid())
            index = RowIndex(0);
        setCurrentRow(index.row());
    } else if (!index.isValid() || !selectionModel()->isSelected(index)) {
        index = selectionModel()->selectedRows().first();
    }
    scrollTo(index);
    const QRect row = visualRect(index);
    Q_EMIT RowMenuRequested(viewport()->mapToGlobal(QPoint(row.left() + 24, row.bottom())));
}

void myListBox::dragEnterEvent(QDragEnterEvent *event)
{
    AcceptDrop(event);
}

void myListBox::dragMoveEvent(QDragMoveEvent *event)
{
    AcceptDrop(event);
}

void myListBox::dragLeaveEvent(QDragLeaveEvent *event)
{
    SetDropHighlight(false);
    QListView::dragLeaveEvent(event);
}

void myListBox::dropEvent(QDropEvent *event)
{
    if (AcceptDrop(event))
        Q_EMIT Dropped(event->mimeData());
}
