// SPDX-License-Identifier: GPL-3.0-or-later
// The filing engine over real fonts with the real `spot`: dumps cut from
// runs over many fonts against single runs, every outcome, stopping, and
// tools that misbehave.
#include "Engine.h"
#include "FamilyName.h"
#include "FontPaths.h"
#include "NameTable.h"
#include "SpotBatch.h"

#include "../support/FileOne.h"
#include "../support/FolderTree.h"
#include "../support/PosixFiles.h"
#include "../support/ReachableByNobody.h"
#include "../support/TreeListing.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Filing;

namespace {

const QByteArray kSpot = FF_SPOT_PATH;
const QByteArray kFixtures = FF_FIXTURES_DIR;
const QByteArray kDejaVu = "/usr/share/fonts/truetype/dejavu/";

using PosixFiles::readAll;
using PosixFiles::writeBytes;

bool copyBytes(const QByteArray &from, const QByteArray &to)
{
    return writeBytes(to, readAll(from));
}

// A script that stands in for the tool; it is given what spot is given.
bool writeTool(const QByteArray &path, const QByteArray &body)
{
    return writeBytes(path, "#!/bin/sh\n" + body)
           && ::chmod(path.constData(), 0755) == 0;
}

long peakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What the single run of the tool on one font decides.
struct Reading
{
    bool ok = false;
    QString name;
    QByteArray output;
};

// A process as /proc tells it.
struct Process
{
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t group = 0;
    QByteArray name;
    char state = 0; // Z: dead, waiting for its parent to take its status
    bool operator==(const Process &other) const { return pid == other.pid; }
};

QList<Process> processes()
{
    QList<Process> all;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        // "pid (name) state parent group ...": the name may hold spaces and parentheses.
        const QByteArray stat = readAll("/proc/" + entry.toLatin1() + "/stat");
        const qsizetype open = stat.indexOf('(');
        const qsizetype close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 3)
            continue;
        all.append({pid, pid_t(fields[1].toInt()), pid_t(fields[2].toInt()),
                    stat.mid(open + 1, close - open - 1), fields[0].at(0)});
    }
    return all;
}

// The processes named spot that `parent` started.
QList<Process> toolsOf(pid_t parent)
{
    QList<Process> tools;
    for (const Process &process : processes())
        if (process.parent == parent && process.name == "spot")
            tools << process;
    return tools;
}

