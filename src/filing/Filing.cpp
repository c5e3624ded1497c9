// SPDX-License-Identifier: GPL-3.0-or-later
#include "Filing.h"

#include "Batch.h"
#include "FontPaths.h"

#include <QFile>

namespace Filing {

bool Run(const QString &spotPath, const QString &fontPath)
{
    bool filed = false;
    // A batch of one absolute, cleaned path; `filed` stays false unless the callback reports
    // Code::Filed for the font.
    Batch(QFile::encodeName(spotPath))
        .Run({AbsolutePath(QFile::encodeName(fontPath))}, Mode::File,
             [&](int, const Outcome &outcome) { filed = outcome.code == Code::Filed; });
    return filed;
}

} // namespace Filing
