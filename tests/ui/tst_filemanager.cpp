// SPDX-License-Identifier: GPL-3.0-or-later
// Revealing a file through the freedesktop file-manager interface, against a
// fake file manager on a private session bus started by the test; when none
// answers, the folder goes to a stand-in for xdg-open, and when that fails
// too, the user is told in a message box.

#include "FileManager.h"
#include "MessageBox.h"

#include "../support/FakeXdgOpen.h"
#include "../support/PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Service name the fake file manager owns on the private bus; init registers it before every test
// and cleanup releases it, so each case starts with a file manager answering unless the case
// itself unregisters it.
const QString kService = FakeFileManager::Service();

// How a fallback row sets up the bus: the fake answers, the fake answers with an error, the
// service has no owner, or Reveal is handed a connection that was never connected.
enum class Bus { FileManager, FailingFileManager, NoFileManager, NoBus };

} // namespace

// Lets Bus be used as a QTest data column in fallbackOpensTheFolder_data.
Q_DECLARE_METATYPE(Bus)

class TestFileManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void revealAsksTheFileManager_data();
    void revealAsksTheFileManager();
    void fallbackOpensTheFolder_data();
    void fallbackOpensTheFolder();
    void missingFileIsNotRevealed();

private:
    QString MakeFile(const QString &name);

    // Records what Reveal sent: shownItems holds the URI list of each call and startupIds each
    // call's startup id; setting fail makes it answer with an error.
    FakeFileManager mFake;
    PrivateBus mBus;
    // Stands in for xdg-open: Opened lists the URLs it received, SetStatus picks its exit status
    // and Missing removes it.
    FakeXdgOpen mOpener;
    // A fresh folder for each test row, made in init and deleted in cleanup, so files from one row
    // never show up in another.
    QTemporaryDir *mDir = nullptr;
};

void TestFileManager::initTestCase()
{
    // The bus is started once, with the fake, before any init registers the service on it.
    QVERIFY(mBus.Start(&mFake));
    QVERIFY(mOpener.Install());
}

void TestFileManager::init()
{
    mDir = new QTemporaryDir;
    QVERIFY(mDir->isValid());
    // Both fakes are reset so their recordings hold only this row's calls.
    mOpener.Reset();
    mFake.Reset();
    // Whatever box comes is answered; most cases expect none.
    MessageBox::Next().Reset();
    MessageBox::Next().Set(QMessageBox::AcceptRole);
    // Registered again each time, because cleanup and the NoFileManager rows both release the
    // name.
    QVERIFY(PrivateBus::Fake().registerService(kService));
}

void TestFileManager::cleanup()
{
    PrivateBus::Fake().unregisterService(kService);
    // Waits until every reveal has finished before the folder is deleted, so no reveal still
    // pending carries over into the next row.
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    MessageBox::Next().Reset();
    delete mDir;
    mDir = nullptr;
}

// Returns an empty string when the file cannot be written; callers check for that before
// revealing.
QString TestFileManager::MakeFile(const QString &name)
{
    const QString path = mDir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("OTTO");
    return path;
}

void TestFileManager::revealAsksTheFileManager_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("uriEnd"); // how the URI ends, written out by hand

    QTest::newRow("plain") << "Futura.otf"
                           << "/Futura.otf";
    // Spaces become %20, and '#' becomes %23 because it would otherwise start a fragment; each
    // Japanese character becomes the percent-encoded bytes of its UTF-8 form.
    QTest::newRow("spaces, hash, Japanese") << "My Font #1 日本.otf"
                                            << "/My%20Font%20%231%20%E6%97%A5%E6%9C%AC.otf";
    // The percent sign itself is written as %25, so the URI decodes back to the literal name.
    QTest::newRow("percent sign") << "100% Sans.ttf"
                                  << "/100%25%20Sans.ttf";
    // Quotes become %22 and backticks %60, while the parentheses and '$' pass through unchanged;
    // the checks at the end confirm no file named pwned was created anywhere, meaning nothing in
    // the name was run.
    QTest::newRow("shell characters") << "it's \"$(touch pwned)\" `touch pwned`.otf"
                                      << "/it's%20%22$(touch%20pwned)%22%20%60touch%20pwned%60.otf";
    QTest::newRow("newline and leading dash") << "-rf\nx.ttf"
                                              << "/-rf%0Ax.ttf";
}

