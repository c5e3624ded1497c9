// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QString>

// The application object: version data, the About command, and the Open and
// Close steps around the main window's life.
class App : public QApplication
{
    Q_OBJECT
public:
    static constexpr int MajorVersion = 3;
    static constexpr int MinorVersion = 2;
    static constexpr int BugVersion = 2;
    static constexpr int NonReleaseVersion = 15;
    static constexpr int StageCode = 0;
    static QString VersionText();
    static QString NoticeText();

    // Reverse-DNS id: the desktop entry's, the icon's and the metainfo's name,
    // and the name a running start holds on the session bus.
    static constexpr const char *AppId = "io.github.familyfiler.FamilyFiler";
    // The project's web address, shown in About when there is one.
    static constexpr const char *ProjectAddress = "";

    App(int &argc, char **argv);

    // What the command line asks of a start.
    struct CommandLine
    {
        bool answered = false;   // --help or --version printed: end with exitCode
        int exitCode = 0;
        QString error;           // a usage error: say it, end with exitCode
        QList<QByteArray> paths; // files and folders to list, as the raw bytes given
        bool newWindow = false;  // --new-window: never hand the paths to a running start
    };
    // --help and --version, answered before any window system is needed (no
    // application object may exist yet); Qt's own options are left alone.
    static CommandLine AnswerInfoOptions(int argc, char **argv);
    // The files and folders to list, once the application object has taken
    // Qt's own options out of argv.
    static CommandLine ReadCommandLine(int argc, char **argv);

    // The whole run: start-up in its fixed order, the main window, the event
    // loop and the end. main() calls only this.
    static int Main(int &argc, char **argv);

    // Installs the program's translation (and Qt's own, when present) for the
    // user's language from `folder`.
    static void InstallTranslations(const QString &folder);

    // "About <name>", or "<name> について" in a Japanese environment.
    static QString AboutCaption(const QString &executableName);
    // The same for the Help menu's item, with its mnemonic: "&About <name>",
    // "<name> について(&A)".
    static QString AboutItemCaption(const QString &executableName);
    // About's lines under the name and version: the licence, the spot in use
    // (its real path) and its version, the project's address when there is one.
    static QString AboutDetails(const QString &spot);

    void Open();
    void Close();
    bool _AppAbout_Action();
    void localizeAboutMenu();
    QString DecodeUnicode(const QString &text) const;
};
