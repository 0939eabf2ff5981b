#!/usr/bin/env bash
# Ten 10-second 640x480 clips converted to AVI with the default settings
# through the converter's windows (build/win/bench/ten_clips.exe: a drop, then
# Convert until the final message), against the same ten FFmpeg commands run
# bare, one after another. Several runs each, taken in turns; prints the
# medians and their ratio. Given more program folders (say, an older
# tarvelenc.exe), each is measured in the same turns. The same clips also go
# through tarvel-convert.exe, against the window's drop and convert together.
# Needs scripts/build first.
# Usage: bench/ten_clips.sh [runs] [program folder, default dist/]...
set -euo pipefail
# One virtual display for every run, so that Wine's desktop outlives each.
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-3}
shift $(($# > 0 ? 1 : 0))
[ $# -gt 0 ] || set -- dist
folders=()
for f in "$@"; do folders+=("$(cd "$f" && pwd)"); done

source "$root/bench/wine_prefix.sh" ten
# One file at a time, so that the converter's own cost per file is what
# differs; TARVEL_FILES_AT_ONCE=2 in the environment measures two at once.
export TARVEL_FILES_AT_ONCE=${TARVEL_FILES_AT_ONCE:-1}
mkdir -p "$work/clips"
source "$root/bench/plain_avi.sh"

clips=()
for i in $(seq -w 1 10); do
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc=size=640x480:rate=25:duration=10" \
    -f lavfi -i "sine=frequency=$((300 + 50 * 10#$i)):sample_rate=48000:duration=10" -ac 2 \
    -c:v mpeg4 -q:v 4 -c:a pcm_s16le -shortest "$work/clips/clip$i.avi"
  clips+=("$work/clips/clip$i.avi")
done
source "$root/bench/measure.sh"
winclips=()
for c in "${clips[@]}"; do winclips+=("$(winpath "$c")"); done

through_windows() {
  rm -rf "$work/out"
  wine "$root/build/win/bench/ten_clips.exe" "$(winpath "$1")" "$(winpath "$work/out")\\" "${winclips[@]}" \
    2>"$work/wine.log" | tr -d '\r' || { cat "$work/wine.log" >&2; exit 1; }
}
# The same clips from the command line: its probes and conversions, the
# program's start and end included.
through_console() {
  local t0 t1
  rm -rf "$work/console"
  t0=$(date +%s.%N)
  wine "$1/tarvel-convert.exe" --format avi --output "$(winpath "$work/console")" "${winclips[@]}" \
    >"$work/console.log" 2>&1 || { cat "$work/console.log" >&2; exit 1; }
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f\n", b - a}'
}
bare() {
  local t0 t1
  rm -rf "$work/plain" && mkdir -p "$work/plain"
  t0=$(date +%s.%N)
  for c in "${clips[@]}"; do input=$c output=$work/plain/${c##*/} convert ffmpeg; done
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f\n", b - a}'
}

through_windows "${folders[0]}" >/dev/null  # the prefix loads its libraries once
declare -A adds converts consoles
p=()
for ((i = 0; i < runs; i++)); do
  for f in "${folders[@]}"; do
    result=$(through_windows "$f")
    adds[$f]+="$(awk '/^add:/ {print $2}' <<<"$result") "
    converts[$f]+="$(awk '/^convert:/ {print $2}' <<<"$result") "
    [ -f "$f/tarvel-convert.exe" ] && consoles[$f]+="$(through_console "$f") "
  done
  p+=("$(bare)")
done
mp=$(printf '%s\n' "${p[@]}" | median)
printf 'runs: %d, ten 10 s 640x480 clips to AVI\nsame commands bare: %.3f s\n' "$runs" "$mp"
for f in "${folders[@]}"; do
  ma=$(tr ' ' '\n' <<<"${adds[$f]}" | grep . | median)
  mc=$(tr ' ' '\n' <<<"${converts[$f]}" | grep . | median)
  printf '%s: drop (probes) %.3f s, convert %.3f s, convert/bare %.3f\n' "$f" "$ma" "$mc" \
    "$(awk -v a="$mc" -v b="$mp" 'BEGIN {print a / b}')"
  [ -n "${consoles[$f]:-}" ] || continue
  mk=$(tr ' ' '\n' <<<"${consoles[$f]}" | grep . | median)
  printf '%s: tarvel-convert (probes and convert, its start and end) %.3f s, against the window'"'"'s drop and convert %.3f\n' \
    "$f" "$mk" "$(awk -v a="$mk" -v b="$ma" -v c="$mc" 'BEGIN {print a / (b + c)}')"
done
