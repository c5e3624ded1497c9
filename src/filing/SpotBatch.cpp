// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpotBatch.h"

#include "NameTable.h"
#include "ToolRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

namespace {

constexpr int kSliceMs = 50; // how often a wait looks at the stop flag
constexpr int kWakeEvery = 32; // dumps read before the filing thread is woken
constexpr int kWakeMs = 2;     // ... or this long
constexpr qsizetype kFullRead = 64 * 1024;
constexpr int kNapUs = 1000;
constexpr int kPeekMs = 10; // how often a run's file is looked at for new dumps
constexpr qint64 kScratchKeptBytes = 16 << 20;
constexpr size_t kScratchWindow = size_t(64) << 20; // mapped at once, of address space only
// Output a run without separators may give each font before it is cut off,
// beyond one font's limit: far above any real dump.
constexpr qint64 kRunBytesPerFont = 64 * 1024;
const QByteArrayView kHeading = "### [name] \n";

void put16(QByteArray &out, quint16 v)
{
    out.append(char(v >> 8)).append(char(v & 0xff));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v >> 16));
    put16(out, quint16(v & 0xffff));
}

// The smallest font the tool dumps: an sfnt holding only a naming table with
// one family name (Windows, English).
QByteArray separatorFont(const QByteArray &familyName)
{
    QByteArray utf16;
    for (const char c : familyName)
        put16(utf16, quint16(uchar(c)));
    QByteArray name;
    put16(name, 0);          // format
    put16(name, 1);          // one record
    put16(name, 6 + 12);     // strings follow the record
    put16(name, 3);          // Windows
    put16(name, 1);          // Unicode BMP
    put16(name, 0x409);      // English (United States)
    put16(name, 1);          // family name
    put16(name, quint16(utf16.size()));
    put16(name, 0);
    name += utf16;

    QByteArray font;
    put32(font, 0x00010000);
    put16(font, 1);  // one table
    put16(font, 16); // search range, entry selector, range shift
    put16(font, 0);
    put16(font, 0);
    font += "name";
    put32(font, 0);                   // checksum: the tool does not read it
    put32(font, 12 + 16);             // offset
    put32(font, quint32(name.size()));
    font += name;
    while (font.size() % 4)
        font += '\0';
    return font;
}

const QByteArray kSeparatorName = "familyfiler separator ";

// A separator font whose family name ends in a random token: no font of
// anyone else's can print its dump.
QByteArray newSeparator()
{
    const QByteArray token = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
                             + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return separatorFont(kSeparatorName + token);
}

bool writeAll(int fd, const QByteArray &data)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t wrote = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

// The user's separator in the cache folder (a folder only they may enter),
// made once and put in place whole; empty when there is none to be had.
QByteArray cachedSeparator()
{
    const QByteArray folder =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        + "/familyfiler";
    if (folder.startsWith("/familyfiler") || !QDir().mkpath(QFile::decodeName(folder))
        || ::chmod(folder.constData(), 0700) != 0)
        return {};
    const QByteArray path = folder + "/separator.ttf";
    struct stat info;
    if (::lstat(path.constData(), &info) == 0)
        return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() ? path : QByteArray();
    // Written nameless, then given its name: no one ever sees half of it.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    const QByteArray nameless = "/proc/self/fd/" + QByteArray::number(fd);
    const bool made = writeAll(fd, newSeparator())
                      && (::linkat(AT_FDCWD, nameless.constData(), AT_FDCWD, path.constData(),
                                   AT_SYMLINK_FOLLOW)
                              == 0
                          || errno == EEXIST); // another run made it first
    ::close(fd);
    return made ? path : QByteArray();
}

// Makes a path the tool can never read as an option.
QByteArray argumentFor(const QByteArray &path)
{
    return path.startsWith('/') ? path : QByteArrayLiteral("./") + path;
}

// The file open for reading when it is a regular file (and its identity);
// otherwise -1.
int openRegular(const QByteArray &path, Identity &identity)
{
    // Non-blocking, so that a FIFO does not wait for a writer.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        identity = Identity::FromStat(info);
        return fd;
    }
    ::close(fd);
    return -1;
}

