// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilingSession.h"

#include "Listing.h"
#include "UndoFiling.h"
#include "Vocabulary.h"

#include "Engine.h"
#include "FontPaths.h"
#include "Journal.h"

#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Rows shown before a big drop is sorted: more than a screenful.
constexpr int kFirstRows = 100;
// Undo and Redo move fonts in slices of this many, telling their progress between.
constexpr int kMovesPerSlice = 256;
constexpr int kMovesProgressMs = 100;

// A thread that deletes itself once it has ended; `ended` runs then, on
// `context`'s thread, unless `context` is gone.
QThread *startThread(std::function<void()> work, QObject *context, std::function<void()> ended)
{
    QThread *thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, context, std::move(ended));
    thread->start();
    return thread;
}

} // namespace

FilingSession::FilingSession(const QString &spot, QObject *parent)
    : QObject(parent), mSpot(spot), mHistory(new QUndoStack(this))
{
    // Only the last run can be undone (a run that went on after a stop is part of it).
    mHistory->setUndoLimit(1);
    mMovesProgress = new QTimer(this);
    mMovesProgress->setInterval(kMovesProgressMs);
}

FilingSession::~FilingSession()
{
    // Threads in hand end on their own and delete themselves; nothing here waits.
    Shutdown();
}

QString FilingSession::FamilyOf(const FontRow &row) const
{
    return row.family >= 0 && row.family < mFamilies.size() ? mFamilies.at(row.family) : QString();
}

QString FilingSession::ListedFolderOf(const FontRow &row) const
{
    return row.folder >= 0 && row.folder < mFolders.size() ? mFolders.at(row.folder) : QString();
}

bool FilingSession::CanRun() const
{
    return !mShutDown && !mRows.isEmpty() && !mListing
           && (mState == State::Idle || mState == State::Planning);
}

bool FilingSession::CanUndo() const
{
    return !mShutDown && mState == State::Idle && mHistory->canUndo();
}

bool FilingSession::CanRedo() const
{
    return !mShutDown && mState == State::Idle && mHistory->canRedo();
}

bool FilingSession::CanTrashDuplicates() const
{
    return !mShutDown && mState == State::Idle && !mListing && !mDuplicates.isEmpty();
}

void FilingSession::List(const QList<QByteArray> &paths)
{
    StartListing([paths](const Listing::First &first) { return Listing::Make(paths, first, kFirstRows); });
}

void FilingSession::ListUrls(const QList<QUrl> &urls)
{
    // Even turning URLs into paths is left to the thread: a drop may bring 100,000.
    StartListing([urls = urls](const Listing::First &first) mutable {
        // The URLs go as soon as they are paths.
        return Listing::Make(Listing::PathsOf(std::exchange(urls, {})), first, kFirstRows);
    });
}

void FilingSession::StartListing(std::function<Listing::Rows(const Listing::First &)> make)
{
    if (mShutDown || IsBusy())
        return;
    DropEngine();
    // Runs can be undone only while their rows are listed.
    mHistory->clear();
    mContinuable = false;
    mListing = true;
    const int generation = ++mListingGeneration;
    auto made = std::make_shared<Listing::Rows>();
    ++mWorkers;
    SetState(State::Planning);
    const QPointer<FilingSession> self(this);
    startThread(
        [made, make = std::move(make), self, generation] {
            // The first rows come back through the thread's own object, which
            // lives on the session's thread until the thread has ended.
            QThread *thread = QThread::currentThread();
            *made = make([&](Listing::Rows &&first) {
                auto rows = std::make_shared<Listing::Rows>(std::move(first));
                QMetaObject::invokeMethod(
                    thread,
                    [self, generation, rows] {
                        if (self && generation == self->mListingGeneration && self->mListing)
                            self->ShowRows(std::move(*rows));
                    },
                    Qt::QueuedConnection);
            });
        },
        this,
        [this, made, generation] {
            if (generation == mListingGeneration && mListing)
                Listed(std::move(*made));
            WorkerEnded();
        });
}

void FilingSession::ShowRows(Listing::Rows &&made)
{
    Q_EMIT RowsAboutToBeReset();
    mRows = std::move(made.rows);
    mFolders = std::move(made.folders);
    mCommonFolder = std::move(made.commonFolder);
    mFamilies.clear();
    mFamilyIndex.clear();
    mDuplicates.clear();
    // Until all rows are in, the label says nothing of the old ones.
    SetStatus(QString(), Shown::Nothing);
    Q_EMIT RowsReset();
}

void FilingSession::Listed(Listing::Rows &&made)
{
    mListing = false;
    ShowRows(std::move(made));
    if (mRows.isEmpty()) {
        SetState(State::Idle);
        return;
    }
    SetStatus(Vocabulary::FontCount(RowCount()), Shown::Count);
    StartPlan();
}

