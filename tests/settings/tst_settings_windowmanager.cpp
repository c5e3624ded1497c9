// SPDX-License-Identifier: GPL-3.0-or-later
// The window's bounds across real starts of the program under a reparenting window manager:
// Xvfb on a free display with openbox, driven with xdotool and wmctrl. The offscreen platform
// has no window manager, so it cannot show a window that creeps by its frame on each start.
// Skips itself where these tools are missing or cannot start (scripts/install-deps installs
// them).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using Bounds = QList<qint64>; // frame left, frame top, content width, content height

namespace {

// The bounds written to the pref file before each restart round: the frame at (300,200) with
// 500x350 content.
const Bounds kSaved{300, 200, 500, 350};

// Formats bounds as [l,t,w,h] for failure messages; empty bounds give [].
QString Describe(const Bounds &bounds)
{
    QStringList numbers;
    for (qint64 value : bounds)
        numbers << QString::number(value);
    return QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

// True only when both lists hold four numbers that each differ by at most one pixel, so empty
// bounds from settledBounds or savedBounds always fail; [301,200,500,349] still matches kSaved.
bool WithinOnePixel(const Bounds &a, const Bounds &b)
{
    if (a.size() != 4 || b.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (qAbs(a[i] - b[i]) > 1)
            return false;
    }
    return true;
}

// Ends a process for good when it goes out of scope, whatever the test did before.
void Stop(QProcess &process)
{
    // A process that never started or has already ended needs nothing.
    if (process.state() == QProcess::NotRunning)
        return;
    // Asks the process to end first, and kills it only after five seconds without an exit, so a
    // hung child cannot outlive the test.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Ties a process to a scope, so every way out of a test, including a failed QVERIFY that returns
// early, stops the process in the destructor.
struct ProcessGuard
{
    QProcess process;
    ~ProcessGuard() { Stop(process); }
};

} // namespace

// Each test starts the program as a child on the Xvfb display shared by the whole case, with a
// home that init makes fresh, and reads its bounds only through X tools and the pref file.
class TestSettingsWindowManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void boundsHoldAcrossRestarts_data();
    void boundsHoldAcrossRestarts();
    void movedAndResizedReopensThere();
    void launcherEntryNamesTheWindow();

private:
    // A tool on the X display; its standard output, or a null text when it failed.
    QString x(const QString &tool, const QStringList &arguments, int timeoutMs = 10000);
    void startProgram(QProcess &program);
    QString waitForWindow(QProcess &program);
    // The window's bounds as the window system has them, once they stay put for a moment.
    Bounds settledBounds(const QString &window);
    Bounds screenBounds(const QString &window);
    void close(QProcess &program, const QString &window, const QString &how);
    Bounds savedBounds() const;
    void writeSavedBounds(const Bounds &bounds);
    QString prefFile() const
    {
        return mHome->filePath(QStringLiteral("config/familyfiler/familyfiler.pref"));
    }

    // HOME and config folder for openbox for the whole run, kept apart from the per-test homes the
    // program uses.
    QTemporaryDir mServerHome;
    // Replaced by init before every test function and data row, so the rounds within one row share
    // a pref file while rows and tests each start clean.
    std::unique_ptr<QTemporaryDir> mHome;
    QProcess mXvfb;
    QProcess mOpenbox;
    // A colon followed by the number Xvfb reported; a reported 1 makes ":1".
    QString mDisplay;
};

void TestSettingsWindowManager::initTestCase()
{
    // Every tool the tests call must be on PATH; otherwise the whole case skips instead of
    // failing.
    QStringList missing;
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "wmctrl"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    }
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("not installed: %1 (scripts/install-deps installs them)")
                             .arg(missing.join(QLatin1String(", ")))));
    QVERIFY(mServerHome.isValid());

    // Xvfb picks a free display itself and writes its number once it takes connections.
    mXvfb.setProgram(QStringLiteral("Xvfb"));
    // -displayfd 1 has Xvfb choose a free display and write its number to standard output;
    // -nolisten tcp keeps it to local connections.
    mXvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    mXvfb.start();
    QByteArray number;
    QElapsedTimer started;
    started.start();
    // Reads until a whole line has arrived, for at most 15 s, and stops early if Xvfb exits.
    while (!number.contains('\n') && started.elapsed() < 15000 && mXvfb.state() != QProcess::NotRunning) {
        mXvfb.waitForReadyRead(500);
        number += mXvfb.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        QSKIP(qPrintable(QStringLiteral("Xvfb could not start: ")
                         + QString::fromLocal8Bit(mXvfb.readAllStandardError()).trimmed()));
    mDisplay = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), mDisplay);
    env.insert(QStringLiteral("HOME"), mServerHome.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), mServerHome.filePath(QStringLiteral("config")));
    mOpenbox.setProcessEnvironment(env);
    mOpenbox.setProgram(QStringLiteral("openbox"));
    mOpenbox.setArguments({QStringLiteral("--sm-disable")});
    mOpenbox.start();
    // Up once it names itself on the root window.
    started.restart();
    bool managing = false;
    // Polls until openbox announces itself; while nothing answers, xprop fails and x gives a null
    // text, which never contains "window id".
    while (!managing && started.elapsed() < 15000 && mOpenbox.state() != QProcess::NotRunning) {
        const QString check = x(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                                          QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        managing = check.contains(QLatin1String("window id"));
        if (!managing)
            mOpenbox.waitForFinished(100); // notices an openbox that gave up
    }
    if (!managing)
        QSKIP(qPrintable(QStringLiteral("openbox could not start on %1: ").arg(mDisplay)
                         + QString::fromLocal8Bit(mOpenbox.readAllStandardError()).trimmed()));
}

