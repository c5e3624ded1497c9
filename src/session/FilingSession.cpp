// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilingSession.h"

#include "Listing.h"
#include "Vocabulary.h"

#include "Engine.h"
#include "FontPaths.h"
#include "Journal.h"
#include "UndoRun.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// Rows shown before a big drop is sorted: more than a screenful.
constexpr int kFirstRows = 100;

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

int putBackCount(const Filing::RecordedRun &run)
{
    return int(std::count_if(run.moves.cbegin(), run.moves.cend(), [](const Filing::RecordedMove &move) {
        return move.state == Filing::RecordedMove::State::PutBack;
    }));
}

bool redoable(const Filing::RecordedRun &run)
{
    // What went to the Trash is not sent there again.
    return run.undone && !run.running && !run.toTrash && putBackCount(run) > 0;
}

// The journal's runs, the newest first, as far back as Undo's offer: the
// newest window run still in effect, and the runs joined to it. A journal of
// many long runs is not read whole after every run.
QList<Filing::RecordedRun> newestRuns(const QStringList &joined)
{
    QList<Filing::RecordedRun> runs;
    QSet<QString> wanted(joined.cbegin(), joined.cend());
    bool found = false;
    const QStringList ids = Filing::Journal::RunIds();
    for (const QString &id : ids) {
        if (found && wanted.isEmpty())
            break;
        std::optional<Filing::RecordedRun> run = Filing::Journal::Read(id);
        if (!run)
            continue;
        wanted.remove(id);
        found = found
                || (run->by == Filing::OriginName(Filing::Origin::Window) && !run->running && run->undoable());
        runs << std::move(*run);
    }
    return runs;
}

// Undoes or redoes the runs one after the other, as one piece of work for the engine.
Filing::Summary moveRuns(const QStringList &ids, bool back, std::atomic_bool &failed,
                         const std::function<void(int)> &begin,
                         const std::function<void(const Filing::Outcome &)> &onOutcome,
                         const std::atomic_bool *stop)
{
    // Each run's journal is opened and read here, off the window's thread.
    std::vector<std::unique_ptr<Filing::UndoRun>> runs;
    int total = 0;
    for (const QString &id : ids) {
        auto run = std::make_unique<Filing::UndoRun>(
            id, back ? Filing::UndoRun::Direction::Undo : Filing::UndoRun::Direction::Redo,
            Filing::Mode::File, Filing::Origin::Window);
        if (run->status() == Filing::UndoRun::Status::Ready)
            total += run->total();
        else if (run->status() == Filing::UndoRun::Status::Failed || run->status() == Filing::UndoRun::Status::Busy)
            failed = true;
        runs.push_back(std::move(run));
    }
    begin(total);
    Filing::Summary all;
    all.total = total;
    for (const auto &run : runs) {
        if (run->status() != Filing::UndoRun::Status::Ready)
            continue;
        if (stop->load()) {
            all.stopped = true;
            break;
        }
        const Filing::Summary one = run->Run([&](int, const Filing::Outcome &outcome) { onOutcome(outcome); }, stop);
        if (run->status() == Filing::UndoRun::Status::Failed)
            failed = true;
        for (size_t code = 0; code < one.counts.size(); ++code)
            all.counts[code] += one.counts[code];
        all.done += one.done;
        if (one.stopped) {
            all.stopped = true;
            break;
        }
    }
    return all;
}

} // namespace

FilingSession::FilingSession(const QString &spot, QObject *parent) : QObject(parent), mSpot(spot)
{
    // Runs of earlier starts can be undone as well.
    ReadOffers();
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
    return !mShutDown && mState == State::Idle && !mUndoOffer.ids.isEmpty();
}

bool FilingSession::CanRedo() const
{
    return !mShutDown && mState == State::Idle && !mRedoOffer.ids.isEmpty();
}

