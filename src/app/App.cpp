// SPDX-License-Identifier: GPL-3.0-or-later
#include "App.h"

#include "AFDKO.h"

#include "Decode.h"
#include "FontPaths.h"
#include "FileTypeGroup1.h"
#include "LicenceNotice.h"
#include "LocalizedTexts.h"
#include "MainMenuBar.h"
#include "MessageBox.h"
#include "Platform.h"
#include "Preferences.h"
#include "RegExVelk.h"
#include "SingleInstance.h"
#include "SpotTool.h"
#include "FilingSession.h"
#include "Window1.h"
#include "WindowEx.h"

#include <QAction>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>

namespace {

// Chinese sets are named after mainland China and Taiwan, as Qt names its own;
// Hong Kong, Macao and Singapore read the set of their script.
QLocale chineseByScript(const QLocale &locale)
{
    if (locale.language() != QLocale::Chinese)
        return locale;
    if (locale.script() == QLocale::TraditionalChineseScript)
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

bool loadTranslation(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(qApp);
    const QLocale locale = QLocale::system();
    if ((translator->load(locale, name, QStringLiteral("_"), folder)
         || translator->load(chineseByScript(locale), name, QStringLiteral("_"), folder))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

void setUpParser(QCommandLineParser &parser)
{
    parser.setApplicationDescription(App::NoticeText());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("new-window"),
        QStringLiteral("Open a window of its own even when one is open already (otherwise "
                       "the paths go to that window).")));
    parser.addPositionalArgument(
        QStringLiteral("paths"),
        QStringLiteral("Fonts to list, as if dropped on the window; a folder gives "
                       "every .otf and .ttf font and .otc and .ttc collection inside it."),
        QStringLiteral("[FILE|FOLDER]..."));
}

QStringList decodedArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

App::CommandLine App::AnswerInfoOptions(int argc, char **argv)
{
    CommandLine line;
    QCommandLineParser parser;
    setUpParser(parser);
    // Unknown options are not errors yet: Qt's own (-platform ...) are taken
    // out only by the application object.
    parser.parse(decodedArguments(argc, argv));
    const bool help = parser.isSet(QStringLiteral("help"))
                      || parser.isSet(QStringLiteral("help-all"));
    if (!help && !parser.isSet(QStringLiteral("version")))
        return line;
    // A core application names the program in the help text and needs no display.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationVersion(VersionText());
    const QString text = help ? parser.helpText()
                              : Platform::ExecutableName() + QLatin1Char(' ') + VersionText()
                                    + QLatin1Char('\n') + QLatin1String(Platform::LicenceNotice);
    std::fputs(text.toLocal8Bit().constData(), stdout);
    line.answered = true;
    return line;
}

App::CommandLine App::ReadCommandLine(int argc, char **argv)
{
    CommandLine line;
    QCommandLineParser parser;
    setUpParser(parser);
    if (!parser.parse(decodedArguments(argc, argv))) {
        line.error = parser.errorText();
        line.exitCode = 2;
        return line;
    }
    line.newWindow = parser.isSet(QStringLiteral("new-window"));
    // The parser's strings are decoded; the paths are taken as argv's bytes.
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (!optionsEnd && argument == "--")
            optionsEnd = true;
        else if (optionsEnd || argument == "-" || !argument.startsWith('-'))
            line.paths << Filing::PhysicalPath(argument);
    }
    return line;
}

QString App::VersionText()
{
    return QStringLiteral(FAMILYFILER_VERSION);
}

QString App::NoticeText()
{
    // English in --help, which answers before any translation is loaded.
    return Localized::kAboutPurpose();
}

App::App(int &argc, char **argv) : QApplication(argc, argv) {}

int App::Main(int &argc, char **argv)
{
    // High-DPI scaling is on in Qt 6, and the palette follows the desktop's
    // light or dark scheme, so nothing needs switching on here.
    FileTypeGroup1::Register();

    const CommandLine info = AnswerInfoOptions(argc, argv);
    if (info.answered)
        return info.exitCode;

    App app(argc, argv);
    app.setApplicationVersion(VersionText());
    const CommandLine line = ReadCommandLine(argc, argv);
    if (!line.error.isEmpty()) {
        std::fputs((Platform::ExecutableName() + QLatin1String(": ") + line.error
                    + QLatin1Char('\n')).toLocal8Bit().constData(),
                    stderr);
        return line.exitCode;
    }
    // A start while one is running hands its paths over and ends, before it
    // reads or writes any settings.
    SingleInstance instance(QString::fromLatin1(AppId));
    if (instance.Begin(line.paths, !line.newWindow) == SingleInstance::Start::HandedOver)
        return 0;
    // The desktop entry (and the icon theme) know the program by its id; the
    // icon is also built in for desktops that do not look it up.
    setDesktopFileName(QString::fromLatin1(AppId));
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(AppId));
    if (icon.isNull()) {
        // Resources in a static library are linked only when asked for.
        Q_INIT_RESOURCE(icons);
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    }
    setWindowIcon(icon);
    // Before anything reads a text: the menu bar reads its captions once.
    InstallTranslations(Platform::ResourcesFolder());
    RegExVelk::SetReporter([](const QString &message) { MessageBox::Warn(message); });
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
    if (!line.paths.isEmpty())
        window.ListFonts(line.paths);
    // Later starts' paths are listed as a drop of them would be.
    instance.SetReceiver([&window](const QList<QByteArray> &paths) {
        if (window.isMinimized())
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        if (!paths.isEmpty())
            window.ListFonts(paths);
        window.BringFrontmostMe();
    });
    // Closing: a start from now on opens its own window rather than handing over.
    connect(&app, &QCoreApplication::aboutToQuit, &instance, &SingleInstance::End);
    const int exitCode = app.exec();
    // Should the loop end with the window still open, its bounds are still
    // recorded before the settings are saved.
    if (window.isVisible())
        window.close();
    // A run stopped by the closing ends after the font in hand: its last
    // moves are told and the program ends only then.
    while (window.Session()->HasWorkInHand())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
    return Localized::kAboutTitle().arg(executableName);
}

QString App::AboutItemCaption(const QString &executableName)
{
    // An ampersand in the name is shown, not taken as a mnemonic.
    QString name = executableName;
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (LocalizedMenu::kLang() == QLatin1String("ja"))
        return name + QStringLiteral(" について(&A)");
    return LocalizedMenu::kAbout().arg(name);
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

QString App::AboutDetails(const QString &spot)
{
    QStringList lines{Localized::kAboutLicense(), QString()};
    const QString version = Filing::SpotVersion(QFile::encodeName(spot));
    const QString real = QFileInfo(spot).canonicalFilePath();
    // The path on a line of its own, never broken inside.
    lines << Localized::kAboutSpot().arg(version.isEmpty() ? QStringLiteral("spot")
                                                           : QStringLiteral("spot ") + version)
          << (real.isEmpty() ? spot : real);
    if (qstrlen(ProjectAddress) > 0)
        lines << QString() << QString::fromUtf8(ProjectAddress);
    return lines.join(QLatin1Char('\n'));
}

bool App::_AppAbout_Action()
{
    const QString name = Platform::ExecutableName();
    QMessageBox box(QMessageBox::NoIcon, AboutCaption(name),
                    name + QLatin1Char(' ') + VersionText() + QLatin1Char('\n') + NoticeText(),
                    QMessageBox::Ok, activeWindow());
    box.setIconPixmap(windowIcon().pixmap(64));
    box.setInformativeText(AboutDetails(AFDKO::spot));
    MessageBox::Exec(box);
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
