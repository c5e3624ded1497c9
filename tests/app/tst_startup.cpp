// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program from its entry point, run as a separate process by the
// startup driver: the missing-tool path, a normal start and close, and a
// second start while one runs, over a session bus of the test's own.

#include "../support/PosixFiles.h"
#include "../support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The outcome of one finished run. The defaults of -1 and CrashExit remain when the run timed out
// and was killed. Every stdout line of the form "key: value" is split at its first ": " into seen;
// a multi-hash keeps every value of a repeated key.
struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QMultiHash<QString, QString> seen; // "key: value" lines of the driver
    QString output;
};

// The name the program is expected to own on the session bus. The desktop Open call addresses it,
// and secondStartAlone occupies it from another connection.
const QString kAppId = QStringLiteral("io.github.familyfiler.FamilyFiler");

// A start left running (FF_DRIVER_STAY): its lines as they come, and commands to it.
class Staying
{
public:
    // If the test left the child running, it is asked to close through its stdin and is killed
    // after 10 seconds, so it never outlives the test or its temporary folder.
    ~Staying()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        Send("close");
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }

    // The driver reads one command per newline-terminated line on its stdin.
    void Send(const QByteArray &command) { process.write(command + '\n'); }

    // The index of the first line `line` at or after `from`, waiting for it; -1 when it
    // does not come.
    qsizetype WaitFor(const QString &line, qsizetype from = 0)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            // Only whole lines are taken, trimmed. lines keeps growing across calls, so a later
            // wait can search from an index returned by an earlier one.
            while (process.canReadLine())
                lines << QString::fromUtf8(process.readLine()).trimmed();
            // Each pass rescans from `from`. For example, WaitFor("list-end: 1", listed) starts at
            // the earlier "list-end: 3" line, so it cannot match that line or anything before it.
            for (qsizetype i = from; i < lines.size(); ++i) {
                if (lines.at(i) == line)
                    return i;
            }
            // Thirty seconds in all, however many passes were made.
            if (clock.elapsed() > 30000)
                return -1;
            // Once the child has exited, no whole line remains and nothing is left unread, the
            // line can no longer come, so the wait ends without using up the 30 seconds.
            if (process.state() == QProcess::NotRunning && !process.canReadLine()) {
                // What it wrote last, unterminated or not.
                if (process.bytesAvailable() == 0)
                    return -1;
            }
            // Blocks for at most 50 ms, so the exit and timeout checks run regularly even when the
            // child is silent.
            process.waitForReadyRead(50);
        }
    }

    // The paths of the list that ends at line `end`, in the list's order.
    QList<QByteArray> Listed(qsizetype end) const
    {
        QList<QByteArray> paths;
        // Walks back from the line before `end` and stops at the previous "list-end" line, so only
        // this list's paths are taken even after earlier lists. prepend restores the printed
        // order, and mid(13) skips "listed-path: ". The percent-decoding yields raw bytes, so a
        // non-UTF-8 name compares byte for byte.
        for (qsizetype i = end - 1; i >= 0 && !lines.at(i).startsWith(QLatin1String("list-end")); --i) {
            if (lines.at(i).startsWith(QLatin1String("listed-path: ")))
                paths.prepend(QByteArray::fromPercentEncoding(lines.at(i).mid(13).toLatin1()));
        }
        return paths;
    }

    // Looks only at lines already read and does not wait, so callers use it after a WaitFor that
    // has read past the point in question.
    bool Contains(const QString &prefix, qsizetype from) const
    {
        for (qsizetype i = from; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(prefix))
                return true;
        }
        return false;
    }

    QProcess process;
    QStringList lines;
};