// A font open for a run; -1 when it runs alone at its turn, kRunFull when
// the descriptors ran out and the run has fonts already: it ends there, and
// the rest go in the next.
constexpr int kRunFull = -2;
int openForRun(const QByteArray &path, Identity &identity, bool runHasFonts)
{
    const int fd = openRegular(path, identity);
    if (fd < 0 && runHasFonts && (errno == EMFILE || errno == ENFILE))
        return kRunFull;
    return fd;
}

bool stopped(const std::atomic_bool *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// The dumps of one run of the tool over many fonts, cut at the separator's
// dump, in order.
class RunCutter
{
public:
    enum class Next { Dump, Ended, TooMuch, TimedOut, Stopped };

    RunCutter(Platform::ToolRun &run, const QByteArray &marker, const SpotLimits &limits)
        : mRun(run), mMarker(marker), mLimits(limits)
    {
    }

    // The next font's dump; anything but Dump ends what this run can give.
    template<typename Ending>
    Next ReadNext(QByteArray &dump, const Ending &ending)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const qsizetype at = mBuffer.indexOf(mMarker, qMax(mStart, mSearchedTo));
            if (at >= 0) {
                dump = mBuffer.mid(mStart, at - mStart);
                mStart = at + mMarker.size();
                mSearchedTo = mStart;
                // What was read is dropped now and then, not after every font.
                if (mStart > mBuffer.size() / 2) {
                    mBuffer.remove(0, mStart);
                    mSearchedTo -= mStart;
                    mStart = 0;
                }
                return Next::Dump;
            }
            mSearchedTo = qMax(mStart, mBuffer.size() - mMarker.size() + 1);
            if (mBuffer.size() - mStart > mLimits.fontOutputBytes)
                return Next::TooMuch;
            if (clock.elapsed() > mLimits.fontTimeoutMs)
                return Next::TimedOut;
            if (ending())
                return Next::Stopped;
            // Little at a time: the tool writes a few kilobytes at once, and
            // its pipe holds far more than it writes in a moment, so a short
            // nap saves a wake for every few kilobytes.
            if (mLastRead > 0 && mLastRead < kFullRead)
                std::this_thread::sleep_for(std::chrono::microseconds(kNapUs));
            const qsizetype before = mBuffer.size();
            const Platform::ToolRun::Read read = mRun.ReadSome(mBuffer, kSliceMs);
            mLastRead = mBuffer.size() - before;
            if (read == Platform::ToolRun::Read::End
                || (read == Platform::ToolRun::Read::Waiting && mRun.Exited()))
                return Next::Ended;
        }
    }

private:
    Platform::ToolRun &mRun;
    const QByteArray &mMarker;
    const SpotLimits &mLimits;
    QByteArray mBuffer;
    qsizetype mStart = 0;      // where the next font's dump begins in mBuffer
    qsizetype mSearchedTo = 0; // no marker begins before this
    qsizetype mLastRead = 0;
};

// Dumps waiting to be filed, at most, whatever the number of runs at once:
// chunks get smaller as runs get more.
constexpr int kMostFontsAhead = 1024;
constexpr int kLeastChunkFonts = 64;

} // namespace

// A reader's file in memory for the tool's output, written over by run
// after run (its pages serve again), and read where it is.
struct SpotBatch::Scratch
{
    int fd = -1;
    const char *map = nullptr;
    size_t mapped = 0;

