// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FontRow.h"
#include "SpotBatch.h"
#include "Trash.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class QUrl;

namespace Filing {
class Engine;
class Journal;
struct Outcome;
struct RecordedRun;
struct Summary;
}
namespace Listing {
struct Rows;
}

// The fonts listed for filing and what is done with them: the rows (each
// font's path, plan and outcome), the one state the work is in, what Undo
// and Redo offer, and the status that tells it. The window shows it and hands
// it the user's commands; it needs no window. Work on the disk runs on threads
// of its own; the caller's thread never waits for them.
//
// Every run is journaled; Undo and Redo act on the journal's runs, so they
// outlast the list, a new drop and the program itself.
class FilingSession : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Idle,
        Planning, // listing a drop, then finding where each font would go
        Filing,   // a run moves fonts
        Undoing,  // Undo or Redo moves them back or again
    };
    Q_ENUM(State)

    // `spot` is the tool that names each font's family.
    explicit FilingSession(const QString &spot, QObject *parent = nullptr);
    ~FilingSession() override;

    void SetLimits(const Filing::SpotLimits &limits) { mLimits = limits; }

    // Commands. A command the state does not allow does nothing.

    // Replaces the rows with the fonts the paths name (a folder gives the
    // fonts inside it), in Finder order, then plans them. Not while filing or
    // undoing; a plan in hand gives way.
    void List(const QList<QByteArray> &paths);
    void ListUrls(const QList<QUrl> &urls);
    // Takes rows off the list (never a file). Not while filing or undoing.
    void Remove(QList<int> rows);
    // Files every row in list order, each row telling its outcome as it comes.
    void Run();
    // Ends a run, an Undo or a Redo after the font in hand.
    void Stop();
    // Puts back the fonts of the newest run made from a window that is still
    // in effect (with the runs it went on from after a stop).
    void Undo();
    // Files again the fonts the last Undo put back, until a new run is made.
    void Redo();
    // File > Move Duplicates to Trash: the fonts the last plan or run found
    // already in their family folders, byte for byte, go to the Trash, as a
    // journaled run of the window's.
    void TrashDuplicates();
    // Reads again what Undo and Redo offer: another program (the command-line
    // tool) may have undone or made a run meanwhile.
    void RefreshOffers();
    // Stops a run, drops a plan or a listing, and takes no more commands.
    // WorkEnded() follows once no thread of the session runs any more.
    void Shutdown();

    State state() const { return mState; }
    // A drop's fonts are being gathered and sorted; the rows are still the old ones.
    bool IsListing() const { return mListing; }
    // Filing or undoing: fonts are moving.
    bool IsBusy() const { return mState == State::Filing || mState == State::Undoing; }
    bool CanRun() const;
    bool CanUndo() const;
    bool CanRedo() const;
    // How many fonts Undo would put back, or Redo file again (0: nothing).
    int UndoFonts() const { return mUndoOffer.fonts; }
    int RedoFonts() const { return mRedoOffer.fonts; }
    // Undo's run moved duplicates to the Trash.
    bool UndoFromTrash() const { return mUndoOffer.toTrash; }
    bool CanTrashDuplicates() const;
    // Whether a thread the session started still runs, one it no longer
    // listens to included.
    bool HasWorkInHand() const { return mWorkers > 0; }

    const QList<FontRow> &Rows() const { return mRows; }
    int RowCount() const { return int(mRows.size()); }
    const FontRow &Row(int row) const { return mRows.at(row); }
    QString FamilyOf(const FontRow &row) const;
    // Whether the rows came from more than one folder.
    bool SpansFolders() const { return mFolders.size() > 1; }
    // The folder a row was listed from, relative to the folder every row
    // shares ("" for that folder itself).
    QString ListedFolderOf(const FontRow &row) const;
    QByteArray CommonFolder() const { return mCommonFolder; }

    // The label's text: the count, the plan, progress or a summary.
    QString Status() const { return mStatus; }
    int ProgressDone() const { return mDone; }
    int ProgressTotal() const { return mTotal; }

