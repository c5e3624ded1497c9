// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowEx.h"

#include "Truncate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

namespace WindowEx {

namespace {

// Qt's own bound on window coordinates and sizes; saved bounds from a damaged file are held
// inside it rather than wrapped around when narrowed to int.
constexpr qint64 kLargest = (1 << 24) - 1;

int Coordinate(qint64 value)
{
    return static_cast<int>(qBound(-kLargest, value, kLargest));
}

int Length(qint64 value)
{
    return static_cast<int>(qBound(qint64(1), value, kLargest));
}

QScreen *ScreenHoldingMost(const QList<QScreen *> &screens, const QRect &frame)
{
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    for (QScreen *screen : screens) {
        const QRect shared = screen->geometry().intersected(frame);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (!shared.isEmpty() && area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// Top and left passes, along one axis: a frame that starts before the area moves to the
// area's start, and takes the area's extent when it also ends past the area.
bool MoveToStart(qint64 &position, qint64 &length, double frameStart, double frameEnd,
                 qint64 start, qint64 extent)
{
    if (!(start > frameStart))
        return false;
    position = start;
    if (frameEnd > start + extent)
        length = extent;
    return true;
}

// Right and bottom passes: a frame that ends past the area moves back by the overhang, or
// fills the area when moving back that far would take it past the area's start.
bool MoveBackFromEnd(qint64 &position, qint64 &length, double frameEnd, qint64 start, qint64 extent)
{
    const qint64 end = start + extent;
    if (!(frameEnd > end))
        return false;
    const qint64 moved = TruncateTowardZero(position - (frameEnd - end));
    if (moved < start) {
        position = start;
        length = extent;
    } else {
        position = moved;
    }
    return true;
}

void Fit(QWindow *window)
{
    QScreen *screen = GetWindowScreen(window);
    if (!screen)
        return;
    const QMargins margins = window->frameMargins();
    const QSize minimumFrame = window->minimumSize().grownBy(margins);
    const bool resizable = window->minimumSize() != window->maximumSize();
    const std::optional<QRectF> frame =
        FitFrame(window->frameGeometry(), minimumFrame, resizable, screen->availableGeometry());
    if (frame) {
        SetWindowBounds(window, TruncateTowardZero(frame->left()), TruncateTowardZero(frame->top()),
                        TruncateTowardZero(frame->width()), TruncateTowardZero(frame->height()));
    }
}

const QString kRefitName = QStringLiteral("WindowEx.RefitOnExpose");

// Until the window system has framed a window (X11 before the window is mapped, or before
// it has a native window at all) its frame is just its content, so the fit may leave the
// title bar and borders sticking out. This fits the window again, once, when it is first
// shown and its real frame is known.
class RefitOnExpose : public QObject
{
public:
    explicit RefitOnExpose(QWindow *window) : QObject(window), mWindow(window)
    {
        setObjectName(kRefitName);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == mWindow && event->type() == QEvent::Expose && mWindow->isExposed()) {
            mWindow->removeEventFilter(this);
            Fit(mWindow);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWindow *mWindow;
};

} // namespace

QScreen *GetWindowScreen(QWindow *window)
{
    // Goes by the frame, as the window system counts it: QWindow::screen() of a hidden
    // window is the screen it was created on, whatever position it has been given since.
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *held = window ? ScreenHoldingMost(screens, window->frameGeometry()) : nullptr;
    return held ? held : screens.value(0);
}

void AdjustWindow(QWindow *window)
{
    if (!window)
        return;
    Fit(window);
    if (!window->isVisible() && window->frameMargins().isNull()
        && !window->findChild<QObject *>(kRefitName, Qt::FindDirectChildrenOnly))
        new RefitOnExpose(window);
}

void SetWindowBounds(QWindow *window, qint64 left, qint64 top, qint64 width, qint64 height)
{
    if (!window)
        return;
    const QMargins margins = window->frameMargins();
    const qint64 contentWidth = width - margins.left() - margins.right();
    const qint64 contentHeight = height - margins.top() - margins.bottom();
    if (window->isVisible()) {
        // One request, so that the frame moves and resizes at once.
        window->setGeometry(Coordinate(left + margins.left()), Coordinate(top + margins.top()),
                            Length(contentWidth), Length(contentHeight));
    } else {
        PlaceWindow(window, left, top, contentWidth, contentHeight);
    }
}

void PlaceWindow(QWindow *window, qint64 frameLeft, qint64 frameTop, qint64 width, qint64 height)
{
    if (!window)
        return;
    const QPoint oldPosition = window->position();
    const QSize oldSize = window->size();
    // Size first: QWindow::resize makes the position count as the content's again. Set last,
    // the frame position stays one until the window is mapped, and a reparenting X11 window
    // manager then puts the frame (north-west gravity), not the content, at the saved point;
    // in the other order the window crept up by its title bar on every start.
    window->resize(Length(width), Length(height));
    window->setFramePosition(QPoint(Coordinate(frameLeft), Coordinate(frameTop)));
    if (window->isVisible())
        return;
    // A hidden window announces its new geometry only when it is shown, and a widget built
    // on it would then put back its own, older size: tell it now.
    if (window->size() != oldSize) {
        QResizeEvent resized(window->size(), oldSize);
        QCoreApplication::sendEvent(window, &resized);
    }
    if (window->position() != oldPosition) {
        QMoveEvent moved(window->position(), oldPosition);
        QCoreApplication::sendEvent(window, &moved);
    }
}

void DisableAutoTabbing() {}

std::optional<QRectF> FitFrame(const QRectF &initialFrame, const QSizeF &minimumFrameSize,
                               bool resizable, const QRect &available)
{
    QRectF frame = initialFrame;
    bool set = false;

    if (resizable) {
        if (frame.width() < minimumFrameSize.width()) {
            frame.setWidth(minimumFrameSize.width());
            set = true;
        }
        if (frame.height() < minimumFrameSize.height()) {
            frame.setHeight(minimumFrameSize.height());
            set = true;
        }
    }

    qint64 x = TruncateTowardZero(frame.left());
    qint64 y = TruncateTowardZero(frame.top());
    qint64 w = TruncateTowardZero(frame.width());
    qint64 h = TruncateTowardZero(frame.height());
    const auto right = [&frame] { return frame.left() + frame.width(); };
    const auto bottom = [&frame] { return frame.top() + frame.height(); };
    const auto setFrame = [&] {
        frame = QRectF(x, y, w, h);
        set = true;
    };

    // Each pass reads the frame as the one before left it.
    if (MoveToStart(y, h, frame.top(), bottom(), available.top(), available.height()))
        setFrame();
    if (MoveToStart(x, w, frame.left(), right(), available.left(), available.width()))
        setFrame();
    if (MoveBackFromEnd(x, w, right(), available.left(), available.width()))
        setFrame();
    if (MoveBackFromEnd(y, h, bottom(), available.top(), available.height()))
        setFrame();

    if (!set)
        return std::nullopt;
    return frame;
}

} // namespace WindowEx