// Sorts a copy, for comparing lists whose order is not fixed, such as the paths found by walking a
// folder.
QList<QByteArray> sorted(QList<QByteArray> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void missingToolAlertsAndQuits_data();
    void missingToolAlertsAndQuits();
    void startAndClose_data();
    void startAndClose();
    void preferenceFileAcrossRuns_data();
    void preferenceFileAcrossRuns();
    void listsFontsGivenOnCommandLine();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void secondStartHandsItsPathsToTheFirst();
    void secondStartWithoutPathsBringsTheFirstToTheFront();
    void secondStartAlone_data();
    void secondStartAlone();
    void runUndoneAfterTheNextStart_data();
    void runUndoneAfterTheNextStart();

private:
    // The program started with FF_DRIVER_STAY, its window up.
    bool startStaying(Staying &first, const QString &program);
    // install(), and one.otf in the folder the program starts in.
    QString installWithAFont();
    // bin/<name>, share/familyfiler/ with the translation and libexec/familyfiler/
    // with the tool as asked.
    QString install(const QString &name, bool withSpot);
    // `display`: offscreen; without it no platform can open a window.
    // `byteArguments` follow `arguments`, as the exact bytes given.
    Run run(const QString &program, const QString &lang, bool quit = false,
            const QStringList &arguments = {}, bool display = true,
            const QList<QByteArray> &byteArguments = {});
    QProcessEnvironment environment(const QString &lang, bool quit = false,
                                    bool display = true) const;
    QString prefFile(const QString &name) const
    {
        // For example, "familyfiler" gives home/config/familyfiler/familyfiler.pref, inside the
        // XDG_CONFIG_HOME that every run is given.
        return mRoot->filePath(QStringLiteral("home/config/%1/%1.pref").arg(name));
    }

    // A new temporary folder for each test function and data row. It holds the home folders, the
    // installed tree and the fonts, so preferences and the undo journal carry over between starts
    // within one test but not between tests.
    std::unique_ptr<QTemporaryDir> mRoot;
};

void TestStartup::init()
{
    mRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(mRoot->isValid());
    // Created up front because it is every run's XDG_CONFIG_HOME.
    QVERIFY(QDir().mkpath(mRoot->filePath("home/config")));
}

// Returns an empty string on any failed step; every caller checks for this with QVERIFY before
// running anything.
QString TestStartup::install(const QString &name, bool withSpot)
{
    const QString bin = mRoot->filePath("tree/bin");
    const QString share = mRoot->filePath("tree/share/familyfiler");
    const QString tools = mRoot->filePath("tree/libexec/familyfiler");
    if (!QDir().mkpath(bin) || !QDir().mkpath(share) || !QDir().mkpath(tools))
        return {};
    const QString program = bin + QLatin1Char('/') + name;
    // The driver is copied under the name asked for, so a name such as "family filer.app" reaches
    // the window title and the About caption.
    if (!QFile::copy(QStringLiteral(FF_STARTUP_DRIVER), program))
        return {};
    const QDir translations(QStringLiteral(FF_RESOURCES_DIR));
    const QStringList qms = translations.entryList({QStringLiteral("familyfiler_*.qm")}, QDir::Files);
    // No translations at all counts as a failure, because the language rows depend on them.
    if (qms.isEmpty())
        return {};
    for (const QString &qm : qms) {
        if (!QFile::copy(translations.filePath(qm), share + QLatin1Char('/') + qm))
            return {};
    }
    // The tool is linked, not copied; startAndClose checks that the About box shows the link's
    // real target.
    if (withSpot && !QFile::link(QStringLiteral(FF_SPOT_PATH), tools + QLatin1String("/spot")))
        return {};
    return program;
}

QProcessEnvironment TestStartup::environment(const QString &lang, bool quit, bool display) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // offscreen lets windows open without any display server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!display) {
        // With xcb and no display variables, any attempt to open a window fails, so help and
        // version must finish without needing one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    env.insert(QStringLiteral("LANG"), lang);
    // Emptied so that values inherited from the test's own environment cannot outrank LANG.
    env.insert(QStringLiteral("LC_ALL"), QString());
    env.insert(QStringLiteral("LC_MESSAGES"), QString());
    env.insert(QStringLiteral("LANGUAGE"), QString());
    // Home and the XDG folders all lie under mRoot, so nothing from the user's own configuration
    // is read or written.
    env.insert(QStringLiteral("HOME"), mRoot->filePath("home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), mRoot->filePath("home/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), mRoot->filePath("home/data"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), mRoot->filePath("home/state"));
    // Removed first so an inherited value cannot make a run quit that was not meant to.
    env.remove(QStringLiteral("FF_DRIVER_QUIT"));
    if (quit)
        env.insert(QStringLiteral("FF_DRIVER_QUIT"), QStringLiteral("1"));
    return env;
}

