// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpotTool.h"

#include "Platform.h"
#include "ToolRun.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/stat.h>

namespace Filing {

// Builds the path from the given folder, or the platform's tool folder when it is empty; stat
// follows links, so a link whose target is missing counts as not found.
SpotPlace LocateSpot(const QString &toolFolder)
{
    SpotPlace place;
    place.path = QFile::encodeName(toolFolder.isEmpty() ? Platform::ToolFolder() : toolFolder)
                 + "/spot";
    struct stat info;
    place.found = ::stat(place.path.constData(), &info) == 0;
    return place;
}

QString SpotVersion(const QByteArray &spot, int timeoutMs)
{
    Platform::ToolRun run;
    if (!run.Start({spot, QByteArrayLiteral("-u")}))
        return {};
    // The usage text ends with "Version:" and, on the next line, the number.
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    // Reading ends at the timeout, after 64 KiB of output, at the end of the output, or once a
    // read waits and the tool has exited.
    while (clock.elapsed() < timeoutMs && output.size() < (1 << 16)) {
        const int left = int(timeoutMs - clock.elapsed());
        // Each wait lasts at most 50 ms, and never less than 1 ms, so the timeout and the tool's
        // exit are checked often.
        const Platform::ToolRun::Read read = run.ReadSome(output, qMax(1, qMin(left, 50)));
        if (read == Platform::ToolRun::Read::End
            || (read == Platform::ToolRun::Read::Waiting && run.Exited()))
            break;
    }
    run.Finish(true);
    const qsizetype label = output.lastIndexOf("Version:");
    if (label < 0)
        return {};
    // Skips the 8 characters of "Version:" and keeps the first trimmed line after it: "Version:\n
    // 3.5.65520\n" gives "3.5.65520".
    const QByteArray version = output.mid(label + 8).trimmed().split('\n').constFirst().trimmed();
    // Only what a version looks like: digits and dots.
    for (const char c : version) {
        if (!(c == '.' || (c >= '0' && c <= '9')))
            return {};
    }
    return QString::fromLatin1(version);
}

} // namespace Filing
