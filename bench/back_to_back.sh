#!/usr/bin/env bash
# Runs the bridge back to back under Wine with each runner, the host's FFmpeg
# and the bundled engine: probes of a short clip, then short conversions of
# it, and prints how many failed (a probe that did not read the clip, a
# conversion that did not end done with an output). No failure is the goal.
# Needs scripts/build first. Usage: bench/back_to_back.sh [probes] [conversions]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
probes=${1:-500}
conversions=${2:-50}

source "$root/bench/wine_prefix.sh" backtoback

ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=2 \
  -f lavfi -i sine=frequency=1000:sample_rate=44100:duration=2 -c:v mpeg4 -q:v 5 -c:a pcm_s16le "$work/clip.avi"
source "$root/bench/measure.sh"

printf '%-8s %8s %8s %12s %8s\n' runner probes failed conversions failed
for runner in host bundled; do
  # The converter's text for the clip; a probe is the same text in mode 1.
  eval "text=($(build/native/bench/argument_text avi "$(winpath "$work/clip.avi")" "$(winpath "$work/out.avi")" 320 240 25))"
  probe=("${text[@]:0:${#text[@]}-2}" 1 0)
  probeFailed=0
  for ((i = 0; i < probes; i++)); do
    TARVELENC_RUNNER=$runner wine "$root/dist/tarvelenc.exe" "${probe[@]}" >/dev/null 2>&1 || probeFailed=$((probeFailed + 1))
  done
  convertFailed=0
  for ((i = 0; i < conversions; i++)); do
    rm -f "$work/out.avi"
    if ! TARVELENC_RUNNER=$runner wine "$root/dist/tarvelenc.exe" "${text[@]}" >/dev/null 2>&1 || [ ! -s "$work/out.avi" ]; then
      convertFailed=$((convertFailed + 1))
    fi
  done
  printf '%-8s %8d %8d %12d %8d\n' "$runner" "$probes" "$probeFailed" "$conversions" "$convertFailed"
done
