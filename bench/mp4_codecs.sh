#!/usr/bin/env bash
# MP4's three video codecs side by side on the same clips, with the host's
# FFmpeg (the same x264, x265 and SVT-AV1 the engine is built from): for
# each clip and codec at a quality step, the file's size, its SSIM against
# the source, the seconds it took and the cores it kept busy.
#   bench/mp4_codecs.sh [step]           the table at a quality step (default 3, "Normal")
#   bench/mp4_codecs.sh sweep CODEC PRESET...   SSIM and size over a codec's rate factors (FROM, TO, STEP or CRFS)
#   bench/mp4_codecs.sh lanes            each codec's time two files at once against one at a time
# The rate factors and presets are the program's own (core/SettingsCatalogue.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
work=${TMPDIR:-/tmp}/tarvel-mp4-codecs
mkdir -p "$work"

# A detailed 720p clip (fine structure and grain, moving) and a phone-style
# one (portrait, hand-held shake, sensor noise), each made once.
clip() {
  local name=$1 filter=$2
  [ -f "$work/$name.mkv" ] ||
    ffmpeg -nostdin -v error -y -f lavfi -i "$filter" -c:v ffv1 -pix_fmt yuv420p "$work/$name.mkv"
}
clip detailed "mandelbrot=size=1280x720:rate=25:start_scale=1.5:end_scale=0.05,noise=alls=4:allf=t,trim=duration=5"
clip phone "mandelbrot=size=1400x1700:rate=30:start_scale=2:end_scale=1.6,crop=720:1280:x='340+160*sin(t*1.7)':y='210+150*sin(t*2.3)',noise=alls=5:allf=t,trim=duration=4"

# The codec's FFmpeg options at a rate factor and preset, as the bridge gives them.
options() {
  case $1 in
    x264) echo "-c:v libx264 -pix_fmt yuv420p -preset $3 -profile:v high -crf $2" ;;
    x265) echo "-c:v libx265 -pix_fmt yuv420p -profile:v main -tag:v hvc1 -preset $3 -x265-params log-level=error -crf $2" ;;
    svtav1) echo "-c:v libsvtav1 -pix_fmt yuv420p -preset $3 -svtav1-params enable-qm=1:qm-min=0:qm-max=13 -crf $2" ;;
  esac
}

# clip codec crf preset -> "bytes ssim seconds cores"
measure() {
  local out=$work/$1-$2-$3-$4.mp4 timing
  timing=$( { /usr/bin/time -f "%e %U %S" ffmpeg -nostdin -v error -y -i "$work/$1.mkv" $(options "$2" "$3" "$4") \
    -an "$out" >/dev/null; } 2>&1 | tail -1)
  local ssim
  ssim=$(ffmpeg -nostdin -i "$out" -i "$work/$1.mkv" -lavfi ssim -f null - 2>&1 | sed -n 's/.*All:\([0-9.]*\).*/\1/p')
  read -r elapsed user system <<<"$timing"
  echo "$(stat -c %s "$out") $ssim $elapsed $(echo "($user + $system) / $elapsed" | bc -l)"
}

# The program's rate factors and preset of a codec, from the catalogue.
catalogue() {
  grep -E "^\s*\{\"[^\"]*\", \"$1\"," core/SettingsCatalogue.cpp | sed -E 's/.*"([^"]*)", \{([0-9, ]*)\}.*/\1 \2/' | tr -d ','
}

if [ "${1:-}" = sweep ]; then
  codec=$2
  shift 2
  for clip in detailed phone; do
    for preset in "${@:-}"; do
      for crf in ${CRFS:-$(seq "${FROM:-20}" "${STEP:-2}" "${TO:-50}")}; do
        printf '%-9s %-7s %-9s crf %-3s %s\n' "$clip" "$codec" "$preset" "$crf" "$(measure "$clip" "$codec" "$crf" "$preset")"
      done
    done
  done
  exit 0
fi

# Two files at once, as the converter runs them on two cores: each file's
# time beside another against its time alone (at most 2 means neither lane
# lost more than the other's share).
if [ "${1:-}" = lanes ]; then
  printf '%-7s %8s %8s %8s %6s\n' codec alone "two: a" "two: b" ratio
  for codec in x264 x265 svtav1; do
    read -r preset f1 f2 f3 _ <<<"$(catalogue $codec)"
    alone=$(measure detailed "$codec" "$f3" "$preset" | awk '{print $3}')
    measure detailed "$codec" "$f3" "$preset" >"$work/lane-a" &
    measure phone "$codec" "$f3" "$preset" >"$work/lane-b"
    wait
    phone_alone=$(measure phone "$codec" "$f3" "$preset" | awk '{print $3}')
    a=$(awk '{print $3}' "$work/lane-a") b=$(awk '{print $3}' "$work/lane-b")
    printf '%-7s %8.1f %8.1f %8.1f %6.2f\n' "$codec" "$alone" "$a" "$b" \
      "$(echo "if ($a / $alone > $b / $phone_alone) $a / $alone else $b / $phone_alone" | bc -l)"
  done
  exit 0
fi

step=${1:-3}
printf '%-9s %-7s %-9s %4s %10s %8s %8s %8s %6s %8s %6s\n' clip codec preset crf bytes size SSIM "-x264" seconds time cores
for clip in detailed phone; do
  base_bytes= base_ssim= base_time=
  for codec in x264 x265 svtav1; do
    read -r preset f1 f2 f3 f4 f5 f6 <<<"$(catalogue $codec)"
    factors=("$f1" "$f2" "$f3" "$f4" "$f5" "$f6")
    crf=${factors[$((step - 1))]}
    read -r bytes ssim seconds cores <<<"$(measure "$clip" "$codec" "$crf" "$preset")"
    [ -n "$base_bytes" ] || { base_bytes=$bytes base_ssim=$ssim base_time=$seconds; }
    printf '%-9s %-7s %-9s %4s %10s %8.2f %8.4f %+8.4f %6.1f %8.2f %6.2f\n' "$clip" "$codec" "$preset" "$crf" "$bytes" \
      "$(echo "$bytes / $base_bytes" | bc -l)" "$ssim" "$(echo "$ssim - $base_ssim" | bc -l)" "$seconds" \
      "$(echo "$seconds / $base_time" | bc -l)" "$cores"
  done
done
