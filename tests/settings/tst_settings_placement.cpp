// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a restored window on a screen: the fit on plain rectangles, then the same fit on real
// windows over two offscreen screens, A (0,0 800x600) and B (800,0 1024x768), whose frames
// are 2 pixels wide on every side.
#include "Preferences.h"
#include "WindowEx.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using IntegerList = QList<qint64>;

namespace {

// A main screen of 1440x900 with a 25-point menu bar.
const QRect kMainArea(0, 25, 1440, 875);
// A default QRectF is null, and fitFrame reads a null expectation as "FitFrame returns no value",
// so rows using it demand that nothing be changed, not a rect equal to the input.
const QRectF kUntouched; // expected result for a window that is left alone

// Puts the list both into the store under "WindowLTWH" and into the cached pWindowLTWH, so
// RestoreWindowBounds finds the same bounds whichever of the two it reads.
void StoreBounds(const IntegerList &bounds)
{
    Preferences::Initialize(QStringLiteral("placement"));
    Preferences::Prefs->Set(QStringLiteral("WindowLTWH"), QVariant::fromValue(bounds));
    Preferences::pWindowLTWH = bounds;
}

} // namespace

class TestSettingsPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every expected frame in the window tests below assumes A at 0,0 800x600 with B beside it at
    // 800,0 1024x768, so the run stops here at once if the platform offers another layout.
    void initTestCase()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens[1]->availableGeometry(), QRect(800, 0, 1024, 768));
    }

    // Drops the store and the cached list so that no row's bounds carry over into the next row or
    // test.
    void cleanup()
    {
        Preferences::Prefs.reset();
        Preferences::pWindowLTWH.clear();
    }

    // Each row gives a frame, the minimum size, whether it may be resized, the usable area and the
    // expected frame. In "100 off the right" the frame ends at 940+600=1540, 100 past 1440, so it
    // moves to 840. In "grown to the minimum, then off the right" it widens from 300 to 464, ends
    // at 1664, 224 past, and lands at 976. A frame too large for the area is cut to it: 600x1000
    // at y 10 becomes 600x875 at y 25.
    void fitFrame_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QSizeF>("minimum");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRectF>("expected");
        const QSizeF none(0, 0);
        QTest::newRow("inside: untouched") << QRectF(100, 100, 600, 400) << none << true << kMainArea
                                           << kUntouched;
        QTest::newRow("filling the area exactly: untouched")
            << QRectF(0, 25, 1440, 875) << none << true << kMainArea << kUntouched;
        QTest::newRow("under the menu bar") << QRectF(100, 10, 600, 400) << none << true << kMainArea
                                            << QRectF(100, 25, 600, 400);
        QTest::newRow("under the menu bar and past the bottom")
            << QRectF(100, 10, 600, 1000) << none << true << kMainArea << QRectF(100, 25, 600, 875);
        QTest::newRow("off the left") << QRectF(-50, 100, 600, 400) << none << true << kMainArea
                                      << QRectF(0, 100, 600, 400);
        QTest::newRow("off the left and the right")
            << QRectF(-50, 100, 1600, 400) << none << true << kMainArea << QRectF(0, 100, 1440, 400);
        QTest::newRow("100 off the right") << QRectF(940, 100, 600, 400) << none << true << kMainArea
                                           << QRectF(840, 100, 600, 400);
        QTest::newRow("wider than the area") << QRectF(100, 100, 1600, 400) << none << true << kMainArea
                                             << QRectF(0, 100, 1440, 400);
        QTest::newRow("100 off the bottom") << QRectF(100, 600, 600, 400) << none << true << kMainArea
                                            << QRectF(100, 500, 600, 400);
        QTest::newRow("taller than the area") << QRectF(100, 100, 600, 1000) << none << true << kMainArea
                                              << QRectF(100, 25, 600, 875);
        QTest::newRow("larger than the area, off every edge")
            << QRectF(-100, 0, 2000, 1200) << none << true << kMainArea << QRectF(0, 25, 1440, 875);
        QTest::newRow("below the minimum size grows first")
            << QRectF(100, 100, 300, 200) << QSizeF(464, 304) << true << kMainArea
            << QRectF(100, 100, 464, 304);
        QTest::newRow("grown to the minimum, then off the right")
            << QRectF(1200, 100, 300, 200) << QSizeF(464, 304) << true << kMainArea
            << QRectF(976, 100, 464, 304);
        // A frame that cannot be resized is neither grown to the minimum nor otherwise changed
        // while it lies inside the area.
        QTest::newRow("not resizable keeps its size")
            << QRectF(100, 100, 300, 200) << QSizeF(464, 304) << false << kMainArea << kUntouched;
        QTest::newRow("fractions truncated toward zero")
            << QRectF(940.6, 100.4, 600.5, 400.9) << none << true << kMainArea
            << QRectF(838, 100, 600, 400);
        // The area need not start at the origin. The same rules hold against any screen's own
        // edges, negative ones included: -2000 moves to that screen's left edge at -1920.
        QTest::newRow("inside a second screen") << QRectF(1600, 200, 800, 600) << none << true
                                                << QRect(1440, 0, 1920, 1050) << kUntouched;
        QTest::newRow("inside a screen left of the main one")
            << QRectF(-1900, 100, 600, 400) << none << true << QRect(-1920, 0, 1920, 1080) << kUntouched;
        QTest::newRow("off the left of a screen left of the main one")
            << QRectF(-2000, 100, 600, 400) << none << true << QRect(-1920, 0, 1920, 1080)
            << QRectF(-1920, 100, 600, 400);
    }
    void fitFrame()
    {
        QFETCH(QRectF, frame);
        QFETCH(QSizeF, minimum);
        QFETCH(bool, resizable);
        QFETCH(QRect, available);
        QFETCH(QRectF, expected);
        const std::optional<QRectF> fitted = WindowEx::FitFrame(frame, minimum, resizable, available);
        // No value must come back exactly when the row expects the window to be left alone; only
        // then is the rect itself compared.
        QCOMPARE(fitted.has_value(), !expected.isNull());
        if (fitted)
            QCOMPARE(*fitted, expected);
    }

    // The main window's Open on a real window: restore, fit, show.
    void restoredWindowIsFitted_data()
    {
        QTest::addColumn<IntegerList>("bounds"); // frame left and top, content width and height
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QRect>("frame");
        // Expected frames add the 2-pixel border on each side, so content of 500x400 gives a
        // 504x404 frame. A frame at 1700 that is 464 wide would end at 2164, 340 past B's right
        // edge at 1824, so it lands at 1360. At 5000,5000 the window lands on A, pushed against
        // its right and bottom: 800-504=296 and 600-404=196.
        QTest::newRow("inside the second screen") << IntegerList{900, 100, 500, 400} << "B"
                                                  << QRect(900, 100, 504, 404);
        QTest::newRow("off the left and the top") << IntegerList{-100, -50, 500, 350} << "A"
                                                  << QRect(0, 0, 504, 354);
        QTest::newRow("below the minimum size") << IntegerList{100, 100, 200, 100} << "A"
                                                << QRect(100, 100, 464, 304);
        QTest::newRow("off the right of the second screen") << IntegerList{1700, 100, 460, 300} << "B"
                                                            << QRect(1360, 100, 464, 304);
        QTest::newRow("on no screen") << IntegerList{5000, 5000, 500, 400} << "A"
                                      << QRect(296, 196, 504, 404);
        // A frame larger than A is cut to A's 800x600. In the absurd row the width -5 is raised to
        // the 460 minimum, the 2^40 height is cut to A's 600, and both far-off edges come back to
        // 0.
        QTest::newRow("larger than the first screen") << IntegerList{0, 0, 1000, 700} << "A"
                                                      << QRect(0, 0, 800, 600);
        QTest::newRow("absurd numbers") << IntegerList{-9000000000000, 9000000000000, -5, 1LL << 40}
                                        << "A" << QRect(0, 0, 464, 600);
    }
    void restoredWindowIsFitted()
    {
        QFETCH(IntegerList, bounds);
        QFETCH(QString, screen);
        QFETCH(QRect, frame);
        StoreBounds(bounds);

        QMainWindow window;
        // The minimum gives the rows that grow their 460x300 content, which is a 464x304 frame.
        window.setMinimumSize(460, 300);
        window.resize(460, 300);
        // winId creates the native window, so windowHandle returns a QWindow that can be restored
        // and fitted.
        window.winId();
        QWindow *handle = window.windowHandle();
        Preferences::RestoreWindowBounds(handle);
        // The screen is checked right after restoring and before any fit; the far-off 5000 row is
        // compared with A.
        QCOMPARE(WindowEx::GetWindowScreen(handle)->name(), bounds[0] < 5000 ? screen : QString("A"));
        WindowEx::AdjustWindow(handle);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The frame settles only after the platform has handled the show, so the comparison is
        // retried until it matches or times out.
        QTRY_COMPARE(handle->frameGeometry(), frame);
        QCOMPARE(window.frameGeometry(), frame); // the widget agrees with its window
        // After the fit the window sits on the screen the row names.
        QCOMPARE(WindowEx::GetWindowScreen(handle)->name(), screen);
    }

    // Before it has a native window a window has no frame; once shown it has, and the fit is
    // made again so that the frame, not just the content, lies inside the screen.
    void fittedAgainOnceFramed()
    {
        // Content 800 wide at 0,0 exactly fills A's width while the window has no frame, so the
        // first fit has nothing to change.
        StoreBounds({0, 0, 800, 300});
        QWindow window;
        window.setMinimumSize(QSize(100, 100));
        Preferences::RestoreWindowBounds(&window);
        WindowEx::AdjustWindow(&window);
        QCOMPARE(window.frameGeometry(), QRect(0, 0, 800, 300));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With its 2-pixel frame the window would be 804 wide. The second fit cuts the content to
        // 796 so that the frame is back to 800, while the 304 height still fits A.
        QTRY_COMPARE(window.frameGeometry(), QRect(0, 0, 800, 304));
        QCOMPARE(window.size(), QSize(796, 300));
    }

    void untouchedWindowIsNotMoved()
    {
        QWindow window;
        // Content of 300x200 at frame position 850,40 gives a 304x204 frame well inside B, so the
        // fit must leave it alone.
        window.resize(300, 200);
        window.setFramePosition(QPoint(850, 40));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int changes = 0;
        // Any move or resize that AdjustWindow makes shows up in the count, even one that ends
        // where it started.
        for (const auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged,
                                  &QWindow::heightChanged})
            connect(&window, signal, this, [&changes] { ++changes; });

        WindowEx::AdjustWindow(&window);
        // Lets any change queued by the fit be delivered before the count is read.
        QCoreApplication::processEvents();
        QCOMPARE(window.frameGeometry(), QRect(850, 40, 304, 204));
        QCOMPARE(changes, 0);
    }
};

// QTEST_MAIN makes a full application object here, which the QMainWindow in restoredWindowIsFitted
// needs.
QTEST_MAIN(TestSettingsPlacement)
#include "tst_settings_placement.moc"
