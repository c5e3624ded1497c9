// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop hears of a run, on a private session bus: the launcher
// entry's progress (com.canonical.Unity.LauncherEntry Update signals) and a
// notification (org.freedesktop.Notifications Notify) with the summary when a
// long run or Undo ends while the window is in the background.

#include "DropSupport.h"
#include "LauncherProgress.h"
#include "Platform.h"
#include "../support/PrivateBus.h"
#include "RunNotification.h"

#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace DropSupport;

namespace {

// The same id serves as the desktop file name and is expected in the launcher URI, the
// notification icon and its desktop-entry hint.
const QString kAppId = QStringLiteral("io.github.familyfiler.FamilyFiler");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
// With the slow tool pausing 0.05 s before each font, 12 fonts keep a run at 0.6 s or longer, time
// for several launcher updates.
constexpr int kFonts = 12;
// Set as the launcher's interval in initTestCase; launcherProgress checks updates come no more
// often.
constexpr int kLauncherIntervalMs = 150;

QVariant Plain(const QVariant &value)
{
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

} // namespace

// A notification server as desktops run one: it records what it is asked to show.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown
    {
        QString appName;
        uint replacesId;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    QList<Shown> shown;

public Q_SLOTS:
    // Records each call's arguments and returns the count as the id, so the first notification
    // gets 1 and no id is 0.
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        shown.append({appName, replacesId, icon, summary, body, actions, hints, timeout});
        return uint(shown.size());
    }
    // Also answers Ping, a round trip with no side effect on what is recorded.
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

// Hears the launcher entry's signals, as a dock does.
class LauncherListener : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    struct Update
    {
        QString path;
        QString uri;
        QVariantMap properties;
        bool visible() const { return Plain(properties.value(QStringLiteral("progress-visible"))).toBool(); }
        double progress() const { return Plain(properties.value(QStringLiteral("progress"))).toDouble(); }
    };
    QList<Update> updates;

public Q_SLOTS:
    void Updated(const QString &uri, const QVariantMap &properties)
    {
        // message() from QDBusContext is the incoming signal, whose object path shows which object
        // the window emitted from.
        updates.append({message().path(), uri, properties});
    }
};

class TestFeedback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void notification_data();
    void notification();
    void launcherProgress();

private:
    // A call through the window's bus connection that the stand-ins answer:
    // once it is back, whatever the window sent before it has been heard.
    bool Ping();
    void RunAndWait();

    // Members are destroyed in reverse order: the window and its folder go first, then the
    // listener and the fake server, and the bus last.
    PrivateBus mBus;
    FakeNotifications mNotifications;
    LauncherListener mListener;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestFeedback::initTestCase()
{
    QVERIFY(mBus.Start());
    QDBusConnection fake = PrivateBus::Fake();
    QVERIFY(fake.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &mNotifications,
                                QDBusConnection::ExportAllSlots));
    QVERIFY(fake.registerService(kNotifications));
    // Empty service and path match Update signals from any sender and object, so every one the
    // window emits is recorded.
    QVERIFY(fake.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                         QStringLiteral("Update"), &mListener, SLOT(Updated(QString, QVariantMap))));
    // As the application declares itself at start-up.
    QGuiApplication::setDesktopFileName(kAppId);
    LauncherProgress::SetInterval(kLauncherIntervalMs);
}

void TestFeedback::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    const QString tool = writeSlowTool(mDir->path());
    QVERIFY(!tool.isEmpty());
    mWindow = std::make_unique<Window1>(tool);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    const QStringList names = placeFonts(mDir->path(), kFonts);
    QVERIFY(!names.isEmpty());
    QVERIFY(drop(*mWindow, mDir->path(), names).dropAccepted);
    QVERIFY(waitForPlan(*mWindow, 60000));
    // Everything sent while listing and planning must be heard before the records are cleared, or
    // late messages would land in the lists this test reads.
    QVERIFY(Ping());
    mNotifications.shown.clear();
    mListener.updates.clear();
}

void TestFeedback::cleanup()
{
    mWindow.reset();
    mDir.reset();
    // notification changes the threshold per row; 5000 ms is put back so the next row starts from
    // it.
    RunNotification::SetThresholdMs(5000);
}

bool TestFeedback::Ping()
{
    // GetCapabilities goes over the session bus the window also uses; messages from one connection
    // arrive in order, so its reply follows anything sent earlier.
    const QDBusMessage call = QDBusMessage::createMethodCall(kNotifications, QStringLiteral("/org/freedesktop/Notifications"),
                                                             kNotifications, QStringLiteral("GetCapabilities"));
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call);
    // False when no reply comes within 10 s or the reply is an error.
    return QTest::qWaitFor([&] { return pending.isFinished(); }, 10000) && !pending.isError();
}