void TestSettingsWindowManager::cleanupTestCase()
{
    // openbox runs on Xvfb's display, so it is stopped before the display.
    Stop(mOpenbox);
    Stop(mXvfb);
}

void TestSettingsWindowManager::init()
{
    mHome = std::make_unique<QTemporaryDir>();
    QVERIFY(mHome->isValid());
    QVERIFY(QDir().mkpath(mHome->filePath(QStringLiteral("config"))));
    QVERIFY(QDir().mkpath(mHome->filePath(QStringLiteral("runtime"))));
    // The runtime folder is owner-only, 0700, because Qt complains about an XDG_RUNTIME_DIR with
    // wider permissions.
    QVERIFY(QFile::setPermissions(mHome->filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A timeout, crash or nonzero exit returns a null text, and ProcessGuard stops a tool that is
// still running; success with no output returns an empty but non-null text, so callers test
// isNull() to detect failure.
QString TestSettingsWindowManager::x(const QString &tool, const QStringList &arguments, int timeoutMs)
{
    ProcessGuard guard;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), mDisplay);
    guard.process.setProcessEnvironment(env);
    guard.process.start(tool, arguments);
    if (!guard.process.waitForFinished(timeoutMs) || guard.process.exitStatus() != QProcess::NormalExit
        || guard.process.exitCode() != 0)
        return QString();
    const QString output = QString::fromLocal8Bit(guard.process.readAllStandardOutput());
    // Turns a null read into an empty text, so that only failure returns null.
    return output.isNull() ? QStringLiteral("") : output;
}

void TestSettingsWindowManager::startProgram(QProcess &program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), mDisplay);
    // Forces the X11 backend and drops WAYLAND_DISPLAY, so the program opens on the Xvfb display
    // under openbox and not on a host compositor.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // The program's home and XDG folders lie in this test's temporary home, which puts its pref
    // file at prefFile().
    env.insert(QStringLiteral("HOME"), mHome->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), mHome->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), mHome->filePath(QStringLiteral("runtime")));
    program.setProcessEnvironment(env);
    program.setProgram(QStringLiteral(FF_APP_BINARY));
    program.start();
}

// Asks xdotool every 50 ms or so, for up to 20 s, for a visible window owned by the program's pid,
// and returns its id as decimal text; returns null if the program exits or time runs out.
QString TestSettingsWindowManager::waitForWindow(QProcess &program)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000 && program.state() != QProcess::NotRunning) {
        const QString found = x(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), QString::number(program.processId())});
        // xdotool may list several windows, and the first line is taken; a failed search gives
        // null, which trims to empty, so the loop keeps waiting.
        const QString window = found.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!window.isEmpty())
            return window;
        // Waits up to 50 ms between searches and still notices if the program exits early.
        program.waitForFinished(50);
    }
    return QString();
}