    ~Scratch()
    {
        Unmap();
        if (fd >= 0)
            ::close(fd);
    }
    void Unmap()
    {
        if (map)
            ::munmap(const_cast<char *>(map), mapped);
        map = nullptr;
        mapped = 0;
    }
    // The file, its offset back at its start; -1 when there is none.
    int Rewound()
    {
        if (fd < 0)
            fd = ::memfd_create("familyfiler-dumps", MFD_CLOEXEC);
        return fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0 ? fd : -1;
    }
    // Its first `size` bytes (all written, so inside the file); empty when
    // they cannot be mapped.
    QByteArrayView View(qint64 size)
    {
        if (size <= 0)
            return {};
        if (size_t(size) > mapped) {
            Unmap();
            const size_t window = qMax(size_t(size), kScratchWindow);
            void *at = ::mmap(nullptr, window, PROT_READ, MAP_SHARED, fd, 0);
            if (at == MAP_FAILED)
                return {};
            map = static_cast<const char *>(at);
            mapped = window;
        }
        return QByteArrayView(map, size);
    }
    // Keeps what a usual run writes, and no more.
    void Shrink()
    {
        if (fd >= 0 && ::lseek(fd, 0, SEEK_CUR) > kScratchKeptBytes)
            ::ftruncate(fd, 0);
    }
};

SpotBatch::SpotBatch(const QByteArray &spot, const QList<QByteArray> &paths, SpotLimits limits,
                     const std::atomic_bool *stop)
    : mSpot(spot), mPaths(paths), mLimits(limits), mStop(stop)
{
    mJobs = JobsFor(limits);
    // The chunk being filed, and one for each run.
    mMostAhead = mJobs + 1;
    mChunkFonts = qMax(1, qMin(limits.chunkFonts,
                               qMax(kLeastChunkFonts, kMostFontsAhead / mMostAhead)));
    // Half the descriptors at most, so that the tool's pipe and the filing
    // thread always have their own.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        mMostOpen = int(qBound<rlim_t>(1, files.rlim_cur / 2, 1 << 20));
}

SpotBatch::~SpotBatch()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mEnding = true;
    }
    mRoom.notify_all();
    for (std::thread &reader : mReaders)
        reader.join();
    if (mSeparatorFd >= 0)
        ::close(mSeparatorFd);
}

int SpotBatch::JobsFor(const SpotLimits &limits)
{
    return limits.jobs > 0 ? limits.jobs : qMax(1, QThread::idealThreadCount());
}

bool SpotBatch::Ending() const
{
    return mEnding.load(std::memory_order_relaxed) || stopped(mStop);
}

bool SpotBatch::MakeSeparator()
{
    // One per user, kept in the cache folder and reused by every run, so a
    // killed run leaves nothing new behind; failing that, a nameless file in
    // memory (or in the temporary folder), closed with the batch, which the
    // tool opens as /proc/self/fd/N, a little more slowly.
    const QByteArray cached = cachedSeparator();
    if (!cached.isEmpty() && TakeSeparator(cached, -1))
        return true;
    mSeparatorFd = ::memfd_create("familyfiler-separator", MFD_CLOEXEC);
    if (mSeparatorFd < 0)
        mSeparatorFd = ::open(QFile::encodeName(QDir::tempPath()).constData(),
                              O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (mSeparatorFd < 0 || !writeAll(mSeparatorFd, newSeparator()))
        return false;
    return TakeSeparator("/proc/self/fd/" + QByteArray::number(mSeparatorFd), mSeparatorFd);
}

bool SpotBatch::TakeSeparator(const QByteArray &path, int fd)
{
    // A stop reaches this first run too: a tool that hangs must not hold it for a minute.
    const Dump own = Single(mSpot, path, mLimits, mStop, fd);
    if (own.status != Dump::Status::Ok || !own.output.contains(kSeparatorName))
        return false;
    mSeparatorPath = path;
    mMarker = own.output;
    return true;
}

Dump SpotBatch::Single(const QByteArray &spot, const QByteArray &path, const SpotLimits &limits,
                       const std::atomic_bool *stop, int inheritedFd)
{
    Dump dump;
    // A FIFO or a device would keep the tool waiting until its time limit;
    // it is no font either way.
    struct stat info;
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return dump;
    Platform::ToolRun run;
    if (!run.Start({spot, QByteArrayLiteral("-t"), QByteArrayLiteral("name=3"), argumentFor(path)},
                   inheritedFd >= 0 ? QList<int>{inheritedFd} : QList<int>{}))
        return dump;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (stopped(stop)) {
            run.Finish(true);
            dump.status = Dump::Status::Stopped;
            return dump;
        }
        if (dump.output.size() > limits.fontOutputBytes || clock.elapsed() > limits.fontTimeoutMs) {
            run.Finish(true);
            dump.output.clear();
            return dump;
        }
        const Platform::ToolRun::Read read = run.ReadSome(dump.output, kSliceMs);
        if (read == Platform::ToolRun::Read::End)
            break;
        if (read == Platform::ToolRun::Read::Waiting && run.Exited())
            break;
    }
    if (run.Finish(false) == 0)
        dump.status = Dump::Status::Ok;
    return dump;
}