std::pair<FilingSession::Offer, FilingSession::Offer> FilingSession::Offers(const QList<Filing::RecordedRun> &runs,
                                                                            const QStringList &joined)
{
    QList<const Filing::RecordedRun *> window; // the newest first
    QHash<QString, const Filing::RecordedRun *> byId;
    for (const Filing::RecordedRun &run : runs) {
        if (run.by != Filing::OriginName(Filing::Origin::Window))
            continue;
        window << &run;
        byId.insert(run.id, &run);
    }
    // Undo: the newest run still in effect. Redo: the run undone last, which
    // is the oldest of the undone runs above it.
    const Filing::RecordedRun *undo = nullptr;
    const Filing::RecordedRun *redo = nullptr;
    for (const Filing::RecordedRun *run : std::as_const(window)) {
        if (run->running)
            continue;
        if (run->undoable()) {
            undo = run;
            break;
        }
        if (redoable(*run))
            redo = run;
    }
    Offer undoOffer;
    if (undo) {
        undoOffer.ids << undo->id;
        undoOffer.toTrash = undo->toTrash;
        if (!joined.isEmpty() && joined.first() == undo->id) {
            for (qsizetype i = 1; i < joined.size(); ++i) {
                const Filing::RecordedRun *run = byId.value(joined.at(i));
                if (run && !run->running && run->undoable())
                    undoOffer.ids << run->id;
            }
        }
        for (const QString &id : std::as_const(undoOffer.ids))
            undoOffer.fonts += byId.value(id)->inEffect();
    }
    Offer redoOffer;
    if (redo) {
        if (joined.contains(redo->id)) {
            for (qsizetype i = joined.size() - 1; i >= 0; --i) {
                const Filing::RecordedRun *run = byId.value(joined.at(i));
                if (run && redoable(*run))
                    redoOffer.ids << run->id;
            }
        } else {
            redoOffer.ids << redo->id;
        }
        for (const QString &id : std::as_const(redoOffer.ids))
            redoOffer.fonts += putBackCount(*byId.value(id));
    }
    return {undoOffer, redoOffer};
}

void FilingSession::RefreshOffers()
{
    if (!mShutDown && mState == State::Idle)
        ReadOffers();
}