// Gives the frame's left and top and the content's width and height. Content at (304,224) with
// extents 4,4,24,4 gives frame left 304-4=300 and top 224-24=200.
Bounds TestSettingsWindowManager::screenBounds(const QString &window)
{
    // xwininfo gives the content's place on the root window; the frame lies around it by
    // the extents the window manager announces (left, right, top, bottom).
    const QString info = x(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const QString extents = x(QStringLiteral("xprop"), {QStringLiteral("-id"), window,
                                                        QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto field = [&info](const char *name) {
        const QRegularExpression pattern(QLatin1String(name) + QLatin1String(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch match = pattern.match(info);
        // A missing field becomes -100000, far off any screen, so such bounds can never pass
        // WithinOnePixel.
        return match.hasMatch() ? match.captured(1).toLongLong() : Q_INT64_C(-100000);
    };
    const QRegularExpressionMatch frame =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(extents);
    // Without extents, because xprop failed or the window manager has not set them yet, the result
    // is empty, which settledBounds treats as not settled.
    if (!frame.hasMatch())
        return {};
    return {field("Absolute upper-left X") - frame.captured(1).toLongLong(),
            field("Absolute upper-left Y") - frame.captured(3).toLongLong(), field("Width"),
            field("Height")};
}

// Samples every 100 ms and counts a sample as the same only when it is non-empty and equals the
// previous one. Four equal readings in a row therefore end the wait; if 10 s pass first, the
// result is empty.
Bounds TestSettingsWindowManager::settledBounds(const QString &window)
{
    Bounds last;
    int same = 0;
    QElapsedTimer waited;
    waited.start();
    while (same < 3 && waited.elapsed() < 10000) {
        QThread::msleep(100);
        const Bounds now = screenBounds(window);
        same = !now.isEmpty() && now == last ? same + 1 : 0;
        last = now;
    }
    return same >= 3 ? last : Bounds();
}

void TestSettingsWindowManager::close(QProcess &program, const QString &window, const QString &how)
{
    if (how == QLatin1String("Ctrl+Q")) {
        // Typed at the focus, not with --window: xdotool stops at the X error of a window that
        // went away before it let go of the keys, and they would stay pressed on the display.
        QVERIFY(!x(QStringLiteral("xdotool"),
                   {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}).isNull());
        QVERIFY(!x(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+q")}).isNull());
    } else {
        // The window manager's close: WM_DELETE_WINDOW, as its close button sends.
        const QString id = QStringLiteral("0x%1").arg(window.toULongLong(), 0, 16);
        QVERIFY(!x(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), id}).isNull());
    }
    // The program must end on its own with status 0, because callers read the pref file next and
    // expect the bounds it saved on its way out.
    QVERIFY2(program.waitForFinished(20000), "the program did not end after its window was closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Reads WindowLTWH from the JSON pref file. A missing file, a missing key or a value that is not
// an array gives empty bounds, and an element that is not an integer reads as 0.
Bounds TestSettingsWindowManager::savedBounds() const
{
    QFile file(prefFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Bounds bounds;
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).object().value("WindowLTWH").toArray();
    for (const QJsonValue &value : array)
        bounds << value.toInteger();
    return bounds;
}

void TestSettingsWindowManager::writeSavedBounds(const Bounds &bounds)
{
    // Creates config/familyfiler first, because the fresh home from init lacks it.
    QVERIFY(QDir().mkpath(QFileInfo(prefFile()).path()));
    QFile file(prefFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QJsonArray array;
    for (qint64 value : bounds)
        array.append(value);
    // The pref file holds only WindowLTWH and replaces any earlier file.
    file.write(QJsonDocument(QJsonObject{{"WindowLTWH", array}}).toJson());
}

void TestSettingsWindowManager::boundsHoldAcrossRestarts_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("quit with Ctrl+Q") << QStringLiteral("Ctrl+Q");
    QTest::newRow("closed by the window manager") << QStringLiteral("window manager");
}

// Three rounds of start, check and close on the same pref file: a frame that shifted by its
// decoration on each start would drift further each round, which a single round could miss.
void TestSettingsWindowManager::boundsHoldAcrossRestarts()
{
    QFETCH(QString, how);
    writeSavedBounds(kSaved);
    for (int round = 1; round <= 3; ++round) {
        // A new guard each round, so a failed check stops that round's program before the test
        // returns.
        ProcessGuard program;
        startProgram(program.process);
        const QString window = waitForWindow(program.process);
        QVERIFY2(!window.isEmpty(), qPrintable(QStringLiteral("round %1: no window").arg(round)));
        // The frame sits at the saved point, with the saved content size.
        const Bounds shown = settledBounds(window);
        QVERIFY2(WithinOnePixel(shown, kSaved),
                 qPrintable(QStringLiteral("round %1: shown at %2, saved %3")
                                .arg(round).arg(Describe(shown), Describe(kSaved))));
        close(program.process, window, how);
        // A failed QVERIFY inside close returns only from close, so this check ends the test as
        // well.
        if (QTest::currentTestFailed())
            return;
        const Bounds saved = savedBounds();
        QVERIFY2(WithinOnePixel(saved, kSaved),
                 qPrintable(QStringLiteral("round %1: saved %2, first saved %3")
                                .arg(round).arg(Describe(saved), Describe(kSaved))));
    }
}

void TestSettingsWindowManager::movedAndResizedReopensThere()
{
    Bounds moved;
    {
        ProcessGuard program;
        startProgram(program.process);
        const QString window = waitForWindow(program.process);
        QVERIFY(!window.isEmpty());
        const Bounds first = settledBounds(window);
        QVERIFY(!first.isEmpty());
        QVERIFY(!x(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), window,
                                               QStringLiteral("420"), QStringLiteral("260")}).isNull());
        QVERIFY(!x(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), window,
                                               QStringLiteral("560"), QStringLiteral("380")}).isNull());
        QElapsedTimer waited;
        waited.start();
        // Repeats until the width reads 560, because the two xdotool calls are separate and the
        // window can settle after the move but before the resize.
        do {
            moved = settledBounds(window);
        } while ((moved.isEmpty() || moved[2] != 560) && waited.elapsed() < 10000);
        // The height must be 380 too, and the bounds must differ from where the window first
        // appeared.
        QVERIFY2(!moved.isEmpty() && moved != first && moved[2] == 560 && moved[3] == 380,
                 qPrintable(Describe(first) + QLatin1String(" became ") + Describe(moved)));
        close(program.process, window, QStringLiteral("window manager"));
        if (QTest::currentTestFailed())
            return;
    }
    // The first program ended when the scope closed; its pref file must hold the bounds the window
    // was left at.
    const Bounds saved = savedBounds();
    QVERIFY2(WithinOnePixel(saved, moved),
             qPrintable(QStringLiteral("saved %1, left at %2").arg(Describe(saved), Describe(moved))));

    ProcessGuard program;
    startProgram(program.process);
    const QString window = waitForWindow(program.process);
    QVERIFY(!window.isEmpty());
    const Bounds reopened = settledBounds(window);
    QVERIFY2(WithinOnePixel(reopened, moved),
             qPrintable(QStringLiteral("reopened at %1, left at %2")
                            .arg(Describe(reopened), Describe(moved))));
    // Ends with Ctrl+Q this time, so that both ways of closing run within this test.
    close(program.process, window, QStringLiteral("Ctrl+Q"));
}

// A launcher groups a window under its entry by the window's class, and shows the entry's
// name beside the window's title: the two must agree.
void TestSettingsWindowManager::launcherEntryNamesTheWindow()
{
    // Each line with an '=' after its first character becomes a key and a value; header lines
    // without '=' are skipped, and a key that comes again replaces the earlier value.
    QFile entry(QStringLiteral(FF_SOURCE_DIR "/resources/io.github.familyfiler.FamilyFiler.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QHash<QString, QString> keys;
    for (const QByteArray &line : entry.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            keys.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }

    ProcessGuard program;
    startProgram(program.process);
    const QString window = waitForWindow(program.process);
    QVERIFY(!window.isEmpty());
    // WM_CLASS(STRING) = "instance", "class"
    const QString wmClass = x(QStringLiteral("xprop"), {QStringLiteral("-id"), window,
                                                        QStringLiteral("WM_CLASS")});
    const QRegularExpressionMatch names =
        QRegularExpression(QStringLiteral("= \"([^\"]*)\", \"([^\"]*)\"")).match(wmClass);
    QVERIFY2(names.hasMatch(), qPrintable(wmClass));
    QCOMPARE(keys.value(QStringLiteral("StartupWMClass")), names.captured(2));
    const QString title = x(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
    // Trimming removes the line break that xdotool prints after the title.
    QCOMPARE(keys.value(QStringLiteral("Name")), title.trimmed());
    close(program.process, window, QStringLiteral("window manager"));
}

QTEST_GUILESS_MAIN(TestSettingsWindowManager)
#include "tst_settings_windowmanager.moc"
