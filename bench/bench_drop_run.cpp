// SPDX-License-Identifier: GPL-3.0-or-later
// Drop, plan and batch figures on a real main window (offscreen):
//   familyfiler_bench [N] [--folders] [--no-batch] [--peers]
// makes N copies (hard links) of the DejaVu fonts, drops them on the window
// (with --folders: spread over nested folders, dropping the top one) and
// prints, from one run: the time until the first rows are drawn, the plan's
// total time, the window thread's longest wait from the drop to the end of
// the plan (the drop's own handling, then a 10 ms timer's worst gap), peak
// memory, then the batch (the window's session runs it) in ms per font and
// the window thread's longest wait meanwhile. With --peers, over copies of
// their own (at most 2,000): a plain sequential `sh -c "spot -t name=3
// 'font'"` plus rename (the floor of one tool run per font) and a fontTools
// organiser (bench/fonttools_organiser.py), the peer a user would write instead.
//   familyfiler_bench --engine-only N
// files N copies with the engine alone and prints its time and peak memory.

#include "Engine.h"
#include "FilingSession.h"
#include "Platform.h"
#include "Window1.h"
#include "myListBox.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <ctime>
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
// how long the window could not answer. Its own work in that time (CPU time of
// the thread) tells it apart from waiting for a core on a busy machine.
struct GapWatch
{
    QTimer ticker;
    QElapsedTimer sinceTick;
    QElapsedTimer sinceStart;
    qint64 worstNs = 0;
    qint64 worstEndedNs = 0; // when the longest gap ended, from the start
    qint64 worstBusyNs = 0;  // the longest the thread worked between two ticks
    qint64 cpuAtTick = 0;

    static qint64 threadCpuNs()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    GapWatch()
    {
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            if (sinceTick.nsecsElapsed() > worstNs) {
                worstNs = sinceTick.nsecsElapsed();
                worstEndedNs = sinceStart.nsecsElapsed();
            }
            const qint64 cpu = threadCpuNs();
            worstBusyNs = qMax(worstBusyNs, cpu - cpuAtTick);
            cpuAtTick = cpu;
            sinceTick.restart();
        });
        sinceTick.start();
        sinceStart.start();
        cpuAtTick = threadCpuNs();
        ticker.start();
    }
    double worstMs() const { return worstNs / 1e6; }
    double worstEndedMs() const { return worstEndedNs / 1e6; }
    double worstBusyMs() const { return worstBusyNs / 1e6; }
};

// Sends the drag enter and the drop; returns how long the window took to handle them.
double drop(Window1 &window, QMimeData &data)
{
    const QPointF at(window.width() / 2.0, window.height() / 2.0);
    QElapsedTimer timer;
    timer.start();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropEvent);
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

