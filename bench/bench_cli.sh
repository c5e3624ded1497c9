#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# familyfiler-cli on N hard-linked copies of the DejaVu fonts (default 10000),
# spread over 10 folders: wall time and milliseconds per font of a dry run,
# then of the real run on the same tree. With "copy", real copies in place of
# links: the engine reuses a dump for names of one unchanged file, so links
# flatter a dry run (a real run changes each file's ctime as it moves it).
#   bench/bench_cli.sh [N] [familyfiler-cli] [copy]
set -eu
n=${1:-10000}
cli=${2:-$(dirname "$0")/../build/bin/familyfiler-cli}
mode=${3:-link}
fonts=/usr/share/fonts/truetype/dejavu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

set -- "$fonts"/*.ttf
count=$#
i=0
while [ "$i" -lt "$n" ]; do
  k=$((i % count + 1))
  eval "source=\${$k}"
  folder=$work/fonts/f$((i % 10))
  [ -d "$folder" ] || mkdir -p "$folder"
  copy=$folder/Font$i-$(basename "$source")
  if [ "$mode" = copy ] || ! ln "$source" "$copy" 2>/dev/null; then
    cp "$source" "$copy"
  fi
  i=$((i + 1))
done

measure() {
  label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$cli" "$@" "$work/fonts" > "$work/out" || true
  read -r seconds kilobytes < "$work/time"
  lines=$(wc -l < "$work/out")
  awk -v l="$label" -v n="$lines" -v s="$seconds" -v k="$kilobytes" \
    'BEGIN { printf "%s: %d fonts in %.2f s, %.3f ms/font, max RSS %d KB\n", l, n, s, s * 1000 / n, k }'
}
measure "dry run" --dry-run
measure "real run"
