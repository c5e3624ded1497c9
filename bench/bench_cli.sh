#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# familyfiler-cli against its peers on N hard-linked copies of the DejaVu
# fonts (default: 10000, then 100000), spread over 10 folders, each figure the
# median of three runs, each run on a tree made afresh:
#   - the real run with one tool run at a time (--jobs 1) and with one per
#     core, in ms per font;
#   - the fontTools organiser (bench/fonttools_organiser.py) over the same tree;
#   - spot alone over chunks of 256 fonts, its output discarded: the floor of
#     one core;
#   - the plan (--dry-run) with one run per core, in s;
#   - peak memory of the real run with --jobs 1, 2 and 4;
#   - what no filer of this tree can spend less on: spot's output kept in
#     memory, and the moves alone (familyfiler_bench_moves), in CPU time;
#     their sum over the cores bounds the time of one run per core.
# With BENCH_COPY=1, real copies in place of links.
#   bench/bench_cli.sh [N ...]
# FAMILYFILER_CLI, SPOT and PYTHON name the programs (the build's by default).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cli=${FAMILYFILER_CLI:-$here/../build/bin/familyfiler-cli}
moves=${FAMILYFILER_BENCH_MOVES:-$(dirname "$cli")/familyfiler_bench_moves}
spot=${SPOT:-$here/../build/libexec/familyfiler/spot}
[ -e "$spot" ] || spot=/usr/libexec/afdko/spot
python=${PYTHON:-/usr/bin/python3}
work=$(mktemp -d)
# The tool's output kept where a reader's file in memory keeps it.
kept=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$kept"' EXIT
[ $# -gt 0 ] || set -- 10000 100000

# A fresh tree of $1 fonts in $work/fonts, and the list of its fonts.
make_tree() {
  rm -rf "$work/fonts"
  "$python" - "$1" "$work/fonts" "${BENCH_COPY:-0}" <<'EOF'
import glob, os, shutil, sys
n, root, copy = int(sys.argv[1]), sys.argv[2], sys.argv[3] == "1"
sources = sorted(glob.glob("/usr/share/fonts/truetype/dejavu/*.ttf"))
for folder in range(10):
    os.makedirs(f"{root}/f{folder}")
for i in range(n):
    source = sources[i % len(sources)]
    target = f"{root}/f{i % 10}/Font{i}-{os.path.basename(source)}"
    if copy:
        shutil.copyfile(source, target)
    else:
        try:
            os.link(source, target)
        except OSError:
            shutil.copyfile(source, target)
EOF
  find "$work/fonts" -type f -name '*.ttf' -print0 > "$work/list"
}

# Runs "$@" three times, each on a fresh tree of $n fonts; prints the median
# wall time in s and ms per font, the median CPU time (user and system, its
# children's too) and the median peak RSS.
median_of_three() {
  label=$1
  shift
  : > "$work/times"
  for round in 1 2 3; do
    make_tree "$n"
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" > /dev/null 2>&1 || true
    tail -n 1 "$work/time" | awk '{ print $1, $2, $3 + $4 }' >> "$work/times" # after any line on the exit status
  done
  sort -n "$work/times" | sed -n 2p > "$work/median_s"
  sort -n -k2 "$work/times" | sed -n 2p > "$work/median_kb"
  sort -n -k3 "$work/times" | sed -n 2p > "$work/median_cpu"
  read -r seconds _ _ < "$work/median_s"
  read -r _ kilobytes _ < "$work/median_kb"
  read -r _ _ cpu < "$work/median_cpu"
  awk -v l="$label" -v n="$n" -v s="$seconds" -v k="$kilobytes" -v c="$cpu" \
    'BEGIN { printf "  %-34s %8.3f ms/font %8.2f s  CPU %7.2f s  peak RSS %7d KB\n", l, s * 1000 / n, s, c, k }'
  echo "$seconds" > "$work/last_s"
  echo "$cpu" > "$work/last_cpu"
}

figure() { cat "$work/last_s"; }
cpu_figure() { cat "$work/last_cpu"; }

echo "cores: $(nproc); load: $(uptime | sed 's/.*load average: //')"
for n in "$@"; do
  echo "$n hard-linked fonts (medians of three runs):"
  median_of_three "familyfiler-cli --jobs 1" "$cli" --jobs 1 "$work/fonts"
  one=$(figure)
  median_of_three "familyfiler-cli (one run per core)" "$cli" "$work/fonts"
  all=$(figure)
  median_of_three "fontTools organiser" \
    sh -c 'xargs -0 -a "$1" "$2" "$3"' - "$work/list" "$python" "$here/fonttools_organiser.py"
  peer=$(figure)
  median_of_three "spot alone, chunks of 256 (floor)" \
    sh -c 'xargs -0 -n 256 -a "$1" "$2" -t name=3' - "$work/list" "$spot"
  floor=$(figure)
  median_of_three "spot alone, output kept in memory" \
    sh -c 'xargs -0 -n 256 -a "$1" "$2" -t name=3 > "$3/out"' - "$work/list" "$spot" "$kept"
  spot_cpu=$(cpu_figure)
  median_of_three "the moves alone" "$moves" "$work/list"
  moves_cpu=$(cpu_figure)
  median_of_three "plan: familyfiler-cli --dry-run" "$cli" --dry-run "$work/fonts"
  for jobs in 2 4; do
    median_of_three "familyfiler-cli --jobs $jobs" "$cli" --jobs "$jobs" "$work/fonts"
  done
  awk -v one="$one" -v all="$all" -v peer="$peer" -v floor="$floor" -v n="$n" \
      -v spot_cpu="$spot_cpu" -v moves_cpu="$moves_cpu" -v cores="$(nproc)" 'BEGIN {
    printf "  one run per core / fontTools organiser: %.2f (goal <= 0.25)\n", all / peer
    printf "  one run per core / floor of one core:   %.2f (goal <= 0.8)\n", all / floor
    printf "  --jobs 1 / floor of one core:           %.2f\n", one / floor
    least = (spot_cpu + moves_cpu) / cores
    printf "  least possible on %d cores, (spot kept + moves) / cores: %.2f s, %.3f ms/font\n", cores, least, least * 1000 / n
    printf "    / fontTools organiser: %.2f   / floor of one core: %.2f\n", least / peer, least / floor
  }'
done
echo "load after: $(uptime | sed 's/.*load average: //')"
