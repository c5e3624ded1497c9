// The filing engine over real fonts with the real `spot`: dumps cut from
// runs over many fonts against single runs, every outcome, stopping, and
// tools that misbehave.
#include "Engine.h"
#include "Filing.h"
#include "FontPaths.h"
#include "SpotBatch.h"

#include "../support/PosixFiles.h"
#include "../support/WithoutRootPrivileges.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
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

    // Everything a file system walk sees below the case's folder, with contents.
    QMap<QByteArray, QByteArray> tree() const
    {
        QMap<QByteArray, QByteArray> files;
        QList<QByteArray> folders{mDir};
        while (!folders.isEmpty()) {
            const QByteArray folder = folders.takeFirst();
            QDir dir(QFile::decodeName(folder));
            for (const QString &name :
                 dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
                const QByteArray path = folder + '/' + QFile::encodeName(name);
                struct stat info;
                ::lstat(path.constData(), &info);
                const QByteArray key = path.mid(mDir.size() + 1);
                if (S_ISDIR(info.st_mode)) {
                    files.insert(key + '/', QByteArray());
                    folders << path;
                } else {
                    files.insert(key, S_ISREG(info.st_mode) ? readAll(path) : QByteArray("<other>"));
                }
            }
        }
        return files;
    }

private Q_SLOTS:
    void init()
    {
        mTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(mTemp->isValid());
        mDir = QFile::encodeName(mTemp->path());
    }
    void cleanup() { mTemp.reset(); }

    // Whatever the files hold, the dump a run over many fonts gives each font
    // is the one a run on that font alone gives.
    void chunkedDumpsMatchSingleRuns()
    {
        QList<QByteArray> set;
        for (const char *fixture : {"latin.ttf", "alpha.otf", "japanese.otf", "korean.ttf",
                                    "chinese_prc.ttf", "no_family.ttf", "empty_name.ttf", "comma.ttf",
                                    "collection.ttf", "no_name_table.ttf", "two_name_tables.ttf"})
            set << place(fixture, fixture);
        for (const char *font : {"DejaVuSans.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf"})
            set << place(kDejaVu + font, font);
        // Several fonts that end the tool's run, so that runs break in many places.
        for (int i = 0; i < 3; ++i)
            set << place("truncated.ttf", "truncated" + QByteArray::number(i) + ".ttf");
        set << at("empty.ttf") << at("text.ttf") << at("x.otf");
        QVERIFY(writeBytes(at("empty.ttf"), {}));
        QVERIFY(writeBytes(at("text.ttf"), "just some text\n"));
        QVERIFY(QDir().mkdir(QFile::decodeName(at("x.otf"))));
        for (const QByteArray &name :
             {QByteArray("$(touch pwned).ttf"), QByteArray("`touch tick`.otf"), QByteArray("-n.ttf"),
              QByteArray("line\nbreak.ttf"), QByteArray("it's \"q\".ttf"), QByteArray("bad\xff\xfe.ttf")})
            set << place("korean.ttf", name);

        QHash<QByteArray, Reading> single;
        for (const QByteArray &path : set)
            single.insert(path, readingOf(SpotBatch::Single(kSpot, path, SpotLimits())));
        QCOMPARE(single.value(at("latin.ttf")).name, QStringLiteral("Latin Sans"));
        QVERIFY(!single.value(at("truncated0.ttf")).ok);
        QVERIFY(single.value(at("x.otf")).name.isEmpty());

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
        QTest::newRow("exists") << QByteArray("exists") << QByteArray()
                                << QByteArrayList{"Latin Sans/", "Latin Sans/font.ttf", "font.ttf"};
    }
    void outcomeCodes()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, newPath);
        QFETCH(QByteArrayList, treeAfter);
        const QByteArray tag = QTest::currentDataTag();

        QByteArray font = at("font.ttf");
        if (tag == "filed" || tag == "exists" || tag.startsWith("blocked"))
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
        if (tag == "exists")
            QVERIFY(QDir().mkdir(QFile::decodeName(at("Latin Sans")))
                    && writeBytes(at("Latin Sans/font.ttf"), "already here"));
        const auto before = tree();

        const Outcome outcome = FileOne(QFile::decodeName(kSpot), font, Mode::File);
        QCOMPARE(QByteArray(CodeName(outcome.code)), code);
        QCOMPARE(outcome.path, font);
        if (!newPath.isEmpty())
            QCOMPARE(outcome.newPath, at(newPath));
        const auto after = tree();
        QCOMPARE(after.keys(), treeAfter);
        if (!IsSuccess(outcome.code))
            QCOMPARE(after, before); // kept means untouched, byte for byte
    }

    // A move refused in a shared sticky folder keeps the font, and the family
    // folder made for it goes again.
    void refusedMoveLeavesNoEmptyFolder()
    {
        if (geteuid() != 0)
            QSKIP("needs root to give the font to another user");
        QVERIFY(::chmod(mDir.constData(), 01777) == 0);
        const QByteArray font = place("latin.ttf", "font.ttf");
        QVERIFY(::chmod(font.constData(), 0644) == 0);
        // Nobody may not enter the build tree (a clone in a folder only root
        // may enter): the tool is run where the build's link leads.
        const QString spot = QFileInfo(QFile::decodeName(kSpot)).canonicalFilePath();
        Outcome outcome;
        {
            WithoutRootPrivileges nobody;
            QVERIFY(nobody.dropped());
            outcome = FileOne(spot, font, Mode::File);
        }
        QCOMPARE(CodeName(outcome.code), "move-failed");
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

    // Stopped, every font is either filed or exactly where it was.
    void stopLeavesOnlyWholeFonts()
    {
        QList<QByteArray> fonts;
        for (int i = 0; i < 300; ++i)
            fonts << place(i % 2 ? "latin.ttf" : "korean.ttf", "f" + QByteArray::number(i) + ".ttf");
        // The tool's own protocol, a little slower, so that the stop lands mid-run.
        const QByteArray tool = at("slow-spot");
        QVERIFY(writeTool(tool, "shift 2\nfor f; do sleep 0.01; " + kSpot + " -t name=3 \"$f\"; done\n"));
        Engine engine(QFile::decodeName(tool));
        QHash<int, Outcome> outcomes;
        connect(&engine, &Engine::outcomes, this, [&](int first, const QList<Outcome> &list) {
            for (int i = 0; i < list.size(); ++i)
                outcomes.insert(first + i, list[i]);
            engine.stop();
        });
        QSignalSpy finished(&engine, &Engine::finished);
        QVERIFY(engine.start(fonts, Mode::File));
        QVERIFY(finished.wait(30000));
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

    // A tool that floods its output is cut off: that font fails, memory stays
    // bounded, and the fonts around it are filed.
    void floodingToolIsCutOff()
    {
        const QByteArray tool = at("flooding-spot");
        QVERIFY(writeTool(tool, "shift 2\nfor f; do\n  case \"$f\" in\n"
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
    // nothing it started in the background outlives the run.
    void hangingToolAndItsChildrenEnd()
    {
        const QByteArray tool = at("hanging-spot");
        const QByteArray pidFile = at("sleeper.pid");
        QVERIFY(writeTool(tool, "sleep 300 & echo $! > '" + pidFile + "'\nshift 2\nfor f; do\n"
                                "  case \"$f\" in\n    *hang.ttf) sleep 300 ;;\n"
                                "    *) " + kSpot + " -t name=3 \"$f\" ;;\n  esac\ndone\n"));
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
