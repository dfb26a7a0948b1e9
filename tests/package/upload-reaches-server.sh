#!/usr/bin/env bash
# An installed picturon-cli uploads through its network module from the installed library
# folder: an upload to a closed port fails at the connection, not before.
#   upload-reaches-server.sh PICTURON_CLI WORK_FOLDER
set -euo pipefail
program=$1
work=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
cli() { "$program" --data-dir "$work/upload-data" "$@"; }
mkdir -p "$work/upload-site"
cli new Upload > /dev/null
cli set Upload FTP Server 127.0.0.1:9
cli set Upload Gallery "Target directory" "$work/upload-site"
cli create Upload > /dev/null 2>&1 || fail "create failed"
! cli upload Upload --password-stdin <<< "secret" > /dev/null 2> "$work/upload.err" ||
  fail "an upload to a closed port succeeded"
grep -q "FTP server connection failed" "$work/upload.err" ||
  fail "the installed picturon-cli could not upload: $(cat "$work/upload.err")"
