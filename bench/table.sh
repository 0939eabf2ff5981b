#!/usr/bin/env bash
# Every performance figure of the project in one table, each a ratio to its
# bare counterpart measured in the same run, the median of several runs:
# these machines are shared and noisy, so only the ratios mean anything.
#   the bridge against the same FFmpeg command run bare, per format and runner
#     (both started from this shell: the host's bare, the bundled under Wine)
#   per format, a batch of ten 10 s clips through the converter's windows
#     two files at once against one at a time, and the share of the machine's
#     cores busy over each
#   a probe through the bridge against a bare ffprobe of the same file
#   ten 10 s clips through the converter's windows one at a time against the
#     same commands bare, the Add of the ten against ten bare probes, and the
#     converter's memory after the batch against after the Add
#   a program's start and end under Wine, started as the converter starts the
#     bridge: one that sends a window message, and the bridge itself, against
#     one that does nothing (what a file's own cost is made of)
#   the main window's start against the least window a program can show
#   the CPU the converter's wait, the bridge and the Wine server take while
#     FFmpeg converts (bench/encoder_cpu.sh, a 120 s clip), in % of a core
# Needs scripts/build first. Usage: bench/table.sh [runs]
set -euo pipefail
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-3}
cores=$(nproc)

source "$root/bench/wine_prefix.sh" table
source "$root/bench/plain_avi.sh"
source "$root/bench/measure.sh"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
seconds() {
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f\n", b - a}'
}
row() { printf '| %-46s | %9s | %9s | %6s | %-6s |\n' "$@"; }
argtext() { "$root/build/native/bench/argument_text" "$@"; }

