// SPDX-License-Identifier: GPL-3.0-or-later
#include "Engine.h"

#include "Journal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <functional>

namespace Filing {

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

bool Engine::start(const QList<QByteArray> &paths, Mode mode, std::shared_ptr<Journal> journal)
{
    const Batch batch(mSpot, mLimits);
    if (mode == Mode::Plan)
        journal.reset();
    return start([batch, paths, mode, journal](const std::function<void(int)> &begin,
                                               const std::function<void(const Outcome &)> &onOutcome,
                                               const std::atomic_bool *stop) {
        begin(int(paths.size()));
        const Summary summary = batch.Run(
            paths, mode, [&](int, const Outcome &outcome) { onOutcome(outcome); }, stop, journal.get());
        if (journal)
            journal->End(summary.stopped);
        return summary;
    });
}

bool Engine::start(Work work)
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
    mThread = QThread::create([this, deliver, work = std::move(work)] {
        int total = 0;
        int first = 0;
        int done = 0;
        QList<Outcome> pending;
        QElapsedTimer sinceFlush;
        sinceFlush.start();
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
        const Summary summary = work(
            [&](int fonts) {
                total = fonts;
                deliver([this, total] { Q_EMIT progress(0, total); });
            },
            [&](const Outcome &outcome) {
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
