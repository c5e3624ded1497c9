// Drop and batch figures on a real main window (offscreen):
//   familyfiler_bench [N] [--no-batch] [--folders]
// makes N copies (hard links) of the DejaVu fonts, drops them (with
// --folders: spread over nested folders, dropping the top one), times the
// listing (icons and sort included), runs the window's batch while a 10 ms
// timer on the window's thread records its longest wait, and times, over
// copies of their own, a plain sequential `sh -c "spot -t name=3 'font'"`
// plus rename (the floor of one tool run per font) and a fontTools organiser
// (bench/fonttools_organiser.py), the peer a user would write instead.
//   familyfiler_bench --engine-only N
// files N copies with the engine alone and prints its time and peak memory.

#include "Engine.h"
#include "Platform.h"
#include "Window1.h"
#include "myListBox.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <sys/resource.h>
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

// A 10 ms timer on the window's thread: the longest gap between two ticks is
// how long the window could not answer.
struct GapWatch
{
    QTimer ticker;
    QElapsedTimer sinceTick;
    qint64 worstNs = 0;

    GapWatch()
    {
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            worstNs = qMax(worstNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        sinceTick.start();
        ticker.start();
    }
    double worstMs() const { return worstNs / 1e6; }
};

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

double fontToolsOrganiser(const QStringList &fonts)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    timer.start();
    python.start(QStringLiteral(FF_PYTHON),
                 QStringList{QStringLiteral(FF_SOURCE_DIR "/bench/fonttools_organiser.py")} + fonts);
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

long peakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int engineOnly(const QString &spot, const QStringList &sources, int n)
{
    QTemporaryDir work;
    const QStringList fonts = makeCopies(work.filePath(QStringLiteral("fonts")), sources, n);
    QList<QByteArray> paths;
    for (const QString &font : fonts)
        paths << QFile::encodeName(font);
    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    const Filing::Summary summary = Filing::Batch(QFile::encodeName(spot)).Run(paths, Filing::Mode::File, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("engine alone: %d fonts in %.0f ms = %.3f ms/font (%d filed); peak RSS %ld KiB "
                "(%ld KiB before the run)\n",
                int(paths.size()), ms, ms / paths.size(), summary.count(Filing::Code::Filed),
                peakKilobytes(), before);
    return 0;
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
    bool engineAlone = false;
    bool folders = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--no-batch"))
            batch = false;
        else if (arg == QLatin1String("--folders"))
            folders = true;
        else if (arg == QLatin1String("--engine-only"))
            engineAlone = true;
        else if (arg.toInt() > 0)
            n = arg.toInt();
    }

    const QString spot = Platform::ToolFolder() + QLatin1String("/spot");
    const QStringList sources = sourceFonts();
    QTemporaryDir work;
    if (sources.isEmpty() || !work.isValid() || !QFileInfo::exists(spot)) {
        std::fprintf(stderr, "needs %s/*.ttf, a temporary folder and %s\n", kFontFolder,
                     qPrintable(spot));
        return 1;
    }

    if (engineAlone)
        return engineOnly(spot, sources, n);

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

    QSignalSpy planned(&window, &Window1::PlanEnded);
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    const double dropMs = drop(window, named);
    std::printf("drop: %d rows listed in %.1f ms = %.0f files/s (first drop: icons rendered, "
                "sorted, laid out, drawn)\n",
                window.ListBox1->count(), dropMs, window.ListBox1->count() / (dropMs / 1000.0));
    {
        // The plan that follows every drop, from the drop to its last row.
        GapWatch gaps;
        planned.wait(600 * 1000);
        std::printf("plan: every row planned %.0f ms after the drop; window thread's longest gap "
                    "while planning: %.1f ms; label: %s\n",
                    sinceDrop.nsecsElapsed() / 1e6, gaps.worstMs(), qPrintable(window.Label1->text()));
    }
    const double againMs = drop(window, named);
    std::printf("drop again: %.1f ms = %.0f files/s\n", againMs,
                window.ListBox1->count() / (againMs / 1000.0));
    planned.clear();
    planned.wait(600 * 1000); // its plan too, before anything else is timed
    if (!batch)
        return 0;

    // Half of each peer before the batch and half after, so that a change in
    // the machine's load during the run weighs on all alike.
    const QStringList plain = makeCopies(work.filePath(QStringLiteral("plain")), sources, n);
    const QString into = work.filePath(QStringLiteral("plain/Family"));
    const QStringList peer = makeCopies(work.filePath(QStringLiteral("peer")), sources, n);
    const qsizetype half = plain.size() / 2;
    double plainMs = plainLoop(spot, plain.mid(0, half), into);
    double peerMs = fontToolsOrganiser(peer.mid(0, half));

    // The window's own batch, watched the same way.
    QSignalSpy ended(&window, &Window1::BatchEnded);
    QElapsedTimer timer;
    double worstGapMs = 0;
    {
        GapWatch gaps;
        timer.start();
        window.PushButtonRun_Action();
        ended.wait(3600 * 1000);
        worstGapMs = gaps.worstMs();
    }
    const double batchMs = timer.nsecsElapsed() / 1e6;

    plainMs += plainLoop(spot, plain.mid(half), into);
    const double peerSecondMs = fontToolsOrganiser(peer.mid(half));
    peerMs = peerMs < 0 || peerSecondMs < 0 ? -1 : peerMs + peerSecondMs;
    const int filed = movedAway(dropped);
    const double batchPerFont = batchMs / dropped.size();
    const double plainPerFont = plainMs / plain.size();
    const double peerPerFont = peerMs / peer.size();
    std::printf("batch: %d fonts in %.0f ms = %.3f ms/font (%d filed); label: %s\n",
                int(dropped.size()), batchMs, batchPerFont, filed,
                qPrintable(window.Label1->text()));
    std::printf("window thread: longest gap between 10 ms ticks during the batch: %.1f ms\n",
                worstGapMs);
    std::printf("plain loop: %d fonts in %.0f ms = %.3f ms/font\n", int(plain.size()), plainMs,
                plainPerFont);
    if (peerMs >= 0)
        std::printf("fontTools organiser: %d fonts in %.0f ms = %.3f ms/font\n", int(peer.size()),
                    peerMs, peerPerFont);
    else
        std::printf("fontTools organiser: could not run %s with fontTools\n", FF_PYTHON);
    std::printf("batch / plain loop: %.3f (goal <= 0.10)\n", batchPerFont / plainPerFont);
    if (peerMs >= 0)
        std::printf("batch / fontTools organiser: %.3f (goal <= 0.5)\n", batchPerFont / peerPerFont);
    return 0;
}