void TestFileManager::revealAsksTheFileManager()
{
    QFETCH(QString, name);
    QFETCH(QString, uriEnd);

    const QString path = MakeFile(name);
    QVERIFY(!path.isEmpty());
    FileManager::Reveal(QFile::encodeName(path));
    // Reveal has returned without waiting: the fake, which answers in this
    // thread, has not been reached yet.
    QCOMPARE(FileManager::PendingReveals(), 1);
    QCOMPARE(mFake.shownItems.size(), 0);

    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    QCOMPARE(mFake.shownItems.size(), 1);
    const QStringList uris = mFake.shownItems.first();
    QCOMPARE(uris.size(), 1);
    const QString uri = uris.first();
    // The URI must be a file URI with an empty host; QVERIFY2 prints it whole when this fails.
    QVERIFY2(uri.startsWith(QLatin1String("file:///")) && uri.endsWith(uriEnd), qPrintable(uri));
    // StrictMode rejects malformed percent-encoding, and converting back must give exactly the
    // path that was revealed.
    QCOMPARE(QUrl(uri, QUrl::StrictMode).toLocalFile(), path);
    // One call was made, and its startup id was empty.
    QCOMPARE(mFake.startupIds, QStringList{QString()});
    QVERIFY(mOpener.Opened().isEmpty());
    QVERIFY(MessageBox::Next().Asked().isEmpty());
    QVERIFY(!QFile::exists(mDir->filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
}

void TestFileManager::fallbackOpensTheFolder_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("opener"); // xdg-open's exit status; -1: there is no xdg-open
    QTest::addColumn<bool>("told");

    // A missing or failing file manager plus xdg-open exiting with 0 still opens the folder with
    // no message; asked is 1 only when the fake is present but answers with an error.
    QTest::newRow("no file manager on the bus") << Bus::NoFileManager << 0 << 0 << false;
    QTest::newRow("file manager answers with an error") << Bus::FailingFileManager << 1 << 0 << false;
    QTest::newRow("no session bus") << Bus::NoBus << 0 << 0 << false;
    // A nonzero exit status, or no xdg-open at all, means the folder did not open, so the user is
    // told.
    QTest::newRow("no file manager, nothing opens folders") << Bus::NoFileManager << 0 << 3 << true;
    QTest::newRow("failing file manager, xdg-open fails") << Bus::FailingFileManager << 1 << 4 << true;
    QTest::newRow("no session bus, no xdg-open") << Bus::NoBus << 0 << -1 << true;
}

void TestFileManager::fallbackOpensTheFolder()
{
    QFETCH(Bus, bus);
    QFETCH(int, asked);
    QFETCH(int, opener);
    QFETCH(bool, told);

    const QString path = MakeFile(QStringLiteral("Gill Sans \"it's\" $(x).ttf"));
    // The registration from init is dropped, so the service name has no owner.
    if (bus == Bus::NoFileManager)
        QVERIFY(PrivateBus::Fake().unregisterService(kService));
    mFake.fail = bus == Bus::FailingFileManager;
    if (opener < 0)
        mOpener.Missing();
    else
        QVERIFY(mOpener.SetStatus(opener));

    // A named connection that was never connected stands in for having no session bus.
    if (bus == Bus::NoBus)
        FileManager::Reveal(QFile::encodeName(path), QDBusConnection(QStringLiteral("never connected")));
    else
        FileManager::Reveal(QFile::encodeName(path));
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    QCOMPARE(mFake.shownItems.size(), asked);
    // The fallback opens the folder holding the file, not the file itself; when xdg-open is
    // missing, nothing is recorded.
    QCOMPARE(mOpener.Opened(),
             opener < 0 ? QList<QUrl>() : QList<QUrl>{QUrl::fromLocalFile(mDir->path())});
    // Reveal always answers: the folder opens, or a message says it could not, with the path.
    const QList<MessageBox::Seen> seen = MessageBox::Next().Asked();
    QCOMPARE(seen.size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(seen.first().icon, QMessageBox::Warning);
        QCOMPARE(seen.first().text, QStringLiteral("Could not show this font in a file manager."));
        QCOMPARE(seen.first().informativeText, path);
        QCOMPARE(seen.first().buttons.size(), 1);
    }
}

// A path to a file that was never made and an empty path both return without starting a reveal, so
// the pending count is 0 straight away.
void TestFileManager::missingFileIsNotRevealed()
{
    FileManager::Reveal(QFile::encodeName(mDir->filePath(QStringLiteral("Deleted.otf"))));
    FileManager::Reveal(QByteArray());
    QCOMPARE(FileManager::PendingReveals(), 0);

    // Calls arrive in order: once this one is in, an earlier one would be too.
    const QString path = MakeFile(QStringLiteral("Optima.otf"));
    FileManager::Reveal(QFile::encodeName(path));
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    // Exactly one call reached the fake, carrying only Optima's URI.
    QCOMPARE(mFake.shownItems, QList<QStringList>{{QUrl::fromLocalFile(path).toString()}});
    QVERIFY(mOpener.Opened().isEmpty());
    QVERIFY(MessageBox::Next().Asked().isEmpty());
}

QTEST_MAIN(TestFileManager)
#include "tst_filemanager.moc"