Run TestStartup::run(const QString &program, const QString &lang, bool quit,
                     const QStringList &arguments, bool display,
                     const QList<QByteArray> &byteArguments)
{
    QProcess process;
    process.setProcessEnvironment(environment(lang, quit, display));
    // Relative arguments such as "single.otf" and "fonts" resolve against mRoot.
    process.setWorkingDirectory(mRoot->path());
    if (byteArguments.isEmpty()) {
        process.start(program, arguments);
    } else {
        // QProcess passes text only; xargs hands the program the exact bytes.
        process.start(QStringLiteral("xargs"), QStringList{QStringLiteral("-0"), program} + arguments);
        for (const QByteArray &argument : byteArguments)
            process.write(argument + '\0');
        process.closeWriteChannel();
    }
    Run result;
    // On timeout the child is killed and the defaults are returned, so the status check fails.
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus();
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    // For example, "box-text: spot ..." files its value under "box-text"; colon > 0 skips lines
    // with no key.
    const QStringList lines = result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon > 0)
            result.seen.insert(line.left(colon), line.mid(colon + 2));
    }
    return result;
}

void TestStartup::missingToolAlertsAndQuits_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("installHint");

    // In place: the test binaries' resources folder holds no tool.
    QTest::newRow("English, in place") << true << "C.UTF-8" << "Quit" << "Install the afdko-bin package.";
    QTest::newRow("Japanese") << false << "ja_JP.UTF-8" << QStringLiteral("終了")
                              << QStringLiteral("afdko-bin パッケージをインストールしてください。");
    QTest::newRow("Traditional Chinese") << false << "zh_TW.UTF-8" << QStringLiteral("結束")
                                         << QStringLiteral("請安裝 afdko-bin 套件。");
}

void TestStartup::missingToolAlertsAndQuits()
{
    QFETCH(bool, inPlace);
    QFETCH(QString, lang);
    QFETCH(QString, button);
    QFETCH(QString, installHint);
    // Run in place, the driver finds an empty tool folder. The other rows install a tree without
    // the tool link.
    const QString program = inPlace ? QStringLiteral(FF_STARTUP_DRIVER)
                                    : install(QStringLiteral("familyfiler"), false);
    QVERIFY(!program.isEmpty());

    const Run r = run(program, lang);
    QCOMPARE(r.status, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 0);
    // The alert's two fixed texts are Japanese in every language; its button and the
    // explanation's second line, naming the package to install, follow the language.
    QCOMPARE(r.seen.values("box-text"), QStringList{QStringLiteral("spot がありません。")});
    // "\\n" is a literal backslash and n: the driver prints the explanation's line break escaped,
    // so it stays on one output line.
    QCOMPARE(r.seen.value("box-info"), QStringLiteral("終了します。\\n") + installHint);
    QCOMPARE(r.seen.values("box-button"), QStringList{button});
    // No window title means the program quit before its main window opened.
    QVERIFY2(!r.seen.contains("window-title"), qPrintable(r.output));
    QCOMPARE(r.seen.value("exit"), QStringLiteral("0"));
}

void TestStartup::startAndClose_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("aboutCaption");
    QTest::addColumn<QString>("noWarranty");
    QTest::addColumn<bool>("quit");

    const QString english = QStringLiteral("ABSOLUTELY NO WARRANTY");
    // A name with a space and a ".app" suffix checks that the title and About caption use the file
    // name as it stands.
    QTest::newRow("English, window closed")
        << "family filer.app" << "C.UTF-8" << "&About family filer.app" << english << false;
    QTest::newRow("Japanese, window closed")
        << "familyfiler" << "ja_JP.UTF-8" << QStringLiteral("familyfiler について(&A)") << QStringLiteral("無保証")
        << false;
    QTest::newRow("Korean, window closed")
        << "familyfiler" << "ko_KR.UTF-8" << QStringLiteral("familyfiler 정보(&A)")
        << QStringLiteral("어떠한 보증도 제공하지 않습니다") << false;
    // With FF_DRIVER_QUIT the run ends by quitting, and the checks below expect "quitting" rather
    // than "closing".
    QTest::newRow("quit with the window open")
        << "familyfiler" << "C.UTF-8" << "&About familyfiler" << english << true;
}

