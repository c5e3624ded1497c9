// SPDX-License-Identifier: GPL-3.0-or-later
// Revealing a listed font from the main window: the File menu item and its
// Ctrl+R shortcut, and the double-click pop-up, against a fake file manager on
// a private session bus, with a stand-in for xdg-open when none answers.

#include "DropSupport.h"
#include "FileManager.h"
#include "MainMenuBar.h"
#include "MessageBox.h"
#include "../support/FakeXdgOpen.h"
#include "../support/PrivateBus.h"
#include "Window1.h"
#include "myListBox.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace DropSupport;

class TestShowInFinder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void menuCommand_data();
    void menuCommand();
    void commandChecksTheFileAgain();
    void doubleClickPopUp_data();
    void doubleClickPopUp();
    void filedFontIsRevealedWhereItWent();

private:
    QAction *ShowInFinderItem() const
    {
        return MainMenuBar::Instance()->Item(QStringLiteral("FileShowInFinder"));
    }
    // Enabled state as the File menu shows it.
    bool EnabledInFileMenu() const;
    // RowTag gives the path as bytes in the local file-name encoding. decodeName turns it back
    // into a QString, so the quote, dollar sign and parentheses in the second name come back as
    // they were typed.
    QString FontPath(int row) const { return QFile::decodeName(mWindow->ListBox1->RowTag(row)); }

    // Members are destroyed in reverse order, so the window and folder go first, and the opener,
    // bus and fake they may still call go after them.
    FakeFileManager mFake;
    PrivateBus mBus;
    FakeXdgOpen mOpener;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestShowInFinder::initTestCase()
{
    // Started once for the whole run, with mFake as the object that answers calls. Every test that
    // expects a folder to be opened relies on the opener installed on the next line.
    QVERIFY(mBus.Start(&mFake));
    QVERIFY(mOpener.Install());
}

void TestShowInFinder::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    // The second name holds characters a shell treats specially. A reveal must carry its path
    // through unchanged, and menuCommand works on this row.
    const QStringList names{QStringLiteral("Alpha Sans.otf"), QStringLiteral("Beta's $(x).ttf")};
    QVERIFY(makeFiles(mDir->path(), names));
    mWindow = std::make_unique<Window1>(QStringLiteral(FF_SPOT_PATH));
    mWindow->show();
    // Active and not just exposed, because the Ctrl+R key clicks in the tests go to the window as
    // a shortcut.
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    QVERIFY(drop(*mWindow, mDir->path(), names).dropAccepted);
    QCOMPARE(mWindow->ListBox1->count(), 2);

    // Cleared after the drop, so each test counts only the calls and messages that its own steps
    // cause.
    mFake.Reset();
    mOpener.Reset();
    MessageBox::Next().Reset();
    // A preset answer for the next message box, so a failure message closes by itself and does not
    // block the test.
    MessageBox::Next().Set(QMessageBox::AcceptRole);
    // Registered for each test, so a menuCommand row can unregister it to act out a desktop with
    // no file manager.
    QVERIFY(PrivateBus::Fake().registerService(FakeFileManager::Service()));
}

void TestShowInFinder::cleanup()
{
    // The return value is ignored because the "no file manager" rows have already unregistered the
    // service.
    PrivateBus::Fake().unregisterService(FakeFileManager::Service());
    // Waits for every reveal to finish before the window is destroyed, so none is still running
    // against a window that is gone.
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    MessageBox::Next().Reset();
    mWindow.reset();
    mDir.reset();
}

// The menu is popped up so that anything tied to its showing runs before the state is read. It is
// closed again so that the pop-up does not take the Ctrl+R that follows.
bool TestShowInFinder::EnabledInFileMenu() const
{
    auto *file = MainMenuBar::Instance()->Item<QMenu>(QStringLiteral("FileMenu"));
    file->popup(QPoint(0, 0));
    const bool enabled = ShowInFinderItem()->isEnabled();
    file->close();
    return enabled;
}

void TestShowInFinder::menuCommand_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("deleteFile");
    QTest::addColumn<bool>("fileManager");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("opener"); // xdg-open's exit status; -1: not started
    QTest::addColumn<bool>("told");

    // In the last two rows there is no file manager, so the folder is handed to the opener. Exit
    // status 0 passes silently; status 3 makes the window report the failure. The item stays
    // enabled there, because its state depends on the selection and the file, not on the bus.
    QTest::newRow("no row selected") << false << false << true << false << 0 << -1 << false;
    QTest::newRow("selected font exists") << true << false << true << true << 1 << -1 << false;
    QTest::newRow("selected font deleted after the drop") << true << true << true << false << 0 << -1 << false;
    QTest::newRow("no file manager on the bus") << true << false << false << true << 0 << 0 << false;
    QTest::newRow("no file manager, folder cannot be opened") << true << false << false << true << 0 << 3 << true;
}

