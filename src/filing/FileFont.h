// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Identity.h"
#include "Journal.h"
#include "Outcome.h"
#include "SpotBatch.h"

#include <QByteArray>
#include <QHash>

#include <functional>

namespace Filing {

// Files (or plans) fonts one at a time, each with its dump known: the family
// name the dump gives, then the checks, then the move into a folder of that
// name next to the font. Every step after the name acts on folder handles:
// the font's folder is opened, the family folder is made and opened inside it
// without following a link, the font must still be the regular file that was
// dumped (`dumped`: device and inode), and the move goes from handle to
// handle, never replacing anything (a file of the font's name there is
// told apart: the same bytes are a duplicate); afterwards the family's name must still
// lead to the folder used, or the font goes back. On every failure the font
// stays where it was, and the outcome says why.
//
// With a journal, each move is recorded before the rename and confirmed
// after it; a font whose record cannot be written does not move.
//
// The folders stay open for the next fonts of the same folder (a few family
// folders at once), and are checked again for each: a folder that was
// replaced meanwhile is opened anew.
class FileFont
{
public:
    FileFont() = default;
    FileFont(const FileFont &) = delete;
    FileFont &operator=(const FileFont &) = delete;
    ~FileFont();

    Outcome operator()(const QByteArray &path, const Dump &dump, const Identity &dumped, Mode mode,
                       Journal *journal = nullptr);

private:
    bool OpenFolder(const QByteArray &parent, bool fresh);
    bool OpenFamilyFolder(const QByteArray &family, Mode mode, Outcome &outcome, Journal *journal);
    // Closes the family folder in hand (it is opened anew when next needed).
    void CloseFamilyFolder();
    void CloseFamilyFolders();
    // 0 when the folder takes new entries, else the errno that says why not.
    int FolderRefuses();
    int FamilyFolderRefuses();
    Code ExistsOrDuplicate(const QByteArray &name) const;

    QByteArray mParent; // the path mFolder was opened by
    int mFolder = -1;
    int mFolderRefuses = -1; // as OpenFamily::refuses, for mFolder
    QByteArray mFamily; // the name mFamilyFolder was opened by, inside mFolder
    int mFamilyFolder = -1;
    Identity mFamilyId;
    struct OpenFamily
    {
        int fd;
        Identity id;
        int refuses; // why it takes no entries (0: it does), -1 until asked
    };
    QHash<QByteArray, OpenFamily> mOpenFamilies; // inside mFolder, by name; mFamilyFolder among them
};

// Runs between a move's last check and the move itself. Empty in the program;
// tests set it to change the disk at exactly that moment.
using BeforeMove = std::function<void(const QByteArray &fontPath)>;
void SetBeforeMove(BeforeMove hook);

} // namespace Filing