void FilingSession::StartPlan()
{
    mPlanning = true;
    SetState(State::Planning);
    StartEngine(true);
}

QList<QByteArray> FilingSession::Paths() const
{
    QList<QByteArray> paths;
    paths.reserve(mRows.size());
    for (const FontRow &row : mRows)
        paths << row.path;
    return paths;
}

Filing::Engine *FilingSession::StartEngine(bool plan)
{
    auto *engine = new Filing::Engine(mSpot);
    engine->setLimits(mLimits);
    mEngine = engine;
    connect(engine, &Filing::Engine::outcomes, this, &FilingSession::Outcomes);
    connect(engine, &Filing::Engine::progress, this, &FilingSession::EngineProgress);
    // A stopped engine still tells when it has ended; only then does it go.
    connect(engine, &Filing::Engine::finished, engine, &QObject::deleteLater);
    connect(engine, &Filing::Engine::finished, this, [this, engine](const Filing::Summary &summary) {
        if (engine == mEngine) {
            mEngine = nullptr;
            EngineFinished(summary);
        }
        WorkerEnded();
    });
    ++mWorkers;
    mDuplicates.clear();
    SetProgress(0, RowCount());
    if (plan) {
        engine->start(Paths(), Filing::Mode::Plan);
    } else {
        // Every run is journaled, so it can be undone after the window is gone.
        const QList<QByteArray> folders{mCommonFolder};
        engine->start(Paths(), Filing::Mode::File,
                      std::make_shared<Filing::Journal>(Filing::Origin::Window, folders));
    }
    return engine;
}

void FilingSession::DropEngine()
{
    // Stopped, not waited for: it ends after the font in hand, unheard.
    if (!mEngine)
        return;
    disconnect(mEngine, &Filing::Engine::outcomes, this, nullptr);
    disconnect(mEngine, &Filing::Engine::progress, this, nullptr);
    mEngine->stop();
    mEngine = nullptr;
    mPlanning = false;
}

int FilingSession::FamilyIndex(const QString &family)
{
    if (family.isEmpty())
        return -1;
    auto it = mFamilyIndex.constFind(family);
    if (it == mFamilyIndex.constEnd()) {
        it = mFamilyIndex.insert(family, int(mFamilies.size()));
        mFamilies << family;
    }
    return it.value();
}

void FilingSession::Outcomes(int first, const QList<Filing::Outcome> &outcomes)
{
    const int last = qMin(first + int(outcomes.size()), RowCount()) - 1;
    for (int index = first; index <= last; ++index) {
        const Filing::Outcome &outcome = outcomes.at(index - first);
        FontRow &row = mRows[index];
        row.family = FamilyIndex(outcome.family);
        row.error = outcome.error;
        if (outcome.code == Filing::Code::Duplicate)
            mDuplicates.append({outcome.path, outcome.newPath, outcome.file});
        if (outcome.planned) {
            row.plan = outcome.code;
            row.planned = true;
            continue;
        }
        row.reached = true;
        row.outcome = outcome.code;
        // What a plan would now say: a filed font is in its family folder.
        row.plan = outcome.code == Filing::Code::Filed ? Filing::Code::AlreadyFiled : outcome.code;
        row.planned = true;
        if (outcome.code == Filing::Code::Filed) {
            mRunMoves.append({outcome.path, outcome.newPath, outcome.createdFolder});
            // The row follows its font, so it can be revealed where it now is.
            row.path = outcome.newPath;
        }
    }
    if (last >= first)
        Q_EMIT RowsChanged(first, last);
}

void FilingSession::EngineProgress(int done, int total)
{
    SetProgress(done, total);
    if (mState == State::Filing)
        SetStatus(Vocabulary::Progress(done, total), Shown::Count);
    else if (mPlanning && done > 0)
        SetStatus(Vocabulary::PlanSummary(Tally::OfPlan(mRows), false), Shown::Plan);
}

void FilingSession::EngineFinished(const Filing::Summary &summary)
{
    if (mPlanning) {
        mPlanning = false;
        const Tally tally = Tally::OfPlan(mRows);
        SetStatus(Vocabulary::PlanSummary(tally, true), Shown::Plan);
        SetState(State::Idle);
        Q_EMIT PlanEnded(tally);
        return;
    }
    const Tally tally = Tally::OfRun(mRows);
    SetStatus(Vocabulary::RunSummary(tally, summary.stopped), Shown::Run);
    // A run that moved nothing leaves the last one undoable.
    const bool pushed = !mRunMoves.isEmpty();
    if (pushed)
        mHistory->push(new UndoFiling(this, std::move(mRunMoves), mContinuable));
    mRunMoves.clear();
    mContinuable = summary.stopped && (pushed || mContinuable);
    SetState(State::Idle);
    Q_EMIT RunEnded(tally, summary.stopped);
}

