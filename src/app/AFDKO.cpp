#include "AFDKO.h"

#include "Localizable.h"
#include "Platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace AFDKO {

QString spot;

namespace {

bool quitRequested = false;
QString resourcesFolderOverride;
std::function<void(QMessageBox &)> alertAnswerer;

QString resourcesFolder()
{
    return resourcesFolderOverride.isEmpty() ? Platform::ToolFolder()
                                             : resourcesFolderOverride;
}

} // namespace

void GetSpot()
{
    spot = resourcesFolder() + QLatin1String("/spot");
    // exists() follows a symbolic link, so a link to the installed tool counts.
    if (!QFileInfo::exists(spot))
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
    if (alertAnswerer)
        alertAnswerer(alert);
    else
        alert.exec();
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

void SetResourcesFolderForTesting(const QString &folder)
{
    resourcesFolderOverride = folder;
}

void SetAlertAnswererForTesting(std::function<void(QMessageBox &)> answerer)
{
    alertAnswerer = std::move(answerer);
}

void ResetForTesting()
{
    spot.clear();
    quitRequested = false;
    resourcesFolderOverride.clear();
    alertAnswerer = nullptr;
}

} // namespace AFDKO