void TestStartup::startAndClose()
{
    QFETCH(QString, name);
    QFETCH(QString, lang);
    QFETCH(QString, aboutCaption);
    QFETCH(QString, noWarranty);
    QFETCH(bool, quit);
    const QString program = install(name, true);
    QVERIFY(!program.isEmpty());

    const Run r = run(program, lang, quit);
    QCOMPARE(r.status, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(!r.seen.values("box-text").contains(QStringLiteral("spot がありません。")),
             qPrintable(r.output));
    QCOMPARE(r.seen.value("window-title"), name);
    // The content size of a first start with no preference file.
    QCOMPARE(r.seen.value("content-size"), QStringLiteral("460x300"));
    QCOMPARE(r.seen.value("about-caption"), aboutCaption);
    // The About box names the program, its version and its notice.
    const QString about = r.seen.value("box-text");
    QVERIFY2(about.contains(name) && about.contains(QLatin1String("3.2.2")), qPrintable(about));
    // Under it: the licence, with the warranty disclaimer in the user's language, and
    // the spot in use, its version and where it really is (the link followed).
    const QStringList details = r.seen.value("box-info").split(QLatin1String("\\n"));
    QVERIFY2(details.size() == 4, qPrintable(details.join(QLatin1Char('|'))));
    QVERIFY(details[0].contains(QLatin1String("GPL-3.0-or-later")));
    QVERIFY2(details[0].contains(noWarranty), qPrintable(details[0]));
    // For example, ": spot 4.0.1" matches; at least one dotted part after the first number is
    // required.
    QVERIFY2(QRegularExpression(QStringLiteral(": spot \\d+(\\.\\d+)+$")).match(details[2]).hasMatch(),
             qPrintable(details[2]));
    // Compared with the canonical path because install made the tool a link.
    QCOMPARE(details[3], QFileInfo(QStringLiteral(FF_SPOT_PATH)).canonicalFilePath());
    QVERIFY(r.seen.contains(quit ? "quitting" : "closing"));
    QCOMPARE(r.seen.value("exit"), QStringLiteral("0"));

    // Closing the window (or quitting) ended the program and wrote the
    // preference file, with the bounds the window recorded as it closed: its
    // width, not the 600 of the first start's defaults.
    QString prefFile;
    // Found by name anywhere under home, and only the first match is read.
    QDirIterator it(mRoot->filePath("home"), {name + QLatin1String(".pref")}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (it.hasNext())
        prefFile = it.next();
    QVERIFY2(!prefFile.isEmpty(), "no preference file written");
    QFile file(prefFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray bounds = QJsonDocument::fromJson(file.readAll()).object().value("WindowLTWH").toArray();
    QCOMPARE(bounds.size(), 4);
    QCOMPARE(bounds.at(2).toInteger(), 460);
    // The recorded height is only required to be at least the content height of 300.
    QVERIFY(bounds.at(3).toInteger() >= 300);
}

void TestStartup::preferenceFileAcrossRuns_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("bounds"); // as the window opens; empty: its own first-start size

    // The unknown "Other" member must still be in the file after the program rewrites it.
    QTest::newRow("saved bounds, another member")
        << QByteArray(R"({ "WindowLTWH": [120, 90, 640, 420], "Other": ["kept", 1] })")
        << "120,90,640,420";
    // An unreadable file or a too-short array falls back to the first-start size, and the file
    // must hold valid JSON afterwards.
    QTest::newRow("not JSON") << QByteArray("garbage{") << QString();
    QTest::newRow("short array") << QByteArray(R"({"WindowLTWH": [120, 90]})") << QString();
}

void TestStartup::preferenceFileAcrossRuns()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, bounds);
    const QString program = install(QStringLiteral("familyfiler"), true);
    QVERIFY(!program.isEmpty());
    const QString path = prefFile(QStringLiteral("familyfiler"));
    // The folder is made first, because the file is written before the program has ever run.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(stored);
    file.close();

    const Run first = run(program, QStringLiteral("C.UTF-8"));
    QCOMPARE(first.exitCode, 0);
    // Printed as left, top, width and height, such as "120,90,640,420".
    const QString opened = first.seen.value("window-bounds");
    if (!bounds.isEmpty())
        QCOMPARE(opened, bounds);
    else
        QCOMPARE(first.seen.value("content-size"), QStringLiteral("460x300"));

    // The file now holds valid JSON with the window's bounds, and the next
    // start opens the window exactly there.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonObject saved = QJsonDocument::fromJson(file.readAll(), &error).object();
    file.close();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray ltwh = saved.value("WindowLTWH").toArray();
    QCOMPARE(ltwh.size(), 4);
    // The saved array is rebuilt in the same comma-joined form, so the file must hold the bounds
    // the window opened with.
    QCOMPARE(QStringLiteral("%1,%2,%3,%4").arg(ltwh[0].toInteger()).arg(ltwh[1].toInteger())
                 .arg(ltwh[2].toInteger()).arg(ltwh[3].toInteger()),
             opened);
    if (stored.contains("Other"))
        QCOMPARE(saved.value("Other").toArray(), (QJsonArray{QStringLiteral("kept"), 1}));

    const Run second = run(program, QStringLiteral("C.UTF-8"));
    QCOMPARE(second.exitCode, 0);
    // The second start must open exactly where the first was saved.
    QCOMPARE(second.seen.value("window-bounds"), opened);
}

