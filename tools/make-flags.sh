#!/usr/bin/env bash
# Renders the flag pictures of the language switch (resources/Data/flags/NNN.png,
# 27 x 17 pixels) in the order of resources/Data/flags.txt from the SVG flags of the
# MIT-licensed npm package flag-icons. Needs npm and rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
version=7.6.0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack "flag-icons@$version" --silent > /dev/null && tar xzf "flag-icons-$version.tgz")

out=resources/Data/flags
rm -rf "$out"
mkdir -p "$out"
cp "$work/package/LICENSE" "$out/LICENSE-flag-icons"
grep -v '^#' resources/Data/flags.txt | while read -r position code; do
  file=$(printf '%s/%03d.png' "$out" "$position")
  if [ "$code" = blank ]; then
    svg='<svg xmlns="http://www.w3.org/2000/svg" width="27" height="17"><rect width="27" height="17" fill="#fff"/></svg>'
    printf '%s' "$svg" | rsvg-convert -w 27 -h 17 -o "$file"
  else
    rsvg-convert -w 27 -h 17 -o "$file" "$work/package/flags/4x3/$code.svg"
  fi
done