void FilingSession::Run()
{
    if (!CanRun())
        return;
    // The plan is a preview only: the run looks at every font afresh.
    DropEngine();
    // Each row shows its plan until its outcome replaces it.
    for (FontRow &row : mRows) {
        row.reached = false;
        row.notPutBack = false;
    }
    Q_EMIT RowsChanged(0, RowCount() - 1);
    mRunMoves.clear();
    SetState(State::Filing);
    SetStatus(Vocabulary::Progress(0, RowCount()), Shown::Count);
    StartEngine(false);
}

void FilingSession::Stop()
{
    if (mState == State::Filing && mEngine)
        mEngine->stop();
}

void FilingSession::Remove(QList<int> rows)
{
    if (mShutDown || IsBusy() || mListing || rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int row) { return row < 0 || row >= RowCount(); }),
               rows.end());
    if (rows.isEmpty())
        return;
    // A plan in hand tells its results by row: it is made again for the rows left.
    const bool replan = mPlanning;
    DropEngine();
    // Runs of neighbouring rows go at once, the last first so that the indices hold.
    qsizetype end = rows.size();
    while (end > 0) {
        qsizetype begin = end - 1;
        while (begin > 0 && rows.at(begin - 1) == rows.at(begin) - 1)
            --begin;
        const int first = rows.at(begin);
        const int last = rows.at(end - 1);
        Q_EMIT RowsAboutToBeRemoved(first, last);
        mRows.remove(first, last - first + 1);
        Q_EMIT RowsRemoved(first, last);
        end = begin;
    }
    if (mRows.isEmpty()) {
        SetStatus(QString(), Shown::Nothing);
        SetState(State::Idle);
    } else if (replan) {
        SetStatus(Vocabulary::FontCount(RowCount()), Shown::Count);
        StartPlan();
    } else if (mShown == Shown::Plan) {
        SetStatus(Vocabulary::PlanSummary(Tally::OfPlan(mRows), true), Shown::Plan);
    } else {
        SetStatus(Vocabulary::FontCount(RowCount()), Shown::Count);
    }
}

void FilingSession::Undo()
{
    if (CanUndo())
        mHistory->undo();
}

void FilingSession::Redo()
{
    if (CanRedo())
        mHistory->redo();
}

void FilingSession::MoveRun(std::shared_ptr<QList<Filing::Move>> moves, bool back)
{
    // What the thread works on is its own: a copy of the moves and of the rows' paths.
    struct Moving
    {
        QList<Filing::Move> moves;
        QList<bool> moved;
        QList<int> rows;
        std::atomic_int done{0};
    };
    auto moving = std::make_shared<Moving>();
    moving->moves = *moves;
    const QList<QByteArray> paths = Paths();
    mContinuable = false;
    SetState(State::Undoing);
    const int total = int(moving->moves.size());
    SetProgress(0, total);
    SetStatus(Vocabulary::Progress(0, total), Shown::Count);
    connect(mMovesProgress, &QTimer::timeout, this, [this, moving, total] {
        const int done = moving->done;
        SetProgress(done, total);
        SetStatus(Vocabulary::Progress(done, total), Shown::Count);
    });
    mMovesProgress->start();
    ++mWorkers;
    startThread(
        [moving, paths, back] {
            QHash<QByteArray, int> rowOf;
            rowOf.reserve(paths.size());
            for (int row = 0; row < paths.size(); ++row)
                rowOf.insert(paths.at(row), row);
            const qsizetype n = moving->moves.size();
            moving->moved.resize(n);
            moving->rows.reserve(n);
            // A font Undo could not take back is still where the run put it.
            for (const Filing::Move &move : std::as_const(moving->moves))
                moving->rows << rowOf.value(back ? move.to : move.from, rowOf.value(back ? move.from : move.to, -1));
            // Back: the newest first, so that a folder the run made is empty
            // again when its first font has gone back. Again: the oldest first.
            for (qsizetype sliced = 0; sliced < n; sliced += kMovesPerSlice) {
                const qsizetype length = qMin<qsizetype>(kMovesPerSlice, n - sliced);
                const qsizetype from = back ? n - sliced - length : sliced;
                QList<Filing::Move> slice = moving->moves.mid(from, length);
                const QList<bool> moved = back ? Filing::PutBack(slice) : Filing::MoveAgain(slice);
                for (qsizetype i = 0; i < length; ++i) {
                    moving->moved[from + i] = moved.at(i);
                    moving->moves[from + i] = slice.at(i);
                }
                moving->done += int(length);
            }
        },
        this,
        [this, moving, moves, back] {
            mMovesProgress->stop();
            disconnect(mMovesProgress, &QTimer::timeout, this, nullptr);
            *moves = moving->moves;
            MovesFinished(moving->moves, moving->moved, moving->rows, back);
            WorkerEnded();
        });
}

