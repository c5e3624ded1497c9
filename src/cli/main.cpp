// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

int main(int argc, char **argv)
{
    return Cli::Main(argc, argv);
}
