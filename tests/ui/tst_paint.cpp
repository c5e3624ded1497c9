// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own drawing and the list's stripes, checked by pixel in a
// light and a dark palette, before and from system version 11.

#include "DropSupport.h"
#include "Window1.h"
#include "myListBox.h"

#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace DropSupport;

namespace {

// Dark colours are set by hand on a default palette. AlternateBase equals Window, and
// HighlightedText is black against the blue Highlight; focusIsVisible reads that black back as the
// mark on a selected current row.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(25, 25, 25));
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

// Starts from the style's standard palette so only Base and Highlight are pinned. Everything else
// comes from the running style, including the Window colour that paint() falls back to.
QPalette lightPalette()
{
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    return p;
}

} // namespace

// Each test sets the application palette and then builds its own Window1. Every case uses the one
// temporary folder, and the four .otf files made in initTestCase.
class TestPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void paint_data();
    void paint();
    void separatorFollowsTheList();
    void focusIsVisible_data();
    void focusIsVisible();
    void emptyListShowsAHint_data();
    void emptyListShowsAHint();

private:
    QColor pixel(Window1 &window, QWidget *in, QPoint at);
    // Made once for the whole run, so every case that needs rows drops the same four files again.
    QTemporaryDir mDir;
};

void TestPaint::initTestCase()
{
    QVERIFY(mDir.isValid());
    // A failure here stops the whole test, since every case that drops a.otf to d.otf relies on
    // these files.
    QVERIFY(makeFiles(mDir.path(), {"a.otf", "b.otf", "c.otf", "d.otf"}));
}

// Grabs the whole window and maps the point from the given widget's coordinates into the window's.
// It then scales by the image's device pixel ratio, because grab() returns device pixels: a point
// at (5, 290) in the window is read at (10, 580) when the ratio is 2.
QColor TestPaint::pixel(Window1 &window, QWidget *in, QPoint at)
{
    const QImage image = window.grab().toImage();
    const QPoint p = in->mapTo(&window, at) * image.devicePixelRatio();
    return image.pixelColor(p);
}

void TestPaint::paint_data()
{
    QTest::addColumn<bool>("dark");
    // systemVer packs the version with two digits per part, as the row names show: 14.2.1 is
    // 140201 and 11.0 is 110000.
    QTest::addColumn<qint64>("systemVer");
    QTest::addColumn<QColor>("fill"); // invalid: the palette's own window colour
    QTest::addColumn<QColor>("separator");
    QTest::addColumn<QColor>("evenRow");
    QTest::addColumn<QColor>("oddRow");

    // The light rows differ only in the separator, (192,192,192) before 11 and (213,213,213) from
    // it. The dark rows share a black separator and the same stripes. Only the 14.2.1 row names
    // its own strip colour, (42,42,42), instead of the palette's window colour.
    const QColor white(255, 255, 255), lightGrey(241, 242, 242);
    QTest::newRow("light, 10.15") << false << qint64(101507) << QColor() << QColor(192, 192, 192)
                                  << white << lightGrey;
    QTest::newRow("light, 11.0") << false << qint64(110000) << QColor() << QColor(213, 213, 213)
                                 << white << lightGrey;
    QTest::newRow("dark, 10.15") << true << qint64(101507) << QColor() << QColor(0, 0, 0)
                                 << QColor(31, 31, 31) << QColor(23, 23, 23);
    QTest::newRow("dark, 14.2.1") << true << qint64(140201) << QColor(42, 42, 42)
                                  << QColor(0, 0, 0) << QColor(31, 31, 31) << QColor(23, 23, 23);
}

