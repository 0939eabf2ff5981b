#!/usr/bin/env bash
# packaging/build-engine builds only from the pinned sources: a file whose
# SHA-256 differs from its pin, or a version Debian no longer serves, stops
# it with a message that says what and how to go on, and nothing is kept or
# laid out.
#   engine_pins_test.sh WORK_FOLDER
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(realpath -m "$1")/engine-pins-test
shared=${TARVEL_ENGINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvel-engine}/downloads

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name | awk program that spoils zlib's pins | what the message must name
cases=(
  'a changed digest|$1 == "zlib" && $3 ~ /\.dsc$/ { $4 = (substr($4, 1, 1) == "0" ? "1" : "0") substr($4, 2) }|zlib_1.2.13.dfsg-1.dsc engine-sources.sha256'
  'a version no longer served|$1 == "zlib" { $2 = "1:0.0.1-0"; sub(/1\.2\.13\.dfsg-1/, "0.0.1-0", $3) }|zlib 1:0.0.1-0 move-engine-pins'
)
for row in "${cases[@]}"; do
  IFS='|' read -r name spoil words <<<"$row"
  echo "== $name"
  rm -rf "$work"
  mkdir -p "$work/copy/packaging" "$work/cache/downloads"
  cp "$root"/packaging/{build-engine,engine-recipe.sh} "$work/copy/packaging/"
  cp -r "$root/packaging/licenses" "$work/copy/packaging/"
  awk "$spoil { print; next } { print }" "$root/packaging/engine-sources.sha256" \
    >"$work/copy/packaging/engine-sources.sha256"
  # The other packages' files as this machine has them, so that only zlib is fetched.
  [ -d "$shared" ] && cp "$shared"/{ffmpeg,x264,x265,svt-av1,lame,zimg,dav1d}_* "$work/cache/downloads/" 2>/dev/null

  TARVEL_ENGINE_CACHE=$work/cache "$work/copy/packaging/build-engine" "$work/dest" >"$work/out" 2>&1
  status=$?
  cat "$work/out"
  [ $status -ne 0 ] || fail "$name: it did not stop"
  for word in $words; do grep -qF "$word" "$work/out" || fail "$name: the message does not name $word"; done
  ls "$work"/cache/downloads/zlib_1.2.13.dfsg-1.dsc >/dev/null 2>&1 && [ "$name" = "a changed digest" ] &&
    fail "$name: the refused file was kept"
  [ ! -e "$work/dest/ffmpeg.exe" ] || fail "$name: an engine was laid out"
  ls -d "$work"/cache/*/ffmpeg.exe >/dev/null 2>&1 && fail "$name: an engine was built"
done
rm -rf "$work"
[ $failures -eq 0 ] && echo "Only the pinned sources are built from."
exit $(( failures > 0 ))