// Resident now, from /proc.
long residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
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
    bool peers = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--no-batch"))
            batch = false;
        else if (arg == QLatin1String("--folders"))
            folders = true;
        else if (arg == QLatin1String("--engine-only"))
            engineAlone = true;
        else if (arg == QLatin1String("--peers"))
            peers = true;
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
    QStringList dropped = folders ? makeNestedCopies(dropFolder, sources, n) : makeCopies(dropFolder, sources, n);
    const int fonts = int(dropped.size());
    std::printf("fonts: %d (hard links to %lld DejaVu fonts)%s\n", fonts, qlonglong(sources.size()),
                folders ? ", in nested folders of 100; the top folder is dropped" : "");
    // What the drop names: the fonts themselves, or the one folder holding them all.
    QList<QUrl> urls;
    if (folders) {
        urls << QUrl::fromLocalFile(dropFolder);
    } else {
        urls.reserve(fonts);
        for (const QString &file : std::as_const(dropped))
            urls << QUrl::fromLocalFile(file);
    }
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    urls.clear();
    dropped.clear();

    Window1 window(spot);
    window.show();
    QApplication::processEvents();
    FilingSession *session = window.Session();
    const long before = residentKilobytes();

    // First rows drawn: the moment the listed rows arrive, the list is painted.
    QElapsedTimer sinceDrop;
    double firstRowsMs = -1;
    QObject::connect(session, &FilingSession::RowsReset, &window, [&] {
        if (firstRowsMs >= 0 || session->RowCount() == 0)
            return;
        window.ListBox1->viewport()->repaint();
        firstRowsMs = sinceDrop.nsecsElapsed() / 1e6;
    });
    QSignalSpy planned(session, &FilingSession::PlanEnded);
    double planMs = 0;
    double worstWaitMs = 0;
    double worstEndedMs = 0;
    double worstBusyMs = 0;
    {
        GapWatch gaps;
        sinceDrop.start();
        const double dropMs = drop(window, *data);
        // As after a real drop, the drag's data goes once the drop is handled.
        data.reset();
        planned.wait(3600 * 1000);
        planMs = sinceDrop.nsecsElapsed() / 1e6;
        worstWaitMs = qMax(dropMs, gaps.worstMs());
        worstEndedMs = dropMs > gaps.worstMs() ? dropMs : gaps.worstEndedMs();
        worstBusyMs = qMax(dropMs, gaps.worstBusyMs());
    }
    std::printf("first rows drawn %.1f ms after the drop (goal < 100 ms)\n", firstRowsMs);
    std::printf("plan: %d rows planned %.0f ms after the drop = %.3f ms/font; label: %s\n",
                session->RowCount(), planMs, planMs / qMax(1, session->RowCount()),
                qPrintable(window.Label1->text()));
    std::printf("window thread: longest wait from the drop to the end of the plan: %.1f ms, ending %.0f ms "
                "after the drop (goal < 50 ms); longest it worked without answering: %.1f ms\n",
                worstWaitMs, worstEndedMs, worstBusyMs);
    std::printf("memory: peak RSS %ld KiB (goal at 100,000: <= 120 MB); %ld KiB resident before the drop, "
                "the drag's data included\n",
                peakKilobytes(), before);
    if (!batch)
        return 0;

    // The window's session runs the batch; the window only shows it.
    QSignalSpy ended(session, &FilingSession::RunEnded);
    QElapsedTimer timer;
    double batchGapMs = 0;
    double batchBusyMs = 0;
    {
        GapWatch gaps;
        timer.start();
        window.PushButtonRun_Action();
        ended.wait(3600 * 1000);
        batchGapMs = gaps.worstMs();
        batchBusyMs = gaps.worstBusyMs();
    }
    const double batchMs = timer.nsecsElapsed() / 1e6;
    const double batchPerFont = batchMs / fonts;
    std::printf("batch: %d fonts in %.0f ms = %.3f ms/font; label: %s\n", fonts, batchMs, batchPerFont,
                qPrintable(window.Label1->text()));
    std::printf("window thread: longest wait during the batch: %.1f ms; longest it worked without answering: "
                "%.1f ms\n",
                batchGapMs, batchBusyMs);
    std::printf("memory: peak RSS %ld KiB after the batch\n", peakKilobytes());
    if (!peers)
        return 0;

    // The peers, over copies of their own: a sample is enough for a time per font.
    const int sample = qMin(fonts, 2000);
    const QStringList plain = makeCopies(work.filePath(QStringLiteral("plain")), sources, sample);
    const QStringList peer = makeCopies(work.filePath(QStringLiteral("peer")), sources, sample);
    const double plainMs = plainLoop(spot, plain, work.filePath(QStringLiteral("plain/Family")));
    const double peerMs = fontToolsOrganiser(peer);
    const double plainPerFont = plainMs / plain.size();
    std::printf("plain loop: %d fonts in %.0f ms = %.3f ms/font\n", int(plain.size()), plainMs, plainPerFont);
    std::printf("batch / plain loop: %.3f (goal <= 0.10)\n", batchPerFont / plainPerFont);
    if (peerMs < 0) {
        std::printf("fontTools organiser: could not run %s with fontTools\n", FF_PYTHON);
        return 0;
    }
    const double peerPerFont = peerMs / peer.size();
    std::printf("fontTools organiser: %d fonts in %.0f ms = %.3f ms/font\n", int(peer.size()), peerMs, peerPerFont);
    std::printf("batch / fontTools organiser: %.3f (goal <= 0.5)\n", batchPerFont / peerPerFont);
    return 0;
}
