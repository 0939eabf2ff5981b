#!/usr/bin/env bash
# Converts one 60-second 640x480 clip to AVI with the default settings, through
# tarvelenc.exe under Wine and with the equivalent plain ffmpeg command, several
# runs each, for both runners: the host's ffmpeg, and the bundled ffmpeg.exe
# under Wine. Prints the medians and their ratios.
# Needs scripts/build first. Usage: bench/bridge_vs_ffmpeg.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-5}

source "$root/bench/wine_prefix.sh" bench

ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=60 \
  -f lavfi -i sine=frequency=1000:sample_rate=48000:duration=60 -ac 2 \
  -c:v mpeg4 -q:v 4 -c:a pcm_s16le -shortest "$work/clip.avi"

source "$root/bench/measure.sh"
text=$(build/native/bench/argument_text avi "$(winpath "$work/clip.avi")" "$(winpath "$work/bridge.avi")" 640 480 25)
eval "arguments=($text)"

bridge() { TARVELENC_RUNNER=$1 wine "$root/dist/tarvelenc.exe" "${arguments[@]}"; }
source "$root/bench/plain_avi.sh"
plain() {
  if [ "$1" = host ]; then
    input=$work/clip.avi output=$work/plain.avi convert ffmpeg
  else
    input=$(winpath "$work/clip.avi") output=$(winpath "$work/plain.avi") convert wine "$root/dist/ffmpeg.exe"
  fi
}
seconds() { local t0 t1; t0=$(date +%s.%N); "$@"; t1=$(date +%s.%N); awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

# The first runs of the prefix load its libraries once.
bridge host
bridge bundled
printf 'runs: %d, 60 s 640x480 clip to AVI\n%-8s %10s %14s %13s\n' "$runs" runner bridge "plain ffmpeg" bridge/plain
declare -A medians
for runner in host bundled; do
  b=() p=()
  for ((i = 0; i < runs; i++)); do
    b+=("$(seconds bridge $runner)")
    p+=("$(seconds plain $runner)")
  done
  mb=$(printf '%s\n' "${b[@]}" | median)
  mp=$(printf '%s\n' "${p[@]}" | median)
  medians[$runner]=$mb
  printf '%-8s %8.3f s %12.3f s %13s\n' "$runner" "$mb" "$mp" "$(ratio "$mb" "$mp")"
done
printf 'bundled/host bridge: %s\n' "$(ratio "${medians[bundled]}" "${medians[host]}")"
