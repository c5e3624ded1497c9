#include "App.h"

#include "AFDKO.h"

#include "Decode.h"
#include "FileTypeGroup1.h"
#include "LocalizedTexts.h"
#include "MainMenuBar.h"
#include "Platform.h"
#include "Preferences.h"
#include "RegExVelk.h"
#include "Window1.h"
#include "WindowEx.h"

#include <QAction>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace {

bool loadTranslation(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale::system(), name, QStringLiteral("_"), folder)
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

QString App::VersionText()
{
    return QStringLiteral(FAMILYFILER_VERSION);
}

QString App::NoticeText()
{
    return QStringLiteral("Files fonts into folders named after their families.");
}

App::App(int &argc, char **argv) : QApplication(argc, argv) {}

int App::Main(int &argc, char **argv)
{
    // High-DPI scaling is on in Qt 6, and the palette follows the desktop's
    // light or dark scheme, so nothing needs switching on here.
    FileTypeGroup1::Register();

    App app(argc, argv);
    app.setApplicationVersion(VersionText());
    // Before anything reads a text: the menu bar reads its captions once.
    InstallTranslations(Platform::ResourcesFolder());
    RegExVelk::SetReporter([](const QString &message) {
        QMessageBox box(QMessageBox::Warning, Platform::ExecutableName(), message,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    });
    MainMenuBar::Instance();
    if (QAction *about = MainMenuBar::Instance()->Item(QStringLiteral("AppAbout")))
        connect(about, &QAction::triggered, &app, &App::_AppAbout_Action);

    app.Open();
    if (AFDKO::QuitRequested()) {
        app.Close();
        return 0;
    }

    Window1 window(AFDKO::spot);
    window.show();
    const int exitCode = app.exec();
    // Should the loop end with the window still open, its bounds are still
    // recorded before the settings are saved.
    if (window.isVisible())
        window.close();
    app.Close();
    return exitCode;
}

void App::InstallTranslations(const QString &folder)
{
    loadTranslation(QStringLiteral("familyfiler"), folder);
    loadTranslation(QStringLiteral("qtbase"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString App::AboutCaption(const QString &executableName)
{
    if (LocalizedMenu::kLang() == QLatin1String("ja"))
        return executableName + QStringLiteral(" について");
    return QStringLiteral("About ") + executableName;
}

QString App::AboutItemCaption(const QString &executableName)
{
    // An ampersand in the name is shown, not taken as a mnemonic.
    QString name = executableName;
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (LocalizedMenu::kLang() == QLatin1String("ja"))
        return name + QStringLiteral(" について(&A)");
    return QStringLiteral("&About ") + name;
}

void App::Open()
{
    AFDKO::GetSpot();
    WindowEx::DisableAutoTabbing();
    setQuitOnLastWindowClosed(true);
    localizeAboutMenu();
    Preferences::Raed();
}

void App::Close()
{
    Preferences::Save();
}

bool App::_AppAbout_Action()
{
    const QString name = Platform::ExecutableName();
    QMessageBox::about(activeWindow(), AboutCaption(name),
                       name + QLatin1Char(' ') + VersionText() + QLatin1Char('\n')
                           + NoticeText());
    return true;
}

void App::localizeAboutMenu()
{
    if (QAction *about = MainMenuBar::Instance()->Item(QStringLiteral("AppAbout")))
        about->setText(AboutItemCaption(Platform::ExecutableName()));
}

QString App::DecodeUnicode(const QString &text) const
{
    return Filing::DecodeUnicode(text);
}
