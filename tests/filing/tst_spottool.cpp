// SPDX-License-Identifier: GPL-3.0-or-later
// Finding spot the one way the window and familyfiler-cli both do, and
// reading its version, with the real tool and with scripts in its place.
#include "../support/FileOne.h"
#include "Platform.h"
#include "SpotTool.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Each test function gets a new temporary folder, and toolPath is "spot" inside it. The previous
// folder is deleted when init replaces the pointer.
class TestSpotTool : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

    QString toolPath() const { return m_folder->filePath(QStringLiteral("spot")); }

    // Prepends a /bin/sh line and grants the owner read, write and execute. Returns false if the
    // file cannot be opened or its permissions cannot be set; the result of write is not checked.
    bool writeScript(const QByteArray &body)
    {
        QFile script(toolPath());
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write("#!/bin/sh\n" + body);
        script.close();
        return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void existenceDecides_data()
    {
        QTest::addColumn<QString>("tool"); // what stands at <folder>/spot
        QTest::addColumn<bool>("found");
        QTest::newRow("link to the tool") << "link" << true;
        QTest::newRow("not executable") << "plain copy" << true;
        // Nothing is written at toolPath.
        QTest::newRow("missing") << "" << false;
        QTest::newRow("dangling link") << "dangling" << false;
    }
    void existenceDecides()
    {
        QFETCH(QString, tool);
        QFETCH(bool, found);
        if (tool == QLatin1String("link"))
            QVERIFY(QFile::link(QStringLiteral(FF_SPOT_PATH), toolPath()));
        else if (tool == QLatin1String("dangling"))
            QVERIFY(QFile::link(m_folder->filePath(QStringLiteral("gone")), toolPath()));
        else if (tool == QLatin1String("plain copy"))
            QVERIFY(QFile::copy(QStringLiteral(FF_SPOT_PATH), toolPath()));

        // The path is reported even when nothing is found. In every row it is the folder plus
        // "/spot".
        const Filing::SpotPlace place = Filing::LocateSpot(m_folder->path());
        QCOMPARE(place.found, found);
        QCOMPARE(place.path, QFile::encodeName(toolPath()));
    }

    void theProgramsToolFolderByDefault()
    {
        QCOMPARE(Filing::LocateSpot().path, QFile::encodeName(Platform::ToolFolder()) + "/spot");
    }

    // Present but not executable passes the check; every run then fails.
    void nonExecutableToolFilesNothing()
    {
        QVERIFY(QFile::copy(QStringLiteral(FF_SPOT_PATH), toolPath()));
        // Removes every execute bit from the copy, so the lookup still finds the file but running
        // it cannot succeed.
        QVERIFY(QFile::setPermissions(toolPath(), QFile::ReadOwner | QFile::WriteOwner));
        const Filing::SpotPlace place = Filing::LocateSpot(m_folder->path());
        QVERIFY(place.found);

        QTemporaryDir fonts;
        QVERIFY(fonts.isValid());
        const QString font = fonts.filePath(QStringLiteral("latin.ttf"));
        QVERIFY(QFile::copy(QStringLiteral(FF_FIXTURES_DIR "/latin.ttf"), font));
        QCOMPARE(Filing::CodeName(fileOne(place.path, QFile::encodeName(font)).code), "tool-failed");
        // No family folder or other entry may appear next to the font.
        QCOMPARE(QDir(fonts.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"latin.ttf"});
    }

    void versionOfTheRealTool()
    {
        const QString version = Filing::SpotVersion(QByteArrayLiteral(FF_SPOT_PATH));
        // Requires at least two groups of digits joined by dots, for example "1.2.345".
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)+$")).match(version).hasMatch(),
                 qPrintable(version));
    }

    void versionFromWhatTheToolPrints_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: no tool at all
        QTest::addColumn<QString>("version");
        // The script exits 9 unless its first argument is -u, so this row passes only if
        // SpotVersion runs the tool with -u.
        QTest::newRow("usage text") << QByteArray("[ \"$1\" = -u ] || exit 9\n"
                                                  "printf 'Usage: spot\\n\\nVersion:\\n    1.2.345\\n'\n")
                                    << "1.2.345";
        // Only the line after "Version:" counts, with its leading spaces dropped; the lines that
        // follow are ignored.
        QTest::newRow("version, then more") << QByteArray("printf 'Version:\\n 7.0\\nSupported tables:\\n'\n")
                                            << "7.0";
        QTest::newRow("no version") << QByteArray("echo 'Usage: spot'\n") << "";
        // Text that is not digits and dots gives an empty version.
        QTest::newRow("not a version") << QByteArray("printf 'Version:\\n <b>$(x)</b>\\n'\n") << "";
        QTest::newRow("failing tool") << QByteArray("exit 1\n") << "";
        // The header is printed but the process never ends, so the empty result relies on the
        // limit passed as SpotVersion's second argument below.
        QTest::newRow("never ends") << QByteArray("printf 'Version:\\n'; exec sleep 30\n") << "";
        QTest::newRow("missing tool") << QByteArray() << "";
    }
    void versionFromWhatTheToolPrints()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, version);
        // An empty script leaves no file at toolPath, which gives the "missing tool" row.
        if (!script.isEmpty())
            QVERIFY(writeScript(script));
        QCOMPARE(Filing::SpotVersion(QFile::encodeName(toolPath()), 500), version);
    }
};

QTEST_GUILESS_MAIN(TestSpotTool)
#include "tst_spottool.moc"
