// SPDX-License-Identifier: GPL-3.0-or-later
// Tool runs and shell quoting, through the real /bin/sh.
#include "Platform.h"
#include "ToolRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// True while a process runs; a killed one that awaits its reaper does not count.
bool isRunning(pid_t pid)
{
    // Signal 0 only tests that the process exists and can be signalled; an unreaped zombie still
    // passes, hence the state check below.
    if (::kill(pid, 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process whose /proc entry cannot be opened counts as gone.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state follows the last ')', since the command name in parentheses may hold spaces or
    // ')': in "123 (sleep) Z …" the character at close + 2 is 'Z'.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

struct Ran
{
    bool started = false;
    // Stays -1 when Start fails; the test rows expect -1 also for a signal kill and a cut-off run.
    int status = -1; // Finish()'s answer
    QByteArray output;
};

// Reads a tool run to its end the way the engine does, cutting it off after
// timeoutMs.
Ran runToEnd(const QList<QByteArray> &argv, int timeoutMs = 60000, const QList<int> &inherited = {})
{
    Ran ran;
    Platform::ToolRun run;
    ran.started = run.Start(argv, inherited);
    if (!ran.started)
        return ran;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The limit is checked before each read, so a silent run ends no more than one ReadSome
        // call after the limit passes.
        if (clock.elapsed() > timeoutMs) {
            ran.status = run.Finish(true);
            return ran;
        }
        const Platform::ToolRun::Read read = run.ReadSome(ran.output, 50);
        // Stops on End, or when nothing is waiting and the tool has exited; a background child
        // still holding the output open would otherwise keep the loop reading until the limit.
        if (read == Platform::ToolRun::Read::End
            || (read == Platform::ToolRun::Read::Waiting && run.Exited()))
            break;
    }
    ran.status = run.Finish(false);
    return ran;
}

Ran shell(const QString &commandLine, int timeoutMs = 60000)
{
    // The command line goes to the shell as UTF-8 bytes.
    return runToEnd({"/bin/sh", "-c", commandLine.toUtf8()}, timeoutMs);
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_startFolder;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Saved for cleanupTestCase to restore.
        m_startFolder = QDir::currentPath();
        // A command smuggled through quoting would leave its file here.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_startFolder); }

    void shellQuoteIsOneLiteralWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "/fonts/Alpha.otf";
        QTest::newRow("empty") << "";
        QTest::newRow("space") << "/fonts/with space.otf";
        QTest::newRow("single quote") << "it's";
        QTest::newRow("quote breakout") << "'; touch PWNED; '";
        QTest::newRow("idiom inside") << "a'\\''b";
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("command substitution") << "$(touch PWNED)";
        QTest::newRow("variable") << "$HOME ${HOME}";
        QTest::newRow("backticks") << "`touch PWNED`";
        QTest::newRow("semicolon and pipe") << "a; touch PWNED | cat & x";
        QTest::newRow("newline") << "new\ntouch PWNED\n";
        QTest::newRow("leading dash") << "-n";
        QTest::newRow("backslash, glob, tilde") << "\\ * ? [a] ~";
        QTest::newRow("non-ASCII") << "\u30d5\u30a9\u30f3\u30c8 \u00e9 \U0001F600";
    }
    void shellQuoteIsOneLiteralWord()
    {
        QFETCH(QString, text);
        // The shell must see exactly one word, holding exactly the text.
        const Ran result = shell(QStringLiteral("set -- ") + Platform::ShellQuote(text)
                                 + QStringLiteral("; printf '%s|' \"$#\" \"$1\""));
        QCOMPARE(result.status, 0);
        // The shell must see one word that is exactly the text: for "it's" the output is
        // "1|it's|", and for the empty row "1||".
        QCOMPARE(result.output, QByteArray("1|" + text.toUtf8() + "|"));
        // Checked in the temporary folder made current in initTestCase.
        QVERIFY(!QFile::exists(QStringLiteral("PWNED")));
    }

    void toolRun_data()
    {
        QTest::addColumn<QByteArrayList>("argv");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("output");

        const auto sh = [](const QByteArray &commandLine) {
            return QByteArrayList{"/bin/sh", "-c", commandLine};
        };
        // Standard error is not collected; only "out" and "more" reach the output.
        QTest::newRow("standard output only") << sh("echo out; echo err >&2; echo more")
                                              << true << 0 << QByteArray("out\nmore\n");
        QTest::newRow("exit status") << sh("echo partial; exit 3") << true << 3
                                     << QByteArray("partial\n");
        // cat must see end of input at once; a run that left its input open would last until the
        // limit and give -1.
        QTest::newRow("no input to read") << QByteArrayList{"/bin/cat"} << true << 0 << QByteArray();
        // No shell is involved: each argument reaches echo as it stands, metacharacters and raw
        // byte alike.
        QTest::newRow("arguments are bytes, not words")
            << QByteArrayList{"/bin/echo", "$(touch PWNED) `touch PWNED`; x", "-\xff"} << true << 0
            << QByteArray("$(touch PWNED) `touch PWNED`; x -\xff\n");
        QTest::newRow("killed by a signal") << sh("kill -9 $$") << true << -1 << QByteArray();
        // Start fails, so the output stays empty and the status stays -1.
        QTest::newRow("no such tool") << QByteArrayList{"/no/such/tool", "-t", "name=3"} << false
                                      << -1 << QByteArray();
    }
    void toolRun()
    {
        QFETCH(QByteArrayList, argv);
        QFETCH(bool, started);
        QFETCH(int, status);
        QFETCH(QByteArray, output);
        const Ran result = runToEnd(argv);
        QCOMPARE(result.started, started);
        QCOMPARE(result.status, status);
        QCOMPARE(result.output, output);
        QVERIFY(!QFile::exists(QStringLiteral("PWNED")));
    }

    void wholeLargeOutputIsRead()
    {
        // Far more than a single read returns, so the loop must keep draining until End.
        const Ran result = runToEnd({"/usr/bin/head", "-c", "3000000", "/dev/zero"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.output.size(), 3000000);
    }

    // A descriptor handed on keeps its number in the tool, which can open it
    // as /proc/self/fd/N; the others of ours (close-on-exec) never reach it.
    void onlyHandedOnDescriptorsReachTheTool()
    {
        // Both are close-on-exec, so neither reaches the tool unless the run hands it on.
        const int handed = ::memfd_create("handed", MFD_CLOEXEC);
        const int kept = ::memfd_create("kept", MFD_CLOEXEC);
        QVERIFY(handed >= 0 && kept >= 0);
        QCOMPARE(::write(handed, "handed on\n", 10), ssize_t(10));
        QCOMPARE(::write(kept, "kept\n", 5), ssize_t(5));
        const Ran read = runToEnd({"/bin/cat", "/proc/self/fd/" + QByteArray::number(handed)},
                                  60000, {handed});
        QCOMPARE(read.status, 0);
        QCOMPARE(read.output, QByteArray("handed on\n"));
        // Only `handed` is passed on, so cat cannot open `kept`: a nonzero status and no output.
        const Ran refused = runToEnd({"/bin/cat", "/proc/self/fd/" + QByteArray::number(kept)},
                                     60000, {handed});
        QVERIFY(refused.status != 0);
        QCOMPARE(refused.output, QByteArray());
        ::close(handed);
        ::close(kept);
    }

    // A run that ends normally takes what it left in the background with it.
    void backgroundChildrenEndWithTheRun()
    {
        const QString pidFile = m_dir.filePath(QStringLiteral("background.pid"));
        // $! is the background sleep's process id, written to the file so the test can watch it.
        const Ran result = shell(QStringLiteral("sleep 60 & echo $! > ")
                                 + Platform::ShellQuote(pidFile) + QStringLiteral("; echo done"));
        QCOMPARE(result.status, 0);
        QCOMPARE(result.output, QByteArray("done\n"));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t sleeper = pid_t(file.readAll().trimmed().toInt());
        QVERIFY(sleeper > 0);
        // The sleeper's end may lag the run's end, hence the retry.
        QTRY_VERIFY(!isRunning(sleeper));
    }

    // A run cut off by the time limit ends everything the shell started.
    void timeLimitEndsTheWholeRun()
    {
        const QString pidFile = m_dir.filePath(QStringLiteral("sleeper.pid"));
        // `wait` keeps the shell alive for the sleep's 60 seconds, so only the 500 limit can end
        // this run.
        const Ran result = shell(QStringLiteral("sleep 60 & echo $! > ")
                                     + Platform::ShellQuote(pidFile) + QStringLiteral("; wait"),
                                 500);
        QCOMPARE(result.status, -1);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t sleeper = pid_t(file.readAll().trimmed().toInt());
        QVERIFY(sleeper > 0);
        QTRY_VERIFY(!isRunning(sleeper));
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