void TestStartup::listsFontsGivenOnCommandLine()
{
    const QString program = install(QStringLiteral("familyfiler"), true);
    QVERIFY(!program.isEmpty());
    // A font, and a folder whose fonts are found at any depth; its link and
    // its other files are left out.
    const QString fonts = mRoot->filePath("fonts");
    QVERIFY(QDir().mkpath(fonts + QLatin1String("/deep/er")));
    QVERIFY(QDir().mkpath(mRoot->filePath("elsewhere")));
    const QString latin = QStringLiteral(FF_FIXTURES_DIR "/latin.ttf");
    QVERIFY(QFile::copy(latin, fonts + QLatin1String("/Font10.ttf")));
    QVERIFY(QFile::copy(latin, fonts + QLatin1String("/font9.TTF")));
    QVERIFY(QFile::copy(latin, fonts + QLatin1String("/deep/er/alpha.otf")));
    QVERIFY(QFile::copy(latin, fonts + QLatin1String("/notes.txt")));
    QVERIFY(QFile::copy(latin, mRoot->filePath("elsewhere/hidden.ttf")));
    // A link to a folder outside: hidden.ttf must not be listed, and neither must notes.txt.
    QVERIFY(QFile::link(mRoot->filePath("elsewhere"), fonts + QLatin1String("/linked")));
    QVERIFY(QFile::copy(latin, mRoot->filePath("single.otf")));

    // Relative to the folder the program starts in.
    const Run r = run(program, QStringLiteral("C.UTF-8"), false,
                      {QStringLiteral("single.otf"), fonts});
    QCOMPARE(r.exitCode, 0);
    // In the order the driver saw them (the hash keeps no order).
    QStringList listed;
    for (const QString &line : r.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("listed: ")))
            listed << line.mid(8);
    }
    // font9.TTF comes before Font10.ttf and alpha.otf comes first. A plain byte-wise sort would
    // put the uppercase F first and 10 before 9, so case is ignored and digit runs are compared as
    // numbers.
    QCOMPARE(listed,
             (QStringList{QStringLiteral("alpha.otf"), QStringLiteral("font9.TTF"),
                          QStringLiteral("Font10.ttf"), QStringLiteral("single.otf")}));
    QCOMPARE(r.seen.value("window-icon"), QStringLiteral("set"));
}

void TestStartup::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--version") << "--version"
                               << "familyfiler 3.2.2\nCopyright 2026 the familyfiler developers.\n"
                                  "License GPL-3.0-or-later: ";
    QTest::newRow("-v") << "-v" << "familyfiler 3.2.2";
    QTest::newRow("--help") << "--help" << "[FILE|FOLDER]...";
}

