// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Outcome.h"
#include "SpotBatch.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace Filing {

// A folder is the same folder when its device and inode are, and, where the
// file system tells it, its birth time: an inode number freed by rmdir is
// soon given to the next folder made.
struct FolderIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bornNs = 0; // 0: not known

    // `name` in the folder open as `folder`, when it is a folder and not a link.
    static FolderIdentity At(int folder, const QByteArray &name);
    bool isValid() const { return device != 0 || inode != 0; }
    bool operator==(const FolderIdentity &other) const;
    bool operator!=(const FolderIdentity &other) const { return !(*this == other); }
};

// One move of a run, as its journal tells it.
struct RecordedMove
{
    enum class State {
        Moving,      // recorded before the rename, not confirmed
        Filed,       // at `to`, where the run (or a redo) put it
        PutBack,     // at `from` again, put back by an undo
        MovingAgain, // recorded before a redo's rename, not confirmed
        NotMoved,    // the rename failed, or never happened
    };

    int number = -1; // the move's number in its run's records
    QByteArray from;
    QByteArray to;           // to the Trash: empty until the move is confirmed
    bool toTrash = false;    // a duplicate moved to the Trash, `to` in its files folder
    Identity file;           // the font when it moved
    bool madeFolder = false; // `to`'s folder was made for this move...
    FolderIdentity folder;   // ...and this is it
    State state = State::Moving;

    // Still where the run put it, as far as the records tell; unconfirmed
    // moves are settled by identity when undone.
    bool inEffect() const
    {
        return state == State::Moving || state == State::Filed || state == State::MovingAgain;
    }
};

enum class Origin { Window, Cli };
const char *OriginName(Origin origin); // "window", "cli"

// A run read back from its journal. Lines that are not records (a last line
// cut short by a kill, garbage) and records of kinds not known here are
// passed over.
struct RecordedRun
{
    QString id;
    QDateTime started; // UTC
    QByteArray by;     // "window", "cli"
    bool toTrash = false; // a run that moved duplicates to the Trash
    QList<QByteArray> folders;
    int moreFolders = 0; // named too, but not kept
    bool ended = false;  // the run's end was recorded (not so after a kill)
    bool stopped = false;
    bool undone = false;  // the last undo ended, and no redo began since
    bool running = false; // another program holds it: a run or an undo in hand
    QList<RecordedMove> moves; // in the order they were made
    // The family folder the run was about to make when its journal ends (a
    // kill between the making and the move's record): its path, and when
    // the run said so, on the clock file times are taken from. Empty when a
    // record followed.
    QByteArray unfinishedFolder;
    qint64 unfinishedFolderAt = 0;
    int unreadLines = 0;

    int moved() const;    // moves the run made (unconfirmed ones included)
    int inEffect() const; // moves an undo would act on
    bool undoable() const { return !undone && inEffect() > 0; }

    static RecordedRun Parse(const QByteArray &bytes, const QString &id);
};

// The journal of runs: one file of JSON lines per run in Folder(), appended
// to with one write() of whole lines per record. A record is written before
// the change it announces; the confirmation after it (`moved`, `failed`)
// waits and goes with the next record's write, or when the journal ends or
// closes. So a run killed at any moment leaves a journal that tells all it
// did but the confirmation of its last move, which the font's identity
// settles. The page cache keeps what a killed program wrote; the file is
// synced to disk at the end of a run, an undo or a redo.
//
// A Journal is one run's file, held open (and locked) for writing: a new
// run's, made with its first record, or an old run's, to record an undo or a
// redo. Movable, not copyable.
class Journal
{
public:
    static constexpr int kKeptRuns = 50;    // older runs' files are removed
    static constexpr int kKeptFolders = 20; // a run names at most this many

    // $XDG_STATE_HOME/familyfiler, or ~/.local/state/familyfiler.
    static QByteArray Folder();
    // "20261213T041502.123-12345": the UTC time its run began, and the
    // process; ids sort in the order the runs began.
    static bool IsRunId(const QString &id);

    // Runs in the journal, the newest first; `running` is set for each.
    static QList<RecordedRun> Runs();
    // The runs' ids, the newest first, for reading only as many as needed.
    static QStringList RunIds();
    static std::optional<RecordedRun> Read(const QString &id);

    // A new run's journal. Nothing is written until its first move.
    // `toTrash`: a run that moves duplicates to the Trash.
    Journal(Origin origin, const QList<QByteArray> &folders, bool toTrash = false);
    enum class OpenResult { Opened, NoSuchRun, Busy, Failed };
    // Run `id`'s journal, to record an undo or a redo; Busy while another
    // program holds it.
    static Journal Open(const QString &id, OpenResult *result);

    Journal(Journal &&other) noexcept;
    Journal &operator=(Journal &&other) noexcept;
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;
    ~Journal(); // closes the file, and with it the lock

    QString id() const { return mId; }
    // Why the last record could not be written.
    QString error() const { return mError; }
    // The run as its file tells it now (an opened run's).
    RecordedRun Read() const;

    // Before the rename, with the font's identity and the family folder the
    // run made for it. `to` is in a folder next to `from`, under the same
    // name. Returns the move's number, or -1 when the record could not be
    // written: the font must not move then.
    int WillMove(const QByteArray &from, const QByteArray &to, const Identity &file,
                 bool madeFolder, const FolderIdentity &folder);
    // After the rename; written with the next record.
    bool Moved(int number);
    // The rename (or the move to the Trash) failed; written with the next record.
    bool NotMoved(int number);
    // Before a move to the Trash, whose place there is known only after it;
    // returns the move's number, or -1: the font must not move then.
    int WillTrash(const QByteArray &from, const Identity &file);
    // Before a family folder is made for a move: `family` in `folder`.
    bool WillMakeFolder(const QByteArray &folder, const QByteArray &family);
    // The clock folders' birth times are taken from, in ns.
    static qint64 FileClockNs();
    bool Trashed(int number, const QByteArray &inTrash); // after it, with its place
    bool End(bool stopped); // syncs and closes

    bool BeginUndo(Origin origin);
    bool PutBack(int number);
    bool Kept(int number, Code reason);
    bool EndUndo(bool stopped); // syncs and closes; a stopped undo leaves the run undoable
    bool BeginRedo(Origin origin);
    // Before a redo's rename, with the family folder as it is now.
    bool WillMoveAgain(int number, bool madeFolder, const FolderIdentity &folder);
    bool EndRedo(bool stopped);

private:
    Journal() = default;
    bool Create();
    // The file open: made, with the run's header, for a new run's first record.
    bool Ready();
    // Writes mOut whole in one write(); a record that begins at `recordAt`
    // is dropped when that fails.
    bool Write(size_t recordAt);
    // A confirmation waits in mOut for the next record's write.
    bool Confirm(const char *type, int number);
    // A record of `type`, with its move's number (unless < 0) and a text.
    bool Record(const char *type, int number, const char *key = nullptr, QByteArrayView text = {});
    bool Begin(const char *type, Origin origin);
    bool Sync();
    void Close();

    int mFd = -1;
    QString mId;
    QString mError;
    Origin mOrigin = Origin::Cli;
    bool mToTrash = false;
    QList<QByteArray> mFolders;
    int mNextMove = 0;
    // Written, not yet: the confirmations since the last record.
    std::string mOut;
};

} // namespace Filing
