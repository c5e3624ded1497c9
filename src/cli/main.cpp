// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include <malloc.h>

int main(int argc, char **argv)
{
    // One heap for every thread: the threads that read the tool's output
    // would each keep a heap of their own, and memory would grow with their number.
    ::mallopt(M_ARENA_MAX, 1);
    return Cli::Main(argc, argv);
}
