#include "Engine.h"

#include "Decode.h"
#include "Filing.h"
#include "FontPaths.h"
#include "Moves.h"

#include <QElapsedTimer>
#include <functional>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

namespace {

// A name becomes one folder next to the font, never a path elsewhere.
bool isFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

} // namespace

Batch::Batch(const QByteArray &spot, SpotLimits limits) : mSpot(spot), mLimits(limits) {}

Outcome Batch::FileWithDump(const QByteArray &path, const Dump &dump, Mode mode)
{
    Outcome outcome;
    outcome.path = path;
    outcome.planned = mode == Mode::Plan;
    if (dump.status != Dump::Status::Ok) {
        outcome.code = Code::ToolFailed;
        return outcome;
    }
    const QString raw = ChooseFamilyName(dump.output);
    if (raw.isEmpty()) {
        outcome.code = Code::NoName;
        return outcome;
    }
    outcome.family = DecodeUnicode(raw);
    if (!isFolderName(outcome.family)) {
        outcome.code = Code::UnsafeName;
        return outcome;
    }
    const QByteArray family = outcome.family.toUtf8();
    const QByteArray parent = FolderOf(path);
    if (FileNameOf(parent) == family) {
        outcome.code = Code::AlreadyFiled;
        outcome.newPath = path;
        return outcome;
    }

    const QByteArray folder = (parent == "/" ? QByteArray() : parent) + '/' + family;
    const QByteArray target = folder + '/' + FileNameOf(path);
    outcome.newPath = target;
    struct stat info;
    bool folderThere = ::lstat(folder.constData(), &info) == 0;
    // A link of the family's name may lead anywhere; the font stays in its folder.
    if (folderThere && !S_ISDIR(info.st_mode)) {
        outcome.code = Code::Blocked;
        return outcome;
    }
    if (folderThere && ::lstat(target.constData(), &info) == 0) {
        outcome.code = Code::Exists;
        return outcome;
    }
    if (mode == Mode::Plan) {
        outcome.code = Code::Filed;
        return outcome;
    }
    if (!folderThere) {
        if (::mkdir(folder.constData(), 0777) != 0) {
            // Made by someone else just now is as good as there.
            if (errno != EEXIST || ::lstat(folder.constData(), &info) != 0
                || !S_ISDIR(info.st_mode)) {
                outcome.code = Code::Blocked;
                return outcome;
            }
        } else {
            outcome.createdFolder = true;
        }
    }
    const int error = MoveNoReplace(path, target);
    if (error == 0) {
        outcome.code = Code::Filed;
        return outcome;
    }
    outcome.code = error == EEXIST ? Code::Exists : error == ENOENT ? Code::Gone : Code::MoveFailed;
    // A folder this filing made for nothing goes again; one that was there stays.
    if (outcome.createdFolder && ::rmdir(folder.constData()) == 0)
        outcome.createdFolder = false;
    return outcome;
}

Summary Batch::Run(const QList<QByteArray> &paths, Mode mode, const OnOutcome &onOutcome,
                   const std::atomic_bool *stop) const
{
    Summary summary;
    summary.total = int(paths.size());
    SpotBatch spot(mSpot, paths, mLimits, stop);
    for (int i = 0; i < paths.size(); ++i) {
        if (stop && stop->load()) {
            summary.stopped = true;
            break;
        }
        const QByteArray &path = paths.at(i);
        // First of all: a link or what a scan could not read is never read nor moved.
        const std::optional<Refusal> refusal = RefusalOf(path);
        const Identity now = refusal ? Identity() : Identity::Of(path);
        Outcome outcome;
        if (refusal || !now.exists) {
            outcome.path = path;
            outcome.planned = mode == Mode::Plan;
            outcome.code = refusal ? refusal->code : Code::Gone;
            outcome.detail = refusal ? refusal->detail : QString();
        } else {
            const Dump dump = spot.DumpOf(i, now);
            if (dump.status == Dump::Status::Stopped) {
                summary.stopped = true;
                break;
            }
            outcome = FileWithDump(path, dump, mode);
        }
        summary.add(outcome.code);
        if (onOutcome)
            onOutcome(i, outcome);
    }
    return summary;
}

Engine::Engine(const QString &spot, QObject *parent)
    : QObject(parent), mSpot(QFile::encodeName(spot))
{
    qRegisterMetaType<Filing::Outcome>();
    qRegisterMetaType<Filing::Summary>();
}

Engine::~Engine()
{
    cancel();
    wait();
}

bool Engine::start(const QList<QByteArray> &paths, Mode mode)
{
    if (isRunning())
        return false;
    if (mThread) {
        mThread->wait();
        delete mThread;
    }
    mStop = false;
    mBusy = true;
    const int generation = ++mGeneration;
    // Everything the worker tells arrives in this object's thread, and only
    // while the run has not been cancelled.
    auto deliver = [this, generation](std::function<void()> tell) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, tell = std::move(tell)] {
                if (generation == mGeneration)
                    tell();
            },
            Qt::QueuedConnection);
    };
    const Batch batch(mSpot, mLimits);
    mThread = QThread::create([this, deliver, batch, paths, mode] {
        const int total = int(paths.size());
        QElapsedTimer sinceFlush;
        sinceFlush.start();
        QList<Outcome> pending;
        int first = 0;
        int done = 0;
        // Outcomes go out in groups a few times a frame, so that thousands of
        // fonts never flood the receiver's event loop.
        auto flush = [&] {
            if (!pending.isEmpty())
                deliver([this, first, list = std::move(pending)] { Q_EMIT outcomes(first, list); });
            pending = {};
            first = done;
            deliver([this, done, total] { Q_EMIT progress(done, total); });
            sinceFlush.restart();
        };
        deliver([this, total] { Q_EMIT progress(0, total); });
        const Summary summary = batch.Run(
            paths, mode,
            [&](int, const Outcome &outcome) {
                pending.append(outcome);
                ++done;
                if (sinceFlush.elapsed() >= 30)
                    flush();
            },
            &mStop);
        flush();
        deliver([this, summary] {
            // Not running any more as far as the receiver of `finished` can
            // tell, so it may start the next run at once.
            mBusy = false;
            Q_EMIT finished(summary);
        });
    });
    mThread->start();
    return true;
}

void Engine::stop()
{
    mStop = true;
}

void Engine::cancel()
{
    mStop = true;
    ++mGeneration;
    mBusy = false;
}

bool Engine::isRunning() const
{
    return mBusy;
}

void Engine::wait()
{
    if (mThread)
        mThread->wait();
}

} // namespace Filing