void SpotBatch::StartReaders()
{
    const int chunks = int((mPaths.size() + mChunkFonts - 1) / mChunkFonts);
    mReadersLeft = qMin(mJobs, chunks);
    for (int i = 0; i < mReadersLeft; ++i)
        mReaders.emplace_back([this] { ReaderLoop(); });
}

void SpotBatch::ReaderLoop()
{
    Scratch scratch;
    for (;;) {
        std::shared_ptr<Chunk> chunk;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            // A stop may come without a word: looked at now and then.
            while (!Ending() && mClaimedTo < mPaths.size() && int(mAhead.size()) >= mMostAhead)
                mRoom.wait_for(lock, std::chrono::milliseconds(kSliceMs));
            if (Ending() || mClaimedTo >= mPaths.size()) {
                --mReadersLeft;
                mSettled.notify_all();
                return;
            }
            chunk = std::make_shared<Chunk>();
            chunk->from = chunk->settledTo = mClaimedTo;
            chunk->end = int(qMin(mPaths.size(), qsizetype(mClaimedTo) + mChunkFonts));
            mClaimedTo = chunk->end;
            mAhead.push_back(chunk);
        }
        ReadChunk(chunk, scratch);
    }
}

void SpotBatch::ReadChunk(const std::shared_ptr<Chunk> &chunk, Scratch &scratch)
{
    // The filing thread is woken for a group of dumps, not for each: a wake
    // costs more than filing a font.
    QElapsedTimer sinceWake;
    sinceWake.start();
    int unannounced = 0;
    const auto settle = [&](int to, std::optional<Read> read = std::nullopt, bool stop = false,
                            bool wake = true) {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            if (read)
                chunk->reads.append(std::move(*read));
            chunk->settledTo = to;
            chunk->stopped = stop;
        }
        if (wake || ++unannounced >= kWakeEvery || sinceWake.elapsed() >= kWakeMs) {
            unannounced = 0;
            sinceWake.restart();
            mSettled.notify_all();
        }
    };
    struct Member
    {
        int index;
        Identity identity;
        bool inside; // its naming records lie inside its naming table
    };
    const auto ending = [this] { return Ending(); };
    // Until a run without separators goes wrong, or meets a font that needs
    // one, the chunk's runs go without.
    bool separated = false;
    for (int from = chunk->from; from < chunk->end;) {
        if (Ending())
            return settle(from, std::nullopt, true);
        if (!separated) {
            bool stop = false;
            const auto take = [&](QList<Read> &reads) {
                {
                    const std::lock_guard<std::mutex> lock(mMutex);
                    for (Read &read : reads)
                        chunk->reads.append(std::move(read));
                }
                settle(reads.last().index + 1);
            };
            const int next = RunWithoutSeparators(from, chunk->end, scratch, take, separated, stop);
            if (stop)
                return settle(next, std::nullopt, true);
            settle(next);
            from = next;
            continue;
        }
        QList<Member> members;
        Platform::ToolRun run;
        bool started = false;
        int next = from;
        {
            // The fonts are open only until the tool has its own descriptors
            // for them, and one reader at a time opens them: however many runs
            // there are, this takes no more descriptors than one run.
            const std::lock_guard<std::mutex> opening(mOpening);
            QList<QByteArray> argv{mSpot, QByteArrayLiteral("-t"), QByteArrayLiteral("name=3")};
            QList<int> inherited;
            if (mSeparatorFd >= 0)
                inherited << mSeparatorFd;
            QList<int> fds;
            for (; next < chunk->end && members.size() < mMostOpen; ++next) {
                // Only regular files go into a run; anything else is run alone at its turn.
                Identity identity;
                const int fd = openForRun(mPaths.at(next), identity, !members.isEmpty());
                if (fd == kRunFull)
                    break;
                if (fd < 0)
                    continue;
                // Looked at before the tool reads it, through the same descriptor.
                members.append({next, identity, NameRecordsInside(fd, identity.size)});
                fds << fd;
                inherited << fd;
                argv << "/proc/self/fd/" + QByteArray::number(fd) << mSeparatorPath;
            }
            if (!members.isEmpty())
                started = run.Start(argv, inherited);
            for (const int fd : std::as_const(fds))
                ::close(fd);
        }
        if (!started) {
            // No run: these fonts run alone at their turn.
            settle(next);
            from = next;
            continue;
        }
        RunCutter cutter(run, mMarker, mLimits);
        from = next;
        for (const Member &member : std::as_const(members)) {
            Read read;
            read.index = member.index;
            read.identity = member.identity;
            RunCutter::Next got = cutter.ReadNext(read.output, ending);
            if (got == RunCutter::Next::Stopped)
                return settle(member.index, std::nullopt, true);
            // A font with a naming record outside its table prints whatever the
            // tool's buffer held: an earlier font's names, or the separator's
            // own, which would pass for its end. Nothing after it in this run is
            // taken then, and the font itself runs alone.
            if (got == RunCutter::Next::Dump && !member.inside)
                got = RunCutter::Next::Ended;
            if (got == RunCutter::Next::Dump) {
                read.kind = Read::Kind::Dump;
                settle(member.index + 1, std::move(read), false, false);
                continue;
            }
            // The run is over for this font and those after it: they start
            // afresh. A run that ended, or ran out of time, may have held this
            // font's dump back in its buffer while it failed on a later font:
            // alone, the font shows whether it is the one that fails. Too much
            // output: the tool failed on it.
            read.output.clear();
            read.kind = got == RunCutter::Next::TooMuch ? Read::Kind::Failed : Read::Kind::Alone;
            settle(member.index + 1, std::move(read));
            from = member.index + 1;
            break;
        }
        if (from == next)
            settle(next);
    }
}

