// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Outcome.h"
#include "SpotBatch.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>

namespace Filing {

// Files a list of fonts in list order, the way one font after the other would
// be filed, with one tool run for many fonts. Each font is looked at again
// when its turn comes, so what earlier fonts' moves did is seen.
class Journal;

class Batch
{
public:
    explicit Batch(const QByteArray &spot, SpotLimits limits = {});

    using OnOutcome = std::function<void(int index, const Outcome &outcome)>;
    // Stops between fonts once *stop is set; fonts not reached get no outcome.
    // A run (not a plan) records each move in `journal`, when given, before
    // making it; ending the journal is the caller's.
    Summary Run(const QList<QByteArray> &paths, Mode mode, const OnOutcome &onOutcome,
                const std::atomic_bool *stop = nullptr, Journal *journal = nullptr) const;

private:
    QByteArray mSpot;
    SpotLimits mLimits;
};

} // namespace Filing