void TestStartup::helpAndVersionNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    // The real application binary is used, not the driver, with no display, so these options must
    // be handled before any window is needed.
    const Run r = run(QStringLiteral(FF_APP_BINARY), QStringLiteral("C.UTF-8"), false, {option},
                      false);
    QCOMPARE(r.status, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.output.contains(expected), qPrintable(r.output));
}

bool TestStartup::startStaying(Staying &first, const QString &program)
{
    QProcessEnvironment env = environment(QStringLiteral("C.UTF-8"));
    // FF_DRIVER_STAY keeps the program running and reading commands; the "ready" line means its
    // window is up.
    env.insert(QStringLiteral("FF_DRIVER_STAY"), QStringLiteral("1"));
    first.process.setProcessEnvironment(env);
    first.process.setWorkingDirectory(mRoot->path());
    first.process.start(program, QStringList());
    return first.WaitFor(QStringLiteral("ready: familyfiler")) >= 0;
}

QString TestStartup::installWithAFont()
{
    const QString program = install(QStringLiteral("familyfiler"), true);
    // Written as raw bytes to a path encoded by QFile::encodeName.
    const bool font = PosixFiles::writeBytes(QFile::encodeName(mRoot->filePath("one.otf")),
                                             PosixFiles::readAll(FF_FIXTURES_DIR "/latin.ttf"));
    return font ? program : QString();
}

