#include "Batch.h"

#include "FileFont.h"

namespace Filing {

Batch::Batch(const QByteArray &spot, SpotLimits limits) : mSpot(spot), mLimits(limits) {}

Summary Batch::Run(const QList<QByteArray> &paths, Mode mode, const OnOutcome &onOutcome,
                   const std::atomic_bool *stop) const
{
    Summary summary;
    summary.total = int(paths.size());
    SpotBatch spot(mSpot, paths, mLimits, stop);
    FileFont fileFont;
    for (int i = 0; i < paths.size(); ++i) {
        if (stop && stop->load()) {
            summary.stopped = true;
            break;
        }
        const QByteArray &path = paths.at(i);
        const Identity now = Identity::Of(path);
        Outcome outcome;
        if (!now.exists || now.link) {
            // A link is never followed: neither read by the tool nor moved.
            outcome.path = path;
            outcome.planned = mode == Mode::Plan;
            outcome.code = now.exists ? Code::Link : Code::Gone;
        } else {
            const Dump dump = spot.DumpOf(i, now);
            if (dump.status == Dump::Status::Stopped) {
                summary.stopped = true;
                break;
            }
            outcome = fileFont(path, dump, now, mode);
        }
        summary.add(outcome.code);
        if (onOutcome)
            onOutcome(i, outcome);
    }
    return summary;
}

} // namespace Filing