clip() {
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc=size=640x480:rate=25:duration=$2" \
    -f lavfi -i "sine=frequency=$3:sample_rate=48000:duration=$2" -ac 2 \
    -c:v mpeg4 -q:v 4 -c:a pcm_s16le -shortest "$1"
}
clip "$work/clip.avi" 10 1000
clips=()
for i in $(seq -w 1 10); do
  clip "$work/clip$i.avi" 10 $((300 + 50 * 10#$i))
  clips+=("$work/clip$i.avi")
done
# A probe as at Add, which also loads the prefix's libraries once.
eval "convert_text=($(argtext mp4 "$(winpath "$work/clip.avi")" "$(winpath "$work/probe.mp4")" 640 480 25))"
probe_text=("${convert_text[@]:0:${#convert_text[@]}-2}" 1 0)
wine "$root/dist/tarvelenc.exe" "${probe_text[@]}" >/dev/null 2>&1

printf 'runs: %d, %d cores; medians; bare: the same work without the converter\n\n' "$runs" "$cores"
row figure converter bare ratio goal
row ---------------------------------------------- --------- --------- ------ ------

# Two commands (shell functions given the runner) timed in turns: their row.
compare() {  # name goal runs converter bare runner
  local i xs=() ys=() mx my
  for ((i = 0; i < $3; i++)); do
    xs+=("$(seconds "$4" "$6")")
    ys+=("$(seconds "$5" "$6")")
  done
  mx=$(printf '%s\n' "${xs[@]}" | median)
  my=$(printf '%s\n' "${ys[@]}" | median)
  row "$1" "$mx s" "$my s" "$(ratio "$mx" "$my")" "$2"
}
bridge_run() { TARVELENC_RUNNER=$1 wine "$root/dist/tarvelenc.exe" "${arguments[@]}"; }
bare_run() {
  if [ "$1" = host ]; then input=$work/clip.avi output=$work/bare.$ext convert ffmpeg
  else input=$(winpath "$work/clip.avi") output=$(winpath "$work/bare.$ext") convert wine "$root/dist/ffmpeg.exe"; fi
}

# Each format, each runner.
declare -A extension=([avi]=avi [mpeg1]=mpg [mpeg2]=mpg [divx]=avi [xvid]=avi [vcd]=mpg [svcd]=mpg [dvd]=vob
  [wmv]=wmv [asf]=asf [mp4]=mp4)
for f in avi mpeg1 mpeg2 divx xvid vcd svcd dvd wmv asf mp4; do
  format=$f
  ext=${extension[$format]}
  eval "arguments=($(argtext "$format" "$(winpath "$work/clip.avi")" "$(winpath "$work/bridge.$ext")" 640 480 25))"
  for runner in host bundled; do compare "bridge, $format, $runner" "" $runs bridge_run bare_run $runner; done
done
unset format

# A probe of one file.
bare_probe() { "$@" -v error -select_streams v:0 -show_entries format=duration:stream=width,height,avg_frame_rate; }
bridge_probe() { TARVELENC_RUNNER=$1 wine "$root/dist/tarvelenc.exe" "${probe_text[@]}"; }
plain_probe() {
  if [ "$1" = host ]; then bare_probe ffprobe "$work/clip.avi"
  else bare_probe wine "$root/dist/ffprobe.exe" "$(winpath "$work/clip.avi")"; fi
}
for runner in host bundled; do compare "probe, $runner" "<= 1.3" $((runs * 3)) bridge_probe plain_probe $runner; done

# Ten clips through the windows: one at a time unless TARVEL_FILES_AT_ONCE
# says otherwise, AVI unless a format index is given.
winclips=()
for c in "${clips[@]}"; do winclips+=("$(winpath "$c")"); done
through_windows() {
  rm -rf "$work/out"
  wine "$root/build/win/bench/ten_clips.exe" --format "${1:-0}" "$(winpath "$root/dist")" "$(winpath "$work/out")\\" \
    "${winclips[@]}" 2>"$work/wine.log" | tr -d '\r' || { cat "$work/wine.log" >&2; exit 1; }
}
through_windows >/dev/null

# Each format's batch, two files at once against one at a time.
index=0
for f in avi mpeg1 mpeg2 divx xvid vcd svcd dvd wmv asf mp4; do
  one=() two=() busy1=() busy2=()
  for ((i = 0; i < runs; i++)); do
    result=$(TARVEL_FILES_AT_ONCE=1 through_windows $index)
    one+=("$(awk '/^convert:/ {print $2}' <<<"$result")")
    busy1+=("$(awk '/^cores busy:/ {print $3}' <<<"$result")")
    result=$(TARVEL_FILES_AT_ONCE=2 through_windows $index)
    two+=("$(awk '/^convert:/ {print $2}' <<<"$result")")
    busy2+=("$(awk '/^cores busy:/ {print $3}' <<<"$result")")
  done
  m1=$(printf '%s\n' "${one[@]}" | median)
  m2=$(printf '%s\n' "${two[@]}" | median)
  row "batch of ten, $f: 2 at once / 1 at a time" "$m2 s" "$m1 s" "$(ratio "$m2" "$m1")" "<= 0.63"
  b1=$(printf '%s\n' "${busy1[@]}" | median)
  b2=$(printf '%s\n' "${busy2[@]}" | median)
  row "cores busy over the batch, $f" "$b2" "$b1" "$b2" ">= 0.8"
  index=$((index + 1))
done
bare_ten() {
  rm -rf "$work/plain" && mkdir -p "$work/plain"
  for c in "${clips[@]}"; do format=avi input=$c output=$work/plain/${c##*/} convert ffmpeg; done
}
bare_probes() { for c in "${clips[@]}"; do bare_probe ffprobe "$c"; done; }
conv=() bare=() add=() probes=() before=() after=()
for ((i = 0; i < runs; i++)); do
  # The Add probes two files at once, as on any machine of two cores.
  result=$(TARVEL_FILES_AT_ONCE=2 through_windows)
  add+=("$(awk '/^add:/ {print $2}' <<<"$result")")
  result=$(TARVEL_FILES_AT_ONCE=1 through_windows)
  conv+=("$(awk '/^convert:/ {print $2}' <<<"$result")")
  before+=("$(awk '/^memory after add:/ {print $4}' <<<"$result")")
  after+=("$(awk '/^memory after convert:/ {print $4}' <<<"$result")")
  bare+=("$(seconds bare_ten)")
  probes+=("$(seconds bare_probes)")
done
for pair in "ten clips converted one at a time:conv:bare:<= 1.05" "ten clips added (probed two at once):add:probes:<= 1.3"; do
  IFS=: read -r name a b goal <<<"$pair"
  declare -n xs=$a ys=$b
  ma=$(printf '%s\n' "${xs[@]}" | median)
  mb=$(printf '%s\n' "${ys[@]}" | median)
  row "$name, host" "$ma s" "$mb s" "$(ratio "$ma" "$mb")" "$goal"
  unset -n xs ys
done
ma=$(printf '%s\n' "${after[@]}" | median)
mb=$(printf '%s\n' "${before[@]}" | median)
row "converter's memory, after the batch / the Add" "$ma MiB" "$mb MiB" "$(ratio "$ma" "$mb")" "<= 1.1"

# What a file's own cost through the converter is made of: a program's
# start and end under Wine, started as the converter starts the bridge.
starter=$(winpath "$root/build/win/bench/process_start.exe")
started() { wine "$root/build/win/bench/process_start.exe" $((runs * 5)) "$@" 2>/dev/null | tr -d '\r'; }
empty=$(started "$starter" --empty)
message=$(started "$starter" --message)
bridge=$(started "$(winpath "$root/dist/tarvelenc.exe")")
row "a start: one window message / nothing" "$message ms" "$empty ms" "$(ratio "$message" "$empty")" ""
row "a start: the bridge, no arguments / nothing" "$bridge ms" "$empty ms" "$(ratio "$bridge" "$empty")" ""

# Start-up.
result=$(wine "$root/build/win/bench/startup_time.exe" $((runs * 3)) "$(winpath "$root/dist/TarvelVideoConverter.exe")" \
  "$(winpath "$root/build/win/bench/minimal_window.exe")" 2>/dev/null | tr -d '\r')
main=$(awk 'NR == 1 {print $2}' <<<"$result")
minimal=$(awk 'NR == 2 {print $2}' <<<"$result")
row "start-up: main window / minimal window" "$main ms" "$minimal ms" "$(ratio "$main" "$minimal")" "<= 1.3"

# The CPU of what only waits while FFmpeg converts.
cpu=$(bash "$root/bench/encoder_cpu.sh" 120 2>/dev/null)
for role in "converter's encoder wait" "bridge (tarvelenc.exe)" "wine server"; do
  share=$(awk -v r="$role:" 'index($0, r) == 1 {for (i = 1; i <= NF; i++) if ($i == "cpu") print $(i + 1)}' <<<"$cpu")
  row "CPU while converting, $role" "${share:-?} %" "" "" ""
done
