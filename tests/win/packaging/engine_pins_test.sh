#!/usr/bin/env bash
# packaging/fetch-engine refuses an FFmpeg whose SHA-256 is not the pinned one:
# it stops with a message naming the file, and keeps and lays out nothing.
#   engine_pins_test.sh WORK_FOLDER
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(realpath -m "$1")/engine-pins-test
rm -rf "$work"
mkdir -p "$work/copy/packaging"
cp "$root/packaging/fetch-engine" "$work/copy/packaging/"
cp -r "$root/packaging/licenses" "$work/copy/packaging/"
# The real pins, with one digit of ffmpeg.exe's digest changed.
awk '$2 == "ffmpeg.exe" { $3 = (substr($3, 1, 1) == "0" ? "1" : "0") substr($3, 2) } { print }' \
  "$root/packaging/engine.sha256" >"$work/copy/packaging/engine.sha256"

"$work/copy/packaging/fetch-engine" "$work/dest" >"$work/out" 2>&1
status=$?
cat "$work/out"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ $status -ne 0 ] || fail "a wrong digest does not stop it"
grep -q "ffmpeg.exe" "$work/out" && grep -q "engine.sha256" "$work/out" || fail "the message names neither the file nor the pins"
[ ! -e "$work/copy/build/engine/ffmpeg.exe" ] || fail "the refused ffmpeg.exe was kept"
[ ! -e "$work/dest/ffmpeg.exe" ] || fail "the refused ffmpeg.exe was laid out"
[ $failures -eq 0 ] && echo "The wrong digest was refused."
exit $(( failures > 0 ))