void TestStartup::secondStartHandsItsPathsToTheFirst()
{
    PrivateBus bus;
    // Started before either program, so the first start can own the name on this bus.
    QVERIFY(bus.StartDaemon());
    const QString program = install(QStringLiteral("familyfiler"), true);
    QVERIFY(!program.isEmpty());
    const QByteArray root = QFile::encodeName(mRoot->path());
    const QByteArray latin = PosixFiles::readAll(FF_FIXTURES_DIR "/latin.ttf");
    QVERIFY(QDir().mkpath(mRoot->filePath("fonts/deep")));
    QVERIFY(PosixFiles::writeBytes(root + "/fonts/Font10.ttf", latin));
    QVERIFY(PosixFiles::writeBytes(root + "/fonts/deep/alpha.otf", latin));
    QVERIFY(PosixFiles::writeBytes(root + "/fonts/notes.txt", latin));
    // Latin-1 bytes: not UTF-8.
    const QByteArray odd = root + "/caf\xe9 \"$(x)\".otf";
    QVERIFY(PosixFiles::writeBytes(odd, latin));

    Staying first;
    QVERIFY(startStaying(first, program));

    // A folder, relative to where the second start runs, and a file by its bytes.
    const Run second = run(program, QStringLiteral("C.UTF-8"), false, {QStringLiteral("fonts")},
                           true, {odd});
    QCOMPARE(second.status, QProcess::NormalExit);
    QCOMPARE(second.exitCode, 0);
    // It opened no window of its own.
    QVERIFY2(!second.seen.contains("window-title"), qPrintable(second.output));

    // The first lists them as a drop of them would.
    const qsizetype listed = first.WaitFor(QStringLiteral("list-end: 3"));
    QVERIFY2(listed >= 0, qPrintable(first.lines.join(QLatin1Char('\n'))));
    QCOMPARE(sorted(first.Listed(listed)),
             sorted({odd, root + "/fonts/Font10.ttf", root + "/fonts/deep/alpha.otf"}));

    // Desktops hand files over the same way, as file URIs.
    QDBusConnection desktop =
        QDBusConnection::connectToBus(QString::fromUtf8(bus.Address()), QStringLiteral("desktop"));
    QDBusMessage open = QDBusMessage::createMethodCall(
        kAppId, QStringLiteral("/io/github/familyfiler/FamilyFiler"),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
    // Every byte but "/" is percent-encoded, so the Latin-1 byte travels as %E9 inside an ASCII
    // URI.
    open << QStringList{QString::fromLatin1("file://" + odd.toPercentEncoding("/"))}
         << QVariantMap();
    // A reply rather than an error shows that the running program accepted the call.
    QCOMPARE(desktop.call(open).type(), QDBusMessage::ReplyMessage);
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    // Searched from the first list's end line, so the earlier list cannot satisfy it.
    const qsizetype reopened = first.WaitFor(QStringLiteral("list-end: 1"), listed);
    QVERIFY(reopened >= 0);
    QCOMPARE(first.Listed(reopened), QList<QByteArray>{odd});

    first.Send("close");
    QVERIFY(first.WaitFor(QStringLiteral("exit: 0")) >= 0);
    QVERIFY(first.process.waitForFinished(10000));
    QCOMPARE(first.process.exitCode(), 0);
}

void TestStartup::secondStartWithoutPathsBringsTheFirstToTheFront()
{
    PrivateBus bus;
    QVERIFY(bus.StartDaemon());
    const QString program = installWithAFont();
    QVERIFY(!program.isEmpty());
    Staying first;
    QVERIFY(startStaying(first, program));
    // Gives the first start a list, so that the check at the end can show the list was left alone.
    const Run listing = run(program, QStringLiteral("C.UTF-8"), false, {QStringLiteral("one.otf")});
    QCOMPARE(listing.exitCode, 0);
    const qsizetype listed = first.WaitFor(QStringLiteral("list-end: 1"));
    QVERIFY(listed >= 0);
    // Another window is made active, so the later "active: familyfiler" line can only come from
    // being raised.
    first.Send("blur");
    const qsizetype blurred = first.WaitFor(QStringLiteral("active: other"), listed);
    QVERIFY(blurred >= 0);

    const Run second = run(program, QStringLiteral("C.UTF-8"));
    QCOMPARE(second.exitCode, 0);
    QVERIFY2(!second.seen.contains("window-title"), qPrintable(second.output));
    QVERIFY2(first.WaitFor(QStringLiteral("active: familyfiler"), blurred) >= 0,
             qPrintable(first.lines.join(QLatin1Char('\n'))));
    // The list stays as it was.
    QVERIFY(!first.Contains(QStringLiteral("list-end"), blurred));
}

void TestStartup::secondStartAlone_data()
{
    QTest::addColumn<bool>("newWindow");
    // --new-window: a window of its own beside the running one, which is not asked.
    QTest::newRow("--new-window") << true;
    // Something else holds the name and does not answer as the program does.
    QTest::newRow("the name held by another program") << false;
}

void TestStartup::secondStartAlone()
{
    QFETCH(bool, newWindow);
    PrivateBus bus;
    QVERIFY(bus.StartDaemon());
    const QString program = installWithAFont();
    QVERIFY(!program.isEmpty());
    Staying first;
    QDBusConnection stranger =
        QDBusConnection::connectToBus(QString::fromUtf8(bus.Address()), QStringLiteral("stranger"));
    if (newWindow)
        QVERIFY(startStaying(first, program));
    else
        QVERIFY(stranger.registerService(kAppId));

    QStringList arguments{QStringLiteral("one.otf")};
    if (newWindow)
        arguments.prepend(QStringLiteral("--new-window"));
    const Run second = run(program, QStringLiteral("C.UTF-8"), false, arguments);
    // Frees the name once the second start has finished.
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.seen.value("window-title"), QStringLiteral("familyfiler"));
    // The second start opened its own window and listed the file itself.
    QCOMPARE(second.seen.values("listed"), QStringList{QStringLiteral("one.otf")});
    if (newWindow)
        QVERIFY(!first.Contains(QStringLiteral("list-end"), 0));
}

void TestStartup::runUndoneAfterTheNextStart_data()
{
    QTest::addColumn<int>("fonts");
    QTest::addColumn<bool>("closedMidway");
    QTest::newRow("run to its end") << 2 << false;
    // Enough fonts that the window closes while they move: the run ends
    // after the font in hand, and what it moved is undone in the next start.
    QTest::newRow("closed during the run") << 1500 << true;
}

