#!/usr/bin/env bash
# Converts the same 120-second 640x480 clip to each format through
# tarvelenc.exe under Wine, with the bundled engine (dist/ffmpeg.exe) and with
# the host's FFmpeg, several runs each, and prints the medians and the ratio
# bundled/host per format.
# Needs scripts/build first. Usage: bench/engine_vs_host.sh [runs] [format...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-3}
shift || true
formats=("$@")
[ ${#formats[@]} -gt 0 ] || formats=(avi divx xvid mpeg1 mpeg2 vcd svcd dvd wmv asf mp4)

source "$root/bench/wine_prefix.sh" engine

ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=120 \
  -f lavfi -i sine=frequency=1000:sample_rate=48000:duration=120 -ac 2 \
  -c:v mpeg4 -q:v 4 -c:a pcm_s16le -shortest "$work/clip.avi"

source "$root/bench/measure.sh"
seconds() { local t0 t1; t0=$(date +%s.%N); "$@"; t1=$(date +%s.%N); awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
bridge() { TARVELENC_RUNNER=$1 wine "$root/dist/tarvelenc.exe" "${arguments[@]}" || echo "exit $? ($1)" >&2; }

# The first runs of the prefix load its libraries once.
eval "arguments=($(build/native/bench/argument_text avi "$(winpath "$work/clip.avi")" "$(winpath "$work/warm.avi")" 640 480 25))"
bridge host
bridge bundled

printf 'runs: %d, a 120 s 640x480 clip, through the bridge\n%-6s %10s %10s %14s\n' "$runs" format host bundled bundled/host
for format in "${formats[@]}"; do
  eval "arguments=($(build/native/bench/argument_text "$format" "$(winpath "$work/clip.avi")" \
    "$(winpath "$work/out-$format")" 640 480 25))"
  declare -A m=()
  for runner in host bundled; do
    t=()
    for ((i = 0; i < runs; i++)); do t+=("$(seconds bridge $runner)"); done
    m[$runner]=$(printf '%s\n' "${t[@]}" | median)
  done
  printf '%-6s %8.2f s %8.2f s %14s\n' "$format" "${m[host]}" "${m[bundled]}" "$(ratio "${m[bundled]}" "${m[host]}")"
done
