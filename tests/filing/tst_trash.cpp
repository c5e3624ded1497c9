// SPDX-License-Identifier: GPL-3.0-or-later
// Duplicates found by a plan, moved to the Trash and put back again by undo,
// on real fonts with the real spot, in a Trash of the test's own (its data
// folder on the same file system as the fonts). Whatever changed on the way
// stays where it is; the fonts' tree is compared byte for byte.
#include "Engine.h"
#include "FontPaths.h"
#include "Journal.h"
#include "Trash.h"
#include "UndoRun.h"

#include "../support/PosixFiles.h"
#include "../support/TreeListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

using namespace Filing;
using TreeListing::Tree;

namespace {

const QByteArray kSpot = FF_SPOT_PATH;
const QByteArray kFixtures = FF_FIXTURES_DIR;

QByteArray fixtureBytes(const char *name)
{
    return PosixFiles::readAll(kFixtures + '/' + name);
}

QStringList codesOf(const QList<Outcome> &outcomes)
{
    QStringList codes;
    for (const Outcome &outcome : outcomes)
        codes << QString::fromLatin1(CodeName(outcome.code));
    return codes;
}

} // namespace

class TestTrash : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mTemp;
    QByteArray mDir;
    QString mStartFolder;
    QByteArray mHome;

    QByteArray at(const QByteArray &relative) const { return mDir + '/' + relative; }
    void write(const QByteArray &relative, const QByteArray &bytes)
    {
        QDir().mkpath(QFile::decodeName(FolderOf(at(relative))));
        QFile::remove(QFile::decodeName(at(relative)));
        QVERIFY(PosixFiles::writeBytes(at(relative), bytes));
    }

