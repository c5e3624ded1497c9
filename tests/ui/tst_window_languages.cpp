// SPDX-License-Identifier: GPL-3.0-or-later
// The window at its first size in each language (CTest sets LANG and
// FF_EXPECT_LANGUAGE; English when unset): in every state the user meets,
// each visible button's and label's text is drawn whole inside its widget,
// the empty list's hint inside the list, and the menu titles inside the bar.
// By pixel: a text's ink is what its widget draws with the text less what it
// draws without it.

#include "App.h"
#include "LocalizedTexts.h"
#include "FilingSession.h"
#include "Window1.h"
#include "../support/PosixFiles.h"
#include "../support/TranslationSet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kFixtures = QStringLiteral(FF_FIXTURES_DIR "/");

enum class State { Empty, Planned, Running, Stopped, Filed, Undone };

// The text as drawn: a lone & marks the mnemonic and is not shown.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

// The rectangle (in the widget's coordinates) of the pixels that differ.
QRect inkOf(const QImage &with, const QImage &without)
{
    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    const qreal ratio = with.devicePixelRatio();
    return QRect(QPoint(qFloor(ink.left() / ratio), qFloor(ink.top() / ratio)),
                 QPoint(qCeil((ink.right() + 1) / ratio) - 1, qCeil((ink.bottom() + 1) / ratio) - 1));
}

template<typename W>
QRect textInk(W *widget)
{
    const QString text = widget->text();
    const QImage with = widget->grab().toImage();
    widget->setText(QString());
    const QImage without = widget->grab().toImage();
    widget->setText(text);
    return inkOf(with, without);
}

// Where a widget draws its text: inside a button's bevel, a label's contents.
QRect textArea(QWidget *widget)
{
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    return widget->contentsRect();
}

} // namespace

class TestWindowLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void textsFit_data();
    void textsFit();

private:
    void open(const QString &tool);
    void reach(State state);
    void checkTextsFit();
    void checkText(QWidget *widget, const QString &text, const QRect &ink);

    QString mLanguage = TranslationSet::ExpectedLanguage();
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestWindowLanguages::initTestCase()
{
    App::InstallTranslations(QStringLiteral(FF_RESOURCES_DIR));
    QCOMPARE(LocalizedMenu::kLang(), mLanguage.isEmpty() ? QStringLiteral("en") : mLanguage);
    // Without a font for the script every glyph is a box, and the boxes fit.
    struct Script
    {
        QFontDatabase::WritingSystem system;
        const char *name;
    };
    const QHash<QString, Script> scripts{
        {QStringLiteral("ja"), {QFontDatabase::Japanese, "Japanese"}},
        {QStringLiteral("zh_CN"), {QFontDatabase::SimplifiedChinese, "Simplified Chinese"}},
        {QStringLiteral("zh_TW"), {QFontDatabase::TraditionalChinese, "Traditional Chinese"}},
        {QStringLiteral("ko"), {QFontDatabase::Korean, "Korean"}},
    };
    const Script script = scripts.value(mLanguage, {QFontDatabase::Latin, "Latin"});
    if (QFontDatabase::families(script.system).isEmpty())
        QSKIP(qPrintable(QStringLiteral("No installed font covers %1 (scripts/install-deps test installs "
                                        "fonts-wqy-microhei, which covers Chinese, Japanese and Korean)")
                             .arg(QLatin1String(script.name))));
}

void TestWindowLanguages::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
}

void TestWindowLanguages::cleanup()
{
    mWindow.reset();
    mDir.reset();
}

