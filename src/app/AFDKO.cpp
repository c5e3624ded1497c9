// SPDX-License-Identifier: GPL-3.0-or-later
#include "AFDKO.h"

#include "Localizable.h"
#include "MessageBox.h"
#include "SpotTool.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

namespace AFDKO {

QString spot;

namespace {

bool quitRequested = false;

} // namespace

void GetSpot()
{
    const Filing::SpotPlace place = Filing::LocateSpot();
    spot = QFile::decodeName(place.path);
    if (!place.found)
        ShowAlertQuit();
}

void ShowAlertQuit()
{
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    QPushButton *quit = alert.addButton(kQuit(), QMessageBox::AcceptRole);
    alert.setDefaultButton(quit);
    alert.setEscapeButton(quit);
    alert.setText(QStringLiteral("spot がありません。"));
    // The fixed explanation, then what to do about it in the user's own language.
    alert.setInformativeText(QStringLiteral("終了します。") + QLatin1Char('\n') + kInstallHint());
    MessageBox::Exec(alert);
    // Whatever closed the alert, the program ends.
    quitRequested = true;
    QCoreApplication::exit(0);
}

QString kQuit()
{
    return Localizable::Lookup("AFDKO", "kQuit", "Quit");
}

QString kInstallHint()
{
    return Localizable::Lookup("AFDKO", "kInstallHint", "Install the afdko-bin package.");
}

bool QuitRequested()
{
    return quitRequested;
}

void ResetForTesting()
{
    spot.clear();
    quitRequested = false;
}

} // namespace AFDKO
