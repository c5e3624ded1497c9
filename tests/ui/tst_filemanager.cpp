// Revealing a file through the freedesktop file-manager interface, against a
// fake file manager on a private session bus started by the test.

#include "FileManager.h"

#include "PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

const QString kService = FakeFileManager::Service();

enum class Bus { FileManager, FailingFileManager, NoFileManager, NoBus };

} // namespace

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

    FakeFileManager mFake;
    PrivateBus mBus;
    QTemporaryDir *mDir = nullptr;
    QList<QUrl> mOpened;
};

void TestFileManager::initTestCase()
{
    QVERIFY(mBus.Start(&mFake));
}

void TestFileManager::init()
{
    mDir = new QTemporaryDir;
    QVERIFY(mDir->isValid());
    mOpened.clear();
    mFake.Reset();
    FileManager::SetFolderOpener([this](const QUrl &folder) { mOpened << folder; });
    QVERIFY(PrivateBus::Fake().registerService(kService));
}

void TestFileManager::cleanup()
{
    PrivateBus::Fake().unregisterService(kService);
    FileManager::SetFolderOpener({});
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    delete mDir;
    mDir = nullptr;
}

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
    QTest::newRow("spaces, hash, Japanese") << "My Font #1 日本.otf"
                                            << "/My%20Font%20%231%20%E6%97%A5%E6%9C%AC.otf";
    QTest::newRow("percent sign") << "100% Sans.ttf"
                                  << "/100%25%20Sans.ttf";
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
    QVERIFY2(uri.startsWith(QLatin1String("file:///")) && uri.endsWith(uriEnd), qPrintable(uri));
    QCOMPARE(QUrl(uri, QUrl::StrictMode).toLocalFile(), path);
    QCOMPARE(mFake.startupIds, QStringList{QString()});
    QVERIFY(mOpened.isEmpty());
    QVERIFY(!QFile::exists(mDir->filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
}

void TestFileManager::fallbackOpensTheFolder_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<int>("asked");

    QTest::newRow("no file manager on the bus") << Bus::NoFileManager << 0;
    QTest::newRow("file manager answers with an error") << Bus::FailingFileManager << 1;
    QTest::newRow("no session bus") << Bus::NoBus << 0;
}

void TestFileManager::fallbackOpensTheFolder()
{
    QFETCH(Bus, bus);
    QFETCH(int, asked);

    const QString path = MakeFile(QStringLiteral("Gill Sans.ttf"));
    if (bus == Bus::NoFileManager)
        QVERIFY(PrivateBus::Fake().unregisterService(kService));
    mFake.fail = bus == Bus::FailingFileManager;

    if (bus == Bus::NoBus)
        FileManager::Reveal(QFile::encodeName(path), QDBusConnection(QStringLiteral("never connected")));
    else
        FileManager::Reveal(QFile::encodeName(path));
    QTRY_COMPARE(mOpened.size(), 1);
    QCOMPARE(mOpened.first(), QUrl::fromLocalFile(mDir->path()));
    QCOMPARE(mFake.shownItems.size(), asked);
    QCOMPARE(FileManager::PendingReveals(), 0);
}

void TestFileManager::missingFileIsNotRevealed()
{
    FileManager::Reveal(QFile::encodeName(mDir->filePath(QStringLiteral("Deleted.otf"))));
    FileManager::Reveal(QByteArray());
    QCOMPARE(FileManager::PendingReveals(), 0);

    // Calls arrive in order: once this one is in, an earlier one would be too.
    const QString path = MakeFile(QStringLiteral("Optima.otf"));
    FileManager::Reveal(QFile::encodeName(path));
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    QCOMPARE(mFake.shownItems, QList<QStringList>{{QUrl::fromLocalFile(path).toString()}});
    QVERIFY(mOpened.isEmpty());
}

QTEST_MAIN(TestFileManager)
#include "tst_filemanager.moc"
