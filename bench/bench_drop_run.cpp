// Drop and batch figures on a real main window (offscreen):
//   familyfiler_bench [N] [--no-batch] [--folders]
// makes N copies (hard links) of the DejaVu fonts, drops them (with
// --folders: spread over nested folders, dropping the top one), times the
// listing (icons and sort included), runs the batch, and times a plain
// sequential `sh -c "spot -t name=3 'font'"` plus rename over another N
// copies: the floor the batch is measured against.

#include "Platform.h"
#include "Window1.h"
#include "myListBox.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace {

const char kFontFolder[] = "/usr/share/fonts/truetype/dejavu";

QStringList sourceFonts()
{
    QStringList fonts;
    QDirIterator it(QString::fromLatin1(kFontFolder), {QStringLiteral("*.ttf")}, QDir::Files);
    while (it.hasNext())
        fonts << it.next();
    fonts.sort();
    return fonts;
}

// N names in `folder`, each a hard link to one of the source fonts (a copy
// when the folder is on another file system).
QStringList makeCopies(const QString &folder, const QStringList &sources, int n)
{
    QStringList copies;
    QDir().mkpath(folder);
    for (int i = 0; i < n; ++i) {
        const QString source = sources.at(i % sources.size());
        const QString copy = QStringLiteral("%1/Font%2-%3").arg(folder).arg(i).arg(QFileInfo(source).fileName());
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(copy).constData()) != 0
            && !QFile::copy(source, copy))
            continue;
        copies << copy;
    }
    return copies;
}

// N copies spread over folders of 100, two levels deep under `folder`, next to
// a non-font in each, as a font collection on disk tends to be.
QStringList makeNestedCopies(const QString &folder, const QStringList &sources, int n)
{
    QStringList copies;
    constexpr int perFolder = 100;
    for (int first = 0; first < n; first += perFolder) {
        const int group = first / perFolder;
        const QString inner = QStringLiteral("%1/set%2/family%3").arg(folder).arg(group / 10).arg(group);
        copies << makeCopies(inner, sources, qMin(perFolder, n - first));
        QFile readme(inner + QStringLiteral("/README.txt"));
        if (readme.open(QIODevice::WriteOnly))
            readme.write("not a font\n");
    }
    return copies;
}

double drop(Window1 &window, const QStringList &files)
{
    QMimeData data;
    QList<QUrl> urls;
    urls.reserve(files.size());
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPointF at(window.width() / 2.0, window.height() / 2.0);

    QElapsedTimer timer;
    timer.start();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropEvent);
    // Until the list is laid out and drawn.
    QApplication::processEvents();
    window.repaint();
    return timer.nsecsElapsed() / 1e6;
}

// The floor: one shell and one tool run per font, then a rename into a folder.
double plainLoop(const QString &spot, const QStringList &fonts, const QString &into)
{
    QDir().mkpath(into);
    QElapsedTimer timer;
    timer.start();
    for (const QString &font : fonts) {
        const QString command = Platform::ShellQuote(spot) + QLatin1String(" -t name=3 ")
                                + Platform::ShellQuote(font);
        FILE *pipe = ::popen(command.toLocal8Bit().constData(), "r");
        if (!pipe)
            continue;
        char buffer[65536];
        while (std::fread(buffer, 1, sizeof buffer, pipe) > 0) {
        }
        ::pclose(pipe);
        const QString target = into + QLatin1Char('/') + QFileInfo(font).fileName();
        std::rename(QFile::encodeName(font).constData(), QFile::encodeName(target).constData());
    }
    return timer.nsecsElapsed() / 1e6;
}

// Fonts no longer where they were dropped: moved into their family folders.
int movedAway(const QStringList &fonts)
{
    int moved = 0;
    for (const QString &font : fonts)
        moved += QFileInfo::exists(font) ? 0 : 1;
    return moved;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    int n = 1000;
    bool batch = true;
    bool folders = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--no-batch"))
            batch = false;
        else if (arg == QLatin1String("--folders"))
            folders = true;
        else if (arg.toInt() > 0)
            n = arg.toInt();
    }

    const QString spot = Platform::ResourcesFolder() + QLatin1String("/spot");
    const QStringList sources = sourceFonts();
    QTemporaryDir work;
    if (sources.isEmpty() || !work.isValid() || !QFileInfo::exists(spot)) {
        std::fprintf(stderr, "needs %s/*.ttf, a temporary folder and %s\n", kFontFolder,
                     qPrintable(spot));
        return 1;
    }

    const QString dropFolder = work.filePath(QStringLiteral("drop"));
    const QStringList dropped = folders ? makeNestedCopies(dropFolder, sources, n)
                                        : makeCopies(dropFolder, sources, n);
    std::printf("fonts: %lld (hard links to %lld DejaVu fonts)%s\n", qlonglong(dropped.size()),
                qlonglong(sources.size()),
                folders ? ", in nested folders of 100; the top folder is dropped" : "");
    // What the drop names: the fonts themselves, or the one folder holding them all.
    const QStringList named = folders ? QStringList{dropFolder} : dropped;

    Window1 window(spot);
    window.show();
    QApplication::processEvents();

    const double dropMs = drop(window, named);
    std::printf("drop: %d rows listed in %.1f ms = %.0f files/s (first drop: icons rendered, "
                "sorted, laid out, drawn)\n",
                window.ListBox1->count(), dropMs, window.ListBox1->count() / (dropMs / 1000.0));
    const double againMs = drop(window, named);
    std::printf("drop again: %.1f ms = %.0f files/s\n", againMs,
                window.ListBox1->count() / (againMs / 1000.0));
    if (!batch)
        return 0;

    // Half of the floor before the batch and half after, so that a change in
    // the machine's load during the run weighs on both alike.
    const QStringList plain = makeCopies(work.filePath(QStringLiteral("plain")), sources, n);
    const QString into = work.filePath(QStringLiteral("plain/Family"));
    const qsizetype half = plain.size() / 2;
    double plainMs = plainLoop(spot, plain.mid(0, half), into);

    // The batch runs off the window's thread; its end is the window's signal.
    QEventLoop untilEnded;
    QObject::connect(&window, &Window1::BatchEnded, &untilEnded, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    window.PushButtonRun_Action();
    if (window.IsRunning())
        untilEnded.exec();
    const double batchMs = timer.nsecsElapsed() / 1e6;
    plainMs += plainLoop(spot, plain.mid(half), into);
    const int filed = movedAway(dropped);
    std::printf("batch: %d fonts in %.0f ms = %.2f ms/font (%d filed)\n", int(dropped.size()),
                batchMs, batchMs / dropped.size(), filed);

    std::printf("plain loop: %d fonts in %.0f ms = %.2f ms/font\n", int(plain.size()), plainMs,
                plainMs / plain.size());
    std::printf("batch / plain loop: %.2f\n", (batchMs / dropped.size()) / (plainMs / plain.size()));
    return 0;
}
