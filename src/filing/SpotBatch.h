// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Identity.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Filing {

// One font's naming-table dump, as one run of the tool on that font alone
// gives it.
struct Dump
{
    enum class Status { Ok, ToolFailed, Stopped };
    Status status = Status::ToolFailed;
    QByteArray output;
};

struct SpotLimits
{
    // Fonts per tool run. Each is an open file while its run starts (the
    // usual limit is 1,024); fewer runs start the tool fewer times.
    int chunkFonts = 512;
    // Tool runs at once, each over a chunk of its own; 0: one per core.
    int jobs = 0;
    qint64 fontOutputBytes = qint64(8) << 20;    // far above any real dump
    int fontTimeoutMs = 60000;                   // for one font's dump
};

// Runs `spot -t name=3` over many fonts at a time and cuts its output into
// one dump per font, exactly what a run of the tool on that font alone gives.
//
// A well-made font (one naming table, its records inside it, no collection)
// prints one section, whose record lines show its records as the file holds
// them: such fonts follow one another in a run with nothing between them,
// each section checked against its font's records as read before the run.
// A section is taken as it comes while no later font of the run could have
// printed it instead (one with the same records but another naming table);
// otherwise once the run has shown a section for every font. A run that
// shows less, or something else, stops being read there, and the rest of
// the chunk goes the other way:
//
// A small font of our own, whose family name holds a random token, stands
// between every two fonts (one per user, kept in the cache folder, so that
// no kill leaves anything new behind), so each dump is exactly what lies
// between two of its sections: a font that prints no section, or several, or
// ends the run, is never taken for its neighbour. A font whose run ended
// before its dump was complete is run alone, and so is a font with a naming
// record outside its table (the tool prints an earlier font's names for it,
// even the separator's, so the rest of its run starts afresh).
//
// The tool reads each font of a run through a descriptor of ours, so what it
// reads is the file that was checked, whatever its path holds by then.
//
// Readers on threads of their own run the tool over consecutive chunks of the
// list at once, as many as `SpotLimits::jobs`, a few chunks ahead of the font
// being filed and no further; the dumps are taken in list order.
class SpotBatch
{
public:
    SpotBatch(const QByteArray &spot, const QList<QByteArray> &paths, SpotLimits limits,
              const std::atomic_bool *stop);
    // Ends every run in hand (their process groups killed) and the readers.
    ~SpotBatch();

    // The dump of paths[index]; indexes must come in increasing order. A
    // chunk's dump is used only while the font is still what it was when its
    // run started (`now`); otherwise the font is run alone.
    Dump DumpOf(int index, const Identity &now);
    // The dump a run took of paths[index] while it was `now` (a regular file
    // the run opened, no link), or a stop; none when the font must run alone.
    // Taken once: a later DumpOf of the same font runs it alone.
    std::optional<Dump> ReadOf(int index, const Identity &now);

    // One font alone, the way every dump must read. `inheritedFd`: a
    // descriptor the tool needs to read `path` (/proc/self/fd/N).
    static Dump Single(const QByteArray &spot, const QByteArray &path, const SpotLimits &limits,
                       const std::atomic_bool *stop = nullptr, int inheritedFd = -1);

    // Tool runs at once for `limits`: its jobs, or one per core.
    static int JobsFor(const SpotLimits &limits);

private:
    // What a run gave one font of its chunk.
    struct Read
    {
        enum class Kind { Dump, Alone, Failed };
        int index = 0;
        Identity identity; // the file as its run was started
        Kind kind = Kind::Alone;
        QByteArray output;
    };
    // Consecutive paths that one reader runs the tool over.
    struct Chunk
    {
        int from = 0;
        int end = 0;
        QList<Read> reads;    // in list order; a path without one runs alone
        int settledTo = 0;    // every path before this has its read, or has none
        bool stopped = false;
        qsizetype taken = 0;  // reads before this were filed past
    };

    bool MakeSeparator();
    // The separator at `path` (through `fd` when not -1) if the tool reads it
    // as one.
    bool TakeSeparator(const QByteArray &path, int fd);
    void StartReaders();
    void ReaderLoop();
    // `scratch`: the reader's file for the tool's output (made when first needed).
    struct Scratch;
    void ReadChunk(const std::shared_ptr<Chunk> &chunk, Scratch &scratch);
    // One run over the fonts from `from` (before `end`) whose sections tell
    // them apart by themselves. Gives `take` the reads it settles, in order,
    // as they come; sets `separated` when the chunk's next runs need the
    // separator, `stop` when stopped; returns where the next run begins (or,
    // stopped, the first font without its read).
    using TakeReads = std::function<void(QList<Read> &)>;
    int RunWithoutSeparators(int from, int end, Scratch &scratch, const TakeReads &take,
                             bool &separated, bool &stop);
    bool Ending() const;

    QByteArray mSpot;
    QList<QByteArray> mPaths;
    SpotLimits mLimits;
    const std::atomic_bool *mStop;

    int mSeparatorFd = -1;      // a file without a name, when there is no cached one
    QByteArray mSeparatorPath;  // as the tool opens it
    QByteArray mMarker; // the separator's own dump; empty: every font runs alone
    bool mSeparatorTried = false;

    int mJobs = 1;
    int mChunkFonts = 1;
    int mMostAhead = 2; // chunks claimed and not yet filed past
    int mMostOpen = 1 << 20; // fonts a run opens at most

    std::mutex mMutex;                  // guards everything below
    std::condition_variable mSettled;   // a read arrived, or a chunk stopped
    std::condition_variable mRoom;      // a chunk was filed past
    std::deque<std::shared_ptr<Chunk>> mAhead; // claimed, in list order
    int mClaimedTo = 0;
    std::atomic_bool mEnding{false};
    int mReadersLeft = 0;

    std::mutex mOpening; // one reader at a time holds its chunk's files open
    std::vector<std::thread> mReaders;
};

} // namespace Filing