void TestFeedback::RunAndWait()
{
    QSignalSpy ended(mWindow->Session(), &FilingSession::RunEnded);
    // Run() is called on the session directly, not through the button.
    mWindow->Session()->Run();
    QVERIFY(ended.wait(60000));
    QVERIFY(Ping());
}

void TestFeedback::notification_data()
{
    QTest::addColumn<bool>("behind");
    QTest::addColumn<int>("thresholdMs");
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("told");

    // A 100 ms threshold is passed by a run of 0.6 s or longer, so a window in the background is
    // told.
    QTest::newRow("run ends behind another window") << true << 100 << false << true;
    QTest::newRow("run ends in the active window") << false << 100 << false << false;
    // 600000 ms, ten minutes, is never reached, so nothing is told.
    QTest::newRow("run shorter than the threshold") << true << 600000 << false << false;
    // Threshold 0 lets any undo count as long.
    QTest::newRow("undo ends behind another window") << true << 0 << true << true;
}

void TestFeedback::notification()
{
    QFETCH(bool, behind);
    QFETCH(int, thresholdMs);
    QFETCH(bool, undo);
    QFETCH(bool, told);

    if (undo) {
        // A run first, with the window active and the threshold at 5000 ms, so there is something
        // to undo and nothing is told yet.
        RunAndWait();
        QVERIFY(mNotifications.shown.isEmpty());
    }
    RunNotification::SetThresholdMs(thresholdMs);
    // Activating a plain widget puts the test window in the background.
    QWidget other;
    if (behind) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!mWindow->isActiveWindow());
    }
    if (undo) {
        QSignalSpy ended(mWindow->Session(), &FilingSession::MovesEnded);
        mWindow->Session()->Undo();
        QVERIFY(ended.wait(60000));
        QVERIFY(Ping());
    } else {
        RunAndWait();
    }

    if (!told) {
        QCOMPARE(mNotifications.shown.size(), 0);
        return;
    }
    QCOMPARE(mNotifications.shown.size(), 1);
    const FakeNotifications::Shown &shown = mNotifications.shown.first();
    // The summary in the words of the status label.
    const QString summary = undo ? QStringLiteral("Undone: %1 put back").arg(kFonts)
                                 : QStringLiteral("Completed: %1 filed").arg(kFonts);
    // The label's accessible name and the notification body carry the same summary; title and app
    // name are the executable's name.
    QCOMPARE(mWindow->Label1->accessibleName(), summary);
    QCOMPARE(shown.body, summary);
    QCOMPARE(shown.appName, Platform::ExecutableName());
    QCOMPARE(shown.summary, Platform::ExecutableName());
    QCOMPARE(shown.icon, kAppId);
    QCOMPARE(Plain(shown.hints.value(QStringLiteral("desktop-entry"))).toString(), kAppId);
    // replacesId 0 and no actions: a fresh notification, and timeout -1 leaves its lifetime to the
    // server.
    QCOMPARE(shown.replacesId, 0u);
    QVERIFY(shown.actions.isEmpty());
    QCOMPARE(shown.timeout, -1);
}

// The bar fills while the run goes on, told no more often than the interval,
// and is taken away at the end.
void TestFeedback::launcherProgress()
{
    QElapsedTimer took;
    took.start();
    RunAndWait();
    const qint64 ms = took.elapsed();

    const QList<LauncherListener::Update> &updates = mListener.updates;
    QVERIFY2(updates.size() >= 3, qPrintable(QString::number(updates.size())));
    // Starts at -1 so the first progress, even 0, passes the non-decreasing check.
    double last = -1;
    int shown = 0;
    for (int i = 0; i < updates.size(); ++i) {
        const LauncherListener::Update &update = updates.at(i);
        QCOMPARE(update.path, LauncherProgress::ObjectPath());
        QCOMPARE(update.uri, QStringLiteral("application://%1.desktop").arg(kAppId));
        QVERIFY(update.properties.contains(QStringLiteral("progress")));
        // The final update must hide the bar, and the loop ends there.
        if (i == updates.size() - 1) {
            QVERIFY(!update.visible());
            break;
        }
        QVERIFY(update.visible());
        QVERIFY2(update.progress() >= last && update.progress() <= 1.0, qPrintable(QString::number(update.progress())));
        last = update.progress();
        ++shown;
    }
    // At least one update reported progress above zero.
    QVERIFY(last > 0);
    // A 900 ms run, for example, allows at most 900 / 150 + 1 = 7 visible updates, one beyond the
    // whole intervals that passed.
    QVERIFY2(shown <= ms / kLauncherIntervalMs + 1,
             qPrintable(QStringLiteral("%1 updates in %2 ms").arg(shown).arg(ms)));
}

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
