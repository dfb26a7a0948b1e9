#!/usr/bin/env bash
# CPack makes a Debian package of the build: its dependencies come from dpkg-shlibdeps plus
# Qt's plugins, lintian finds no error, and as root it installs, runs and is removed.
#   debian-package.sh BUILD_FOLDER
# With PICTURON_PACKAGE naming a package that scripts/package made of the same sources (and
# checked with lintian), that package is checked and installed instead of one made here.
set -euo pipefail
build=$1
fail() { echo "FAILED: $*" >&2; exit 1; }
work=$(mktemp -d)
installed=""
cleanup() {
  if [ -n "$installed" ]; then
    dpkg --purge picturon > /dev/null || echo "could not remove the package" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ -n "${PICTURON_PACKAGE:-}" ]; then
  deb=$PICTURON_PACKAGE
  [ -f "$deb" ] || fail "PICTURON_PACKAGE names no package: $deb"
else
  (cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/picturon_*.deb)
  if command -v lintian > /dev/null; then
    lintian --fail-on error "$deb" > "$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian"; }
  fi
fi
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6svg6 qt6-qpa-plugins libqt6widgets6 libsqlite3-0 libcurl4 libsecret-1-0 \
  libjpeg62-turbo libc6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/picturon ./usr/bin/picturon-cli ./usr/share/picturon/LScripts/German.lng \
  ./usr/share/applications/de.morbel.Picturon.desktop ./usr/share/man/man1/picturon-cli.1.gz \
  ./usr/share/doc/picturon/copyright; do
  grep -q " $file\$" <<< "$contents" || fail "the package lacks $file"
done
grep -q "/picturon/picturon-cli-network.so\$" <<< "$contents" ||
  fail "the package lacks picturon-cli's network module"

# Installing touches the machine: only as root, never over a Picturon installed already,
# and one test at a time.
if [ "$(id -u)" -ne 0 ] || dpkg -s picturon > /dev/null 2>&1 || [ -e /usr/bin/picturon-cli ]; then
  echo "package made and checked; not installed here"
  exit 0
fi
exec 9> /tmp/picturon-package-test.lock
flock -w 600 9 || fail "another package test holds the lock"
installed=yes
dpkg -i "$deb" > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
/usr/bin/picturon-cli --version | grep -qx "picturon-cli $(dpkg-deb -f "$deb" Version)" ||
  fail "the installed picturon-cli shows another version"
"$(dirname "$0")/upload-reaches-server.sh" /usr/bin/picturon-cli "$work"
dpkg -r picturon > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
[ ! -e /usr/bin/picturon-cli ] || fail "dpkg -r left /usr/bin/picturon-cli behind"
dpkg --purge picturon > /dev/null
installed=""
echo "package installed, run and removed"
