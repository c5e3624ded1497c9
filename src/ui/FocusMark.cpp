// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusMark.h"

#include <QPainter>
#include <QPalette>

namespace FocusMark {

void Draw(QPainter &painter, const QRectF &rect, const QPalette &palette, bool onHighlight,
          qreal radius)
{
    constexpr qreal width = 2;
    painter.save();
    // Antialiasing only for rounded corners: a square two-pixel frame inset by one pixel covers
    // whole pixels and stays crisp without it.
    painter.setRenderHint(QPainter::Antialiasing, radius > 0);
    painter.setPen(QPen(palette.color(onHighlight ? QPalette::HighlightedText : QPalette::Highlight),
                        width));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its outline, so shrinking by half the pen width keeps the line inside
    // rect: for a 20-wide rect the outline spans 1 to 19 and the ink 0 to 20.
    const QRectF inside = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    if (radius > 0)
        painter.drawRoundedRect(inside, radius, radius);
    else
        painter.drawRect(inside);
    // Restoring leaves the caller's pen, brush and render hints as they were before Draw.
    painter.restore();
}

} // namespace FocusMark

void FocusButton::paintEvent(QPaintEvent *event)
{
    // The style paints the button first, so the mark lies over it.
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    // Inside the bevel, so that it reads as the button's own mark.
    FocusMark::Draw(painter, QRectF(rect()).adjusted(2, 2, -2, -2), palette(), false, 2);
}
