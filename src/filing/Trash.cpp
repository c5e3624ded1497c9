// SPDX-License-Identifier: GPL-3.0-or-later
#include "Trash.h"

#include "Descriptor.h"
#include "FontPaths.h"
#include "Journal.h"
#include "Moves.h"
#include "SameBytes.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>

namespace Filing {

namespace {

Descriptor openFolder(const QByteArray &path)
{
    return Descriptor(::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Moves the duplicate to the Trash only while it is still the file that was found, a regular file,
// and byte for byte the same as its copy in the family folder. Each check that fails returns at
// once with its code.
Outcome trashOne(const Duplicate &duplicate, Journal *journal)
{
    Outcome outcome;
    outcome.path = duplicate.path;
    outcome.file = duplicate.file;
    // Sets the code and detail on the shared outcome and returns a copy of it, so every early
    // return keeps the path and file already filled in.
    const auto kept = [&](Code code, const QString &detail = {}) {
        outcome.code = code;
        outcome.detail = detail;
        return outcome;
    };
    const QByteArray name = FileNameOf(duplicate.path);
    const Descriptor folder = openFolder(FolderOf(duplicate.path));
    const Descriptor family = openFolder(FolderOf(duplicate.copy));
    if (folder.fd() < 0)
        return kept(Code::Gone);
    const Identity now = Identity::At(folder.fd(), name);
    if (!now.exists)
        return kept(Code::Gone);
    // A different identity, or anything but a regular file, at the same name means the font was
    // replaced or edited since it was found.
    if (now != duplicate.file || !now.regular)
        return kept(Code::Changed);
    if (family.fd() < 0 || !SameBytes(folder.fd(), name, family.fd(), FileNameOf(duplicate.copy)))
        return kept(Code::Changed, QStringLiteral("no longer the same as the family folder's"));
    // The Trash is reached by a name the system gives back byte for byte only.
    const QString named = QFile::decodeName(duplicate.path);
    // QFile::moveToTrash takes a QString, so the name must survive decoding and encoding
    // unchanged; otherwise it would address another name.
    if (QFile::encodeName(named) != duplicate.path)
        return kept(Code::MoveFailed, QStringLiteral("the Trash takes no name that is not UTF-8"));

    // Missing, the data folder would make Qt take the current folder for the Trash.
    const QByteArray data =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (!data.startsWith('/') || !MakePrivateFolders(data))
        return kept(Code::MoveFailed, QStringLiteral("there is no Trash to move it to"));

    // Stays -1 when there is no journal.
    int record = -1;
    if (journal) {
        // The intent is recorded before the move, so a move cut short still shows in the journal.
        record = journal->WillTrash(duplicate.path, now);
        if (record < 0)
            return kept(Code::MoveFailed, QStringLiteral("journal could not be written"));
    }
    QString inTrash;
    if (!QFile::moveToTrash(named, &inTrash)) {
        if (journal)
            journal->NotMoved(record);
        // After a failed move, no longer finding the same file at its name means something else
        // removed or replaced it.
        if (!Identity::At(folder.fd(), name).sameFile(now))
            return kept(Code::Gone);
        return kept(Code::MoveFailed, QStringLiteral("could not be moved to the Trash"));
    }
    const QByteArray placed = QFile::encodeName(inTrash);
    // Anywhere but a Trash folder of its own, the font goes straight back.
    if (!placed.startsWith('/') || FileNameOf(FolderOf(placed)) != "files") {
        const QByteArray there = AbsolutePath(placed);
        // The font is moved back only if the same file is still there, and without replacing
        // anything now at its old path; its .trashinfo is then removed.
        if (Identity::Of(there).sameFile(now) && MoveNoReplaceAt(AT_FDCWD, there, AT_FDCWD, duplicate.path) == 0) {
            QFile::remove(QFile::decodeName(TrashInfoOf(there)));
            if (journal)
                journal->NotMoved(record);
        }
        return kept(Code::MoveFailed, QStringLiteral("there is no Trash to move it to"));
    }
    outcome.newPath = placed;
    if (journal)
        journal->Trashed(record, outcome.newPath);
    return kept(Code::Trashed);
}

} // namespace

Summary TrashDuplicates(const QList<Duplicate> &duplicates, Journal *journal,
                        const OnTrashed &onOutcome, const std::atomic_bool *stop)
{
    Summary summary;
    summary.total = int(duplicates.size());
    for (int i = 0; i < duplicates.size(); ++i) {
        // The stop is checked before each duplicate, so one already started finishes. The total
        // still counts the duplicates that were never reached.
        if (stop && stop->load()) {
            summary.stopped = true;
            break;
        }
        const Outcome outcome = trashOne(duplicates.at(i), journal);
        summary.add(outcome.code);
        if (onOutcome)
            onOutcome(i, outcome);
    }
    return summary;
}

QByteArray TrashInfoOf(const QByteArray &inTrash)
{
    // "/h/Trash/files/a.otf" gives "/h/Trash/info/a.otf.trashinfo".
    return FolderOf(FolderOf(inTrash)) + "/info/" + FileNameOf(inTrash) + ".trashinfo";
}

} // namespace Filing
