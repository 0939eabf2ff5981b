#!/usr/bin/env bash
# CPU and wake-ups while one 640x480 clip (300 s, or the seconds given) converts
# to AVI: the converter's encoder wait (build/win/bench/encoder_wait_cpu.exe,
# which waits exactly as the converter does), the bridge tarvelenc.exe and the
# Wine server, against the wall time. Wake-ups are the context switches of
# all the process's threads. Needs scripts/build first.
# Usage: bench/encoder_cpu.sh [seconds] [program folder, default dist/]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
length=${1:-300}
dist=$(cd "${2:-dist}" && pwd)

work=$(mktemp -d /tmp/tarvel-cpu.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1

ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=$length \
  -f lavfi -i sine=frequency=1000:sample_rate=48000:duration=$length -ac 2 \
  -c:v mpeg4 -q:v 4 -c:a pcm_s16le -shortest "$work/clip.avi"
winpath() { echo "Z:${1//\//\\}"; }

ticks=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks; 0 once it is gone.
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
server=$(pgrep -n -u "$(id -u)" -f "wineserver" || true)
server_before=$(cpu_of "${server:-0}")

# Context switches of every thread of a process; 0 once it is gone.
switches_of() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'; }
server_switches_before=$(switches_of "${server:-0}")

wine "$root/build/win/bench/encoder_wait_cpu.exe" "$(winpath "$dist")" "$(winpath "$work/clip.avi")" \
  "$(winpath "$work/out.avi")" 640 480 25 >"$work/result.txt" &
waiter=$!
bridge_cpu=0 bridge_switches=0 wait_switches=0
while kill -0 "$waiter" 2>/dev/null; do
  # The bridge and the waiter of this prefix: their command lines name this run's clip.
  for pid in $(pgrep -u "$(id -u)" -f "tarvelenc.exe.*${work##*/}" || true); do
    c=$(cpu_of "$pid") n=$(switches_of "$pid")
    [ "$c" -gt "$bridge_cpu" ] && bridge_cpu=$c
    [ "$n" -gt "$bridge_switches" ] && bridge_switches=$n
  done
  for pid in $(pgrep -u "$(id -u)" -f "encoder_wait_cpu.exe.*${work##*/}" || true); do
    n=$(switches_of "$pid")
    [ "$n" -gt "$wait_switches" ] && wait_switches=$n
  done
  sleep 0.2
done
wait "$waiter" || true
server_after=$(cpu_of "${server:-0}")
server_switches=$(($(switches_of "${server:-0}") - server_switches_before))
cat "$work/result.txt"
wall=$(awk '/^wall:/ {print $2}' "$work/result.txt")
awk -v b="$bridge_cpu" -v s="$((server_after - server_before))" -v t="$ticks" -v w="$wall" \
  -v bn="$bridge_switches" -v wn="$wait_switches" -v sn="$server_switches" 'BEGIN {
    printf "bridge cpu (tarvelenc.exe, without ffmpeg): %.2f s (%.2f %% of the wall time)\n", b / t, 100 * b / t / w
    printf "wine server cpu: %.2f s (%.2f %%)\n", s / t, 100 * s / t / w
    printf "wake-ups per second: bridge %.0f, converter wait %.0f, wine server %.0f\n", bn / w, wn / w, sn / w
  }'