// A run made in one start is offered by Edit > Undo in the next, and put
// back by it: the journal outlives the program.
void TestStartup::runUndoneAfterTheNextStart()
{
    QFETCH(int, fonts);
    QFETCH(bool, closedMidway);
    const QString program = install(QStringLiteral("familyfiler"), true);
    QVERIFY(!program.isEmpty());
    const QDir folder(mRoot->filePath("fonts"));
    QVERIFY(QDir().mkpath(folder.path()));
    for (int i = 0; i < fonts; ++i)
        QVERIFY(QFile::copy(QStringLiteral(FF_FIXTURES_DIR "/latin.ttf"),
                            folder.filePath(QStringLiteral("f%1.ttf").arg(i, 4, 10, QLatin1Char('0')))));
    // Every entry, folders included, as sorted relative paths, for comparing the folder before the
    // run and after the undo.
    const auto files = [&] {
        QStringList found;
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << folder.relativeFilePath(it.next());
        found.sort();
        return found;
    };
    // Counts the files inside the family folder the run files them into.
    const auto filed = [&] {
        return int(QDir(folder.filePath("Latin Sans")).entryList(QDir::Files).size());
    };
    const QStringList before = files();
    // Counts appear as the program formats them in English, so 1500 becomes "1,500".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QProcessEnvironment env = environment(QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("FF_DRIVER_STAY"), QStringLiteral("1"));

    {
        Staying first;
        first.process.setProcessEnvironment(env);
        first.process.setWorkingDirectory(mRoot->path());
        first.process.start(program, {folder.path()});
        const QString count = english.toString(fonts);
        // The run is started only once the scan has counted every font.
        QVERIFY2(first.WaitFor(QStringLiteral("status: %1 fonts: %1 to file").arg(count)) >= 0,
                 qPrintable(first.lines.join(QLatin1Char('\n')).right(2000)));
        // A first start with no journal has nothing to undo.
        QVERIFY(first.WaitFor(QStringLiteral("undo-item: &Undo (disabled)")) >= 0);
        first.Send("run");
        if (closedMidway) {
            // Closes as soon as the first font has been filed, while the rest are still moving.
            QTRY_VERIFY_WITH_TIMEOUT(filed() > 0, 30000);
            first.Send("close");
        } else {
            QVERIFY(first.WaitFor(QStringLiteral("status: Completed: %1 filed").arg(count)) >= 0);
            first.Send("close");
        }
        QVERIFY(first.WaitFor(QStringLiteral("exit: 0")) >= 0);
        QVERIFY(first.process.waitForFinished(10000));
    }
    // Counted after the first start has exited, so it shows what was left filed.
    const int moved = filed();
    QVERIFY(moved > 0);
    if (!closedMidway)
        QCOMPARE(moved, fonts);
    // Each font is either still in place or filed, plus the one family folder, so nothing was lost
    // or duplicated.
    QCOMPARE(files().size(), fonts + 1); // and the family folder

    Staying second;
    second.process.setProcessEnvironment(env);
    second.process.setWorkingDirectory(mRoot->path());
    second.process.start(program, QStringList());
    QVERIFY(second.WaitFor(QStringLiteral("ready: familyfiler")) >= 0);
    // Singular for one font, otherwise the plural with the grouped count, for example "&Undo
    // Filing of 1,500 Fonts".
    const QString caption = moved == 1 ? QStringLiteral("&Undo Filing of 1 Font")
                                       : QStringLiteral("&Undo Filing of %1 Fonts").arg(english.toString(moved));
    QVERIFY2(second.WaitFor(QStringLiteral("undo-item: ") + caption) >= 0,
             qPrintable(second.lines.join(QLatin1Char('\n'))));
    second.Send("undo");
    QVERIFY2(second.WaitFor(QStringLiteral("status: Undone: %1 put back").arg(english.toString(moved))) >= 0,
             qPrintable(second.lines.join(QLatin1Char('\n'))));
    // Every font is back where it was and the family folder is gone.
    QCOMPARE(files(), before);
    // After the undo there is nothing left to undo.
    QVERIFY(second.WaitFor(QStringLiteral("undo-item: &Undo (disabled)")) >= 0);
    second.Send("close");
    QVERIFY(second.WaitFor(QStringLiteral("exit: 0")) >= 0);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
