// SPDX-License-Identifier: GPL-3.0-or-later
// The spot check at start-up and its missing-tool alert. The test runs from
// tests/bin, whose tool folder (../libexec/familyfiler) holds no tool.
#include "AFDKO.h"
#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// Tests the start-up check for the spot tool and the warning it raises when the tool is absent.
// The alert's message and its first explanation line stay as written in every language, while its
// button and the install hint follow the installed translator. init and cleanup reset both AFDKO's
// state and MessageBox's scripted answer, so each test starts with no earlier quit request and no
// queued answer. The first test lets the real modal box appear inside a running event loop and
// answers it from a polling timer; the second scripts the answer through MessageBox::Next and
// reads afterwards what was asked.
const QString kMessage = QStringLiteral("spot がありません。");
// The fixed explanation; a second line in the user's language names the package.
const QString kExplanation = QStringLiteral("終了します。");
const QString kInstallHint = QStringLiteral("Install the afdko-bin package.");
const QString kInstallHintJa = QStringLiteral("afdko-bin パッケージをインストールしてください。");

} // namespace

class TestAFDKO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        AFDKO::ResetForTesting();
        MessageBox::Next().Reset();
    }
    void cleanup()
    {
        AFDKO::ResetForTesting();
        MessageBox::Next().Reset();
    }

    // The real modal alert: found from a timer, read, and answered with its one button.
    void missingToolShowsAlertAndQuitsWithZero()
    {
        MessageBox::Seen seen;
        bool shown = false;
        QTimer answer;
        answer.setInterval(20);
        // Fires every 20 ms while the modal box runs its own loop; the shown flag stops a later
        // tick from reading or clicking again while the box is still closing.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || shown)
                return;
            shown = true;
            seen.icon = box->icon();
            seen.text = box->text();
            seen.informativeText = box->informativeText();
            for (const QAbstractButton *button : box->buttons()) {
                if (button->isVisible())
                    seen.buttons << button->text();
            }
            // Only the first of the box's buttons is clicked; the test then expects exec to return
            // 0 and a quit to have been requested.
            box->buttons().constFirst()->click();
        });
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // Returns 99 when no box ends the loop within 30 seconds, so the test fails at the first
        // comparison instead of hanging.
        connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });

        answer.start();
        giveUp.start(30000);
        // Queued with a zero delay so GetSpot runs only once exec's loop is running, which a quit
        // request can then end.
        QTimer::singleShot(0, this, [] { AFDKO::GetSpot(); });
        const int exitCode = QCoreApplication::exec();
        answer.stop();
        giveUp.stop();

        QCOMPARE(exitCode, 0);
        QVERIFY(AFDKO::QuitRequested());
        QVERIFY(shown);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.text, kMessage);
        QCOMPARE(seen.informativeText, kExplanation + QLatin1Char('\n') + kInstallHint);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("Quit")});
        QVERIFY(AFDKO::spot.endsWith(QLatin1String("/libexec/familyfiler/spot")));
    }

    void theButtonAndTheInstallHintFollowTheLanguage()
    {
        QTranslator japanese;
        QVERIFY(japanese.load(QStringLiteral(FF_RESOURCES_DIR "/familyfiler_ja.qm")));
        QCoreApplication::installTranslator(&japanese);
        // The scripted answer stands in for the box, so no event loop is needed and the call
        // returns at once.
        MessageBox::Next().Set(QMessageBox::AcceptRole);
        AFDKO::GetSpot();
        // Removed before the local translator is destroyed, and before the English checks below,
        // which must run without it.
        QCoreApplication::removeTranslator(&japanese);

        QVERIFY(AFDKO::QuitRequested());
        QCOMPARE(MessageBox::Next().Asked().size(), 1);
        const MessageBox::Seen seen = MessageBox::Next().Asked().first();
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("終了")});
        QCOMPARE(seen.text, kMessage);
        QCOMPARE(seen.informativeText, kExplanation + QLatin1Char('\n') + kInstallHintJa);
        // With the translator gone, both texts are English again, so they are translated on each
        // call rather than fixed when first used.
        QCOMPARE(AFDKO::kQuit(), QStringLiteral("Quit"));
        QCOMPARE(AFDKO::kInstallHint(), kInstallHint);
    }
};

QTEST_MAIN(TestAFDKO)
#include "tst_afdko.moc"