private Q_SLOTS:
    void init()
    {
        mTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(mTemp->isValid());
        mDir = QFile::encodeName(mTemp->path());
        mHome = qgetenv("HOME");
        // The home folder too: Qt takes a disk's own Trash for a file on
        // another disk than the home folder's.
        qputenv("HOME", mDir);
        qputenv("XDG_DATA_HOME", at("data"));
        qputenv("XDG_STATE_HOME", at("state"));
        // Where a Trash that cannot be had would end up: it must stay empty.
        mStartFolder = QDir::currentPath();
        QVERIFY(QDir().mkpath(QFile::decodeName(at("cwd"))));
        QVERIFY(QDir::setCurrent(QFile::decodeName(at("cwd"))));
    }
    void cleanup()
    {
        QDir::setCurrent(mStartFolder);
        // Nothing later may make its folders again in a folder that is gone.
        qputenv("HOME", mHome);
        mTemp.reset();
    }

    void toTheTrashAndBack_data()
    {
        QTest::addColumn<QString>("before");   // what changes between the plan and the trash
        QTest::addColumn<QString>("between");  // between the trash and the undo
        QTest::addColumn<QString>("trashed"); // the duplicate's code
        QTest::addColumn<QString>("undone");  // its undo's, "" for none

        // The data folder does not exist yet: it is made, and the Trash in it.
        QTest::newRow("trashed, then put back") << "" << "" << "trashed" << "put-back";
        QTest::newRow("no Trash can be made") << "data is a file" << "" << "move-failed" << "";
        QTest::newRow("a file of its name in the Trash already")
            << "trash holds a.ttf" << "" << "trashed" << "put-back";
        QTest::newRow("the font replaced by a copy after the plan")
            << "replace the font" << "" << "changed" << "";
        QTest::newRow("the family folder's copy changed after the plan")
            << "change the copy" << "" << "changed" << "";
        QTest::newRow("the font gone after the plan") << "remove the font" << "" << "gone" << "";
        QTest::newRow("its place taken before the undo")
            << "" << "take its place" << "trashed" << "exists";
        QTest::newRow("the file in the Trash replaced before the undo")
            << "" << "replace it in the Trash" << "trashed" << "changed";
    }
    void toTheTrashAndBack()
    {
        QFETCH(QString, before);
        QFETCH(QString, between);
        QFETCH(QString, trashed);
        QFETCH(QString, undone);
        const QByteArray latin = fixtureBytes("latin.ttf");
        write("fonts/a.ttf", latin);
        write("fonts/Latin Sans/a.ttf", latin);
        // The same name, other bytes: a font in its own right.
        write("fonts/b.ttf", latin);
        write("fonts/Latin Sans/b.ttf", fixtureBytes("korean.ttf"));
        if (before == QLatin1String("trash holds a.ttf"))
            write("data/Trash/files/a.ttf", "an older a.ttf");

        QList<Duplicate> duplicates;
        QStringList planned;
        Batch(kSpot).Run({at("fonts/a.ttf"), at("fonts/b.ttf")}, Mode::Plan,
                         [&](int, const Outcome &o) {
                             planned << QString::fromLatin1(CodeName(o.code));
                             if (o.code == Code::Duplicate)
                                 duplicates.append({o.path, o.newPath, o.file});
                         });
        QCOMPARE(planned, (QStringList{"duplicate", "exists"}));
        QCOMPARE(duplicates.size(), 1);
        QCOMPARE(duplicates.at(0).copy, at("fonts/Latin Sans/a.ttf"));

        if (before == QLatin1String("replace the font"))
            write("fonts/a.ttf", latin);
        if (before == QLatin1String("change the copy"))
            write("fonts/Latin Sans/a.ttf", latin + "more");
        if (before == QLatin1String("remove the font"))
            QCOMPARE(::unlink(at("fonts/a.ttf").constData()), 0);
        if (before == QLatin1String("data is a file"))
            write("data", "in the way");
        const Tree fonts = TreeListing::Of(at("fonts"));

        Journal journal(Origin::Window, {at("fonts")}, true);
        QList<Outcome> outcomes;
        const Summary summary = TrashDuplicates(duplicates, &journal,
                                                [&](int, const Outcome &o) { outcomes << o; });
        QVERIFY(journal.End(false));
        QCOMPARE(codesOf(outcomes), QStringList{trashed});
        QCOMPARE(summary.kept(), trashed == QLatin1String("trashed") ? 0 : 1);
        if (trashed != QLatin1String("trashed")) {
            // Nothing moved, and nothing is left to undo.
            QCOMPARE(TreeListing::Of(at("fonts")), fonts);
            QCOMPARE(TreeListing::Of(at("cwd")), Tree());
            QVERIFY(!QFile::exists(QFile::decodeName(at("data/Trash/info/a.ttf.trashinfo"))));
            QVERIFY(!Journal::Read(journal.id()) || !Journal::Read(journal.id())->undoable());
            return;
        }

        const QByteArray inTrash = outcomes.at(0).newPath;
        QCOMPARE(FolderOf(inTrash), at("data/Trash/files"));
        QCOMPARE(PosixFiles::readAll(inTrash), latin);
        QVERIFY(QFile::exists(QFile::decodeName(TrashInfoOf(inTrash))));
        QVERIFY(!QFile::exists(QFile::decodeName(at("fonts/a.ttf"))));
        if (before == QLatin1String("trash holds a.ttf")) {
            QVERIFY(inTrash != at("data/Trash/files/a.ttf"));
            QCOMPARE(PosixFiles::readAll(at("data/Trash/files/a.ttf")), QByteArray("an older a.ttf"));
        }

        const std::optional<RecordedRun> run = Journal::Read(journal.id());
        QVERIFY(run && run->toTrash && run->undoable());
        QCOMPARE(run->by, QByteArray("window"));

        Tree expected = fonts;
        if (between == QLatin1String("take its place")) {
            write("fonts/a.ttf", "someone else's");
            expected["a.ttf"] = TreeListing::FileEntry("someone else's");
        }
        if (between == QLatin1String("replace it in the Trash")) {
            QCOMPARE(::unlink(inTrash.constData()), 0);
            QVERIFY(PosixFiles::writeBytes(inTrash, latin));
            expected.remove("a.ttf");
        }

        UndoRun undo(journal.id(), UndoRun::Direction::Undo, Mode::File, Origin::Window);
        QCOMPARE(undo.status(), UndoRun::Status::Ready);
        QList<Outcome> back;
        undo.Run([&](int, const Outcome &o) { back << o; });
        QCOMPARE(codesOf(back), QStringList{undone});
        QCOMPARE(back.at(0).path, inTrash);
        QCOMPARE(back.at(0).newPath, at("fonts/a.ttf"));
        QCOMPARE(TreeListing::Of(at("fonts")), expected);
        const bool putBack = undone == QLatin1String("put-back");
        // The Trash forgets a file only once it has left.
        QCOMPARE(QFile::exists(QFile::decodeName(inTrash)), !putBack);
        QCOMPARE(QFile::exists(QFile::decodeName(TrashInfoOf(inTrash))), !putBack);
        // Such a run is not filed again.
        QCOMPARE(UndoRun(journal.id(), UndoRun::Direction::Redo, Mode::Plan, Origin::Window).status(),
                 UndoRun::Status::NothingToDo);
    }

    // Names that could act on a shell or a terminal are only names; a name
    // the Trash cannot take byte for byte (not UTF-8) is refused, never mangled.
    void hostileNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("trashed");
        QTest::newRow("command substitution") << QByteArray("$(touch pwned) `touch tick`.ttf") << "trashed";
        QTest::newRow("a leading dash") << QByteArray("-rf.ttf") << "trashed";
        QTest::newRow("a newline and quotes") << QByteArray("new\nline 'q' \"q\".ttf") << "trashed";
        QTest::newRow("percent signs") << QByteArray("100%25 a%2Fb.ttf") << "trashed";
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9.ttf") << "move-failed";
    }
    void hostileNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, trashed);
        const QByteArray latin = fixtureBytes("latin.ttf");
        write("fonts/Latin Sans/" + name, latin);
        QVERIFY(PosixFiles::writeBytes(at("fonts/") + name, latin));
        const Tree before = TreeListing::Of(at("fonts"));
        const Identity file = Identity::Of(at("fonts/") + name);
        Journal journal(Origin::Cli, {at("fonts")}, true);
        QList<Outcome> outcomes;
        TrashDuplicates({{at("fonts/") + name, at("fonts/Latin Sans/") + name, file}}, &journal,
                        [&](int, const Outcome &o) { outcomes << o; });
        QVERIFY(journal.End(false));
        QCOMPARE(codesOf(outcomes), QStringList{trashed});
        if (trashed == QLatin1String("trashed")) {
            QCOMPARE(FileNameOf(outcomes.at(0).newPath), name);
            QVERIFY(TreeListing::Of(at("fonts")) != before);
            UndoRun undo(journal.id(), UndoRun::Direction::Undo, Mode::File, Origin::Cli);
            QCOMPARE(undo.Run(nullptr).count(Code::PutBack), 1);
        }
        QCOMPARE(TreeListing::Of(at("fonts")), before);
        QCOMPARE(TreeListing::Of(at("cwd")), Tree());
    }

    // A move to the Trash recorded but never confirmed (a kill): a font still
    // in its place never went; one that is not cannot be found, and is told so.
    void unconfirmedMoveToTheTrash_data()
    {
        QTest::addColumn<bool>("stillThere");
        QTest::newRow("still in its place") << true;
        QTest::newRow("no longer in its place") << false;
    }
    void unconfirmedMoveToTheTrash()
    {
        QFETCH(bool, stillThere);
        write("fonts/a.ttf", fixtureBytes("latin.ttf"));
        QString id;
        {
            Journal journal(Origin::Cli, {at("fonts")}, true);
            QVERIFY(journal.WillTrash(at("fonts/a.ttf"), Identity::Of(at("fonts/a.ttf"))) == 0);
            id = journal.id();
        }
        if (!stillThere)
            QCOMPARE(::unlink(at("fonts/a.ttf").constData()), 0);
        const std::optional<RecordedRun> run = Journal::Read(id);
        QVERIFY(run && run->toTrash);
        QCOMPARE(run->moves.size(), 1);
        QVERIFY(run->moves.at(0).toTrash && run->moves.at(0).to.isEmpty());
        UndoRun undo(id, UndoRun::Direction::Undo, Mode::File, Origin::Cli);
        if (stillThere) {
            QCOMPARE(undo.status(), UndoRun::Status::NothingToDo);
            QVERIFY(!Journal::Read(id)->undoable());
            return;
        }
        QList<Outcome> back;
        undo.Run([&](int, const Outcome &o) { back << o; });
        QCOMPARE(codesOf(back), QStringList{"gone"});
    }
};

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