void TestWindowLanguages::open(const QString &tool)
{
    // A fresh window, at the size it first opens with.
    mWindow = std::make_unique<Window1>(tool);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestWindowLanguages::reach(State state)
{
    // Fonts of each script, and a file that is no font: some are filed and one stays.
    const char *const fixtures[] = {"latin.ttf", "chinese_prc.ttf", "chinese_tw.ttf", "japanese.otf", "korean.ttf"};
    QList<QByteArray> fonts;
    for (const char *name : fixtures) {
        const QString copy = mDir->filePath(QLatin1String(name));
        QVERIFY(QFile::copy(kFixtures + QLatin1String(name), copy));
        fonts << QFile::encodeName(copy);
    }
    QVERIFY(PosixFiles::writeBytes(QFile::encodeName(mDir->filePath(QStringLiteral("not-a-font.otf"))), "text\n"));
    fonts << QFile::encodeName(mDir->filePath(QStringLiteral("not-a-font.otf")));

    QString tool = QStringLiteral(FF_SPOT_PATH);
    if (state == State::Running || state == State::Stopped) {
        // The tool's own protocol, a font at a time and slowly, so that the run can be caught.
        const QByteArray slow = QFile::encodeName(mDir->filePath(QStringLiteral("slow-spot")));
        QVERIFY(PosixFiles::writeBytes(slow, "#!/bin/sh\nshift 2\nfor f; do sleep 0.3; " FF_SPOT_PATH
                                             " -t name=3 \"$f\"; done\n", 0755));
        tool = QFile::decodeName(slow);
    }
    open(tool);
    if (state == State::Empty)
        return;

    QSignalSpy planned(mWindow->Session(), &FilingSession::PlanEnded);
    mWindow->ListFonts(fonts);
    QVERIFY(planned.wait(30000));
    if (state == State::Planned)
        return;

    QSignalSpy ended(mWindow->Session(), &FilingSession::RunEnded);
    const QString before = mWindow->Label1->text();
    mWindow->PushButtonRun_Action();
    if (state == State::Running || state == State::Stopped) {
        QTRY_VERIFY_WITH_TIMEOUT(mWindow->Label1->text() != before, 10000);
        if (state == State::Running)
            return;
        mWindow->StopRun();
    }
    QVERIFY(ended.wait(30000));
    if (state != State::Undone)
        return;

    QSignalSpy moved(mWindow->Session(), &FilingSession::MovesEnded);
    mWindow->Session()->Undo();
    QVERIFY(moved.wait(30000));
}

void TestWindowLanguages::checkText(QWidget *widget, const QString &text, const QRect &ink)
{
    const QString what = QLatin1String(widget->metaObject()->className()) + QLatin1String(" \"") + text
                         + QLatin1String("\"");
    const QRect area = textArea(widget);
    const QRect tight = widget->fontMetrics().tightBoundingRect(text);
    const QString figures = QStringLiteral(": ink %1x%2 at %3,%4; text %5x%6; room %7x%8 at %9,%10")
                                .arg(ink.width()).arg(ink.height()).arg(ink.x()).arg(ink.y())
                                .arg(tight.width()).arg(tight.height())
                                .arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    QVERIFY2(!ink.isEmpty(), qPrintable(what + QLatin1String(" draws nothing")));
    // Not cut at an edge: the ink is as wide and tall as the whole text (one
    // pixel of slack each side for hinting)...
    QVERIFY2(ink.width() >= tight.width() - 2 && ink.height() >= tight.height() - 2,
             qPrintable(what + QLatin1String(" is cut short") + figures));
    // ...and it stays where the widget's text belongs (a button's bevel is no place for it).
    QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(what + QLatin1String(" overflows") + figures));
}

void TestWindowLanguages::checkTextsFit()
{
    Window1 &w = *mWindow;
    int checked = 0;
    const QList<QAbstractButton *> buttons = w.findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        checkText(button, shownText(button->text()), textInk(button));
        if (QTest::currentTestFailed())
            return;
        ++checked;
    }
    const QList<QLabel *> labels = w.findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // Whole, not shortened to fit.
        QVERIFY2(!label->text().contains(QChar(0x2026)), qPrintable(label->text() + QLatin1String(" is elided")));
        checkText(label, label->text(), textInk(label));
        if (QTest::currentTestFailed())
            return;
        ++checked;
    }
    QVERIFY(checked > 0);

    // A list with no rows draws its hint clear of its edges, and the hint,
    // broken into lines as wide as the list, has no line wider than the list
    // (the hint is drawn clipped, so a word too long would be cut).
    const QList<QAbstractItemView *> views = w.findChildren<QAbstractItemView *>();
    for (QAbstractItemView *view : views) {
        if (!view->isVisible() || view->model()->rowCount() > 0)
            continue;
        QWidget *rows = view->viewport();
        const QRect laidOut = rows->fontMetrics().boundingRect(rows->rect(), Qt::AlignCenter | Qt::TextWordWrap,
                                                               Localized::kDropHint());
        QVERIFY2(rows->rect().contains(laidOut), qPrintable(Localized::kDropHint()));
        const QImage shot = rows->grab().toImage();
        QImage blank(shot.size(), shot.format());
        blank.setDevicePixelRatio(shot.devicePixelRatio());
        blank.fill(rows->palette().color(rows->backgroundRole()));
        const QRect ink = inkOf(shot, blank);
        QVERIFY2(!ink.isEmpty(), "the empty list shows no hint");
        QVERIFY2(rows->rect().adjusted(1, 1, -1, -1).contains(ink),
                 qPrintable(QStringLiteral("the hint reaches the list's edge: ink %1x%2 at %3,%4 in %5x%6")
                                .arg(ink.width()).arg(ink.height()).arg(ink.x()).arg(ink.y())
                                .arg(rows->width()).arg(rows->height())));
    }

    // Every menu title has its place in the bar, none pushed into an overflow.
    if (QMenuBar *bar = w.menuBar()) {
        for (QAction *title : bar->actions()) {
            const QRect at = bar->actionGeometry(title);
            QVERIFY2(!at.isEmpty() && bar->rect().contains(at), qPrintable(title->text()));
        }
    }
}

void TestWindowLanguages::textsFit_data()
{
    QTest::addColumn<State>("state");
    QTest::newRow("empty") << State::Empty;
    QTest::newRow("planned") << State::Planned;
    QTest::newRow("running") << State::Running;
    QTest::newRow("stopped") << State::Stopped;
    QTest::newRow("filed") << State::Filed;
    QTest::newRow("undone") << State::Undone;
}

void TestWindowLanguages::textsFit()
{
    QFETCH(State, state);
    reach(state);
    if (QTest::currentTestFailed())
        return;
    checkTextsFit();
}

QTEST_MAIN(TestWindowLanguages)
#include "tst_window_languages.moc"
