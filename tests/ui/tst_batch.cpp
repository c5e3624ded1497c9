// The Run button over real fonts with the real `spot`.

#include "DropSupport.h"
#include "Window1.h"
#include "myListBox.h"

#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace DropSupport;

namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void returnFilesEveryListedFont();
    void hostileNamesRunNothing();
    void rowsWhoseFileIsGoneArePassedOver();
    void emptyListLeavesTheLabel();
    void runAgainPassesOverMovedFonts();
    void unreadableFontsStayWhereTheyAre();

private:
    // Copies a DejaVu font into the temporary folder under `name`.
    QString copyFont(const QString &dejaVuName, const QString &name);
    QStringList filesUnder() const;
    void run();
    // Run pressed in code; returns once the run has ended.
    void runAndWait();

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestBatch::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(FF_SPOT_PATH)), FF_SPOT_PATH);
    QVERIFY(QFileInfo::exists(kDejaVu + "DejaVuSans.ttf"));
}

void TestBatch::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mWindow = std::make_unique<Window1>(QStringLiteral(FF_SPOT_PATH));
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestBatch::cleanup()
{
    mWindow.reset();
    mDir.reset();
}

QString TestBatch::copyFont(const QString &dejaVuName, const QString &name)
{
    const QString path = mDir->filePath(name);
    if (!QFile::copy(kDejaVu + dejaVuName, path))
        return {};
    return path;
}

// Every file below the temporary folder, relative to it, sorted.
QStringList TestBatch::filesUnder() const
{
    QStringList files;
    QDirIterator it(mDir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(mDir->path()).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Return in the list: Run is the window's default button.
void TestBatch::run()
{
    mWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    mWindow->ListBox1->setFocus();
    QTest::keyClick(mWindow->ListBox1, Qt::Key_Return);
}

void TestBatch::runAndWait()
{
    QSignalSpy ended(mWindow.get(), &Window1::BatchEnded);
    mWindow->PushButtonRun_Action();
    QVERIFY(ended.wait(30000));
}

void TestBatch::returnFilesEveryListedFont()
{
    QVERIFY(!copyFont("DejaVuSans.ttf", "DejaVuSans.ttf").isEmpty());
    QVERIFY(!copyFont("DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf").isEmpty());
    QVERIFY(!copyFont("DejaVuSerif.ttf", "Serif.TTF").isEmpty());
    QVERIFY(makeFiles(mDir->path(), {"notes.txt"}));
    drop(*mWindow, mDir->path(), {"DejaVuSans.ttf", "notes.txt", "Serif.TTF", "DejaVuSans-Bold.ttf"});
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("3 fonts"));
    const QStringList rows = rowTexts(mWindow->ListBox1);

    QSignalSpy ended(mWindow.get(), &Window1::BatchEnded);
    run();
    QVERIFY(ended.wait(30000));
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("Completed: 3 filed"));
    QCOMPARE(filesUnder(), (QStringList{"DejaVu Sans/DejaVuSans-Bold.ttf", "DejaVu Sans/DejaVuSans.ttf",
                                        "DejaVu Serif/Serif.TTF", "notes.txt"}));
    // The list and the button stay as they were.
    QCOMPARE(rowTexts(mWindow->ListBox1), rows);
    QVERIFY(mWindow->PushButtonRun->isEnabled());
}

void TestBatch::hostileNamesRunNothing()
{
    const QStringList names{"$(touch pwned).ttf", "`touch tick`.ttf", "it's.ttf", "-n.ttf",
                            "line\nbreak.ttf", "semi;touch semi.ttf"};
    for (const QString &name : names)
        QVERIFY2(!copyFont("DejaVuSansMono.ttf", name).isEmpty(), qPrintable(name));
    drop(*mWindow, mDir->path(), names);
    QCOMPARE(mWindow->ListBox1->count(), names.size());

    QSignalSpy ended(mWindow.get(), &Window1::BatchEnded);
    run();
    QVERIFY(ended.wait(30000));
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("Completed: 6 filed"));
    QStringList expected;
    for (const QString &name : names)
        expected << QStringLiteral("DejaVu Sans Mono/") + name;
    expected.sort();
    QCOMPARE(filesUnder(), expected);
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    QVERIFY(!QFile::exists(QStringLiteral("tick")));
}

void TestBatch::rowsWhoseFileIsGoneArePassedOver()
{
    const QString gone = copyFont("DejaVuSerif.ttf", "Gone.ttf");
    QVERIFY(!copyFont("DejaVuSans.ttf", "Stays.ttf").isEmpty());
    drop(*mWindow, mDir->path(), {"Gone.ttf", "Stays.ttf"});
    QVERIFY(QFile::remove(gone));

    runAndWait();
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("Completed: 1 filed, 1 not filed"));
    QCOMPARE(filesUnder(), QStringList{"DejaVu Sans/Stays.ttf"});
    QVERIFY(!QFileInfo::exists(mDir->filePath("DejaVu Serif")));

    // All of them gone: nothing is filed and the run still completes.
    mWindow->Label1->setText(QStringLiteral("2 fonts"));
    QVERIFY(QFile::remove(mDir->filePath("DejaVu Sans/Stays.ttf")));
    runAndWait();
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("Completed: 0 filed, 2 not filed"));
    QCOMPARE(filesUnder(), QStringList{});
}

void TestBatch::emptyListLeavesTheLabel()
{
    mWindow->Label1->setText(QStringLiteral("unchanged"));
    mWindow->PushButtonRun_Action();
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("unchanged"));

    // Return with Run disabled does nothing either.
    QVERIFY(!mWindow->PushButtonRun->isEnabled());
    run();
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("unchanged"));
}

void TestBatch::runAgainPassesOverMovedFonts()
{
    QVERIFY(!copyFont("DejaVuSans.ttf", "Sans.ttf").isEmpty());
    drop(*mWindow, mDir->path(), {"Sans.ttf"});
    runAndWait();
    QCOMPARE(filesUnder(), QStringList{"DejaVu Sans/Sans.ttf"});

    mWindow->Label1->setText(QString());
    runAndWait();
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("Completed: 0 filed, 1 not filed"));
    // The row still names the old place: the font is not filed a second time, one folder deeper.
    QCOMPARE(filesUnder(), QStringList{"DejaVu Sans/Sans.ttf"});
    QCOMPARE(QFile::decodeName(mWindow->ListBox1->RowTag(0)), mDir->filePath("Sans.ttf"));
}

void TestBatch::unreadableFontsStayWhereTheyAre()
{
    QVERIFY(makeFiles(mDir->path(), {"junk.ttf", "folder.otf/"}));
    QVERIFY(!copyFont("DejaVuSans.ttf", "good.ttf").isEmpty());
    drop(*mWindow, mDir->path(), {"junk.ttf", "folder.otf", "good.ttf"});
    QCOMPARE(mWindow->ListBox1->count(), 2);

    runAndWait();
    QCOMPARE(mWindow->Label1->text(), QStringLiteral("Completed: 1 filed, 1 not filed"));
    QCOMPARE(filesUnder(), (QStringList{"DejaVu Sans/good.ttf", "junk.ttf"}));
    QVERIFY(QFileInfo(mDir->filePath("folder.otf")).isDir());
}

QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
