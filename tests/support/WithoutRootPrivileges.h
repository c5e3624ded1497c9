// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <QtGlobal>

// Root writes anywhere; for as long as this lives the process (and what it
// starts) acts as "nobody" so that permissions count. usable() is false when
// that cannot be arranged; dropped() says whether the switch was made.
class WithoutRootPrivileges
{
public:
    WithoutRootPrivileges()
    {
        if (geteuid() != 0)
            return;
        const passwd *nobody = getpwnam("nobody");
        mDropped = nobody && seteuid(nobody->pw_uid) == 0;
        mUsable = mDropped;
    }
    ~WithoutRootPrivileges()
    {
        if (mDropped && seteuid(0) != 0)
            qFatal("could not return to root");
    }
    bool dropped() const { return mDropped; }
    bool usable() const { return mUsable; }

private:
    bool mDropped = false;
    bool mUsable = true;
};
