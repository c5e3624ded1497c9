#include "SpotBatch.h"

#include "ToolRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

namespace Filing {

namespace {

constexpr int kSliceMs = 50; // how often a wait looks at the stop flag

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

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

// Makes a path the tool can never read as an option.
QByteArray argumentFor(const QByteArray &path)
{
    return path.startsWith('/') ? path : QByteArrayLiteral("./") + path;
}

bool stopped(const std::atomic_bool *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

} // namespace

Identity Identity::Of(const QByteArray &path)
{
    Identity identity;
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return identity;
    identity.exists = true;
    identity.regular = S_ISREG(info.st_mode);
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modifiedNs = nanoseconds(info.st_mtim);
    return identity;
}

bool Identity::operator==(const Identity &o) const
{
    // Not the change time: moving a hard-linked copy changes that of every
    // link, and says nothing about the content.
    return exists == o.exists && regular == o.regular && device == o.device && inode == o.inode
           && size == o.size && modifiedNs == o.modifiedNs;
}

SpotBatch::SpotBatch(const QByteArray &spot, const QList<QByteArray> &paths, SpotLimits limits,
                     const std::atomic_bool *stop)
    : mSpot(spot), mPaths(paths), mLimits(limits), mStop(stop)
{
}

SpotBatch::~SpotBatch()
{
    EndChunk();
}

bool SpotBatch::MakeSeparator()
{
    if (!mFolder.isValid())
        return false;
    const QByteArray token = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
                             + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    mSeparatorPath = QFile::encodeName(mFolder.path()) + "/separator.ttf";
    QFile file(QFile::decodeName(mSeparatorPath));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(separatorFont("familyfiler separator " + token)) < 0)
        return false;
    file.close();
    // A stop reaches this first run too: a tool that hangs must not hold it for a minute.
    const Dump own = Single(mSpot, mSeparatorPath, mLimits, mStop);
    if (own.status != Dump::Status::Ok || !own.output.contains(token))
        return false;
    mMarker = own.output;
    return true;
}

Dump SpotBatch::Single(const QByteArray &spot, const QByteArray &path, const SpotLimits &limits,
                       const std::atomic_bool *stop)
{
    Dump dump;
    // A FIFO or a device would keep the tool waiting until its time limit;
    // it is no font either way.
    struct stat info;
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return dump;
    Platform::ToolRun run;
    if (!run.Start({spot, QByteArrayLiteral("-t"), QByteArrayLiteral("name=3"), argumentFor(path)}))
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

void SpotBatch::StartChunk(int from)
{
    EndChunk();
    QList<QByteArray> argv{mSpot, QByteArrayLiteral("-t"), QByteArrayLiteral("name=3")};
    qint64 bytes = 0;
    int index = from;
    for (; index < mPaths.size() && mMembers.size() < mLimits.chunkFonts; ++index) {
        const QByteArray &path = mPaths.at(index);
        if (!mMembers.isEmpty() && bytes + path.size() > mLimits.chunkArgumentBytes)
            break;
        // Only regular files go into a run; anything else is run alone at its turn.
        const Identity identity = Identity::Of(path);
        if (!identity.regular)
            continue;
        mMembers.append({index, identity});
        argv << argumentFor(path) << mSeparatorPath;
        bytes += path.size() + mSeparatorPath.size() + 2;
    }
    mChunkEnd = index;
    if (mMembers.isEmpty())
        return;
    mRun = std::make_unique<Platform::ToolRun>();
    if (!mRun->Start(argv))
        mRun.reset();
}

void SpotBatch::EndChunk()
{
    if (mRun)
        mRun->Finish(true);
    mRun.reset();
    mMembers.clear();
    mNextMember = 0;
    mBuffer.clear();
    mStart = 0;
    mSearchedTo = 0;
}

SpotBatch::Next SpotBatch::ReadNext(QByteArray &dump)
{
    if (!mRun)
        return Next::Ended;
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
        if (stopped(mStop))
            return Next::Stopped;
        const Platform::ToolRun::Read read = mRun->ReadSome(mBuffer, kSliceMs);
        if (read == Platform::ToolRun::Read::End
            || (read == Platform::ToolRun::Read::Waiting && mRun->Exited()))
            return Next::Ended;
    }
}

Dump SpotBatch::DumpOf(int index, const Identity &now)
{
    const QByteArray &path = mPaths.at(index);
    // The separator costs a run of its own: made once, and only for a list
    // that a run over many fonts can serve.
    if (!mSeparatorTried && mPaths.size() > 1) {
        mSeparatorTried = true;
        if (!MakeSeparator())
            mMarker.clear();
    }
    if (mMarker.isEmpty())
        return Single(mSpot, path, mLimits, mStop);
    if (index >= mChunkEnd)
        StartChunk(index);

    int member = mNextMember;
    while (member < mMembers.size() && mMembers.at(member).index < index)
        ++member;
    if (member >= mMembers.size() || mMembers.at(member).index != index)
        return Single(mSpot, path, mLimits, mStop);

    // Dumps of fonts passed over (gone by their turn) are read and dropped.
    QByteArray dump;
    while (mNextMember <= member) {
        const Next next = ReadNext(dump);
        const bool mine = mNextMember == member;
        if (next == Next::Dump) {
            ++mNextMember;
            continue;
        }
        if (next == Next::Stopped) {
            Dump stop;
            stop.status = Dump::Status::Stopped;
            return stop;
        }
        // The run is over for this font and those after it: they start afresh.
        EndChunk();
        mChunkEnd = index + 1;
        if (!mine) {
            mChunkEnd = index;
            return DumpOf(index, now);
        }
        if (next == Next::Ended)
            return Single(mSpot, path, mLimits, mStop);
        return Dump{}; // too much output, or no end in time: the tool failed on it
    }
    // A font the tool passes over ("bad file") prints nothing, and its
    // failure shows only in the exit status of a run it ends; alone, it does.
    if (dump.isEmpty() || mMembers.at(member).identity != now)
        return Single(mSpot, path, mLimits, mStop);
    return Dump{Dump::Status::Ok, dump};
}

} // namespace Filing
