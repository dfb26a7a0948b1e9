#!/usr/bin/env bash
# Renders the program's icon, drawn as resources/desktop/icons/hicolor/scalable/apps/
# de.morbel.Picturon.svg, into the PNG sizes of the hicolor icon theme beside it. Needs
# rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources/desktop/icons/hicolor"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "${size}x$size/apps"
  rsvg-convert -w "$size" -h "$size" -o "${size}x$size/apps/de.morbel.Picturon.png" \
    scalable/apps/de.morbel.Picturon.svg
done
