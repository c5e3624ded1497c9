// SPDX-License-Identifier: GPL-3.0-or-later
// The application's settings from start to quit: load at start-up, restore and record the main
// window's bounds, write at quit, and the reset chord. A QMainWindow stands in for the main
// window and calls the same functions at the same moments.
#include "Platform.h"
#include "Preferences.h"
#include "WindowEx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <memory>

using IntegerList = QList<qint64>;

namespace {

// The bounds Raed holds (left, top, width, height) when there is no usable file; firstStart shows
// the window still opens at kInitialSize and the default placement while these are held.
const IntegerList kDefaults{10, 50, 600, 400};
// Used as both the first and the minimum size, so a window that restores nothing has exactly this
// size.
const QSize kInitialSize(460, 300);

class StandInWindow : public QMainWindow
{
public:
    StandInWindow()
    {
        resize(kInitialSize);
        setMinimumSize(kInitialSize);
    }
    // The main window's Open: native window first, then restore and fit, then show.
    bool open()
    {
        // winId() forces the native window into being, so windowHandle() is non-null for the
        // restore and the fit that follow, both before show().
        winId();
        Preferences::RestoreWindowBounds(windowHandle());
        WindowEx::AdjustWindow(windowHandle());
        show();
        // Returns whether the window got exposed; callers wrap it in QVERIFY so a window that
        // never appears fails the test.
        return QTest::qWaitForWindowExposed(this);
    }
    // Only records the bounds into the module; the window stays open, and Preferences::Save() must
    // follow for them to reach the file.
    void closeAndRecord() { Preferences::RecordWindowBounds(windowHandle()); }
    QList<qint64> bounds() const
    {
        // Position is the frame's top-left, while width and height are the widget's own size;
        // tests compare this mix with what is stored.
        const QPoint position = windowHandle()->framePosition();
        return {position.x(), position.y(), width(), height()};
    }
};

// What a restart does to the module: a new process starts with no store and no bounds.
void ForgetRun()
{
    // Dropping the store is what makes a later Save() write nothing
    // (saveBeforeLoadingWritesNothing), and clearing the list leaves no bounds behind.
    Preferences::Prefs.reset();
    Preferences::pWindowLTWH.clear();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestSettingsFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mConfig;

    // The folder is named after the executable inside the config home, and the file inside it is
    // that name plus ".pref".
    QString folder() const { return mConfig->path() + QLatin1Char('/') + Platform::ExecutableName(); }
    QString file() const { return folder() + QLatin1Char('/') + Platform::ExecutableName() + ".pref"; }

    void writePrefs(const QByteArray &bytes)
    {
        // mkpath first, since a fresh temporary config home has no folder yet.
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(WriteFile(file(), bytes));
    }

    // The bounds the file holds, checking that it is one valid JSON object.
    QJsonValue storedBounds()
    {
        QFile saved(file());
        // An unreadable or invalid file yields Undefined, so the QCOMPARE against an expected
        // array fails instead of passing on a missing key.
        if (!saved.open(QIODevice::ReadOnly))
            return QJsonValue(QJsonValue::Undefined);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(saved.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return QJsonValue(QJsonValue::Undefined);
        return document.object().value(QStringLiteral("WindowLTWH"));
    }

    static QJsonArray jsonOf(const IntegerList &values)
    {
        QJsonArray array;
        for (qint64 value : values)
            array.append(value);
        return array;
    }

    // The placement a window gets when nothing is restored.
    static QPoint defaultFramePosition()
    {
        // A second window with nothing restored; (-1, -1) on no exposure makes the comparison fail
        // instead of matching by chance.
        StandInWindow control;
        control.show();
        if (!QTest::qWaitForWindowExposed(&control))
            return QPoint(-1, -1);
        return control.windowHandle()->framePosition();
    }

private Q_SLOTS:
    void init()
    {
        // Each test gets its own empty config home, set as XDG_CONFIG_HOME before anything in the
        // test calls Raed or Save.
        mConfig = std::make_unique<QTemporaryDir>();
        QVERIFY(mConfig->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(mConfig->path()));
        ForgetRun();
    }

    void cleanup()
    {
        // Clears held modifiers, so the chord set in resetChord does not carry into the next test.
        Preferences::HeldAtLaunch().Reset();
        ForgetRun();
        mConfig.reset();
    }

    void saveBeforeLoadingWritesNothing()
    {
        // No Raed has run, so there is no store; Save must not even create the folder.
        Preferences::Save();
        QVERIFY(!QFileInfo::exists(folder()));
    }

    void firstStart()
    {
        // With no file yet, Raed still creates the folder and leaves the default bounds.
        Preferences::Raed();
        QVERIFY(QFileInfo(folder()).isDir());
        QCOMPARE(Preferences::pWindowLTWH, kDefaults);

        StandInWindow window;
        QVERIFY(window.open());
        QCOMPARE(window.size(), kInitialSize);
        QCOMPARE(window.windowHandle()->framePosition(), defaultFramePosition());

        // The user moves and resizes the window, then quits.
        window.windowHandle()->setFramePosition(QPoint(120, 80));
        window.windowHandle()->resize(500, 350);
        // QTRY_COMPARE polls, since the windowing system applies a move and a resize
        // asynchronously.
        QTRY_COMPARE(window.size(), QSize(500, 350));
        QTRY_COMPARE(window.bounds(), IntegerList({120, 80, 500, 350}));
        window.closeAndRecord();
        Preferences::Save();
        // The file holds exactly the frame position and size that were recorded.
        QCOMPARE(storedBounds(), QJsonValue(jsonOf({120, 80, 500, 350})));
    }

    void restartRestoresBounds()
    {
        IntegerList left;
        {
            // The inner scope destroys the first window before ForgetRun, as at a real quit.
            Preferences::Raed();
            StandInWindow window;
            QVERIFY(window.open());
            window.windowHandle()->setFramePosition(QPoint(150, 90));
            window.windowHandle()->resize(520, 360);
            QTRY_COMPARE(window.bounds(), IntegerList({150, 90, 520, 360}));
            window.closeAndRecord();
            Preferences::Save();
            // Taken after recording, so the restart must reproduce this frame position and size
            // exactly.
            left = window.bounds();
        }
        ForgetRun();

        Preferences::Raed();
        StandInWindow window;
        QVERIFY(window.open());
        QCOMPARE(window.bounds(), left);
        QCOMPARE(window.windowHandle()->geometry().size(), QSize(520, 360));
    }

    void unusableFileIsLikeFirstStart_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A file that is not a JSON object leaves the defaults; an object whose WindowLTWH is not
        // four numbers leaves an empty list; either way the window opens as on a first start.
        QTest::addColumn<IntegerList>("afterLoading");
        const IntegerList none;
        QTest::newRow("not JSON") << QByteArray("WindowLTWH=150,90,520,360") << kDefaults;
        QTest::newRow("JSON, not an object") << QByteArray("[150, 90, 520, 360]") << kDefaults;
        QTest::newRow("three numbers") << QByteArray("{\"WindowLTWH\": [150, 90, 520]}") << none;
        QTest::newRow("five numbers") << QByteArray("{\"WindowLTWH\": [150, 90, 520, 360, 1]}") << none;
        QTest::newRow("empty array") << QByteArray("{\"WindowLTWH\": []}") << none;
        QTest::newRow("texts") << QByteArray("{\"WindowLTWH\": [\"150\", \"90\", \"520\", \"360\"]}") << none;
        QTest::newRow("one text") << QByteArray("{\"WindowLTWH\": \"150,90,520,360\"}") << none;
    }
    void unusableFileIsLikeFirstStart()
    {
        QFETCH(QByteArray, content);
        QFETCH(IntegerList, afterLoading);
        writePrefs(content);
        Preferences::Raed();
        QCOMPARE(Preferences::pWindowLTWH, afterLoading);

        StandInWindow window;
        QVERIFY(window.open());
        QCOMPARE(window.size(), kInitialSize);
        QCOMPARE(window.windowHandle()->framePosition(), defaultFramePosition());

        window.closeAndRecord();
        Preferences::Save();
        // Quitting overwrites the bad file with the window's real bounds.
        QCOMPARE(storedBounds(), QJsonValue(jsonOf(window.bounds())));
    }

    void resetChord_data()
    {
        // Reset needs both Alt and Ctrl held at launch, with Shift allowed on top; any chord
        // lacking either key keeps the file.
        QTest::addColumn<Qt::KeyboardModifiers>("held");
        QTest::addColumn<bool>("reset");
        QTest::newRow("Alt+Ctrl") << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ControlModifier) << true;
        QTest::newRow("Alt+Ctrl+Shift")
            << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier) << true;
        QTest::newRow("Alt only") << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("Ctrl only") << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+Shift") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("none") << Qt::KeyboardModifiers() << false;
    }
    void resetChord()
    {
        QFETCH(Qt::KeyboardModifiers, held);
        QFETCH(bool, reset);
        const IntegerList saved{150, 90, 520, 360};
        writePrefs("{\"WindowLTWH\": [150, 90, 520, 360], \"Other\": 1}");
        // The modifiers must be set before Raed, which asks for them exactly once.
        Preferences::HeldAtLaunch().Set(held);

        Preferences::Raed();
        QCOMPARE(Preferences::HeldAtLaunch().Asked().size(), 1);
        // On reset the file is deleted and the unrelated "Other" key goes with it; otherwise both
        // survive.
        QCOMPARE(QFileInfo::exists(file()), !reset);
        QCOMPARE(Preferences::Prefs->Has(QStringLiteral("Other")), !reset);
        QCOMPARE(Preferences::pWindowLTWH, reset ? kDefaults : saved);

        StandInWindow window;
        QVERIFY(window.open());
        if (reset) {
            QCOMPARE(window.size(), kInitialSize);
            QCOMPARE(window.windowHandle()->framePosition(), defaultFramePosition());
        } else {
            QCOMPARE(window.bounds(), saved);
        }
    }
};

QTEST_MAIN(TestSettingsFlow)
#include "tst_settings_flow.moc"
