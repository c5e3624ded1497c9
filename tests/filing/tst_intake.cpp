// SPDX-License-Identifier: GPL-3.0-or-later
// What the named paths give the batch: the path the system resolves, the
// fonts a folder holds, and the entries kept so that they are reported rather
// than passed over (links, what cannot be read, what is missing). On the real
// file system, and with the real spot where the batch runs.
#include "Engine.h"
#include "FontPaths.h"

#include "../support/PosixFiles.h"
#include "../support/WithoutRootPrivileges.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <fcntl.h>
#include <climits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Filing;

namespace {

const QByteArray kFixtures = FF_FIXTURES_DIR;

QByteArray realPathOf(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    const QByteArray resolved = real ? QByteArray(real) : path;
    std::free(real);
    return resolved;
}

// "path code": what the batch makes of each entry before reading it ("-":
// it reads the entry, or says it is gone).
QByteArrayList entriesWithCodes(const QList<QByteArray> &entries, const QByteArray &folder)
{
    QByteArrayList shown;
    for (const QByteArray &entry : entries) {
        const std::optional<Refusal> refusal = RefusalOf(entry);
        shown << entry.mid(folder.size() + 1) + ' ' + (refusal ? CodeName(refusal->code) : "-");
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

} // namespace

class TestIntake : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mTemp;
    QByteArray mDir; // the case's folder, its real path
    QString mStartFolder;

    QByteArray at(const QByteArray &relative) const { return mDir + '/' + relative; }

    // Folders end in "/", links are "name>target", the rest are copies of latin.ttf.
    void make(const QByteArrayList &entries)
    {
        for (const QByteArray &entry : entries) {
            if (entry.endsWith('/')) {
                QVERIFY(QDir().mkpath(QFile::decodeName(at(entry))));
            } else if (entry.contains('>')) {
                const QByteArrayList ends = entry.split('>');
                QVERIFY(::symlink(ends[1].constData(), at(ends[0]).constData()) == 0);
            } else {
                QVERIFY(PosixFiles::writeBytes(at(entry), PosixFiles::readAll(kFixtures + "/latin.ttf")));
            }
        }
    }

private Q_SLOTS:
    void initTestCase() { mStartFolder = QDir::currentPath(); }
    void init()
    {
        mTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(mTemp->isValid());
        mDir = realPathOf(QFile::encodeName(mTemp->path()));
        QVERIFY(QDir::setCurrent(mTemp->path()));
    }
    void cleanup()
    {
        QDir::setCurrent(mStartFolder);
        mTemp.reset();
    }

    void physicalPath_data()
    {
        QTest::addColumn<QByteArray>("named");    // relative to the case's folder
        QTest::addColumn<QByteArray>("resolved"); // the same

        QTest::newRow("a plain path") << QByteArray("lex/x.ttf") << QByteArray("lex/x.ttf");
        QTest::newRow(".. after a link: up from its target")
            << QByteArray("lex/sub/../x.ttf") << QByteArray("elsewhere/x.ttf");
        QTest::newRow("a link as the last name stays a link")
            << QByteArray("lex/sub") << QByteArray("lex/sub");
        QTest::newRow("trailing slashes go; the link stays")
            << QByteArray("lex/sub//") << QByteArray("lex/sub");
        QTest::newRow("/. names the folder the link leads to")
            << QByteArray("lex/sub/.") << QByteArray("elsewhere/deeper");
        QTest::newRow("/.. resolved with its folder")
            << QByteArray("lex/sub/..") << QByteArray("elsewhere");
        QTest::newRow("doubled slashes and ./") << QByteArray("./lex//x.ttf") << QByteArray("lex/x.ttf");
        // Not cleaned by hand: missing/.. does not exist, and neither does this path.
        QTest::newRow("a missing folder is left as it stands")
            << QByteArray("missing/../lex/x.ttf") << QByteArray("missing/../lex/x.ttf");
    }
    void physicalPath()
    {
        QFETCH(QByteArray, named);
        QFETCH(QByteArray, resolved);
        make({"lex/", "lex/x.ttf", "elsewhere/deeper/", "elsewhere/x.ttf", "lex/sub>../elsewhere/deeper"});
        QCOMPARE(PhysicalPath(named), at(resolved));
        QCOMPARE(PhysicalPath(at(named)), at(resolved));
    }

    void collectFonts_data()
    {
        QTest::addColumn<QByteArrayList>("named");
        QTest::addColumn<QByteArrayList>("entries"); // "path code", sorted

        QTest::newRow("a font and a file that is none")
            << QByteArrayList{"a.ttf", "notes.txt"} << QByteArrayList{"a.ttf -"};
        QTest::newRow("a folder: fonts at any depth, its links skipped")
            << QByteArrayList{"dir"}
            << QByteArrayList{"dir/b.otf -", "dir/e.ttc -", "dir/sub/c.TTF -", "dir/sub/f.OTC -"};
        QTest::newRow("a folder: names beginning with a dot skipped")
            << QByteArrayList{"mac"} << QByteArrayList{"mac/x.ttf -"};
        QTest::newRow("names beginning with a dot named directly are taken")
            << QByteArrayList{"mac/._x.ttf", "mac/.hidden.ttf", "mac/.dir"}
            << QByteArrayList{"mac/._x.ttf -", "mac/.dir/x.ttf -", "mac/.hidden.ttf -"};
        QTest::newRow("links named, whatever they lead to")
            << QByteArrayList{"link.ttf", "linkdir", "textlink", "dangling"}
            << QByteArrayList{"dangling link", "link.ttf link", "linkdir link", "textlink link"};
        QTest::newRow("missing paths are kept: the batch says gone")
            << QByteArrayList{"nowhere", "gone.ttf", "a.ttf/x.ttf"}
            << QByteArrayList{"a.ttf/x.ttf -", "gone.ttf -", "nowhere -"};
    }
    void collectFonts()
    {
        QFETCH(QByteArrayList, named);
        QFETCH(QByteArrayList, entries);
        make({"a.ttf", "notes.txt", "dir/", "dir/b.otf", "dir/notes.txt", "dir/sub/", "dir/sub/c.TTF",
              "dir/e.ttc", "dir/sub/f.OTC", "mac/", "mac/._x.ttf", "mac/.hidden.ttf", "mac/.dir/",
              "mac/.dir/x.ttf", "mac/x.ttf",
              "dir2/", "dir2/d.ttf", "dir/link.ttf>../a.ttf", "dir/linkdir>../dir2", "link.ttf>a.ttf",
              "linkdir>dir2", "textlink>notes.txt", "dangling>nowhere.ttf"});
        QList<QByteArray> paths;
        for (const QByteArray &name : named)
            paths << at(name);
        QCOMPARE(entriesWithCodes(CollectFonts(paths), mDir), entries);
    }

    // A folder whose path is too long to open is listed itself, the fonts
    // above it as they are (those whose own path is too long: unreadable).
    void pathsBeyondPathMaxAreListed()
    {
        const QByteArray step(200, 'd');
        const QByteArray font = PosixFiles::readAll(kFixtures + "/latin.ttf");
        // Made step by step from the folder above: the paths are too long to use.
        int fd = ::open(mDir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QByteArray folder = mDir;
        QByteArrayList expected;
        for (;;) {
            QVERIFY(::mkdirat(fd, step.constData(), 0755) == 0);
            const int next = ::openat(fd, step.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
            QVERIFY(fd >= 0);
            folder += '/' + step;
            if (folder.size() >= PATH_MAX) {
                expected << folder.mid(mDir.size() + 1) + " unreadable";
                break;
            }
            const int file = ::openat(fd, "f.ttf", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            QVERIFY(file >= 0);
            QCOMPARE(::write(file, font.constData(), size_t(font.size())), ssize_t(font.size()));
            ::close(file);
            const QByteArray path = folder + "/f.ttf";
            expected << path.mid(mDir.size() + 1) + (path.size() < PATH_MAX ? " -" : " unreadable");
        }
        ::close(fd);
        std::sort(expected.begin(), expected.end());

        const QList<QByteArray> entries = CollectFonts({at(step)});
        const QByteArrayList shown = entriesWithCodes(entries, mDir);
        QString detail;
        if (const std::optional<Refusal> refusal = RefusalOf(entries.last()))
            detail = refusal->detail;
        // Too deep for QTemporaryDir to remove.
        QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QFile::decodeName(at(step))}), 0);
        QCOMPARE(shown, expected);
        QCOMPARE(detail, QStringLiteral("File name too long"));
    }

    // Folders and files that cannot be read are listed, and the batch says
    // why. Root reads anything, so this runs as nobody then.
    void unreadableEntriesAreListed()
    {
        make({"top/", "top/locked/", "top/locked/hidden.ttf", "top/open/", "top/open/x.ttf",
              "top/closed.ttf", "top/unsearchable/", "top/unsearchable/y.ttf", "alone/"});
        QVERIFY(::chmod(mDir.constData(), 0755) == 0);
        QVERIFY(::chmod(at("top/locked").constData(), 0) == 0);
        QVERIFY(::chmod(at("top/closed.ttf").constData(), 0) == 0);
        QVERIFY(::chmod(at("top/unsearchable").constData(), 0644) == 0);
        QVERIFY(::chmod(at("alone").constData(), 0) == 0);
        QByteArrayList entries;
        QList<std::optional<Refusal>> refusals;
        {
            WithoutRootPrivileges nobody;
            if (!nobody.usable())
                QSKIP("running as root, and cannot act as nobody");
            struct stat info;
            if (::stat(at("top").constData(), &info) != 0) {
                const QByteArray why = "nobody cannot reach " + mDir + " (a folder above it is closed to others)";
                QSKIP(why.constData());
            }
            const QList<QByteArray> found = CollectFonts({at("top"), at("alone")});
            entries = entriesWithCodes(found, mDir);
            refusals << RefusalOf(at("top/locked")) << RefusalOf(at("top/closed.ttf"))
                     << RefusalOf(at("top/unsearchable/y.ttf"));
        }
        for (const char *folder : {"top/locked", "top/unsearchable", "alone"})
            QVERIFY(::chmod(at(folder).constData(), 0755) == 0);
        QCOMPARE(entries, (QByteArrayList{"alone unreadable", "top/closed.ttf unreadable",
                                          "top/locked unreadable", "top/open/x.ttf -",
                                          "top/unsearchable/y.ttf unreadable"}));
        for (const std::optional<Refusal> &refusal : std::as_const(refusals))
            QCOMPARE(refusal->detail, QStringLiteral("Permission denied"));
    }

    // A link in the list is never given to the tool nor moved, in a plan or
    // a run; nor is a folder; the fonts beside them are filed.
    void batchNeverReadsNorMovesLinks_data()
    {
        QTest::addColumn<bool>("plan");
        QTest::newRow("run") << false;
        QTest::newRow("plan") << true;
    }
    void batchNeverReadsNorMovesLinks()
    {
        QFETCH(bool, plan);
        make({"fonts/", "fonts/good.ttf", "fonts/target.ttf", "fonts/link.ttf>target.ttf",
              "fonts/linkdir>../elsewhere", "elsewhere/", "elsewhere/e.ttf", "folder.ttf/"});
        // The real tool, with a note of every file it is given: the tool reads
        // each font through a descriptor, so note what the descriptor is.
        const QByteArray log = at("arguments");
        const QByteArray tool = at("spy");
        QVERIFY(PosixFiles::writeBytes(tool,
                                       "#!/bin/sh\nfor a; do readlink -f -- \"$a\" >> '" + log
                                           + "' || printf '%s\\n' \"$a\" >> '" + log
                                           + "'; done\nexec '" FF_SPOT_PATH "' \"$@\"\n",
                                       0755));
        QList<QByteArray> fonts = CollectFonts(
            {at("fonts/link.ttf"), at("fonts/linkdir"), at("fonts/good.ttf"), at("fonts/target.ttf")});
        fonts << at("folder.ttf");
        QCOMPARE(fonts.size(), 5);

        QList<Outcome> outcomes;
        Batch(tool).Run(fonts, plan ? Mode::Plan : Mode::File,
                        [&](int, const Outcome &o) { outcomes << o; });
        QCOMPARE(outcomes.size(), 5);
        QCOMPARE(CodeName(outcomes[0].code), "link");
        QCOMPARE(CodeName(outcomes[1].code), "link");
        QCOMPARE(CodeName(outcomes[2].code), "filed");
        QCOMPARE(CodeName(outcomes[3].code), "filed");
        QCOMPARE(CodeName(outcomes[4].code), "unreadable");
        QCOMPARE(outcomes[4].detail, QStringLiteral("Is a directory"));
        for (const Outcome &o : std::as_const(outcomes))
            QCOMPARE(o.planned, plan);

        const QByteArray given = PosixFiles::readAll(log);
        QVERIFY2(given.contains(at("fonts/good.ttf")), given.constData());
        for (const char *never : {"/link.ttf", "/linkdir", "/e.ttf", "/folder.ttf"})
            QVERIFY2(!given.contains(never), never);
        char target[PATH_MAX] = {};
        QVERIFY(::readlink(at("fonts/link.ttf").constData(), target, sizeof target - 1) > 0);
        QCOMPARE(QByteArray(target), QByteArray("target.ttf"));
        QVERIFY(QFile::exists(QFile::decodeName(at("elsewhere/e.ttf"))));
        QCOMPARE(QFile::exists(QFile::decodeName(at("fonts/Latin Sans/target.ttf"))), !plan);
    }
};

QTEST_GUILESS_MAIN(TestIntake)
#include "tst_intake.moc"
