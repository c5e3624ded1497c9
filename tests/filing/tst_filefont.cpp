// SPDX-License-Identifier: GPL-3.0-or-later
// Filing one font with the real spot on real font files, each case in a fresh
// folder of its own (fixtures are copied, never filed in place).
#include "FileFont.h"

#include "../support/FileOne.h"
#include "../support/ReachableByNobody.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// The spot under test, its path fixed at build time through FF_SPOT_PATH; initTestCase stops the
// run if it is not executable.
const QString kSpot = QStringLiteral(FF_SPOT_PATH);
// The family that latin.ttf reports, so many cases expect a folder of exactly this name beside the
// font.
const QString kLatin = QStringLiteral("Latin Sans");

// An absolute path, such as a font installed on the system, is used as it stands; any other name
// is taken from the fixtures folder, e.g. "latin.ttf" becomes FF_FIXTURES_DIR "/latin.ttf".
QString fixturePath(const QString &fixture)
{
    return fixture.startsWith(QLatin1Char('/')) ? fixture
                                                : QStringLiteral(FF_FIXTURES_DIR "/") + fixture;
}

// Gives the marker "<unreadable>" when the file cannot be opened, so a missing file never compares
// equal to an empty one, as in the zero-byte row of brokenFontStays.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// NewOnly makes this fail when the name is already taken, and success also needs every byte
// written.
bool write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::NewOnly) && file.write(data) == data.size();
}

// Only the Filed code counts; already-filed and every refusal count as not filed.
bool filed(const QString &spot, const QString &font)
{
    return fileOne(spot, font).code == Filing::Code::Filed;
}

// Hidden and system entries are included so that any leftover, a dot file too, shows up in the
// comparisons; QDir sorts the names.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                  | QDir::System);
}

} // namespace

