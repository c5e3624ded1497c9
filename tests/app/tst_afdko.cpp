// The spot locator and its missing-tool alert.
#include "AFDKO.h"
#include "../support/FileOne.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

struct SeenAlert
{
    bool shown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QString informativeText;
    QStringList buttons;
};

SeenAlert describe(const QMessageBox &box)
{
    SeenAlert seen;
    seen.shown = true;
    seen.icon = box.icon();
    seen.text = box.text();
    seen.informativeText = box.informativeText();
    for (const QAbstractButton *button : box.buttons()) {
        if (button->isVisible() || !box.isVisible())
            seen.buttons << button->text();
    }
    return seen;
}

const QString kMessage = QStringLiteral("spot がありません。");
// The fixed explanation; a second line in the user's language names the package.
const QString kExplanation = QStringLiteral("終了します。");
const QString kInstallHint = QStringLiteral("Install the afdko-bin package.");
const QString kInstallHintJa = QStringLiteral("afdko-bin パッケージをインストールしてください。");

} // namespace

class TestAFDKO : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_resources;
    SeenAlert m_seen;

    QString toolPath() const { return m_resources->filePath(QStringLiteral("spot")); }

    void answerAlertsWithoutShowing()
    {
        AFDKO::SetAlertAnswererForTesting([this](QMessageBox &box) { m_seen = describe(box); });
    }

private Q_SLOTS:
    void init()
    {
        AFDKO::ResetForTesting();
        m_seen = SeenAlert();
        m_resources = std::make_unique<QTemporaryDir>();
        QVERIFY(m_resources->isValid());
        AFDKO::SetResourcesFolderForTesting(m_resources->path());
    }
    void cleanup()
    {
        AFDKO::ResetForTesting();
        m_resources.reset();
    }

    // The real modal alert: found from a timer, read, and answered with its one button.
    void missingToolShowsAlertAndQuitsWithZero()
    {
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || m_seen.shown)
                return;
            m_seen = describe(*box);
            box->buttons().constFirst()->click();
        });
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });

        answer.start();
        giveUp.start(30000);
        QTimer::singleShot(0, this, [] { AFDKO::GetSpot(); });
        const int exitCode = QCoreApplication::exec();
        answer.stop();
        giveUp.stop();

        QCOMPARE(exitCode, 0);
        QVERIFY(AFDKO::QuitRequested());
        QVERIFY(m_seen.shown);
        QCOMPARE(m_seen.icon, QMessageBox::Warning);
        QCOMPARE(m_seen.text, kMessage);
        QCOMPARE(m_seen.informativeText, kExplanation + QLatin1Char('\n') + kInstallHint);
        QCOMPARE(m_seen.buttons, QStringList{QStringLiteral("Quit")});
    }

    void existenceDecides_data()
    {
        QTest::addColumn<QString>("tool"); // what stands at <resources>/spot
        QTest::addColumn<bool>("alert");
        QTest::newRow("link to the tool") << "link" << false;
        QTest::newRow("not executable") << "plain copy" << false;
        QTest::newRow("missing") << "" << true;
        QTest::newRow("dangling link") << "dangling" << true;
    }
    void existenceDecides()
    {
        QFETCH(QString, tool);
        QFETCH(bool, alert);
        if (tool == QLatin1String("link"))
            QVERIFY(QFile::link(QStringLiteral(FF_SPOT_PATH), toolPath()));
        else if (tool == QLatin1String("dangling"))
            QVERIFY(QFile::link(m_resources->filePath(QStringLiteral("gone")), toolPath()));
        else if (tool == QLatin1String("plain copy"))
            QVERIFY(QFile::copy(QStringLiteral(FF_SPOT_PATH), toolPath()));
        answerAlertsWithoutShowing();

        AFDKO::GetSpot();

        QCOMPARE(m_seen.shown, alert);
        QCOMPARE(AFDKO::QuitRequested(), alert);
        if (!alert)
            QCOMPARE(AFDKO::spot, toolPath());
    }

    // Present but not executable passes the check; every run then fails.
    void nonExecutableToolFilesNothing()
    {
        QVERIFY(QFile::copy(QStringLiteral(FF_SPOT_PATH), toolPath()));
        QVERIFY(QFile::setPermissions(toolPath(), QFile::ReadOwner | QFile::WriteOwner));
        answerAlertsWithoutShowing();
        AFDKO::GetSpot();
        QVERIFY(!m_seen.shown);

        QTemporaryDir fonts;
        QVERIFY(fonts.isValid());
        const QString font = fonts.filePath(QStringLiteral("latin.ttf"));
        QVERIFY(QFile::copy(QStringLiteral(FF_FIXTURES_DIR "/latin.ttf"), font));
        QCOMPARE(Filing::CodeName(fileOne(AFDKO::spot, font).code), "tool-failed");
        QCOMPARE(QDir(fonts.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"latin.ttf"});
    }

    void theButtonAndTheInstallHintFollowTheLanguage()
    {
        QTranslator japanese;
        QVERIFY(japanese.load(QStringLiteral(FF_RESOURCES_DIR "/familyfiler_ja.qm")));
        QCoreApplication::installTranslator(&japanese);
        answerAlertsWithoutShowing();
        AFDKO::GetSpot();
        QCoreApplication::removeTranslator(&japanese);

        QCOMPARE(m_seen.buttons, QStringList{QStringLiteral("終了")});
        QCOMPARE(m_seen.text, kMessage);
        QCOMPARE(m_seen.informativeText, kExplanation + QLatin1Char('\n') + kInstallHintJa);
        QCOMPARE(AFDKO::kQuit(), QStringLiteral("Quit"));
        QCOMPARE(AFDKO::kInstallHint(), kInstallHint);
    }
};

QTEST_MAIN(TestAFDKO)
#include "tst_afdko.moc"
