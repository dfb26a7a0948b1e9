#!/usr/bin/env bash
# The desktop files pass their validators, the manual pages format without warnings, and
# bash completes picturon-cli's commands and gallery names.
#   desktop-files.sh SOURCE_FOLDER PICTURON_CLI
set -euo pipefail
desktop=$1/resources/desktop
cli=$2
fail() { echo "FAILED: $*" >&2; exit 1; }

desktop-file-validate "$desktop/de.morbel.Picturon.desktop"
appstreamcli validate --no-net "$desktop/de.morbel.Picturon.metainfo.xml" > /dev/null ||
  appstreamcli validate --no-net "$desktop/de.morbel.Picturon.metainfo.xml" || fail "metainfo"
xmllint --noout "$desktop/de.morbel.Picturon.mime.xml"
for page in picturon.1 picturon-cli.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$desktop/$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
# Every command of the program has its place in the completion and the manual.
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF > 0 && !/:$/ {print $1}')
[ -n "$commands" ] || fail "no commands in picturon-cli --help"
for command in $commands; do
  grep -qw -- "$command" "$desktop/picturon-cli.bash-completion" || fail "completion lacks $command"
  grep -q -- "^\.BI\? $command\b" "$desktop/picturon-cli.1" || fail "manual lacks $command"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" --data-dir "$work/data" new "Lake trip" > /dev/null
"$cli" --data-dir "$work/data" new "Winter's \"best\"" > /dev/null
"$cli" --data-dir "$work/data" new "Lakeside" > /dev/null
# The words typed so far, the last one being completed; prints the offers, one a line.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
           _picturon_cli; printf "%s\n" "${COMPREPLY[@]}" | sort' _ \
    "$desktop/picturon-cli.bash-completion" "$@"
}
expect() { # expected offers, then the words
  local expected=$1; shift
  local offered
  offered=$(complete_words "$@")
  [ "$offered" = "$expected" ] || fail "completing '$*' offered '$offered', not '$expected'"
}
expect "rename
restore
rotate" "$cli" r
expect "Lake\\ trip
Lakeside" "$cli" --data-dir "$work/data" show La
expect "Winter\\'s\\ \\\"best\\\"" "$cli" --data-dir="$work/data" upload W
expect "left" "$cli" --data-dir "$work/data" rotate "Lake trip" 3 l
expect "--force" "$cli" create "Lake trip" --f
expect "--force" "$cli" restore --f
echo "desktop files valid, completion works"