Q_SIGNALS:
    // The rows are about to be replaced, then were (a drop's rows are in).
    void RowsAboutToBeReset();
    void RowsReset();
    // Rows first to last (inclusive) show something new.
    void RowsChanged(int first, int last);
    void RowsAboutToBeRemoved(int first, int last);
    void RowsRemoved(int first, int last);
    void StateChanged(FilingSession::State state);
    void StatusChanged(const QString &text);
    // Of the plan, the run, or Undo/Redo.
    void ProgressChanged(int done, int total);
    void PlanEnded(const Tally &tally);
    void RunEnded(const Tally &tally, bool stopped);
    // Undo (back) or Redo moved `moved` fonts; `missed` could not move.
    void MovesEnded(bool back, int moved, int missed);
    // What Undo or Redo offers has changed.
    void OffersChanged();
    // Move Duplicates to Trash ended: `trashed` went, `kept` stayed.
    void TrashEnded(int trashed, int kept);
    void WorkEnded();

public:
    // The runs Undo or Redo acts on, in the order it takes them, and their fonts.
    struct Offer
    {
        QStringList ids;
        int fonts = 0;
        bool toTrash = false; // Undo takes duplicates back from the Trash
    };
    // Undo's and Redo's offers among `runs` (the journal's, the newest first):
    // only runs made from a window count. `joined` are runs of one list that
    // went on after a stop, the newest first: they are undone and redone as one.
    static std::pair<Offer, Offer> Offers(const QList<Filing::RecordedRun> &runs,
                                          const QStringList &joined);

private:
    enum class Shown { Nothing, Count, Plan, Run, Moves };

    void StartListing(std::function<Listing::Rows(const std::function<void(Listing::Rows &&)> &)> make);
    // The rows of a drop: the first of them while it is being listed, then all.
    void ShowRows(Listing::Rows &&made);
    void Listed(Listing::Rows &&made);
    void StartPlan();
    Filing::Engine *NewEngine();
    Filing::Engine *StartEngine(bool plan);
    void DropEngine();
    void Outcomes(int first, const QList<Filing::Outcome> &outcomes);
    void EngineProgress(int done, int total);
    void EngineFinished(const Filing::Summary &summary);
    void RunFinished(const Filing::Summary &summary);
    void StartMoves(bool back);
    void MovesOutcomes(const QList<Filing::Outcome> &outcomes);
    void MovesFinished(const Filing::Summary &summary);
    // Reads what Undo and Redo offer from the journal off this thread; `then`
    // follows once they are known.
    void ReadOffers(std::function<void()> then = {});
    void TrashOutcomes(const QList<Filing::Outcome> &outcomes);
    void TrashFinished(const Filing::Summary &summary);
    void IndexRowsByPath();
    void SetState(State state);
    void SetStatus(const QString &text, Shown shown);
    void SetProgress(int done, int total);
    void WorkerEnded();
    int FamilyIndex(const QString &family);
    QList<QByteArray> Paths() const;

    QString mSpot;
    Filing::SpotLimits mLimits;
    State mState = State::Idle;
    bool mShutDown = false;
    QList<FontRow> mRows;
    QStringList mFolders;
    QByteArray mCommonFolder;
    QStringList mFamilies;
    QHash<QString, int> mFamilyIndex;
    QString mStatus;
    Shown mShown = Shown::Nothing;
    int mDone = 0;
    int mTotal = 0;

    Filing::Engine *mEngine = nullptr; // the plan or run listened to
    bool mPlanning = false;            // mEngine plans
    int mListingGeneration = 0;
    bool mListing = false;
    int mWorkers = 0;
    std::shared_ptr<Filing::Journal> mRunJournal; // the run's, while it runs
    QList<Filing::Duplicate> mDuplicates;         // found by the last plan or run
    // The last run of this list stopped: a run after it goes on with the same work.
    bool mContinuable = false;
    QStringList mJoined; // runs that went on from one another, the newest first
    Offer mUndoOffer;
    Offer mRedoOffer;
    int mOffersGeneration = 0;
    // Undo or Redo in hand: which, the rows by path, whether any row was
    // among its fonts, and whether a run's journal could not be used.
    bool mBack = false;
    bool mTrashing = false; // the engine moves duplicates to the Trash
    QHash<QByteArray, int> mRowOfPath;
    bool mMovesShown = false;
    std::shared_ptr<std::atomic_bool> mMovesFailed;
};
