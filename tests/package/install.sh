#!/usr/bin/env bash
# cmake --install lays Picturon out as a Linux desktop program, and the installed
# picturon-cli runs from there with its resources.
#   install.sh BUILD_FOLDER
set -euo pipefail
build=$1
fail() { echo "FAILED: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

for file in bin/picturon bin/picturon-cli \
  share/picturon/LScripts/English.lng share/picturon/Help/Picturon.rtf \
  share/picturon/Frames share/picturon/Data/flags/001.png \
  share/applications/de.morbel.Picturon.desktop \
  share/metainfo/de.morbel.Picturon.metainfo.xml \
  share/mime/packages/de.morbel.Picturon.xml \
  share/icons/hicolor/scalable/apps/de.morbel.Picturon.svg \
  share/icons/hicolor/48x48/apps/de.morbel.Picturon.png \
  share/icons/hicolor/256x256/apps/de.morbel.Picturon.png \
  share/man/man1/picturon.1.gz share/man/man1/picturon-cli.1.gz \
  share/bash-completion/completions/picturon-cli \
  share/doc/picturon/copyright share/doc/picturon/changelog.gz; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ ! -e "$prefix/share/picturon/desktop" ] || fail "the desktop files went to share/picturon too"
file -b "$prefix/share/icons/hicolor/48x48/apps/de.morbel.Picturon.png" | grep -q "48 x 48" ||
  fail "the 48 x 48 icon has another size"

# The file type and the menu entry name each other.
grep -q "MimeType=application/x-picturon-gallery;" \
  "$prefix/share/applications/de.morbel.Picturon.desktop" || fail "the menu entry opens no .gdf"
grep -q 'glob pattern="\*.gdf"' "$prefix/share/mime/packages/de.morbel.Picturon.xml" ||
  fail "the file type does not cover .gdf"

# The installed program finds its resources in share/picturon: a gallery framed in Gold
# gets the frame's eight pieces.
cli() { "$prefix/bin/picturon-cli" --data-dir "$work/data" "$@"; }
cli --version | grep -q "^picturon-cli [0-9]" || fail "no version"
cli new Installed > /dev/null
cli add Installed "$prefix/share/icons/hicolor/256x256/apps/de.morbel.Picturon.png" > /dev/null
cli set Installed Gallery "Page style" Classic # the pages that draw graphic frames
cli set Installed Gallery "Picture frame" 1
cli set Installed Gallery "Frame name" Gold
cli create Installed --out "$work/site" > /dev/null 2>&1 || fail "create failed"
[ "$(ls "$work/site/frame" | wc -l)" = 8 ] || fail "the installed program found no frames"

# Uploading loads the network module from the installed library folder.
[ -n "$(find "$prefix" -path "*/lib*/picturon/picturon-cli-network.so")" ] ||
  fail "the network module is not installed"
"$(dirname "$0")/upload-reaches-server.sh" "$prefix/bin/picturon-cli" "$work"
echo "installed layout complete"
