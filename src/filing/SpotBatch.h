// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Identity.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <memory>

namespace Platform {
class ToolRun;
}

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
    // Fonts per tool run. Each is an open file while its run lasts (the
    // usual limit is 1,024); fewer runs start the tool fewer times.
    int chunkFonts = 512;
    qint64 fontOutputBytes = qint64(8) << 20;    // far above any real dump
    int fontTimeoutMs = 60000;                   // for one font's dump
};

// Runs `spot -t name=3` over many fonts at a time and cuts its output into
// one dump per font. A small font of our own, whose family name holds a
// random token, stands between every two fonts of a run (one per user, kept
// in the cache folder, so that no kill leaves anything new behind), so each
// dump is exactly what lies between two of its sections: a font that prints no
// section, or several, or ends the run, is never taken for its neighbour.
// A font whose run ended before its dump was complete is run alone, and so
// is a font with a naming record outside its table (the tool prints an
// earlier font's names for it, even the separator's, so the rest of its run
// is not taken either). The tool reads each font of a run through a
// descriptor of ours, so what it reads is the file that was checked, whatever
// its path holds by then.
class SpotBatch
{
public:
    SpotBatch(const QByteArray &spot, const QList<QByteArray> &paths, SpotLimits limits,
              const std::atomic_bool *stop);
    ~SpotBatch();

    // The dump of paths[index]; indexes must come in increasing order. The
    // chunk's dump is used only while the font is still what it was when its
    // chunk started (`now`); otherwise the font is run alone.
    Dump DumpOf(int index, const Identity &now);

    // One font alone, the way every dump must read. `inheritedFd`: a
    // descriptor the tool needs to read `path` (/proc/self/fd/N).
    static Dump Single(const QByteArray &spot, const QByteArray &path, const SpotLimits &limits,
                       const std::atomic_bool *stop = nullptr, int inheritedFd = -1);

private:
    struct Member
    {
        int index;
        Identity identity;
        int fd; // the file as checked, which the tool reads as /proc/self/fd/N
    };

    bool MakeSeparator();
    // The separator at `path` (through `fd` when not -1) if the tool reads it
    // as one.
    bool TakeSeparator(const QByteArray &path, int fd);
    void StartChunk(int from);
    // Reads the next member's dump from the run in hand; false when the run
    // ended first.
    enum class Next { Dump, Ended, TooMuch, TimedOut, Stopped, Untrusted };
    Next ReadNext(QByteArray &dump);
    void EndChunk();

    QByteArray mSpot;
    QList<QByteArray> mPaths;
    SpotLimits mLimits;
    const std::atomic_bool *mStop;

    int mSeparatorFd = -1;      // a file without a name, when there is no cached one
    QByteArray mSeparatorPath;  // as the tool opens it
    QByteArray mMarker; // the separator's own dump; empty: every font runs alone
    bool mSeparatorTried = false;

    std::unique_ptr<Platform::ToolRun> mRun;
    QList<Member> mMembers; // of the chunk in hand, in order
    int mNextMember = 0;
    int mChunkEnd = 0; // paths before this index were considered for a chunk
    QByteArray mBuffer;
    qsizetype mStart = 0;      // where the next font's dump begins in mBuffer
    qsizetype mSearchedTo = 0; // no marker begins before this
};

} // namespace Filing