int SpotBatch::RunWithoutSeparators(int from, int end, Scratch &scratch, const TakeReads &take,
                                    bool &separated, bool &stop)
{
    struct Member
    {
        int index;
        Identity identity;
        QByteArray records; // as the file holds them: what its section must show
        QByteArray table;   // its records, and the table's checksum and length
    };
    QList<Member> members;
    Platform::ToolRun run;
    bool started = false;
    int into = -1; // the file the tool writes into: the reader's scratch file
    int next = from;
    {
        // As in a run with separators: the fonts are open only until the tool has them.
        const std::lock_guard<std::mutex> opening(mOpening);
        QList<QByteArray> argv{mSpot, QByteArrayLiteral("-t"), QByteArrayLiteral("name=3")};
        QList<int> fds;
        for (; next < end && members.size() < mMostOpen; ++next) {
            Identity identity;
            const int fd = openForRun(mPaths.at(next), identity, !members.isEmpty());
            if (fd == kRunFull)
                break;
            if (fd < 0)
                continue;
            quint64 table = 0;
            std::optional<QByteArray> records = PlainNameRecords(fd, identity.size, &table);
            if (!records) {
                // A collection, say: from here on the chunk's fonts are set apart.
                ::close(fd);
                separated = true;
                break;
            }
            QByteArray key = *records;
            key.append(reinterpret_cast<const char *>(&table), sizeof table);
            members.append({next, identity, std::move(*records), std::move(key)});
            fds << fd;
            argv << "/proc/self/fd/" + QByteArray::number(fd);
        }
        if (!members.isEmpty()) {
            // The tool writes into a file in memory, looked at now and then:
            // no wake for every few kilobytes it writes. A pipe, failing that.
            into = scratch.Rewound();
            started = into >= 0 ? run.StartInto(argv, fds, into) : run.Start(argv, fds);
        }
        for (const int fd : std::as_const(fds))
            ::close(fd);
    }
    const auto shrink = qScopeGuard([&scratch] { scratch.Shrink(); });
    if (!started)
        return next; // no run: these fonts run alone at their turn

    const int count = int(members.size());
    // A font the tool passes over prints nothing, and the sections of those
    // after it move up a place: a section is taken for a font's own while
    // every later font of the run with the same records has the same naming
    // table too (the same dump, then). The others are taken once the whole
    // run shows a section for every font.
    // Fonts of the run not yet taken, by their records and by their tables.
    std::vector<int> laterRecords;
    std::vector<int> laterTables;
    std::vector<std::pair<int, int>> groups; // each font's places in those two
    {
        QHash<QByteArray, int> records;
        QHash<QByteArray, int> tables;
        const auto placeOf = [](QHash<QByteArray, int> &places, const QByteArray &key) {
            auto place = places.find(key);
            if (place == places.end())
                place = places.insert(key, int(places.size()));
            return place.value();
        };
        for (const Member &member : std::as_const(members)) {
            const int r = placeOf(records, member.records);
            const int t = placeOf(tables, member.table);
            laterRecords.resize(records.size());
            laterTables.resize(tables.size());
            ++laterRecords[size_t(r)];
            ++laterTables[size_t(t)];
            groups.emplace_back(r, t);
        }
    }
    const auto sure = [&](int i) {
        const auto [r, t] = groups[size_t(i)];
        return laterRecords[size_t(r)] == laterTables[size_t(t)];
    };
    QByteArray output; // what a pipe gave; a file in memory is looked at where it is
    QByteArrayView all;
    QList<qsizetype> ends; // where the section of each font that fits ends
    bool misfit = false;   // a section that is not the next font's, or none where one must be
    int taken = 0;         // fonts whose reads were given
    const auto fit = [&] { return int(ends.size()); };
    const auto readOf = [&](int i) {
        --laterRecords[size_t(groups[size_t(i)].first)];
        --laterTables[size_t(groups[size_t(i)].second)];
        Read read;
        read.index = members.at(i).index;
        read.identity = members.at(i).identity;
        const qsizetype start = i ? ends.at(i - 1) : 0;
        const qsizetype size = ends.at(i) - start;
        if (size > mLimits.fontOutputBytes) {
            read.kind = Read::Kind::Failed;
        } else {
            read.kind = Read::Kind::Dump;
            read.output = all.sliced(start, size).toByteArray();
        }
        return read;
    };
    // Each font's section is followed by the next one's heading, or by the
    // end of a run that ended well (`over`).
    const auto findSections = [&](bool over) {
        while (!misfit && fit() < count) {
            const qsizetype at = ends.isEmpty() ? 0 : ends.last();
            const qsizetype end = SectionEnd(all, at, members.at(fit()).records);
            if (end == kSectionShort) {
                misfit = over;
                return;
            }
            if (end < 0) {
                misfit = true;
                return;
            }
            if (end == all.size() && !over)
                return;
            if (end < all.size()) {
                const QByteArrayView rest = all.sliced(end);
                if (!rest.startsWith(kHeading)) {
                    // A heading written in part is yet to come.
                    misfit = over || !kHeading.startsWith(rest);
                    return;
                }
            }
            ends << end;
        }
    };
    const auto takeSure = [&] {
        QList<Read> reads;
        while (taken < fit() && sure(taken))
            reads << readOf(taken++);
        if (!reads.isEmpty())
            take(reads);
    };

    const qint64 most = mLimits.fontOutputBytes + qint64(count) * kRunBytesPerFont;
    QElapsedTimer quiet;
    quiet.start();
    bool cut = false;
    for (;;) {
        if (Ending()) {
            run.Finish(true);
            stop = true;
            return taken < count ? members.at(taken).index : next;
        }
        bool ended = false;
        const qsizetype before = all.size();
        if (into >= 0) {
            ended = run.WaitForExit(kPeekMs);
            // What the tool has written: up to the offset it shares with us.
            const qint64 written = ::lseek(into, 0, SEEK_CUR);
            if (written < 0 || written > most) {
                cut = true;
                break;
            }
            all = scratch.View(written);
            if (all.size() != written) {
                cut = true;
                break;
            }
        } else {
            const Platform::ToolRun::Read read = run.ReadSome(output, kSliceMs);
            ended = read == Platform::ToolRun::Read::End
                    || (read == Platform::ToolRun::Read::Waiting && run.Exited());
            all = output;
        }
        if (all.size() > before) {
            quiet.restart();
            findSections(false);
            takeSure();
        }
        if (ended)
            break;
        if (all.size() > most || quiet.elapsed() > mLimits.fontTimeoutMs) {
            cut = true;
            break;
        }
    }
    const bool whole = !cut && run.Finish(false) == 0;
    run.Finish(true);

    findSections(whole);
    const bool everyFont = whole && !misfit && fit() == count && ends.last() == all.size();
    QList<Read> reads;
    if (everyFont) {
        while (taken < count)
            reads << readOf(taken++);
    } else {
        separated = true;
        while (taken < fit() && sure(taken))
            reads << readOf(taken++);
    }
    if (!reads.isEmpty())
        take(reads);
    return taken < count ? members.at(taken).index : next;
}

