#include "Outcome.h"

namespace Filing {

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
    }
    return "";
}

} // namespace Filing
