#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, as a user would, and checks what
# a user and a packager get: the exact file list, the link to the system's spot,
# the launcher entry and metainfo validators, and the installed programs running.
#   check_install.sh <build folder> <spot> <fixtures folder>
set -eu
build=$1
spot=$2
fixtures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

id=io.github.familyfiler.FamilyFiler
expected=$work/expected
{
  echo bin/familyfiler
  echo bin/familyfiler-cli
  echo libexec/familyfiler/spot
  echo share/applications/$id.desktop
  echo share/doc/familyfiler/changelog.gz
  echo share/doc/familyfiler/copyright
  for language in ja ko zh_CN zh_TW; do
    echo share/familyfiler/familyfiler_$language.qm
  done
  for size in 16 24 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
  done
  echo share/icons/hicolor/scalable/apps/$id.svg
  echo share/man/man1/familyfiler-cli.1.gz
  echo share/man/man1/familyfiler.1.gz
  echo share/metainfo/$id.metainfo.xml
} | LC_ALL=C sort > "$expected"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) > "$work/found"
diff -u "$expected" "$work/found" || fail "installed files differ from the list above"

# The tool is a link to the system's, never a copy; outside /usr it is absolute.
[ -L "$prefix/libexec/familyfiler/spot" ] || fail "libexec/familyfiler/spot is not a link"
[ "$(readlink "$prefix/libexec/familyfiler/spot")" = "$spot" ] || fail "spot links to $(readlink "$prefix/libexec/familyfiler/spot")"

for size in 16 24 32 48 64 128 256; do
  file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size," \
    || fail "the ${size}x${size} icon is not a PNG of that size"
done
for page in familyfiler familyfiler-cli; do
  gzip -dc "$prefix/share/man/man1/$page.1.gz" | grep -q "^\.SH NAME" || fail "man page $page"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# The installed programs run, find their tool, and need no display to answer.
[ "$("$prefix/bin/familyfiler-cli" --version | head -n 1)" = "familyfiler-cli 3.2.2" ] || fail "familyfiler-cli --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/familyfiler" --version | head -n 1)" = "familyfiler 3.2.2" ] \
  || fail "familyfiler --version"
# The package's version (debian/changelog, installed as the changelog) is the program's.
[ "$(gzip -dc "$prefix/share/doc/familyfiler/changelog.gz" | head -n 1 | cut -d ' ' -f 1-2)" = "familyfiler (3.2.2)" ] \
  || fail "the changelog's latest entry is not familyfiler (3.2.2)"
mkdir "$work/fonts"
cp "$fixtures/latin.ttf" "$work/fonts/"
out=$("$prefix/bin/familyfiler-cli" --dry-run --json "$work/fonts") || fail "familyfiler-cli --dry-run: status $?"
[ "$out" = "{\"path\": \"$work/fonts/latin.ttf\", \"status\": \"would-file\", \"to\": \"$work/fonts/Latin Sans/latin.ttf\"}" ] \
  || fail "familyfiler-cli --dry-run printed: $out"

# Installed under /usr (as the package is), the link is relative: it holds
# wherever the tree is unpacked.
DESTDIR=$work/staged cmake --install "$build" --prefix /usr > "$work/staged.log" || fail "staged install"
[ "$(readlink "$work/staged/usr/libexec/familyfiler/spot")" = "../afdko/spot" ] \
  || fail "staged spot links to $(readlink "$work/staged/usr/libexec/familyfiler/spot")"

echo "installed tree: ok"