Dump SpotBatch::DumpOf(int index, const Identity &now)
{
    std::optional<Dump> read = ReadOf(index, now);
    return read ? std::move(*read) : Single(mSpot, mPaths.at(index), mLimits, mStop);
}

std::optional<Dump> SpotBatch::ReadOf(int index, const Identity &now)
{
    // The separator costs a run of its own: made once, and only for a list
    // that a run over many fonts can serve.
    if (!mSeparatorTried && mPaths.size() > 1) {
        mSeparatorTried = true;
        if (MakeSeparator())
            StartReaders();
        else
            mMarker.clear();
    }
    if (mMarker.isEmpty())
        return std::nullopt;

    std::optional<Read> read;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            // Chunks filed past go (also those claimed since: fonts the list
            // passed over without a dump), and make room for the readers.
            bool freed = false;
            while (!mAhead.empty() && mAhead.front()->end <= index) {
                mAhead.pop_front();
                freed = true;
            }
            if (freed)
                mRoom.notify_all();
            Chunk *chunk = mAhead.empty() ? nullptr : mAhead.front().get();
            if (chunk && chunk->settledTo > index) {
                // Reads of fonts passed over (gone, or a link, by their turn) are dropped.
                while (chunk->taken < chunk->reads.size() && chunk->reads.at(chunk->taken).index < index)
                    chunk->reads[chunk->taken++].output = QByteArray();
                if (chunk->taken < chunk->reads.size() && chunk->reads.at(chunk->taken).index == index)
                    read = std::move(chunk->reads[chunk->taken++]);
                break;
            }
            if ((chunk && chunk->stopped) || stopped(mStop) || (!chunk && mReadersLeft == 0)) {
                Dump stop;
                stop.status = Dump::Status::Stopped;
                return stop;
            }
            mSettled.wait_for(lock, std::chrono::milliseconds(kSliceMs));
        }
    }
    if (!read || read->identity != now || read->kind == Read::Kind::Alone)
        return std::nullopt;
    if (read->kind == Read::Kind::Failed)
        return Dump{};
    // A font the tool passes over ("bad file") prints nothing, and its
    // failure shows only in the exit status of a run it ends; alone, it does.
    if (read->output.isEmpty())
        return std::nullopt;
    return Dump{Dump::Status::Ok, std::move(read->output)};
}

} // namespace Filing
