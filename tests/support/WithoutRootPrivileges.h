#pragma once

#include <pwd.h>
#include <unistd.h>

#include <QtGlobal>

// Root writes anywhere; for as long as this lives the process (and what it
// starts) acts as "nobody" so that permissions count. dropped() is false when
// the process was not root or could not switch.
class WithoutRootPrivileges
{
public:
    WithoutRootPrivileges()
    {
        if (geteuid() != 0)
            return;
        const passwd *nobody = getpwnam("nobody");
        mDropped = nobody && seteuid(nobody->pw_uid) == 0;
    }
    ~WithoutRootPrivileges()
    {
        if (mDropped && seteuid(0) != 0)
            qFatal("could not return to root");
    }
    bool dropped() const { return mDropped; }

private:
    bool mDropped = false;
};