// init makes each case a fresh temporary folder and the working folder; cleanup undoes the move
// hook, the working folder and the permissions, in that order, before the folder is removed.
class TestFileFont : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_temp;
    // Path of the current case's folder, valid from init to cleanup.
    QString m_dir;
    // Restored in cleanup so the temporary folder is not the working folder when it is removed.
    QString m_startFolder;

    // Copies a fixture font to folder/name (folder relative to the case's folder).
    QString place(const QString &fixture, const QString &name, const QString &folder = QString())
    {
        // An empty folder means the case folder itself; mkpath creates every missing level, such
        // as the deep chain in moveFailures.
        const QString target = folder.isEmpty() ? m_dir : m_dir + QLatin1Char('/') + folder;
        QDir().mkpath(target);
        const QString path = target + QLatin1Char('/') + name;
        // A failed copy aborts the whole run, since no case can go on without its font.
        if (!QFile::copy(fixturePath(fixture), path))
            qFatal("cannot copy fixture %s", qPrintable(fixture));
        return path;
    }

    // A command smuggled in through a name would have created a file "PWNED"
    // in the working folder (the case's folder) or next to the font.
    bool anyCommandRan() const
    {
        // Walks every level below the case folder, hidden entries included, because a name could
        // leave the marker inside a family folder or subfolder.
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
        // Stops the run early, naming the path, when the spot is missing or not executable.
        QVERIFY2(QFileInfo(kSpot).isExecutable(), qPrintable(kSpot));
        m_startFolder = QDir::currentPath();
    }

    void init()
    {
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        m_dir = m_temp->path();
        // A command run in the working folder would therefore leave its marker where anyCommandRan
        // looks.
        QVERIFY(QDir::setCurrent(m_dir));
    }

    void cleanup()
    {
        // Clears a hook set by a case so it cannot fire in later cases.
        Filing::SetBeforeMove({});
        // The chmod that follows gives back the owner's rights taken by the read-only row, so the
        // folder can be removed.
        QDir::setCurrent(m_startFolder);
        ::chmod(QFile::encodeName(m_dir).constData(), 0700);
        // Releasing the QTemporaryDir removes the folder and all it holds.
        m_temp.reset();
    }

    void filesByFamily_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("family"); // empty: the font stays and nothing is created

        // Rows with a family expect the font inside a folder of exactly that name, with the same
        // file name and bytes.
        QTest::newRow("Latin") << "latin.ttf" << kLatin;
        QTest::newRow("typographic family, CFF") << "alpha.otf" << "Alpha";
        // Families in other scripts must become folder names with exactly these characters.
        QTest::newRow("Japanese 16/411") << "japanese.otf" << "\u30a2\u30eb\u30d5\u30a1";
        QTest::newRow("Korean 16/412") << "korean.ttf" << "\ubca0\ud0c0";
        QTest::newRow("Chinese 16/804") << "chinese_prc.ttf" << "\u4f3d\u9a6c";
        QTest::newRow("Chinese 16/404") << "chinese_tw.ttf" << "\u4f3d\u746a";
        QTest::newRow("comma in the Windows name") << "comma.ttf" << "Comma Family";
        QTest::newRow("emoji") << "emoji.ttf" << "Smile \U0001F600";
        // The shell syntax must end up as a plain folder name, and anyCommandRan shows that
        // nothing was executed.
        QTest::newRow("shell syntax in the name")
            << "shell_name.ttf" << "$(touch PWNED) `touch PWNED`; rm -rf x";
        // An absolute fixture: fixturePath leaves it as it is, and the case is skipped where the
        // font is not installed.
        QTest::newRow("Debian's DejaVu Sans")
            << "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" << "DejaVu Sans";

        // From here the family is empty: the name holds a slash, is "." or "..", holds a NUL, or
        // gives no usable family, so the font must stay.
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
        // Only the base name is kept, so an absolute fixture is copied under its own file name
        // into the case folder.
        const QString name = QFileInfo(fixture).fileName();
        const QString font = place(fixture, name);

        const bool moved = filed(kSpot, font);

        // Nothing filed: the case folder holds the font alone, so no family folder was left
        // behind.
        if (family.isEmpty()) {
            QVERIFY(!moved);
            QCOMPARE(entries(m_dir), QStringList{name});
        } else {
            QVERIFY(moved);
            // The case folder holds only the family folder, so the font was moved rather than
            // copied.
            QCOMPARE(entries(m_dir), QStringList{family});
            QCOMPARE(entries(m_dir + QLatin1Char('/') + family), QStringList{name});
            // Bytes compared with the fixture show the move kept the content.
            QCOMPARE(contents(m_dir + QLatin1Char('/') + family + QLatin1Char('/') + name),
                     contents(fixturePath(fixture)));
        }
        // Checked on every row, since any name could carry shell syntax.
        QVERIFY(!anyCommandRan());
    }

    // A control character in a family name would split a listing or rewrite
    // a terminal line: such a font stays. Other characters, and spaces at
    // either end, are part of the name.
    void controlCharactersInNames_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QByteArray>("code");

        // Each control character, C0 and C1 alike and DEL, is expected to give unsafe-name.
        QTest::newRow("newline U+000A") << "newline.ttf" << "New\nLine" << QByteArray("unsafe-name");
        QTest::newRow("tab U+0009") << "tab.ttf" << "Tab\tName" << QByteArray("unsafe-name");
        QTest::newRow("escape sequence U+001B") << "escape.ttf" << "Title\x1b]0;pwned\x07"
                                                << QByteArray("unsafe-name");
        QTest::newRow("delete U+007F") << "delete.ttf" << "Del\x7fName" << QByteArray("unsafe-name");
        QTest::newRow("next line U+0085") << "c1.ttf" << "Next\u0085Line" << QByteArray("unsafe-name");
        QTest::newRow("control sequence introducer U+009B")
            << "csi.ttf" << "\u009b31mRed" << QByteArray("unsafe-name");
        QTest::newRow("NUL U+0000") << "nul.ttf" << QStringLiteral("Nul%1Name").arg(QChar(0))
                                    << QByteArray("unsafe-name");
        // A no-break space and spaces at either end are not control characters, so these fonts are
        // filed under the name as it is.
        QTest::newRow("no-break space U+00A0") << "no_break.ttf" << "No\u00a0Break"
                                               << QByteArray("filed");
        QTest::newRow("spaces at either end") << "spaced.ttf" << " Spaced " << QByteArray("filed");
    }
    void controlCharactersInNames()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, family);
        QFETCH(QByteArray, code);
        // The fixture name doubles as the file name, so a font that stays is listed under the
        // fixture string.
        const QString font = place(fixture, fixture);
        const Filing::Outcome outcome = fileOne(kSpot, font);
        // The outcome carries the family read even when it is refused, so the name is compared on
        // both kinds of row.
        QCOMPARE(outcome.family, family);
        QCOMPARE(Filing::CodeName(outcome.code), code);
        // Filed leaves only the family folder; a refusal leaves only the font.
        QCOMPARE(entries(m_dir), code == "filed" ? QStringList{family} : QStringList{fixture});
    }

    // A font that cannot be moved stays as it was, and the outcome says why:
    // one code, and the cause in words where the system gave one. The plan
    // foresees what the disk already shows.
    void moveFailures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("cause");
        QTest::addColumn<QByteArray>("planned"); // empty: no plan is made

        // Where planned equals code, the plan must also give the same cause; the font must stay
        // unchanged in every row but gone.
        QTest::newRow("read-only folder") << "latin.ttf" << QByteArray("folder-failed")
                                          << QByteArray("permission denied")
                                          << QByteArray("folder-failed");
        QTest::newRow("family name of 300 characters")
            << "long_family.ttf" << QByteArray("folder-failed") << QByteArray("name too long")
            << QByteArray("folder-failed");
        // The font's own path fits, yet "Latin Sans/" added to it goes beyond PATH_MAX.
        QTest::newRow("new path longer than PATH_MAX")
            << "latin.ttf" << QByteArray("folder-failed") << QByteArray("name too long")
            << QByteArray("folder-failed");
        QTest::newRow("a file in the way") << "latin.ttf" << QByteArray("blocked") << QByteArray()
                                           << QByteArray("blocked");
        // The plan sees a folder it can make, so it says filed; the hook removes that folder
        // before the move, so the run fails.
        QTest::newRow("family folder gone before the move, the font still there")
            << "latin.ttf" << QByteArray("folder-failed") << QByteArray("no longer there")
            << QByteArray("filed");
        QTest::newRow("font gone before the move") << "latin.ttf" << QByteArray("gone")
                                                   << QByteArray() << QByteArray("filed");
        // No plan: the stub spot moves the font itself, so a plan run would already change the
        // disk.
        QTest::newRow("font filed by another process while the tool read it")
            << "latin.ttf" << QByteArray("gone") << QByteArray() << QByteArray();
    }
    void moveFailures()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, cause);
        QFETCH(QByteArray, planned);
        const QByteArray tag = QTest::currentDataTag();
        // The font's own path fits (4089 bytes), its path once filed would not.
        QString deep;
        // Worked example: components of "/" plus 50 'd' are added until m_dir and deep reach 4020;
        // the last component is sized from the old deep, giving a folder of 4080 characters, a
        // font path of 4089 and a filed path of 4100, above Linux's 4096.
        if (tag == "new path longer than PATH_MAX") {
            while (m_dir.size() + deep.size() < 4080 - 60)
                deep += QLatin1Char('/') + QString(50, QLatin1Char('d'));
            deep = deep.mid(1) + QLatin1Char('/')
                   + QString(4080 - m_dir.size() - deep.size() - 1, QLatin1Char('e'));
        }
        const QString font = place(fixture, QStringLiteral("font.ttf"), deep);
        // Checks the arithmetic: only this row gives a 4089-character path.
        QCOMPARE(tag == "new path longer than PATH_MAX", font.size() == 4089);
        // Where the spot would make the family folder, next to the font.
        const QString familyFolder = QFileInfo(font).path() + QLatin1Char('/') + kLatin;
        QByteArray spot = QFile::encodeName(kSpot);
        QTemporaryDir tools;
        QVERIFY(tools.isValid());

        // Filled only for the read-only row; nobody is reset right after the run, so the checks
        // read with full rights.
        std::optional<ReachableByNobody> reachable;
        std::optional<WithoutRootPrivileges> nobody;
        if (tag == "read-only folder") {
            if (geteuid() == 0) {
                // Root writes anywhere: act as nobody, in a folder root owns.
                reachable.emplace(QFile::encodeName(kSpot), FF_FIXTURES_DIR);
                if (!reachable->whyNot().isEmpty())
                    QSKIP(reachable->whyNot().constData());
                spot = reachable->spot();
                // 0755 leaves writing to the owner, root, so nobody can reach the font but cannot
                // make the family folder.
                QVERIFY(::chmod(QFile::encodeName(m_dir).constData(), 0755) == 0);
                nobody.emplace();
                // Privileges must really be dropped, or root would write anyway.
                QVERIFY(nobody->dropped());
            } else {
                // 0555 takes write away from the owner too; cleanup gives it back.
                QVERIFY(::chmod(QFile::encodeName(m_dir).constData(), 0555) == 0);
            }
        }
        // A plain file takes the family's name, so the folder cannot be made and no cause is
        // given.
        if (tag == "a file in the way")
            QVERIFY(write(familyFolder, "a file"));
        if (tag.startsWith("font filed by another process")) {
            // The stub drops its first two arguments, moves each remaining file into a "Latin
            // Sans" folder beside it, then runs the real spot on the path the file has left.
            spot = QFile::encodeName(tools.filePath(QStringLiteral("filing-spot")));
            QVERIFY(write(QFile::decodeName(spot),
                          "#!/bin/sh\nshift 2\nfor f; do\n  mkdir -p \"${f%/*}/Latin Sans\"\n"
                          "  mv \"$f\" \"${f%/*}/Latin Sans/\"\n  " FF_SPOT_PATH " -t name=3 \"$f\"\n"
                          "done\n"));
            QVERIFY(::chmod(spot.constData(), 0755) == 0);
        }

        // The plan runs first on the unchanged disk; it must give the planned code and leave the
        // folder's listing as it was.
        if (!planned.isEmpty()) {
            const QStringList before = entries(QFileInfo(font).path());
            const Filing::Outcome plan = fileOne(spot, QFile::encodeName(font), Filing::Mode::Plan);
            QCOMPARE(Filing::CodeName(plan.code), planned);
            // The cause is compared only when plan and run agree; a plan that foresees filed has
            // no cause of failure.
            if (planned == code)
                QCOMPARE(plan.detail.toUtf8(), cause);
            QCOMPARE(entries(QFileInfo(font).path()), before);
        }
        // Runs just before the move and removes the family folder made by this run, so the move
        // finds no folder.
        if (tag.startsWith("family folder gone"))
            Filing::SetBeforeMove([&](const QByteArray &) { QDir(m_dir).rmdir(kLatin); });
        if (tag.startsWith("font gone"))
            Filing::SetBeforeMove([&](const QByteArray &) { QFile::remove(font); });

        const Filing::Outcome outcome = fileOne(spot, QFile::encodeName(font));
        nobody.reset();
        QCOMPARE(Filing::CodeName(outcome.code), code);
        QCOMPARE(outcome.detail.toUtf8(), cause);
        // A gone font is no longer at its path, so only the other codes check that it stayed
        // unchanged.
        if (code != "gone") {
            QCOMPARE(contents(font), contents(fixturePath(fixture)));
            // A family folder made for nothing goes again.
            QVERIFY(!QFileInfo(familyFolder).isDir());
            // The outcome must not claim a folder that is no longer there.
            QVERIFY(!outcome.createdFolder);
        }
    }

    // The family folder exchanged for a link to a folder outside between the
    // last check and the move: the font stays where it was, nothing reaches
    // the outside, and the outcome says that a link holds the family's name.
    void familyFolderSwappedForALink_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("folder made by the run") << false;
        QTest::newRow("folder there before") << true;
    }
    void familyFolderSwappedForALink()
    {
        QFETCH(bool, folderThere);
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        const QString tree = m_dir + QStringLiteral("/tree");
        // The font sits in "tree", so the link and the family folder are neighbours that can trade
        // names.
        const QString font = place("latin.ttf", "latin.ttf", "tree");
        if (folderThere)
            QVERIFY(QDir(tree).mkdir(kLatin));
        QVERIFY(QFile::link(outside.path(), tree + QStringLiteral("/swap")));
        bool swapped = false;
        // RENAME_EXCHANGE swaps the two names in one step: the family's name becomes the link to
        // outside, and "swap" names the real folder.
        Filing::SetBeforeMove([&](const QByteArray &) {
            swapped = ::renameat2(AT_FDCWD, QFile::encodeName(tree + QStringLiteral("/swap")),
                                  AT_FDCWD, QFile::encodeName(tree + QLatin1Char('/') + kLatin),
                                  RENAME_EXCHANGE)
                      == 0;
        });

        const Filing::Outcome outcome = fileOne(kSpot, font);
        // Proves the hook ran, so the outcome reflects a swap made before the move.
        QVERIFY(swapped);
        QCOMPARE(Filing::CodeName(outcome.code), "blocked");
        QCOMPARE(contents(font), contents(fixturePath("latin.ttf")));
        // An empty outside folder shows nothing went through the link.
        QCOMPARE(entries(outside.path()), QStringList());
        QVERIFY(QFileInfo(tree + QLatin1Char('/') + kLatin).isSymLink());
        QCOMPARE(entries(tree + QStringLiteral("/swap")), QStringList()); // the folder that was opened
    }

    // With a folder "AC" present, the name "AC/DC" must still not reach into it.
    void slashInNameNeverReachesASubfolder()
    {
        const QString font = place("acdc.ttf", "acdc.ttf");
        // With "AC" present, a name read as a path would land inside it.
        QVERIFY(QDir(m_dir).mkdir(QStringLiteral("AC")));
        QVERIFY(!filed(kSpot, font));
        // Both entries are unchanged and "AC" stays empty.
        QCOMPARE(entries(m_dir), (QStringList{"AC", "acdc.ttf"}));
        QCOMPARE(entries(m_dir + QStringLiteral("/AC")), QStringList());
    }

    void brokenFontStays_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("text") << QByteArray("not a font\n");
        // Only the first 64 bytes of a real font, so reading stops inside it.
        QTest::newRow("truncated font") << contents(fixturePath("latin.ttf")).left(64);
    }
    void brokenFontStays()
    {
        QFETCH(QByteArray, data);
        const QString font = m_dir + QStringLiteral("/broken.otf");
        QVERIFY(write(font, data));
        QVERIFY(!filed(kSpot, font));
        QCOMPARE(entries(m_dir), QStringList{"broken.otf"});
        // The file keeps its bytes; an empty row cannot pass by a vanished file because contents
        // gives "<unreadable>".
        QCOMPARE(contents(font), data);
    }

    void missingToolOrFontFilesNothing()
    {
        const QString font = place("latin.ttf", "latin.ttf");
        // A spot that does not exist files nothing.
        QVERIFY(!filed(m_dir + QStringLiteral("/no-such-tool"), font));
        QVERIFY(!filed(kSpot, m_dir + QStringLiteral("/gone.ttf")));
        // Neither call created anything beside the font.
        QCOMPARE(entries(m_dir), QStringList{"latin.ttf"});
    }

    void hostileFileNames_data()
    {
        QTest::addColumn<QString>("name");
        // Every name is a copy of latin.ttf, so each must be filed under Latin Sans with the name
        // untouched.
        QTest::newRow("space") << "with space.ttf";
        QTest::newRow("single quote") << "it's.ttf";
        QTest::newRow("quote breakout") << "'; touch PWNED; '.ttf";
        QTest::newRow("double quote") << "say \"hi\".ttf";
        QTest::newRow("command substitution") << "$(touch PWNED).ttf";
        QTest::newRow("backticks") << "`touch PWNED`.ttf";
        QTest::newRow("semicolon") << "a;touch PWNED;.ttf";
        QTest::newRow("newline") << "new\ntouch PWNED\n.ttf";
        // A name that begins with a dash and looks like an option.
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
        // The spot is reached through a link in a folder whose name mixes quotes, substitutions, a
        // semicolon and a dash.
        const QString folder = m_dir + QStringLiteral("/it's $(touch PWNED) `touch PWNED`; -x");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(kSpot, folder + QStringLiteral("/spot")));
        // The font sits in its own "fonts" folder, so the family folder appears there and not
        // beside the link.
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
        // A file already holds the exact name the font would get once filed.
        QVERIFY(write(other, "someone else's file"));

        // Refused: both the font and the other file keep their bytes.
        QVERIFY(!filed(kSpot, font));
        QCOMPARE(contents(font), contents(fixturePath("latin.ttf")));
        QCOMPARE(contents(other), QByteArray("someone else's file"));
    }

    void familyNameTakenByAFile()
    {
        const QString font = place("latin.ttf", "latin.ttf");
        // A plain file holds the family's name where the folder would go.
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
        // The family's name is taken by a link to a folder outside the case folder.
        QVERIFY(QFile::link(elsewhere.path(), m_dir + QLatin1Char('/') + kLatin));
        QVERIFY(!filed(kSpot, font));
        QVERIFY(QFileInfo::exists(font));
        // An empty target shows the font was not carried through the link.
        QCOMPARE(entries(elsewhere.path()), QStringList());
    }

    void severalFontsOfOneFamilyShareOneFolder()
    {
        const QStringList names{"a.ttf", "b.ttf", "c.ttf"};
        for (const QString &name : names)
            QVERIFY(filed(kSpot, place("latin.ttf", name)));
        QCOMPARE(entries(m_dir), QStringList{kLatin});
        // entryList sorts by name, so the three files compare in the order given.
        QCOMPARE(entries(m_dir + QLatin1Char('/') + kLatin), names);
    }

    void sameFamilyInTwoFoldersGetsAFolderInEach()
    {
        // A folder is made beside each font, not in one shared place.
        QVERIFY(filed(kSpot, place("latin.ttf", "latin.ttf", "one")));
        QVERIFY(filed(kSpot, place("latin.ttf", "latin.ttf", "two")));
        for (const char *folder : {"/one/", "/two/"})
            QCOMPARE(entries(m_dir + QLatin1String(folder) + kLatin), QStringList{"latin.ttf"});
    }

    // Filing a folder a second time must not nest every font one level deeper.
    void fontInsideItsFamilyFolderStays()
    {
        // The font already sits in a folder named after its family.
        const QString font = place("latin.ttf", "latin.ttf", kLatin);
        const Filing::Outcome outcome = fileOne(kSpot, font);
        QCOMPARE(Filing::CodeName(outcome.code), "already-filed");
        // newPath is the font's own path, since nothing moved.
        QCOMPARE(outcome.newPath, QFile::encodeName(font));
        QCOMPARE(entries(m_dir + QLatin1Char('/') + kLatin), QStringList{"latin.ttf"});
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestFileFont)
#include "tst_filefont.moc"
