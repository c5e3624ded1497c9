// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <optional>

class QScreen;
class QWindow;

// Keeps a restored window on a screen it can be seen on, at no less than its minimum size.
namespace WindowEx {

// The screen in QGuiApplication::screens() that holds the window; screen 0 when none does.
QScreen *GetWindowScreen(QWindow *window);

// Grows a resizable window to its minimum size, then moves (and where it must, shrinks) its
// frame into the available area of its screen.
void AdjustWindow(QWindow *window);

// Sets the window's frame rectangle: position and size of the whole window, frame included.
void SetWindowBounds(QWindow *window, qint64 left, qint64 top, qint64 width, qint64 height);

// Windows never merge into tabs here; nothing to switch off outside macOS.
void DisableAutoTabbing();

// Frame position and content size, the convention of the saved bounds.
void PlaceWindow(QWindow *window, qint64 frameLeft, qint64 frameTop, qint64 width, qint64 height);

// The fit itself, on rectangles: the window's frame, the smallest frame its minimum content
// size allows, whether it may be resized, and the screen's available area. Gives the frame
// the window must take, or nothing when the window is to be left alone.
std::optional<QRectF> FitFrame(const QRectF &frame, const QSizeF &minimumFrameSize,
                               bool resizable, const QRect &available);

} // namespace WindowEx
