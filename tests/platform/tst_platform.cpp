// Shell quoting and the shell runner, through the real /bin/sh.
#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// True while a process runs; a killed one that awaits its reaper does not count.
bool isRunning(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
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
        const Platform::ShellResult result = Platform::RunShell(
            QStringLiteral("set -- ") + Platform::ShellQuote(text)
            + QStringLiteral("; printf '%s|' \"$#\" \"$1\""));
        QVERIFY(result.finished);
        QCOMPARE(result.exitStatus, 0);
        QCOMPARE(result.output, QByteArray("1|" + text.toUtf8() + "|"));
        QVERIFY(!QFile::exists(QStringLiteral("PWNED")));
    }

    void runShell_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QByteArray>("output");

        QTest::newRow("standard output only") << "echo out; echo err >&2; echo more"
                                              << true << 0 << QByteArray("out\nmore\n");
        QTest::newRow("exit status") << "echo partial; exit 3" << true << 3
                                     << QByteArray("partial\n");
        QTest::newRow("no input to read") << "cat" << true << 0 << QByteArray();
        QTest::newRow("command not found") << "/no/such/tool -t name=3 x" << true << 127
                                           << QByteArray();
        QTest::newRow("killed by a signal") << "kill -9 $$" << false << -1 << QByteArray();
    }
    void runShell()
    {
        QFETCH(QString, command);
        QFETCH(bool, finished);
        QFETCH(int, exitStatus);
        QFETCH(QByteArray, output);
        const Platform::ShellResult result = Platform::RunShell(command);
        QCOMPARE(result.finished, finished);
        QCOMPARE(result.exitStatus, exitStatus);
        QCOMPARE(result.output, output);
    }

    void wholeLargeOutputIsRead()
    {
        const Platform::ShellResult result =
            Platform::RunShell(QStringLiteral("head -c 3000000 /dev/zero"));
        QVERIFY(result.finished);
        QCOMPARE(result.output.size(), 3000000);
    }

    // A run that ends normally takes what it left in the background with it.
    void backgroundChildrenEndWithTheRun()
    {
        const QString pidFile = m_dir.filePath(QStringLiteral("background.pid"));
        const Platform::ShellResult result = Platform::RunShell(
            QStringLiteral("sleep 60 & echo $! > ") + Platform::ShellQuote(pidFile)
            + QStringLiteral("; echo done"));
        QVERIFY(result.finished);
        QCOMPARE(result.output, QByteArray("done\n"));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t sleeper = pid_t(file.readAll().trimmed().toInt());
        QVERIFY(sleeper > 0);
        QTRY_VERIFY(!isRunning(sleeper));
    }

    // A run cut off by the time limit ends everything the shell started.
    void timeLimitEndsTheWholeRun()
    {
        const QString pidFile = m_dir.filePath(QStringLiteral("sleeper.pid"));
        const Platform::ShellResult result = Platform::RunShell(
            QStringLiteral("sleep 60 & echo $! > ") + Platform::ShellQuote(pidFile)
                + QStringLiteral("; wait"),
            500);
        QVERIFY(!result.finished);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t sleeper = pid_t(file.readAll().trimmed().toInt());
        QVERIFY(sleeper > 0);
        QTRY_VERIFY(!isRunning(sleeper));
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
