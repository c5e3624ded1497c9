// SPDX-License-Identifier: GPL-3.0-or-later
#include "Batch.h"

#include "FileFont.h"
#include "FontPaths.h"

namespace Filing {

Batch::Batch(const QByteArray &spot, SpotLimits limits) : mSpot(spot), mLimits(limits) {}

Summary Batch::Run(const QList<QByteArray> &paths, Mode mode, const OnOutcome &onOutcome,
                   const std::atomic_bool *stop, Journal *journal) const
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
        // A regular file that a run opened (no link followed) as it is now
        // needs no other look; anything else is looked at first: a link, or
        // what a scan could not read, is never read nor moved.
        Identity now = Identity::Of(path);
        std::optional<Dump> read;
        if (now.regular)
            read = spot.ReadOf(i, now);
        std::optional<Refusal> refusal;
        if (!read) {
            refusal = RefusalOf(path);
            now = refusal ? Identity() : Identity::Of(path);
        }
        Outcome outcome;
        if (refusal || !now.exists || now.link) {
            outcome.path = path;
            outcome.planned = mode == Mode::Plan;
            outcome.code = refusal ? refusal->code : now.exists ? Code::Link : Code::Gone;
            if (refusal)
                outcome.detail = refusal->detail;
        } else {
            const Dump dump = read ? std::move(*read) : spot.DumpOf(i, now);
            if (dump.status == Dump::Status::Stopped) {
                summary.stopped = true;
                break;
            }
            outcome = fileFont(path, dump, now, mode, mode == Mode::Plan ? nullptr : journal);
        }
        summary.add(outcome.code);
        if (onOutcome)
            onOutcome(i, outcome);
    }
    return summary;
}

} // namespace Filing