void FilingSession::ReadOffers(std::function<void()> then)
{
    const int generation = ++mOffersGeneration;
    auto offers = std::make_shared<std::pair<Offer, Offer>>();
    ++mWorkers;
    startThread([offers, joined = mJoined] { *offers = Offers(newestRuns(joined), joined); }, this,
                [this, offers, generation, then = std::move(then)] {
                    if (generation == mOffersGeneration) {
                        mUndoOffer = offers->first;
                        mRedoOffer = offers->second;
                        Q_EMIT OffersChanged();
                    }
                    if (then)
                        then();
                    WorkerEnded();
                });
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
    // A run of the new list does not go on from one of the old.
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

Filing::Engine *FilingSession::NewEngine()
{
    auto *engine = new Filing::Engine(mSpot);
    engine->setLimits(mLimits);
    mEngine = engine;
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
    return engine;
}

Filing::Engine *FilingSession::StartEngine(bool plan)
{
    Filing::Engine *engine = NewEngine();
    connect(engine, &Filing::Engine::outcomes, this, &FilingSession::Outcomes);
    mDuplicates.clear();
    SetProgress(0, RowCount());
    if (plan) {
        engine->start(Paths(), Filing::Mode::Plan);
    } else {
        // Every run is journaled, so it can be undone after the window is gone.
        const QList<QByteArray> folders{mCommonFolder};
        mRunJournal = std::make_shared<Filing::Journal>(Filing::Origin::Window, folders);
        engine->start(Paths(), Filing::Mode::File, mRunJournal);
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
    // Its journal is its own to end.
    mRunJournal.reset();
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
        // The row follows its font, so it can be revealed where it now is.
        if (outcome.code == Filing::Code::Filed)
            row.path = outcome.newPath;
    }
    if (last >= first)
        Q_EMIT RowsChanged(first, last);
}

void FilingSession::EngineProgress(int done, int total)
{
    SetProgress(done, total);
    if (mState == State::Filing)
        SetStatus(Vocabulary::Progress(done, total), Shown::Count);
    else if (mState == State::Undoing)
        SetStatus(Vocabulary::MovesProgress(mBack, done, total), Shown::Count);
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
    if (mState == State::Undoing)
        MovesFinished(summary);
    else if (mTrashing)
        TrashFinished(summary);
    else
        RunFinished(summary);
}

void FilingSession::RunFinished(const Filing::Summary &summary)
{
    const Tally tally = Tally::OfRun(mRows);
    SetStatus(Vocabulary::RunSummary(tally, summary.stopped), Shown::Run);
    // A run that moved nothing leaves the journal as it was, and the last run undoable.
    const bool moved = summary.count(Filing::Code::Filed) > 0 && mRunJournal;
    if (moved) {
        const QString id = mRunJournal->id();
        if (mContinuable)
            mJoined.prepend(id);
        else
            mJoined = QStringList{id};
    }
    mRunJournal.reset();
    mContinuable = summary.stopped && (moved || mContinuable);
    const bool stopped = summary.stopped;
    // Idle once Undo knows what it offers now: this run.
    ReadOffers([this, tally, stopped] {
        SetState(State::Idle);
        Q_EMIT RunEnded(tally, stopped);
    });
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
    SetState(State::Filing);
    SetStatus(Vocabulary::Progress(0, RowCount()), Shown::Count);
    StartEngine(false);
}

void FilingSession::Stop()
{
    if (IsBusy() && mEngine)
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
        StartMoves(true);
}

void FilingSession::Redo()
{
    if (CanRedo())
        StartMoves(false);
}

void FilingSession::StartMoves(bool back)
{
    const Offer offer = back ? mUndoOffer : mRedoOffer;
    DropEngine();
    mBack = back;
    mMovesShown = false;
    mContinuable = false;
    if (!back) {
        // What Undo could not take back is still filed, as the run left it.
        for (FontRow &row : mRows) {
            if (!row.notPutBack)
                continue;
            row.notPutBack = false;
            row.reached = true;
            row.outcome = Filing::Code::Filed;
            row.plan = Filing::Code::AlreadyFiled;
            row.error = 0;
        }
        if (!mRows.isEmpty())
            Q_EMIT RowsChanged(0, RowCount() - 1);
    }
    // The rows are those of the run, or of another list: a row whose font
    // moves follows it, the others stay as they are.
    IndexRowsByPath();
    SetState(State::Undoing);
    SetProgress(0, offer.fonts);
    SetStatus(Vocabulary::MovesProgress(back, 0, offer.fonts), Shown::Count);
    Filing::Engine *engine = NewEngine();
    connect(engine, &Filing::Engine::outcomes, this,
            [this](int, const QList<Filing::Outcome> &outcomes) { MovesOutcomes(outcomes); });
    auto failed = std::make_shared<std::atomic_bool>(false);
    mMovesFailed = failed;
    engine->start([ids = offer.ids, back, failed](const std::function<void(int)> &begin,
                                                  const std::function<void(const Filing::Outcome &)> &onOutcome,
                                                  const std::atomic_bool *stop) {
        return moveRuns(ids, back, *failed, begin, onOutcome, stop);
    });
}

void FilingSession::MovesOutcomes(const QList<Filing::Outcome> &outcomes)
{
    int first = RowCount();
    int last = -1;
    for (const Filing::Outcome &outcome : outcomes) {
        // Where the font was looked for: where the run (Undo: the undo) left it.
        int index = mRowOfPath.value(outcome.path, -1);
        // A duplicate back from the Trash: its row still names its old place.
        const int trashed = mRowOfPath.value(outcome.newPath, -1);
        if (index < 0 && trashed >= 0 && mRows.at(trashed).outcome == Filing::Code::Trashed
            && outcome.code == Filing::Code::PutBack) {
            FontRow &row = mRows[trashed];
            row.reached = false;
            row.outcome = Filing::Code::Duplicate;
            row.plan = Filing::Code::Duplicate;
            row.error = 0;
            first = qMin(first, trashed);
            last = qMax(last, trashed);
            continue;
        }
        if (index < 0)
            continue;
        FontRow &row = mRows[index];
        if (outcome.code == Filing::Code::PutBack || outcome.code == Filing::Code::Filed) {
            mRowOfPath.remove(row.path);
            row.path = outcome.newPath;
            mRowOfPath.insert(row.path, index);
            row.error = 0;
            row.notPutBack = false;
            row.planned = true;
            // Back where it was, the font would go again; filed again, it is in place.
            row.reached = outcome.code == Filing::Code::Filed;
            row.outcome = Filing::Code::Filed;
            row.plan = outcome.code == Filing::Code::Filed ? Filing::Code::AlreadyFiled : Filing::Code::Filed;
        } else {
            // It stays where it is, and says why.
            row.notPutBack = mBack;
            row.reached = true;
            row.outcome = outcome.code;
            row.error = outcome.error;
        }
        first = qMin(first, index);
        last = qMax(last, index);
    }
    if (last >= first) {
        mMovesShown = true;
        Q_EMIT RowsChanged(first, last);
    }
}

void FilingSession::MovesFinished(const Filing::Summary &summary)
{
    const bool back = mBack;
    const int moved = summary.count(back ? Filing::Code::PutBack : Filing::Code::Filed);
    const int missed = summary.done - moved;
    const int notReached = summary.stopped ? summary.total - summary.done : 0;
    mRowOfPath.clear();
    SetProgress(summary.done, summary.total);
    if (mMovesFailed && *mMovesFailed && summary.done == 0) {
        SetStatus(Vocabulary::JournalUnusable(), Shown::Moves);
    } else if (back) {
        SetStatus(Vocabulary::UndoSummary(moved, missed, notReached), Shown::Moves);
    } else if (mMovesShown) {
        SetStatus(Vocabulary::RunSummary(Tally::OfRun(mRows), summary.stopped), Shown::Run);
    } else {
        // None of the fonts is listed: the count is the journal's.
        Tally tally;
        tally.filed = moved;
        tally.willStay = missed;
        tally.notReached = notReached;
        SetStatus(Vocabulary::RunSummary(tally, summary.stopped), Shown::Run);
    }
    mMovesFailed.reset();
    ReadOffers([this, back, moved, missed] {
        SetState(State::Idle);
        Q_EMIT MovesEnded(back, moved, missed);
    });
}

void FilingSession::TrashDuplicates()
{
    if (!CanTrashDuplicates())
        return;
    const QList<Filing::Duplicate> duplicates = std::exchange(mDuplicates, {});
    const QList<QByteArray> folders{mCommonFolder};
    DropEngine();
    mContinuable = false;
    mTrashing = true;
    IndexRowsByPath();
    SetState(State::Filing);
    SetProgress(0, int(duplicates.size()));
    SetStatus(Vocabulary::Progress(0, int(duplicates.size())), Shown::Count);
    Filing::Engine *engine = NewEngine();
    connect(engine, &Filing::Engine::outcomes, this,
            [this](int, const QList<Filing::Outcome> &outcomes) { TrashOutcomes(outcomes); });
    engine->start([duplicates, folders](const std::function<void(int)> &begin,
                                        const std::function<void(const Filing::Outcome &)> &onOutcome,
                                        const std::atomic_bool *stop) {
        begin(int(duplicates.size()));
        // Journaled as a run of the window's, so that Edit > Undo takes it back.
        Filing::Journal journal(Filing::Origin::Window, folders, true);
        const Filing::Summary summary = Filing::TrashDuplicates(
            duplicates, &journal, [&](int, const Filing::Outcome &outcome) { onOutcome(outcome); }, stop);
        journal.End(summary.stopped);
        return summary;
    });
}

void FilingSession::TrashOutcomes(const QList<Filing::Outcome> &outcomes)
{
    int first = RowCount();
    int last = -1;
    for (const Filing::Outcome &outcome : outcomes) {
        const int index = mRowOfPath.value(outcome.path, -1);
        if (index < 0)
            continue;
        FontRow &row = mRows[index];
        row.reached = true;
        row.outcome = outcome.code;
        row.plan = outcome.code;
        row.planned = true;
        row.error = outcome.error;
        first = qMin(first, index);
        last = qMax(last, index);
    }
    if (last >= first)
        Q_EMIT RowsChanged(first, last);
}

void FilingSession::TrashFinished(const Filing::Summary &summary)
{
    mTrashing = false;
    mRowOfPath.clear();
    const int trashed = summary.count(Filing::Code::Trashed);
    const int kept = summary.done - trashed;
    SetProgress(summary.done, summary.total);
    SetStatus(Vocabulary::TrashSummary(trashed, kept), Shown::Moves);
    // Idle once Undo offers this run.
    ReadOffers([this, trashed, kept] {
        SetState(State::Idle);
        Q_EMIT TrashEnded(trashed, kept);
    });
}

void FilingSession::IndexRowsByPath()
{
    mRowOfPath.clear();
    mRowOfPath.reserve(mRows.size());
    for (int index = 0; index < RowCount(); ++index)
        mRowOfPath.insert(mRows.at(index).path, index);
}

void FilingSession::Shutdown()
{
    mShutDown = true;
    ++mListingGeneration;
    mListing = false;
    if (IsBusy() && mEngine)
        mEngine->stop(); // its end is still told, and its journal ended: what it moved stays undoable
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