Reading readingOf(const Dump &dump)
{
    Reading reading;
    reading.ok = dump.status == Dump::Status::Ok;
    if (reading.ok) {
        reading.output = dump.output;
        reading.name = ChooseFamilyName(dump.output);
    }
    return reading;
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mTemp;
    QByteArray mDir;

    QByteArray at(const QByteArray &relative) const { return mDir + '/' + relative; }

    // Copies a fixture (or an absolute font path) to the case's folder.
    QByteArray place(const QByteArray &font, const QByteArray &name, const QByteArray &folder = {})
    {
        const QByteArray target = folder.isEmpty() ? mDir : at(folder);
        QDir().mkpath(QFile::decodeName(target));
        const QByteArray source = font.startsWith('/') ? font : kFixtures + '/' + font;
        const QByteArray path = target + '/' + name;
        if (!copyBytes(source, path))
            qFatal("cannot copy %s", source.constData());
        return path;
    }

    QMap<QByteArray, QByteArray> tree() const { return folderTree(mDir); }

    // Fonts of every kind, and files that are none, under hostile names too,
    // in `folder` (the case's own when empty).
    QList<QByteArray> placeMixedSet(const QByteArray &folder = {})
    {
        const QByteArray in = folder.isEmpty() ? mDir : at(folder);
        QList<QByteArray> set;
        for (const char *fixture : {"latin.ttf", "alpha.otf", "japanese.otf", "korean.ttf",
                                    "chinese_prc.ttf", "no_family.ttf", "empty_name.ttf", "comma.ttf",
                                    "collection.ttf", "no_name_table.ttf", "two_name_tables.ttf",
                                    "alpha_long.ttf", "past_table.ttf"})
            set << place(fixture, fixture, folder);
        for (const char *font : {"DejaVuSans.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf"})
            set << place(kDejaVu + font, font, folder);
        // Several fonts that end the tool's run, so that runs break in many places.
        for (int i = 0; i < 3; ++i)
            set << place("truncated.ttf", "truncated" + QByteArray::number(i) + ".ttf", folder);
        set << in + "/empty.ttf" << in + "/text.ttf" << in + "/x.otf";
        if (!writeBytes(in + "/empty.ttf", {}) || !writeBytes(in + "/text.ttf", "just some text\n")
            || !QDir().mkdir(QFile::decodeName(in + "/x.otf")))
            qFatal("cannot make the files that are no fonts");
        for (const QByteArray &name :
             {QByteArray("$(touch pwned).ttf"), QByteArray("`touch tick`.otf"), QByteArray("-n.ttf"),
              QByteArray("line\nbreak.ttf"), QByteArray("it's \"q\".ttf"), QByteArray("bad\xff\xfe.ttf")})
            set << place("korean.ttf", name, folder);
        return set;
    }

private Q_SLOTS:
    void init()
    {
        mTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(mTemp->isValid());
        mDir = QFile::encodeName(mTemp->path());
    }
    void cleanup()
    {
        // QTemporaryDir cannot remove a name that is not UTF-8.
        std::filesystem::remove_all(mDir.toStdString());
        mTemp.reset();
    }

    // Whatever the files hold, the dump a run over many fonts gives each font
    // is the one a run on that font alone gives.
    void chunkedDumpsMatchSingleRuns()
    {
        const QList<QByteArray> set = placeMixedSet();

        QHash<QByteArray, Reading> single;
        for (const QByteArray &path : set)
            single.insert(path, readingOf(SpotBatch::Single(kSpot, path, SpotLimits())));
        QCOMPARE(single.value(at("latin.ttf")).name, QStringLiteral("Latin Sans"));
        QVERIFY(!single.value(at("truncated0.ttf")).ok);
        QVERIFY(single.value(at("x.otf")).name.isEmpty());

        // A font whose one family record points past its naming table, right
        // after a font whose long record leaves "Alpha" all over the tool's
        // buffer: it gives in a run what it gives alone, and so does its filing.
        const QList<QByteArray> pair{at("alpha_long.ttf"), at("past_table.ttf")};
        SpotBatch batch(kSpot, pair, SpotLimits(), nullptr);
        for (int i = 0; i < pair.size(); ++i)
            QCOMPARE(readingOf(batch.DumpOf(i, Identity::Of(pair[i]))).output,
                     single.value(pair[i]).output);
        QList<Outcome> planned;
        Batch(kSpot).Run(pair, Mode::Plan, [&](int, const Outcome &o) { planned << o; });
        QCOMPARE(planned.size(), 2);
        QCOMPARE(planned[0].family, QStringLiteral("Alpha"));
        for (int i = 0; i < pair.size(); ++i) {
            const Outcome alone = fileOne(kSpot, pair[i], Mode::Plan);
            QCOMPARE(CodeName(planned[i].code), CodeName(alone.code));
            QCOMPARE(planned[i].family, alone.family);
        }
        QCOMPARE(CodeName(planned[1].code), "unsafe-name");

        QRandomGenerator random(20261212);
        for (const int chunk : {1, 2, 3, 5, 8, 64}) {
            for (int round = 0; round < 4; ++round) {
                QList<QByteArray> order = set;
                std::shuffle(order.begin(), order.end(), random);
                SpotLimits limits;
                limits.chunkFonts = chunk;
                SpotBatch batch(kSpot, order, limits, nullptr);
                for (int i = 0; i < order.size(); ++i) {
                    const QByteArray &path = order.at(i);
                    const Reading chunked = readingOf(batch.DumpOf(i, Identity::Of(path)));
                    const Reading &alone = single.value(path);
                    const QByteArray where = "chunk " + QByteArray::number(chunk) + ", round "
                                             + QByteArray::number(round) + ": " + path;
                    QVERIFY2(chunked.ok == alone.ok, where.constData());
                    QVERIFY2(chunked.name == alone.name, where.constData());
                    QVERIFY2(chunked.output == alone.output, where.constData());
                }
            }
        }
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
        QVERIFY(!QFile::exists(QStringLiteral("tick")));
    }

    // Fonts whose naming records are alike, but not their names, follow one
    // another in runs without a separator; a tool that passes over one font
    // of a run without a word would move every later section up a place.
    // Each font still gets its own dump, whichever font is passed over.
    void fontPassedOverInARunTakesNoOtherFontsDump_data()
    {
        QTest::addColumn<QByteArray>("passOver");
        QTest::addColumn<int>("jobs");
        // Which font of a run the tool passes over (the separator, a font of
        // our own, it never does); a run of one font is left as it is.
        QTest::newRow("first font of a run") << QByteArray("1") << 1;
        QTest::newRow("second font of a run") << QByteArray("2") << 2;
        QTest::newRow("last font of a run") << QByteArray("$fonts") << 2;
    }
    void fontPassedOverInARunTakesNoOtherFontsDump()
    {
        QFETCH(QByteArray, passOver);
        QFETCH(int, jobs);
        QList<QByteArray> fonts;
        for (int i = 0; i < 12; ++i)
            fonts << (i % 2 ? place("lotin.ttf", QByteArray::number(i) + ".ttf", "in")
                            : place("latin.ttf", QByteArray::number(i) + ".ttf", "in"));
        QCOMPARE(readingOf(SpotBatch::Single(kSpot, fonts[1], SpotLimits())).name,
                 QStringLiteral("Lotin Sans"));

        const QByteArray tool = at("forgetful-spot");
        QVERIFY(writeTool(tool, "[ $# -gt 4 ] || exec " + kSpot + " \"$@\"\n"
                                "fonts=0\n"
                                "for arg; do\n"
                                "  case $arg in -t|name=3|*/separator.ttf) ;; *) fonts=$((fonts+1)) ;; esac\n"
                                "done\n"
                                "drop=$((" + passOver + ")) font=0 first=1\n"
                                "for arg; do\n"
                                "  [ $first = 1 ] && set --\n"
                                "  first=0\n"
                                "  case $arg in -t|name=3|*/separator.ttf) ;;\n"
                                "    *) font=$((font+1)); [ $font = $drop ] && continue ;;\n"
                                "  esac\n"
                                "  set -- \"$@\" \"$arg\"\n"
                                "done\n"
                                "exec " + kSpot + " \"$@\"\n"));
        SpotLimits limits;
        limits.jobs = jobs;
        limits.chunkFonts = 6;
        SpotBatch batch(tool, fonts, limits, nullptr);
        for (int i = 0; i < fonts.size(); ++i) {
            const Reading got = readingOf(batch.DumpOf(i, Identity::Of(fonts[i])));
            QCOMPARE(got.name, i % 2 ? QStringLiteral("Lotin Sans") : QStringLiteral("Latin Sans"));
        }
    }

    // With any number of tool runs at once and any chunk size, the plan and
    // the run give every font the outcome, the name and the move that filing
    // one font after the other gives: in list order, each font looked at when
    // its turn comes (one that an earlier move brought, one moved away before
    // its turn, one kept out by a file of its name, a place that holds another
    // font by its second turn).
    void parallelRunsFileAsOneFontAfterAnother_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("chunk");
        for (const int jobs : {1, 2, 4})
            for (const int chunk : {1, 3, 8, 512})
                QTest::addRow("%d at once, chunks of %d", jobs, chunk) << jobs << chunk;
    }
    void parallelRunsFileAsOneFontAfterAnother()
    {
        QFETCH(int, jobs);
        QFETCH(int, chunk);
        QList<QByteArray> names;
        for (const QByteArray &root : {QByteArray("one"), QByteArray("all")}) {
            names.clear();
            for (const QByteArray &path : placeMixedSet(root))
                names << path.mid(at(root).size() + 1);
            place("korean.ttf", "latin.ttf", root + "/Latin Sans"); // keeps latin.ttf out
            place("latin.ttf", "moved.ttf", root);
            place("korean.ttf", "refill.ttf", root + "/Latin Sans");
            place("latin.ttf", "refill.ttf", root);
        }
        names << "moved.ttf" << "Latin Sans/moved.ttf" << "latin.ttf" << "Latin Sans/latin.ttf";
        QRandomGenerator random(quint32(jobs * 1000 + chunk));
        std::shuffle(names.begin(), names.end(), random);
        names << names.mid(0, 5); // those filed already by their second turn
        // A place read ahead that another font has filled by its second turn.
        names << "Latin Sans/refill.ttf" << "refill.ttf" << "Latin Sans/refill.ttf";

        const auto paths = [&](const QByteArray &root) {
            QList<QByteArray> list;
            for (const QByteArray &name : std::as_const(names))
                list << at(root) + '/' + name;
            return list;
        };
        const auto relative = [&](const QByteArray &root, const QByteArray &path) {
            const QByteArray prefix = at(root) + '/';
            return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
        };
        SpotLimits limits;
        limits.jobs = jobs;
        limits.chunkFonts = chunk;
        for (const Mode mode : {Mode::Plan, Mode::File}) {
            QList<Outcome> alone;
            for (const QByteArray &path : paths("one"))
                alone << fileOne(kSpot, path, mode);
            QList<Outcome> together;
            const Summary summary = Batch(kSpot, limits).Run(
                paths("all"), mode, [&](int index, const Outcome &o) {
                    QCOMPARE(index, together.size());
                    together << o;
                });
            QCOMPARE(summary.done, int(names.size()));
            QCOMPARE(together.size(), alone.size());
            for (int i = 0; i < names.size(); ++i) {
                const QByteArray where = QByteArray(mode == Mode::Plan ? "plan" : "run") + ", "
                                         + QByteArray::number(i) + ": " + names.at(i);
                const QByteArray codes = where + ": " + CodeName(together[i].code) + " for "
                                         + CodeName(alone[i].code);
                QVERIFY2(together[i].code == alone[i].code, codes.constData());
                QVERIFY2(together[i].family == alone[i].family, where.constData());
                QVERIFY2(together[i].detail == alone[i].detail, where.constData());
                QVERIFY2(relative("all", together[i].newPath) == relative("one", alone[i].newPath),
                         where.constData());
                QVERIFY2(together[i].createdFolder == alone[i].createdFolder, where.constData());
            }
            QCOMPARE(TreeListing::Of(at("all")), TreeListing::Of(at("one")));
        }
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
        QVERIFY(!QFile::exists(QStringLiteral("tick")));
    }

    // Which fonts a run may take: those whose names the tool reads from their
    // own naming table. Every well-made font is one (else every font would
    // run alone, slowly).
    void nameRecordsInside_data()
    {
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<bool>("inside");
        for (const char *fixture : {"latin.ttf", "alpha.otf", "japanese.otf", "collection.ttf",
                                    "no_name_table.ttf", "two_name_tables.ttf", "alpha_long.ttf"})
            QTest::newRow(fixture) << kFixtures + '/' + fixture << true;
        for (const char *font : {"DejaVuSans.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf"})
            QTest::newRow(font) << kDejaVu + font << true;
        QTest::newRow("a record past its table") << kFixtures + "/past_table.ttf" << false;
        QTest::newRow("tables past the end of the file") << kFixtures + "/truncated.ttf" << false;
        QTest::newRow("no font") << QByteArray(FF_SOURCE_DIR "/README.md") << false;
    }
    void nameRecordsInside()
    {
        QFETCH(QByteArray, font);
        QFETCH(bool, inside);
        const int fd = ::open(font.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        struct stat info;
        QVERIFY(::fstat(fd, &info) == 0);
        QCOMPARE(NameRecordsInside(fd, info.st_size), inside);
        ::close(fd);
    }

    // A font's section of a run is told by the records read from the font
    // itself: the whole section ends where it should, any part of it is yet
    // short, another font's section (even one with the same records) or a
    // changed line does not fit.
    void sectionsAreToldByTheirRecords()
    {
        const auto recordsOf = [](const QByteArray &font) {
            const int fd = ::open(font.constData(), O_RDONLY | O_CLOEXEC);
            struct stat info;
            std::optional<QByteArray> records;
            if (fd >= 0 && ::fstat(fd, &info) == 0)
                records = PlainNameRecords(fd, info.st_size);
            if (fd >= 0)
                ::close(fd);
            return records;
        };
        const QByteArray dejaVu = kDejaVu + "DejaVuSans.ttf";
        const std::optional<QByteArray> records = recordsOf(dejaVu);
        QVERIFY(records && records->size() > 12);
        const QByteArray section = SpotBatch::Single(kSpot, dejaVu, SpotLimits()).output;
        QCOMPARE(SectionEnd(section, 0, *records), section.size());
        // After other text, where it begins.
        const QByteArray after = "### [name] \n" + section;
        QCOMPARE(SectionEnd(QByteArray(after + section), after.size(), *records),
                 after.size() + section.size());
        for (qsizetype cut = 0; cut < section.size(); cut += 97)
            QCOMPARE(SectionEnd(section.first(cut), 0, *records), kSectionShort);

        const std::optional<QByteArray> latin = recordsOf(kFixtures + "/latin.ttf");
        QVERIFY(latin && *latin != *records);
        QCOMPARE(SectionEnd(section, 0, *latin), kSectionMisfit);
        QByteArray changed = section;
        changed.replace("[ 1]={ 1, 0,   0,   1,  11,", "[ 1]={ 1, 0,   0,   2,  11,");
        QVERIFY(changed != section);
        QCOMPARE(SectionEnd(changed, 0, *records), kSectionMisfit);
        QCOMPARE(SectionEnd(QByteArray("text before\n" + section), 0, *records), kSectionMisfit);

        // Fonts that a run sets apart.
        for (const char *fixture : {"collection.ttf", "no_name_table.ttf", "two_name_tables.ttf",
                                    "past_table.ttf", "truncated.ttf"})
            QVERIFY2(!recordsOf(kFixtures + '/' + fixture), fixture);
    }

    // A collection is filed by its first font's family, whatever its name
    // says, in a run over many fonts as alone; the file moves whole.
    void collectionsFiledByFirstFace_data()
    {
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<QString>("family");

        QTest::newRow(".ttc") << kFixtures + "/two_faces.ttc" << QStringLiteral("Latin Sans");
        QTest::newRow(".otc") << kFixtures + "/two_faces.otc" << QStringLiteral("Latin Sans");
        QTest::newRow("renamed .ttf") << kFixtures + "/two_faces_renamed.ttf"
                                      << QStringLiteral("Latin Sans");
        // Ten fonts, the last of which is "Noto Sans Mono CJK HK".
        QTest::newRow("NotoSansCJK-Regular.ttc")
            << QByteArray("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
            << QStringLiteral("Noto Sans CJK JP");
    }
    void collectionsFiledByFirstFace()
    {
        QFETCH(QByteArray, font);
        QFETCH(QString, family);
        if (!QFile::exists(QFile::decodeName(font)))
            QSKIP("fonts-noto-cjk is not installed (apt-get install fonts-noto-cjk)");
        const QByteArray name = FileNameOf(font);
        const QList<QByteArray> fonts{place(font, name), place("korean.ttf", "after.ttf")};
        for (const Mode mode : {Mode::Plan, Mode::File}) {
            QList<Outcome> outcomes;
            const Summary summary =
                Batch(kSpot).Run(fonts, mode, [&](int, const Outcome &o) { outcomes << o; });
            QCOMPARE(summary.done, 2);
            QCOMPARE(CodeName(outcomes[0].code), "filed");
            QCOMPARE(outcomes[0].family, family);
            QCOMPARE(outcomes[0].newPath, at(family.toUtf8() + '/' + name));
            QCOMPARE(outcomes[1].family, QStringLiteral("베타"));
        }
        QCOMPARE(tree().value(family.toUtf8() + '/' + name), readAll(font));
    }

    void outcomeCodes_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("newPath");
        QTest::addColumn<QByteArrayList>("treeAfter");

        QTest::newRow("filed") << QByteArray("filed") << QByteArray("Latin Sans/font.ttf")
                               << QByteArrayList{"Latin Sans/", "Latin Sans/font.ttf"};
        QTest::newRow("already filed") << QByteArray("already-filed")
                                       << QByteArray("Latin Sans/font.ttf")
                                       << QByteArrayList{"Latin Sans/", "Latin Sans/font.ttf"};
        QTest::newRow("gone") << QByteArray("gone") << QByteArray() << QByteArrayList{};
        QTest::newRow("tool failed") << QByteArray("tool-failed") << QByteArray()
                                     << QByteArrayList{"font.ttf"};
        QTest::newRow("no name") << QByteArray("no-name") << QByteArray()
                                 << QByteArrayList{"font.ttf"};
        QTest::newRow("unsafe name") << QByteArray("unsafe-name") << QByteArray()
                                     << QByteArrayList{"font.ttf"};
        QTest::newRow("blocked by a file") << QByteArray("blocked") << QByteArray()
                                           << QByteArrayList{"Latin Sans", "font.ttf"};
        QTest::newRow("blocked by a link") << QByteArray("blocked") << QByteArray()
                                           << QByteArrayList{"Latin Sans", "elsewhere/", "font.ttf"};
        QTest::newRow("a link named directly") << QByteArray("link") << QByteArray()
                                               << QByteArrayList{"elsewhere/", "elsewhere/real.ttf", "font.ttf"};
        QTest::newRow("exists") << QByteArray("exists") << QByteArray()
                                << QByteArrayList{"Latin Sans/", "Latin Sans/font.ttf", "font.ttf"};
        // Sizes alike, one byte not: another font all the same.
        QTest::newRow("exists: the same size") << QByteArray("exists") << QByteArray()
                                               << QByteArrayList{"Latin Sans/", "Latin Sans/font.ttf", "font.ttf"};
        QTest::newRow("duplicate") << QByteArray("duplicate") << QByteArray("Latin Sans/font.ttf")
                                   << QByteArrayList{"Latin Sans/", "Latin Sans/font.ttf", "font.ttf"};
        // A link of the font's name is no copy of it, whatever it leads to.
        QTest::newRow("exists: a link to the font") << QByteArray("exists") << QByteArray()
                                                    << QByteArrayList{"Latin Sans/", "Latin Sans/font.ttf", "font.ttf"};
    }
    void outcomeCodes()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, newPath);
        QFETCH(QByteArrayList, treeAfter);
        const QByteArray tag = QTest::currentDataTag();

        QByteArray font = at("font.ttf");
        if (tag == "filed" || tag.startsWith("exists") || tag.startsWith("blocked") || tag == "duplicate")
            place("latin.ttf", "font.ttf");
        if (tag == "already filed")
            font = place("latin.ttf", "font.ttf", "Latin Sans");
        if (tag == "tool failed")
            place("truncated.ttf", "font.ttf");
        if (tag == "no name")
            place("no_family.ttf", "font.ttf");
        if (tag == "unsafe name") {
            place("acdc.ttf", "font.ttf");
        }
        if (tag == "blocked by a file")
            QVERIFY(writeBytes(at("Latin Sans"), "a file in the way"));
        if (tag == "blocked by a link") {
            QVERIFY(QDir().mkdir(QFile::decodeName(at("elsewhere"))));
            QVERIFY(::symlink("elsewhere", at("Latin Sans").constData()) == 0);
        }
        if (tag == "a link named directly") {
            place("latin.ttf", "real.ttf", "elsewhere");
            QVERIFY(::symlink("elsewhere/real.ttf", font.constData()) == 0);
        }
        if (tag == "exists")
            QVERIFY(QDir().mkdir(QFile::decodeName(at("Latin Sans")))
                    && writeBytes(at("Latin Sans/font.ttf"), "already here"));
        if (tag == "exists: the same size") {
            QByteArray other = readAll(font);
            other[other.size() - 1] = char(other.at(other.size() - 1) ^ 1);
            QVERIFY(QDir().mkdir(QFile::decodeName(at("Latin Sans")))
                    && writeBytes(at("Latin Sans/font.ttf"), other));
        }
        if (tag == "duplicate")
            place("latin.ttf", "font.ttf", "Latin Sans");
        if (tag == "exists: a link to the font")
            QVERIFY(QDir().mkdir(QFile::decodeName(at("Latin Sans")))
                    && ::symlink("../font.ttf", at("Latin Sans/font.ttf").constData()) == 0);
        const auto before = tree();

        // What is in the family folder already is foreseen by the plan.
        if (tag.startsWith("exists") || tag == "duplicate")
            QCOMPARE(CodeName(fileOne(kSpot, font, Mode::Plan).code), code.constData());
        const Outcome outcome = fileOne(kSpot, font);
        QCOMPARE(QByteArray(CodeName(outcome.code)), code);
        QCOMPARE(outcome.path, font);
        if (!newPath.isEmpty())
            QCOMPARE(outcome.newPath, at(newPath));
        const auto after = tree();
        QCOMPARE(after.keys(), treeAfter);
        if (!IsSuccess(outcome.code))
            QCOMPARE(after, before); // kept means untouched, byte for byte
        // What undoing the move needs: the file that moved, and the folder made for it.
        if (outcome.code == Code::Filed) {
            const Identity moved = Identity::Of(outcome.newPath);
            QVERIFY(outcome.file.sameFile(moved));
            QCOMPARE(outcome.file.size, moved.size);
            QCOMPARE(outcome.file.modifiedNs, moved.modifiedNs);
            QVERIFY(outcome.createdFolder);
            QVERIFY(outcome.madeFolder.sameFile(Identity::Of(FolderOf(outcome.newPath))));
        } else {
            QVERIFY(!outcome.createdFolder);
            QVERIFY(!outcome.madeFolder.exists);
        }
    }

    // A move refused in a shared sticky folder keeps the font, and the family
    // folder made for it goes again.
    void refusedMoveLeavesNoEmptyFolder()
    {
        if (geteuid() != 0)
            QSKIP("needs root to give the font to another user");
        const ReachableByNobody reachable(kSpot, kFixtures);
        if (!reachable.whyNot().isEmpty())
            QSKIP(reachable.whyNot().constData());
        QVERIFY(::chmod(mDir.constData(), 01777) == 0);
        const QByteArray font = place("latin.ttf", "font.ttf");
        QVERIFY(::chmod(font.constData(), 0644) == 0);
        // The build may sit in a folder only root may enter (a clone in a
        // mktemp folder): nobody runs the system's tool, the link's target.
        const QString spot = QFile::symLinkTarget(QFile::decodeName(kSpot));
        QVERIFY(!spot.isEmpty());
        Outcome outcome;
        {
            WithoutRootPrivileges nobody;
            QVERIFY(nobody.dropped());
            outcome = fileOne(reachable.spot(), font);
        }
        QCOMPARE(CodeName(outcome.code), "move-failed");
        QCOMPARE(outcome.detail, QStringLiteral("permission denied"));
        QVERIFY(!outcome.createdFolder);
        QCOMPARE(tree().keys(), QByteArrayList{"font.ttf"});
        QCOMPARE(readAll(font), readAll(kFixtures + "/latin.ttf"));
    }

    // A name that is not UTF-8 is filed as the bytes it is, never its look-alike.
    void namesThatAreNotUtf8AreFiledAsTheirBytes()
    {
        const QByteArray odd = place("latin.ttf", "a\xff.ttf");
        const QByteArray lookAlike = place("korean.ttf", "a\xef\xbf\xbd.ttf");
        const QByteArray broken = place("latin.ttf", "b\xe3\x81.ttf");
        const Summary summary = Batch(kSpot).Run({odd, broken}, Mode::File, nullptr);
        QCOMPARE(summary.count(Code::Filed), 2);
        QCOMPARE(readAll(at("Latin Sans/a\xff.ttf")), readAll(kFixtures + "/latin.ttf"));
        QCOMPARE(readAll(at("Latin Sans/b\xe3\x81.ttf")), readAll(kFixtures + "/latin.ttf"));
        QCOMPARE(readAll(lookAlike), readAll(kFixtures + "/korean.ttf"));
        QCOMPARE(PathFromUrl(UrlFromPath(odd)), odd);
        QCOMPARE(PathFromUrl(QUrl(QStringLiteral("file:///x/a%FF.ttf"))), QByteArray("/x/a\xff.ttf"));
    }

    // Later fonts see what earlier moves did, as in a run of one font after the other.
    void fontsSeeEarlierMoves()
    {
        const QByteArray first = place("latin.ttf", "font.ttf");
        const QByteArray second = at("Latin Sans/font.ttf"); // there only once the first has moved
        const QByteArray third = place("latin.ttf", "font.ttf", "other");
        QList<Outcome> outcomes;
        Batch(kSpot).Run({first, second, third, first}, Mode::File,
                         [&](int, const Outcome &o) { outcomes << o; });
        QCOMPARE(outcomes.size(), 4);
        QCOMPARE(CodeName(outcomes[0].code), "filed");
        QCOMPARE(CodeName(outcomes[1].code), "already-filed");
        QCOMPARE(CodeName(outcomes[2].code), "filed");
        QCOMPARE(CodeName(outcomes[3].code), "gone");
    }

    // The folders kept open from one font to the next of the same folder are
    // looked at again: a family folder swapped for a link in between keeps
    // the next font out of it, one moved away is made anew.
    void familyFolderChangedBetweenFonts_data()
    {
        QTest::addColumn<bool>("swapForALink");
        QTest::addColumn<QByteArray>("secondCode");
        QTest::addColumn<QByteArrayList>("treeAfter");
        QTest::newRow("swapped for a link to a folder outside")
            << true << QByteArray("blocked")
            << QByteArrayList{"Latin Sans", "b.ttf", "swap/", "swap/a.ttf"};
        QTest::newRow("moved away") << false << QByteArray("filed")
                                    << QByteArrayList{"Latin Sans/", "Latin Sans/b.ttf", "swap/",
                                                      "swap/a.ttf"};
    }
    void familyFolderChangedBetweenFonts()
    {
        QFETCH(bool, swapForALink);
        QFETCH(QByteArray, secondCode);
        QFETCH(QByteArrayList, treeAfter);
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        const QList<QByteArray> fonts{place("latin.ttf", "a.ttf"), place("latin.ttf", "b.ttf")};
        if (swapForALink)
            QVERIFY(::symlink(QFile::encodeName(outside.path()).constData(), at("swap").constData()) == 0);
        QList<Outcome> outcomes;
        Batch(kSpot).Run(fonts, Mode::File, [&](int index, const Outcome &o) {
            outcomes << o;
            if (index != 0)
                return;
            if (swapForALink)
                ::renameat2(AT_FDCWD, at("swap").constData(), AT_FDCWD, at("Latin Sans").constData(),
                            RENAME_EXCHANGE);
            else
                ::rename(at("Latin Sans").constData(), at("swap").constData());
        });
        QCOMPARE(outcomes.size(), 2);
        QCOMPARE(CodeName(outcomes[0].code), "filed");
        QCOMPARE(QByteArray(CodeName(outcomes[1].code)), secondCode);
        QCOMPARE(tree().keys(), treeAfter);
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A plan changes nothing, and says what the run then does.
    void planChangesNothingAndPredictsTheRun()
    {
        place("latin.ttf", "a.ttf");
        place("latin.ttf", "b.ttf", "Latin Sans");
        place("korean.ttf", "c.ttf");
        place("no_family.ttf", "d.ttf");
        place("latin.ttf", "e.ttf", "sub");
        QVERIFY(writeBytes(at("sub/Latin Sans"), "blocks"));
        QList<QByteArray> fonts = CollectFonts({mDir});
        std::sort(fonts.begin(), fonts.end());
        const auto before = tree();

        QList<Outcome> plan;
        Batch(kSpot).Run(fonts, Mode::Plan, [&](int, const Outcome &o) { plan << o; });
        QCOMPARE(tree(), before);
        QList<Outcome> run;
        Batch(kSpot).Run(fonts, Mode::File, [&](int, const Outcome &o) { run << o; });
        QCOMPARE(plan.size(), fonts.size());
        QCOMPARE(run.size(), fonts.size());
        for (int i = 0; i < fonts.size(); ++i) {
            QVERIFY(plan[i].planned);
            QCOMPARE(CodeName(plan[i].code), CodeName(run[i].code));
            QCOMPARE(plan[i].newPath, run[i].newPath);
        }
    }

    // While a run is in hand nothing of it lies in the temporary folder, so a
    // kill -9 at any moment leaves nothing behind: the separator is one file
    // per user in the cache folder, reused by every run. And still the tool
    // reads many fonts in one run.
    void nothingOfARunLiesOnDisk()
    {
        QTemporaryDir temporary;
        QTemporaryDir cache;
        QVERIFY(temporary.isValid() && cache.isValid());
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        const QByteArray tool = at("counting-spot");
        const QByteArray log = at("arguments.log");
        QVERIFY(writeTool(tool, "echo \"$#\" >> '" + log + "'\nexec " + kSpot + " \"$@\"\n"));
        QStringList leftThere;
        QByteArrayList separators;
        for (const QByteArray folder : {"one", "two"}) {
            QList<QByteArray> fonts;
            for (int i = 0; i < 6; ++i)
                fonts << place("latin.ttf", QByteArray::number(i) + ".ttf", folder);
            const Summary summary = Batch(tool).Run(fonts, Mode::File, [&](int, const Outcome &) {
                leftThere << QDir(temporary.path())
                                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                            | QDir::System);
            });
            QCOMPARE(summary.count(Code::Filed), 6);
            QCOMPARE(QDir(cache.path() + QStringLiteral("/familyfiler")).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"separator.ttf"});
            separators << readAll(QFile::encodeName(cache.path()) + "/familyfiler/separator.ttf");
        }
        for (const auto &[name, value] : {std::pair{"TMPDIR", oldTmp}, {"XDG_CACHE_HOME", oldCache}}) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        QCOMPARE(leftThere, QStringList());
        QCOMPARE(separators[0], separators[1]);
        // Each time the separator's own run, then one run for all six fonts,
        // which need no separator between them.
        QCOMPARE(readAll(log), QByteArray("3\n8\n3\n8\n"));
    }

    // Stopped, every font is either filed or exactly where it was, and no run
    // of the tool (nor anything it started) outlives the run, however many
    // there were at once.
    void stopLeavesOnlyWholeFonts_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("atOnce"); // runs seen at once before the stop
        QTest::newRow("one run at a time") << 1 << 1;
        QTest::newRow("four at once") << 4 << 4;
    }
    void stopLeavesOnlyWholeFonts()
    {
        QFETCH(int, jobs);
        QFETCH(int, atOnce);
        QList<QByteArray> fonts;
        for (int i = 0; i < 400; ++i)
            fonts << place(i % 2 ? "latin.ttf" : "korean.ttf", "f" + QByteArray::number(i) + ".ttf");
        // The tool's own protocol, a little slower, so that the stop lands mid-run.
        QVERIFY(QDir().mkdir(QFile::decodeName(at("slow"))));
        const QByteArray tool = at("slow/spot");
        QVERIFY(writeTool(tool, "sleep 300 &\nshift 2\nfor f; do sleep 0.02; " + kSpot
                                    + " -t name=3 \"$f\"; done\n"));
        Engine engine(QFile::decodeName(tool));
        SpotLimits limits;
        limits.jobs = jobs;
        limits.chunkFonts = 8;
        engine.setLimits(limits);
        QHash<int, Outcome> outcomes;
        connect(&engine, &Engine::outcomes, this, [&](int first, const QList<Outcome> &list) {
            for (int i = 0; i < list.size(); ++i)
                outcomes.insert(first + i, list[i]);
        });
        QSignalSpy finished(&engine, &Engine::finished);
        QVERIFY(engine.start(fonts, Mode::File));
        // Each run of the tool leads a process group of its own.
        QSet<pid_t> groups;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QList<Process> tools = toolsOf(::getpid());
                for (const Process &tool : tools)
                    groups << tool.group;
                return tools.size() >= atOnce && !outcomes.isEmpty();
            }(),
            20000);
        engine.stop();
        QVERIFY(finished.wait(30000));
        QCOMPARE(toolsOf(::getpid()), QList<Process>());
        // What a run started dies with it (a moment after the kill; the sleep
        // in the background would outlive a run that was not ended).
        const auto leftInGroups = [&] {
            QByteArrayList left;
            for (const Process &process : processes())
                if (groups.contains(process.group) && process.state != 'Z' && process.state != 'X')
                    left << process.name;
            return left;
        };
        QTRY_COMPARE_WITH_TIMEOUT(leftInGroups(), QByteArrayList(), 3000);

        const Summary summary = finished.first().first().value<Summary>();
        QVERIFY(summary.stopped);
        QVERIFY(summary.done < fonts.size());
        QCOMPARE(outcomes.size(), summary.done);
        for (int i = 0; i < fonts.size(); ++i) {
            const QByteArray original = readAll(kFixtures + (i % 2 ? "/latin.ttf" : "/korean.ttf"));
            if (outcomes.contains(i)) {
                QCOMPARE(CodeName(outcomes[i].code), "filed");
                QVERIFY(!QFile::exists(QFile::decodeName(fonts[i])));
                QCOMPARE(readAll(outcomes[i].newPath), original);
            } else {
                QCOMPARE(readAll(fonts[i]), original);
            }
        }
    }

    // With few descriptors to be had, runs take fewer fonts, and every font
    // is still filed: the moves never run short of descriptors of their own.
    void fewDescriptorsFileEveryFont()
    {
        QList<QByteArray> fonts;
        for (int i = 0; i < 200; ++i)
            fonts << place(i % 2 ? "latin.ttf" : "korean.ttf", "f" + QByteArray::number(i) + ".ttf",
                           "set" + QByteArray::number(i % 3));
        rlimit before{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &before) == 0);
        rlimit few = before;
        few.rlim_cur = 64;
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &few) == 0);
        const QByteArray tool = at("counting-spot");
        const QByteArray log = at("runs.log");
        QVERIFY(writeTool(tool, "echo run >> '" + log + "'\nexec " + kSpot + " \"$@\"\n"));
        SpotLimits limits;
        limits.jobs = 2;
        QList<Outcome> outcomes;
        Batch(tool, limits).Run(fonts, Mode::File, [&](int, const Outcome &o) { outcomes << o; });
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &before) == 0);
        QCOMPARE(outcomes.size(), fonts.size());
        for (const Outcome &outcome : std::as_const(outcomes))
            QVERIFY2(outcome.code == Code::Filed,
                     QByteArray(CodeName(outcome.code) + QByteArray(": ") + outcome.path).constData());
        // Still many fonts to a run, not one run a font.
        const qsizetype runs = readAll(log).count('\n');
        QVERIFY2(runs <= fonts.size() / 8, QByteArray::number(runs).constData());
    }

    // A tool that floods its output is cut off: that font fails, memory stays
    // bounded, and the fonts around it are filed.
    void floodingToolIsCutOff()
    {
        const QByteArray tool = at("flooding-spot");
        QVERIFY(writeTool(tool, "shift 2\nfor f; do\n  case \"$(readlink -f \"$f\")\" in\n"
                                "    *flood.ttf) yes 'flood flood flood flood' ;;\n"
                                "    *) " + kSpot + " -t name=3 \"$f\" ;;\n  esac\ndone\n"));
        const QList<QByteArray> fonts{place("latin.ttf", "a.ttf"), place("latin.ttf", "flood.ttf"),
                                      place("korean.ttf", "c.ttf")};
        const long before = peakKilobytes();
        QList<Outcome> outcomes;
        Batch(tool).Run(fonts, Mode::File, [&](int, const Outcome &o) { outcomes << o; });
        QCOMPARE(outcomes.size(), 3);
        QCOMPARE(CodeName(outcomes[0].code), "filed");
        QCOMPARE(CodeName(outcomes[1].code), "tool-failed");
        QCOMPARE(CodeName(outcomes[2].code), "filed");
        QVERIFY2(peakKilobytes() - before < 64 * 1024,
                 qPrintable(QStringLiteral("peak grew by %1 KiB").arg(peakKilobytes() - before)));
    }

    // A tool that hangs on one font fails that font after the time limit, and
    // nothing it started in the background outlives the run. The fonts before
    // it are read again alone, so they are filed even when the tool held
    // their output back (as spot's own buffer does when it writes to a pipe).
    void hangingToolAndItsChildrenEnd_data()
    {
        QTest::addColumn<bool>("heldBack");
        QTest::newRow("output as each font is read") << false;
        QTest::newRow("output held back until the end") << true;
    }
    void hangingToolAndItsChildrenEnd()
    {
        QFETCH(bool, heldBack);
        const QByteArray tool = at("hanging-spot");
        const QByteArray pidFile = at("sleeper.pid");
        const QByteArray held = at("held-$$");
        QVERIFY(writeTool(tool, "sleep 300 & echo $! > '" + pidFile + "'\nshift 2\nfor f; do\n"
                                "  case \"$(readlink -f \"$f\")\" in\n    *hang.ttf) sleep 300 ;;\n"
                                "    *) " + kSpot + " -t name=3 \"$f\" ;;\n  esac\ndone"
                                + (heldBack ? QByteArray(" > \"" + held + "\"; cat \"" + held + "\"\n") : QByteArray("\n"))));
        SpotLimits limits;
        limits.fontTimeoutMs = 700;
        QList<Outcome> outcomes;
        Batch(tool, limits).Run({place("latin.ttf", "a.ttf"), place("latin.ttf", "hang.ttf"),
                                 place("korean.ttf", "c.ttf")},
                                Mode::File, [&](int, const Outcome &o) { outcomes << o; });
        QCOMPARE(outcomes.size(), 3);
        QCOMPARE(CodeName(outcomes[0].code), "filed");
        QCOMPARE(CodeName(outcomes[1].code), "tool-failed");
        QCOMPARE(CodeName(outcomes[2].code), "filed");
        const pid_t sleeper = pid_t(readAll(pidFile).trimmed().toInt());
        QVERIFY(sleeper > 0);
        QTRY_VERIFY(::kill(sleeper, 0) != 0);
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