void FilingSession::MovesFinished(const QList<Filing::Move> &moves, const QList<bool> &moved,
                                  const QList<int> &rows, bool back)
{
    int done = 0;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (moved.at(i))
            ++done;
        const int index = rows.at(i);
        if (index < 0 || index >= RowCount())
            continue;
        FontRow &row = mRows[index];
        const Filing::Move &move = moves.at(i);
        if (back && moved.at(i)) {
            // Back where it was, the font would go again.
            row.path = move.from;
            row.reached = false;
            row.plan = Filing::Code::Filed;
            row.notPutBack = false;
        } else if (back) {
            row.notPutBack = true;
        } else if (moved.at(i)) {
            row.path = move.to;
            row.reached = true;
            row.outcome = Filing::Code::Filed;
            row.plan = Filing::Code::AlreadyFiled;
        } else if (row.notPutBack) {
            // It never went back: it is still filed.
            row.notPutBack = false;
        } else {
            row.reached = true;
            row.outcome = Filing::Code::MoveFailed;
            row.plan = Filing::Code::Filed;
        }
    }
    if (!mRows.isEmpty())
        Q_EMIT RowsChanged(0, RowCount() - 1);
    const int missed = int(moves.size()) - done;
    SetProgress(done, int(moves.size()));
    if (back)
        SetStatus(Vocabulary::UndoSummary(done, missed), Shown::Moves);
    else
        SetStatus(Vocabulary::RunSummary(Tally::OfRun(mRows), false), Shown::Run);
    SetState(State::Idle);
    Q_EMIT MovesEnded(back, done, missed);
}

void FilingSession::TrashDuplicates()
{
    if (!CanTrashDuplicates())
        return;
    auto outcomes = std::make_shared<QList<Filing::Outcome>>();
    const QList<Filing::Duplicate> duplicates = std::exchange(mDuplicates, {});
    const QList<QByteArray> folders{mCommonFolder};
    mContinuable = false;
    SetState(State::Filing);
    SetProgress(0, int(duplicates.size()));
    SetStatus(Vocabulary::Progress(0, int(duplicates.size())), Shown::Count);
    ++mWorkers;
    startThread(
        [outcomes, duplicates, folders] {
            // Journaled as a run of the window's, so that it can be undone.
            Filing::Journal journal(Filing::Origin::Window, folders, true);
            const Filing::Summary summary = Filing::TrashDuplicates(
                duplicates, &journal,
                [&](int, const Filing::Outcome &outcome) { outcomes->append(outcome); });
            journal.End(summary.stopped);
        },
        this,
        [this, outcomes] {
            TrashFinished(*outcomes);
            WorkerEnded();
        });
}

void FilingSession::TrashFinished(const QList<Filing::Outcome> &outcomes)
{
    QHash<QByteArray, int> rowOf;
    for (int row = 0; row < RowCount(); ++row)
        rowOf.insert(mRows.at(row).path, row);
    int trashed = 0;
    for (const Filing::Outcome &outcome : outcomes) {
        if (outcome.code == Filing::Code::Trashed)
            ++trashed;
        const int index = rowOf.value(outcome.path, -1);
        if (index < 0)
            continue;
        FontRow &row = mRows[index];
        row.reached = true;
        row.outcome = outcome.code;
        row.plan = outcome.code;
        row.planned = true;
        row.error = outcome.error;
    }
    if (!mRows.isEmpty())
        Q_EMIT RowsChanged(0, RowCount() - 1);
    const int kept = int(outcomes.size()) - trashed;
    SetProgress(int(outcomes.size()), int(outcomes.size()));
    SetStatus(Vocabulary::TrashSummary(trashed, kept), Shown::Moves);
    SetState(State::Idle);
    Q_EMIT TrashEnded(trashed, kept);
}

void FilingSession::Shutdown()
{
    mShutDown = true;
    ++mListingGeneration;
    mListing = false;
    if (mState == State::Filing && mEngine)
        mEngine->stop(); // its end is still told: the moves it made stay undoable
    else
        DropEngine();
}

void FilingSession::SetState(State state)
{
    if (mState == state)
        return;
    mState = state;
    Q_EMIT StateChanged(state);
}

void FilingSession::SetStatus(const QString &text, Shown shown)
{
    mShown = shown;
    if (mStatus == text)
        return;
    mStatus = text;
    Q_EMIT StatusChanged(text);
}

void FilingSession::SetProgress(int done, int total)
{
    mDone = done;
    mTotal = total;
    Q_EMIT ProgressChanged(done, total);
}

void FilingSession::WorkerEnded()
{
    if (--mWorkers == 0)
        Q_EMIT WorkEnded();
}
