// Filing one font with the real spot on real font files, each case in a fresh
// folder of its own (fixtures are copied, never filed in place).
#include "../support/FileOne.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kSpot = QStringLiteral(FF_SPOT_PATH);
const QString kLatin = QStringLiteral("Latin Sans");

QString fixturePath(const QString &fixture)
{
    return fixture.startsWith(QLatin1Char('/')) ? fixture
                                                : QStringLiteral(FF_FIXTURES_DIR "/") + fixture;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::NewOnly) && file.write(data) == data.size();
}

bool filed(const QString &spot, const QString &font)
{
    return fileOne(spot, font).code == Filing::Code::Filed;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                  | QDir::System);
}

} // namespace

class TestFileFont : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_dir;
    QString m_startFolder;

    // Copies a fixture font to folder/name (folder relative to the case's folder).
    QString place(const QString &fixture, const QString &name, const QString &folder = QString())
    {
        const QString target = folder.isEmpty() ? m_dir : m_dir + QLatin1Char('/') + folder;
        QDir().mkpath(target);
        const QString path = target + QLatin1Char('/') + name;
        if (!QFile::copy(fixturePath(fixture), path))
            qFatal("cannot copy fixture %s", qPrintable(fixture));
        return path;
    }

    // A command smuggled in through a name would have created a file "PWNED"
    // in the working folder (the case's folder) or next to the font.
    bool anyCommandRan() const
    {
        QDirIterator it(m_dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (QFileInfo(it.next()).fileName() == QLatin1String("PWNED"))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(kSpot).isExecutable(), qPrintable(kSpot));
        m_startFolder = QDir::currentPath();
    }

    void init()
    {
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        m_dir = m_temp->path();
        QVERIFY(QDir::setCurrent(m_dir));
    }

    void cleanup()
    {
        QDir::setCurrent(m_startFolder);
        m_temp.reset();
    }

    void filesByFamily_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("family"); // empty: the font stays and nothing is created

        QTest::newRow("Latin") << "latin.ttf" << kLatin;
        QTest::newRow("typographic family, CFF") << "alpha.otf" << "Alpha";
        QTest::newRow("Japanese 16/411") << "japanese.otf" << "\u30a2\u30eb\u30d5\u30a1";
        QTest::newRow("Korean 16/412") << "korean.ttf" << "\ubca0\ud0c0";
        QTest::newRow("Chinese 16/804") << "chinese_prc.ttf" << "\u4f3d\u9a6c";
        QTest::newRow("Chinese 16/404") << "chinese_tw.ttf" << "\u4f3d\u746a";
        QTest::newRow("comma in the Windows name") << "comma.ttf" << "Comma Family";
        QTest::newRow("emoji") << "emoji.ttf" << "Smile \U0001F600";
        QTest::newRow("shell syntax in the name")
            << "shell_name.ttf" << "$(touch PWNED) `touch PWNED`; rm -rf x";
        QTest::newRow("Debian's DejaVu Sans")
            << "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" << "DejaVu Sans";

        QTest::newRow("comma in the only name") << "comma_only.ttf" << "";
        QTest::newRow("AC/DC") << "acdc.ttf" << "";
        QTest::newRow("..") << "dotdot.ttf" << "";
        QTest::newRow(".") << "dot.ttf" << "";
        QTest::newRow("NUL in the name") << "nul.ttf" << "";
        QTest::newRow("later empty name") << "empty_name.ttf" << "";
        QTest::newRow("no family name") << "no_family.ttf" << "";
    }
    void filesByFamily()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, family);
        if (!QFileInfo::exists(fixturePath(fixture)))
            QSKIP("font not installed");
        const QString name = QFileInfo(fixture).fileName();
        const QString font = place(fixture, name);

        const bool moved = filed(kSpot, font);

        if (family.isEmpty()) {
            QVERIFY(!moved);
            QCOMPARE(entries(m_dir), QStringList{name});
        } else {
            QVERIFY(moved);
            QCOMPARE(entries(m_dir), QStringList{family});
            QCOMPARE(entries(m_dir + QLatin1Char('/') + family), QStringList{name});
            QCOMPARE(contents(m_dir + QLatin1Char('/') + family + QLatin1Char('/') + name),
                     contents(fixturePath(fixture)));
        }
        QVERIFY(!anyCommandRan());
    }

    // With a folder "AC" present, the name "AC/DC" must still not reach into it.
    void slashInNameNeverReachesASubfolder()
    {
        const QString font = place("acdc.ttf", "acdc.ttf");
        QVERIFY(QDir(m_dir).mkdir(QStringLiteral("AC")));
        QVERIFY(!filed(kSpot, font));
        QCOMPARE(entries(m_dir), (QStringList{"AC", "acdc.ttf"}));
        QCOMPARE(entries(m_dir + QStringLiteral("/AC")), QStringList());
    }

    void brokenFontStays_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("text") << QByteArray("not a font\n");
        QTest::newRow("truncated font") << contents(fixturePath("latin.ttf")).left(64);
    }
    void brokenFontStays()
    {
        QFETCH(QByteArray, data);
        const QString font = m_dir + QStringLiteral("/broken.otf");
        QVERIFY(write(font, data));
        QVERIFY(!filed(kSpot, font));
        QCOMPARE(entries(m_dir), QStringList{"broken.otf"});
        QCOMPARE(contents(font), data);
    }

    void missingToolOrFontFilesNothing()
    {
        const QString font = place("latin.ttf", "latin.ttf");
        QVERIFY(!filed(m_dir + QStringLiteral("/no-such-tool"), font));
        QVERIFY(!filed(kSpot, m_dir + QStringLiteral("/gone.ttf")));
        QCOMPARE(entries(m_dir), QStringList{"latin.ttf"});
    }

    void hostileFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("space") << "with space.ttf";
        QTest::newRow("single quote") << "it's.ttf";
        QTest::newRow("quote breakout") << "'; touch PWNED; '.ttf";
        QTest::newRow("double quote") << "say \"hi\".ttf";
        QTest::newRow("command substitution") << "$(touch PWNED).ttf";
        QTest::newRow("backticks") << "`touch PWNED`.ttf";
        QTest::newRow("semicolon") << "a;touch PWNED;.ttf";
        QTest::newRow("newline") << "new\ntouch PWNED\n.ttf";
        QTest::newRow("leading dash") << "-t name=3.ttf";
        QTest::newRow("backslash and glob") << "back\\slash *.ttf";
        QTest::newRow("non-ASCII") << "\u30d5\u30a9\u30f3\u30c8 \u00e9.ttf";
    }
    void hostileFileNames()
    {
        QFETCH(QString, name);
        const QString font = place("latin.ttf", name);
        QVERIFY(filed(kSpot, font));
        QCOMPARE(entries(m_dir), QStringList{kLatin});
        QCOMPARE(entries(m_dir + QLatin1Char('/') + kLatin), QStringList{name});
        QVERIFY(!anyCommandRan());
    }

    void hostileToolPath()
    {
        const QString folder = m_dir + QStringLiteral("/it's $(touch PWNED) `touch PWNED`; -x");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(kSpot, folder + QStringLiteral("/spot")));
        const QString font = place("latin.ttf", "latin.ttf", "fonts");
        QVERIFY(filed(folder + QStringLiteral("/spot"), font));
        QCOMPARE(entries(m_dir + QStringLiteral("/fonts/") + kLatin), QStringList{"latin.ttf"});
        QVERIFY(!anyCommandRan());
    }

    void existingFileIsNeverReplaced()
    {
        const QString font = place("latin.ttf", "latin.ttf");
        QVERIFY(QDir(m_dir).mkdir(kLatin));
        const QString other = m_dir + QLatin1Char('/') + kLatin + QStringLiteral("/latin.ttf");
        QVERIFY(write(other, "someone else's file"));

        QVERIFY(!filed(kSpot, font));
        QCOMPARE(contents(font), contents(fixturePath("latin.ttf")));
        QCOMPARE(contents(other), QByteArray("someone else's file"));
    }

    void familyNameTakenByAFile()
    {
        const QString font = place("latin.ttf", "latin.ttf");
        QVERIFY(write(m_dir + QLatin1Char('/') + kLatin, "a file"));
        QVERIFY(!filed(kSpot, font));
        QCOMPARE(entries(m_dir), (QStringList{kLatin, "latin.ttf"}));
        QCOMPARE(contents(m_dir + QLatin1Char('/') + kLatin), QByteArray("a file"));
        QCOMPARE(contents(font), contents(fixturePath("latin.ttf")));
    }

    // A link of the family's name would carry the font out of its folder.
    void familyNameTakenByALink()
    {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString font = place("latin.ttf", "latin.ttf");
        QVERIFY(QFile::link(elsewhere.path(), m_dir + QLatin1Char('/') + kLatin));
        QVERIFY(!filed(kSpot, font));
        QVERIFY(QFileInfo::exists(font));
        QCOMPARE(entries(elsewhere.path()), QStringList());
    }

    void severalFontsOfOneFamilyShareOneFolder()
    {
        const QStringList names{"a.ttf", "b.ttf", "c.ttf"};
        for (const QString &name : names)
            QVERIFY(filed(kSpot, place("latin.ttf", name)));
        QCOMPARE(entries(m_dir), QStringList{kLatin});
        QCOMPARE(entries(m_dir + QLatin1Char('/') + kLatin), names);
    }

    void sameFamilyInTwoFoldersGetsAFolderInEach()
    {
        QVERIFY(filed(kSpot, place("latin.ttf", "latin.ttf", "one")));
        QVERIFY(filed(kSpot, place("latin.ttf", "latin.ttf", "two")));
        for (const char *folder : {"/one/", "/two/"})
            QCOMPARE(entries(m_dir + QLatin1String(folder) + kLatin), QStringList{"latin.ttf"});
    }

    // Filing a folder a second time must not nest every font one level deeper.
    void fontInsideItsFamilyFolderStays()
    {
        const QString font = place("latin.ttf", "latin.ttf", kLatin);
        const Filing::Outcome outcome = fileOne(kSpot, font);
        QCOMPARE(Filing::CodeName(outcome.code), "already-filed");
        QCOMPARE(outcome.newPath, QFile::encodeName(font));
        QCOMPARE(entries(m_dir + QLatin1Char('/') + kLatin), QStringList{"latin.ttf"});
    }
};

QTEST_GUILESS_MAIN(TestFileFont)
#include "tst_filefont.moc"
