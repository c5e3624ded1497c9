// SPDX-License-Identifier: GPL-3.0-or-later
#include "App.h"

// App::Main takes argc by reference, so the application object may change it and argv.
int main(int argc, char **argv)
{
    return App::Main(argc, argv);
}
