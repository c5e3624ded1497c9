// SPDX-License-Identifier: GPL-3.0-or-later
#include "Outcome.h"

#include <cerrno>
#include <cstring>

namespace Filing {

// A value outside the enumeration, such as an integer cast to Code, falls through to the empty
// string.
const char *CodeName(Code code)
{
    switch (code) {
    case Code::Filed:
        return "filed";
    case Code::AlreadyFiled:
        return "already-filed";
    case Code::Gone:
        return "gone";
    case Code::ToolFailed:
        return "tool-failed";
    case Code::NoName:
        return "no-name";
    case Code::UnsafeName:
        return "unsafe-name";
    case Code::Blocked:
        return "blocked";
    case Code::Exists:
        return "exists";
    case Code::MoveFailed:
        return "move-failed";
    case Code::Link:
        return "link";
    case Code::Unreadable:
        return "unreadable";
    case Code::PutBack:
        return "put-back";
    case Code::Changed:
        return "changed";
    case Code::Duplicate:
        return "duplicate";
    case Code::Trashed:
        return "trashed";
    case Code::FolderFailed:
        return "folder-failed";
    }
    return "";
}

QByteArray CauseText(int error)
{
    // The common causes get short fixed wording. Both EACCES and EPERM read "permission denied",
    // and both ENOSPC and EDQUOT read "no space left".
    switch (error) {
    case 0:
        return {};
    case EROFS:
        return "read-only file system";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENAMETOOLONG:
        return "name too long";
    case ENOSPC:
    case EDQUOT:
        return "no space left";
    case ENOENT:
        return "no longer there";
    }
    // The system's English words, whatever the locale.
    const char *words = ::strerrordesc_np(error);
    // strerrordesc_np, a GNU extension, gives null for an errno it does not know, so the result is
    // "error " plus the number.
    if (!words)
        return "error " + QByteArray::number(error);
    QByteArray text(words);
    // The first letter is lowered to match the fixed phrases above: "Bad file descriptor" becomes
    // "bad file descriptor".
    text[0] = char(std::tolower(uchar(text[0])));
    return text;
}

} // namespace Filing
