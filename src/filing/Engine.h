// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Batch.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace Filing {

// The batch on a worker thread of its own. Signals arrive queued in the
// thread that owns the engine; the caller never waits on the tool or the disk.
class Engine : public QObject
{
    Q_OBJECT
public:
    explicit Engine(const QString &spot, QObject *parent = nullptr);
    ~Engine() override; // stops a run in hand and waits for its font to finish

    void setLimits(const SpotLimits &limits) { mLimits = limits; }

    // Starts a run over `paths`; false while one is still running. A run
    // (not a plan) records its moves in `journal`, when given, and ends it
    // when the run ends, stopped or not.
    bool start(const QList<QByteArray> &paths, Mode mode, std::shared_ptr<Journal> journal = {});

    // Any work on fonts (a run, an undo): it first tells how many fonts it
    // will come to (`begin`), then each one's outcome in order, and stops
    // between fonts once `stop` is set. It runs on the engine's thread and is
    // told as a run is: outcomes, progress, finished.
    using Work = std::function<Summary(const std::function<void(int total)> &begin,
                                       const std::function<void(const Outcome &)> &onOutcome,
                                       const std::atomic_bool *stop)>;
    bool start(Work work);
    // Thread-safe; the run ends after the font in hand and still tells what
    // it did.
    void stop();
    // Stops the run and drops whatever it has yet to tell: nothing of it
    // arrives after this (a new list replaces the one being planned).
    void cancel();
    bool isRunning() const;
    // Blocks until the run's thread has ended (for tools without a window).
    void wait();

Q_SIGNALS:
    // The outcomes of fonts first, first + 1, ... in list order, a group
    // every 30 ms or so.
    void outcomes(int first, const QList<Filing::Outcome> &outcomes);
    // With every group, and once at the end.
    void progress(int done, int total);
    void finished(const Filing::Summary &summary);

private:
    QByteArray mSpot;
    SpotLimits mLimits;
    std::atomic_bool mStop{false};
    std::atomic_bool mBusy{false};
    int mGeneration = 0; // touched in the engine's own thread only
    QThread *mThread = nullptr;
};

} // namespace Filing