void TestPaint::paint()
{
    QFETCH(bool, dark);
    QFETCH(qint64, systemVer);
    QFETCH(QColor, fill);
    QFETCH(QColor, separator);
    QFETCH(QColor, evenRow);
    QFETCH(QColor, oddRow);

    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    Window1 w(QStringLiteral(FF_SPOT_PATH));
    // Set before the window is shown, so its first paint already uses the chosen version.
    w.SystemVer = systemVer;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Four rows give rows 0 and 2 for the even stripe, row 1 for the odd one, and row 3 to select.
    DropSupport::drop(w, mDir.path(), {"a.otf", "b.otf", "c.otf", "d.otf"});
    QCOMPARE(w.ListBox1->count(), 4);
    // Selecting the last row lets row 3 show the highlight while rows 0 to 2 keep their stripes.
    w.ListBox1->setCurrentRow(3);

    QWidget *content = w.centralWidget();
    if (!fill.isValid())
        fill = w.palette().color(QPalette::Window);
    // If fill equalled separator, the checks at y 249 and 250 would both pass with no line drawn
    // at all.
    QVERIFY(fill != separator);

    // The bottom strip left of the label, and the one-point gap under the list.
    QCOMPARE(pixel(w, content, QPoint(5, 290)), fill);
    // The list is 248 high here; separatorFollowsTheList has a 298-high list with its separator at
    // 299, so this gap row at 248 is still background.
    QCOMPARE(pixel(w, content, QPoint(5, 248)), fill);
    // The separator: one point below the list's bottom edge, across the whole width.
    QCOMPARE(pixel(w, content, QPoint(0, 249)), separator);
    // x 0, 230 and 459 run from edge to edge of a 460-wide content area; the area becomes 560 wide
    // once separatorFollowsTheList widens the window by 100.
    QCOMPARE(pixel(w, content, QPoint(230, 249)), separator);
    QCOMPARE(pixel(w, content, QPoint(459, 249)), separator);
    QCOMPARE(pixel(w, content, QPoint(5, 250)), fill);

    // Stripes by row index, away from the icon and the text.
    QWidget *rows = w.ListBox1->viewport();
    // Measured from the viewport's right edge so the sample stays inside the rows at any width.
    const int x = rows->width() - 10;
    // Rows are 23 points apart here, so y = 23·n + 11 is the middle of row n: 11, 34, 57 and 80
    // for rows 0 to 3.
    QCOMPARE(pixel(w, rows, QPoint(x, 11)), evenRow);
    QCOMPARE(pixel(w, rows, QPoint(x, 23 + 11)), oddRow);
    QCOMPARE(pixel(w, rows, QPoint(x, 46 + 11)), evenRow);
    // The selected row shows the platform's highlight, not its stripe.
    // (The style may shade it a little.)
    const QColor selected = pixel(w, rows, QPoint(x, 69 + 11));
    const QColor highlight = w.ListBox1->palette().color(QPalette::Active, QPalette::Highlight);
    // Each channel may be off by at most 16. With a highlight of (42,130,218), anything from
    // (26,114,202) to (58,146,234) passes.
    QVERIFY2(qAbs(selected.red() - highlight.red()) <= 16
                 && qAbs(selected.green() - highlight.green()) <= 16
                 && qAbs(selected.blue() - highlight.blue()) <= 16,
             qPrintable(selected.name() + " vs " + highlight.name()));
}

// Grows the window by 100 × 50 and expects the list to take all 50 extra points, going from 248 to
// 298. The separator must then follow to y 299 across the new 560-point width, and the old line at
// y 249 must be gone.
void TestPaint::separatorFollowsTheList()
{
    QApplication::setPalette(lightPalette());
    Window1 w(QStringLiteral(FF_SPOT_PATH));
    w.SystemVer = 110000;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(w.size() + QSize(100, 50));
    // QTRY_ because the layout settles only after the resize events are processed.
    QTRY_COMPARE(w.ListBox1->height(), 298);

    QWidget *content = w.centralWidget();
    const QColor separator(213, 213, 213);
    QCOMPARE(pixel(w, content, QPoint(0, 299)), separator);
    QCOMPARE(pixel(w, content, QPoint(559, 299)), separator);
    QVERIFY(pixel(w, content, QPoint(5, 249)) != separator);
}

void TestPaint::focusIsVisible_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestPaint::focusIsVisible()
{
    QFETCH(bool, dark);
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    Window1 w(QStringLiteral(FF_SPOT_PATH));
    w.SystemVer = 140201;
    w.show();
    // Waits for an active window, not just an exposed one, since focus can only move inside the
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DropSupport::drop(w, mDir.path(), {"a.otf", "b.otf", "c.otf", "d.otf"});
    myListBox *list = w.ListBox1;
    // Row 0 must be current, because RowRect(0) is where the focus mark is looked for.
    QCOMPARE(list->currentRow(), 0);
    const QColor highlight = list->palette().color(QPalette::Highlight);

    // The left edge of the current row, and of the button, midway down.
    QWidget *rows = list->viewport();
    const QRect current = list->RowRect(0);
    // x 1 sits on the row's left edge, where the mark is looked for; the button is sampled 3
    // points in, at half its height.
    const QPoint rowEdge(1, current.center().y());
    const QPoint buttonEdge(3, w.PushButtonRun->height() / 2);

    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    // Both focus states are grabbed before any comparison, so each image has exactly one focus
    // owner.
    const QImage listFocused = w.grab().toImage();
    w.PushButtonRun->setFocus();
    QTRY_VERIFY(w.PushButtonRun->hasFocus());
    const QImage buttonFocused = w.grab().toImage();

    // Same mapping as pixel(), but over a stored image, so each state can be read after focus has
    // moved on.
    const auto at = [](const QImage &image, QWidget *in, QPoint p) {
        return image.pixelColor(in->mapTo(in->window(), p) * image.devicePixelRatio());
    };
    // Whichever has the focus wears the mark; the other does not.
    QCOMPARE(at(listFocused, rows, rowEdge), highlight);
    // Unmarked, the row's edge is its stripe, as seen away from the icon and text.
    QCOMPARE(at(buttonFocused, rows, rowEdge), at(buttonFocused, rows, QPoint(rows->width() - 10, rowEdge.y())));
    QCOMPARE(at(buttonFocused, w.PushButtonRun, buttonEdge), highlight);
    // The button's edge without focus must differ from the highlight, so the mark cannot be the
    // button's normal look.
    QVERIFY(at(listFocused, w.PushButtonRun, buttonEdge) != highlight);

    // A selected current row keeps a mark that shows against the highlight.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    // setCurrentRow with no flags also selects the row, so the mark now lies over the highlight
    // fill and must switch to HighlightedText.
    list->setCurrentRow(0);
    const QImage selected = w.grab().toImage();
    const QColor mark = at(selected, rows, rowEdge);
    QCOMPARE(mark, list->palette().color(QPalette::HighlightedText));
    QVERIFY(mark != highlight);
}

