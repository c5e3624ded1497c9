// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

class QPainter;
class QPalette;
class QRectF;

// A keyboard focus mark that every style shows: Fusion draws its own focus
// frame only after a Tab press, and draws the default button the same way
// with or without focus.
namespace FocusMark {

// A two-pixel frame just inside `rect`, in the palette's highlight colour, or
// in its highlighted-text colour over a highlighted background.
void Draw(QPainter &painter, const QRectF &rect, const QPalette &palette, bool onHighlight,
          qreal radius = 0);

} // namespace FocusMark

// A push button that shows the focus mark while it has the keyboard focus.
class FocusButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