void TestShowInFinder::menuCommand()
{
    QFETCH(bool, select);
    QFETCH(bool, deleteFile);
    QFETCH(bool, fileManager);
    QFETCH(bool, enabled);
    QFETCH(int, calls);
    QFETCH(int, opener);
    QFETCH(bool, told);

    // The second row, so that a command taking the wrong row shows.
    const QString font = FontPath(1);
    if (select)
        mWindow->ListBox1->setCurrentRow(1);
    if (deleteFile)
        QVERIFY(QFile::remove(font));
    if (!fileManager)
        QVERIFY(PrivateBus::Fake().unregisterService(FakeFileManager::Service()));
    // qMax turns -1, meaning the opener should not be started, into status 0. A status is set for
    // every row, even rows that expect no start.
    QVERIFY(mOpener.SetStatus(qMax(opener, 0)));

    QCOMPARE(EnabledInFileMenu(), enabled);

    // The shortcut is sent even where the item reads disabled, so those rows also check that the
    // command does nothing.
    QTest::keyClick(mWindow.get(), Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    QCOMPARE(mFake.shownItems.size(), calls);
    if (calls == 1)
        QCOMPARE(mFake.shownItems.first(), QStringList{QUrl::fromLocalFile(font).toString(QUrl::FullyEncoded)});
    // The opener is given the folder that holds the font, not the font itself.
    QCOMPARE(mOpener.Opened(), opener >= 0 ? QList<QUrl>{QUrl::fromLocalFile(mDir->path())} : QList<QUrl>());
    const QList<MessageBox::Seen> seen = MessageBox::Next().Asked();
    QCOMPARE(seen.size(), told ? 1 : 0);
    if (told) {
        // The message names the failure, and its informative text is the path that could not be
        // revealed.
        QCOMPARE(seen.first().text, FileManager::kRevealFailed());
        QCOMPARE(seen.first().informativeText, font);
    }
}

void TestShowInFinder::commandChecksTheFileAgain()
{
    mWindow->ListBox1->setCurrentRow(0);
    QVERIFY(EnabledInFileMenu());
    // Deleted while the item still reads enabled: choosing it reveals nothing.
    QVERIFY(QFile::remove(FontPath(0)));
    // trigger() skips the menu, so the enabled state read before the file was removed still
    // stands. Only the command's own check can stop the reveal.
    ShowInFinderItem()->trigger();
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    QVERIFY(mFake.shownItems.isEmpty());
    QVERIFY(mOpener.Opened().isEmpty());
}

void TestShowInFinder::doubleClickPopUp_data()
{
    QTest::addColumn<bool>("deleteFile");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<int>("menus");
    QTest::addColumn<int>("calls");

    // menus counts the pop-ups that appeared. When the font is gone, no pop-up appears at all, so
    // nothing can be chosen.
    QTest::newRow("chosen") << false << true << 1 << 1;
    QTest::newRow("dismissed") << false << false << 1 << 0;
    QTest::newRow("font deleted after the drop") << true << true << 0 << 0;
}

void TestShowInFinder::doubleClickPopUp()
{
    QFETCH(bool, deleteFile);
    QFETCH(bool, choose);
    QFETCH(int, menus);
    QFETCH(int, calls);

    const QString font = FontPath(0);
    if (deleteFile)
        QVERIFY(QFile::remove(font));

    // The pop-up runs its own event loop: answer it from a timer.
    QList<QStringList> captions;
    // Polled every 10 ms. Until the pop-up exists, activePopupWidget returns null and the slot
    // just returns.
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts << action->text();
        captions << texts;
        if (choose) {
            // Down moves the highlight onto the menu's only item and Return chooses it. Escape, on
            // the other branch, dismisses the menu.
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    answer.start();

    myListBox *list = mWindow->ListBox1;
    const QPoint row = list->RowRect(0).center();
    // A double-click begins with a click, which selects the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    // The pop-up's own loop runs inside this call, so the timer's answer arrives before the call
    // returns.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    // Stopped here, so that a pop-up from a later test is never answered by this timer.
    answer.stop();

    QCOMPARE(captions.size(), menus);
    if (menus == 1)
        QCOMPARE(captions.first(), QStringList{QStringLiteral("Show in File &Manager")});
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    QCOMPARE(mFake.shownItems.size(), calls);
    if (calls == 1)
        QCOMPARE(mFake.shownItems.first(), QStringList{QUrl::fromLocalFile(font).toString(QUrl::FullyEncoded)});
    // With the fake on the bus, the opener is never used, whether the menu was chosen or
    // dismissed.
    QVERIFY(mOpener.Opened().isEmpty());
}

// After a run the row follows its font into the family folder.
void TestShowInFinder::filedFontIsRevealedWhereItWent()
{
    // A real font is copied because the run files it into a folder named after its family, which
    // this test expects to be "DejaVu Sans".
    const QString font = mDir->filePath(QStringLiteral("Sans.ttf"));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), font));
    QVERIFY(drop(*mWindow, mDir->path(), {QStringLiteral("Sans.ttf")}).dropAccepted);
    // The spy is made before the run starts, so an early RunEnded is still recorded.
    QSignalSpy ended(mWindow->Session(), &FilingSession::RunEnded);
    mWindow->PushButtonRun_Action();
    QVERIFY(ended.wait(30000));
    mWindow->ListBox1->setCurrentRow(0);
    QVERIFY(EnabledInFileMenu());

    QTest::keyClick(mWindow.get(), Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(FileManager::PendingReveals(), 0);
    const QString filed = mDir->filePath(QStringLiteral("DejaVu Sans/Sans.ttf"));
    // Exactly one reveal is expected, and it names the font's new path inside the family folder,
    // not the path it was dropped from.
    QCOMPARE(mFake.shownItems, QList<QStringList>{{QUrl::fromLocalFile(filed).toString(QUrl::FullyEncoded)}});
}

QTEST_MAIN(TestShowInFinder)
#include "tst_showinfinder.moc"
