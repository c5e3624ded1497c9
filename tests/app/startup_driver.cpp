// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the application's real entry point and plays the user: answers each
// message box with its default button, opens About once the main window is
// up, then closes the window (or quits). Prints what it saw, one "key: value" a line.
//
// With FF_DRIVER_STAY set it opens no About and stays: it prints the list
// again whenever it changes, which window is active, the status label and
// Edit > Undo's caption (and whether it is enabled) whenever they change, and
// takes commands on standard input, one a line: "blur" activates a window of
// its own, "close" closes the main window, "run" presses Run, "undo" chooses
// Edit > Undo.

#include "App.h"
#include "CocoaMenu.h"
#include "FilingSession.h"
#include "MainMenuBar.h"
#include "Window1.h"
#include "myListBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void say(const QString &key, const QString &value)
{
    QString line = value;
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    std::fputs((key + QLatin1String(": ") + line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

bool answerMessageBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return false;
    say(QStringLiteral("box-text"), box->text());
    say(QStringLiteral("box-info"), box->informativeText());
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons)
        say(QStringLiteral("box-button"), button->text());
    QAbstractButton *answer = box->defaultButton();
    if (!answer && !buttons.isEmpty())
        answer = buttons.first();
    if (answer)
        QMetaObject::invokeMethod(answer, &QAbstractButton::click, Qt::QueuedConnection);
    return true;
}

// The listed rows: file names as shown, and the exact path bytes percent-encoded.
QStringList listed(const QMainWindow *window)
{
    QStringList rows;
    if (const auto *list = window->findChild<myListBox *>()) {
        for (int row = 0; row < list->count(); ++row)
            rows << list->RowText(row) + QLatin1Char('\t')
                        + QString::fromLatin1(list->RowTag(row).toPercentEncoding("/"));
    }
    return rows;
}

void sayListed(const QStringList &rows)
{
    for (const QString &row : rows) {
        say(QStringLiteral("listed"), row.section(QLatin1Char('\t'), 0, 0));
        say(QStringLiteral("listed-path"), row.section(QLatin1Char('\t'), 1));
    }
    say(QStringLiteral("list-end"), QString::number(rows.size()));
}

// FF_DRIVER_STAY: commands from standard input.
void takeCommands(QMainWindow *window)
{
    auto *input = new QSocketNotifier(0, QSocketNotifier::Read, window);
    auto *other = new QWidget;
    other->setWindowTitle(QStringLiteral("other"));
    QObject::connect(window, &QObject::destroyed, other, &QObject::deleteLater);
    QObject::connect(input, &QSocketNotifier::activated, window, [window, input, other] {
        char line[64] = {};
        const ssize_t got = ::read(0, line, sizeof line - 1);
        if (got <= 0) {
            input->setEnabled(false);
            return;
        }
        const QByteArray command = QByteArray(line, int(got)).trimmed();
        if (command == "blur") {
            other->show();
            other->activateWindow();
        } else if (command == "close") {
            other->close();
            window->close();
        } else if (command == "run") {
            if (auto *main = qobject_cast<Window1 *>(window))
                main->PushButtonRun_Action();
        } else if (command == "undo") {
            if (auto *item = MainMenuBar::Instance()->Item<CocoaMenuItem>(QStringLiteral("EditUndo")))
                item->Action();
        }
    });
}

void stayAndReport(QMainWindow *window, QTimer *timer)
{
    static QStringList shown;
    static QString active;
    const QStringList rows = listed(window);
    if (rows != shown) {
        shown = rows;
        sayListed(rows);
    }
    const QWidget *now = QApplication::activeWindow();
    const QString title = now ? now->windowTitle() : QString();
    if (title != active) {
        active = title;
        say(QStringLiteral("active"), title);
    }
    static QString status;
    const auto *main = qobject_cast<Window1 *>(window);
    if (main && main->Session()->state() == FilingSession::State::Idle && main->Session()->Status() != status) {
        status = main->Session()->Status();
        say(QStringLiteral("status"), status);
    }
    static QString undo;
    MainMenuBar::Instance()->UpdateMenuItems();
    if (const QAction *item = MainMenuBar::Instance()->Item(QStringLiteral("EditUndo"))) {
        const QString now = item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        if (now != undo) {
            undo = now;
            say(QStringLiteral("undo-item"), undo);
        }
    }
    if (!window->isVisible())
        timer->stop();
}

QMainWindow *visibleMainWindow()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        auto *window = qobject_cast<QMainWindow *>(widget);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

void watch()
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer] {
        static bool aboutAsked = false;
        static QMainWindow *stayingWith = nullptr;
        if (answerMessageBox())
            return;
        if (stayingWith) {
            stayAndReport(stayingWith, timer);
            return;
        }
        QMainWindow *window = visibleMainWindow();
        if (!window)
            return;
        // Fonts named on the command line are listed off the window's thread.
        if (const auto *main = qobject_cast<Window1 *>(window); main && main->Session()->IsListing())
            return;
        if (!aboutAsked) {
            aboutAsked = true;
            say(QStringLiteral("window-title"), window->windowTitle());
            const QSize content = window->centralWidget()->size();
            say(QStringLiteral("content-size"),
                QStringLiteral("%1x%2").arg(content.width()).arg(content.height()));
            // As the preference file keeps them: frame position, window size.
            const QPoint at = window->windowHandle()->framePosition();
            const QSize size = window->windowHandle()->size();
            say(QStringLiteral("window-bounds"), QStringLiteral("%1,%2,%3,%4")
                                                     .arg(at.x()).arg(at.y())
                                                     .arg(size.width()).arg(size.height()));
            say(QStringLiteral("window-icon"), window->windowIcon().isNull()
                                                   ? QStringLiteral("none") : QStringLiteral("set"));
            if (qEnvironmentVariableIsSet("FF_DRIVER_STAY")) {
                stayingWith = window;
                takeCommands(window);
                say(QStringLiteral("ready"), window->windowTitle());
                return;
            }
            // The fonts the window lists, in its order.
            sayListed(listed(window));
            auto *about = window->findChild<QAction *>(QStringLiteral("AppAbout"));
            say(QStringLiteral("about-caption"), about ? about->text() : QStringLiteral("<none>"));
            if (about)
                QTimer::singleShot(0, about, &QAction::trigger);
            return;
        }
        timer->stop();
        // FF_DRIVER_QUIT: quit the application with its window still open.
        if (qEnvironmentVariableIsSet("FF_DRIVER_QUIT")) {
            say(QStringLiteral("quitting"), window->windowTitle());
            QCoreApplication::quit();
            return;
        }
        say(QStringLiteral("closing"), window->windowTitle());
        window->close();
    });
    timer->start();
    QTimer::singleShot(60000, qApp, [] {
        say(QStringLiteral("timeout"), QString());
        std::_Exit(3);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watch)

int main(int argc, char **argv)
{
    const int exitCode = App::Main(argc, argv);
    say(QStringLiteral("exit"), QString::number(exitCode));
    return exitCode;
}