void TestPaint::emptyListShowsAHint_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestPaint::emptyListShowsAHint()
{
    QFETCH(bool, dark);
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    Window1 w(QStringLiteral(FF_SPOT_PATH));
    w.SystemVer = 140201;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The hint's ink: pixels away from the background, all inside a centred band,
    // dimmer than the text colour would be, and never lost against the background.
    const auto ink = [&w] {
        // Only the viewport is grabbed, so the box is viewport-local and in device pixels until it
        // is divided by dpr.
        QWidget *rows = w.ListBox1->viewport();
        const QImage image = rows->grab().toImage();
        const QColor base = rows->palette().color(QPalette::Base);
        QRect box;
        int contrast = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int d = qAbs(c.lightness() - base.lightness());
                // Only pixels more than 24 lightness steps from Base count as ink; fainter ones
                // are left out of the box and of the contrast.
                if (d > 24) {
                    // A null QRect united with a pixel gives just that pixel, so the box starts at
                    // the first ink found. If nothing passes, box stays empty and the isEmpty
                    // check fails.
                    box |= QRect(x, y, 1, 1);
                    contrast = qMax(contrast, d);
                }
            }
        }
        const qreal dpr = image.devicePixelRatio();
        // Divided back to logical points so the box can be compared with rect() and RowRect.
        return std::make_pair(QRect(box.topLeft() / dpr, box.size() / dpr), contrast);
    };

    const auto [box, contrast] = ink();
    QVERIFY(!box.isEmpty());
    const QPoint centre = w.ListBox1->viewport()->rect().center();
    // The box's centre must be within 3 points of the viewport's centre on both axes.
    QVERIFY2(qAbs(box.center().x() - centre.x()) <= 3 && qAbs(box.center().y() - centre.y()) <= 3,
             qPrintable(QStringLiteral("hint at %1,%2").arg(box.center().x()).arg(box.center().y())));
    const QPalette palette = w.ListBox1->palette();
    const int full = qAbs(palette.color(QPalette::Text).lightness() - palette.color(QPalette::Base).lightness());
    // The ink must reach a third of the full text contrast yet stay below it. In the dark palette
    // Text is white (lightness 255) and Base is (25,25,25) (lightness 25), so full is 230 and
    // contrast must lie in 76..229.
    QVERIFY2(contrast >= full / 3 && contrast < full, qPrintable(QString::number(contrast)));

    // Gone once rows exist, back when the list is empty again.
    DropSupport::drop(w, mDir.path(), {"a.otf"});
    QCOMPARE(w.ListBox1->count(), 1);
    const QRect row = w.ListBox1->RowRect(0);
    // With one row, the only ink left is that row's own icon and text, so it must fit inside row
    // 0.
    QVERIFY2(row.contains(ink().first), "ink outside the one row");
    QVERIFY(makeFiles(mDir.path(), {"notes.txt"}));
    // Dropping only a non-font replaces the rows with none: the count goes from 1 to 0.
    DropSupport::drop(w, mDir.path(), {"notes.txt"});
    QCOMPARE(w.ListBox1->count(), 0);
    // The hint returns at the very same place and size it had before any drop.
    QCOMPARE(ink().first, box);
}

QTEST_MAIN(TestPaint)
#include "tst_paint.moc"
