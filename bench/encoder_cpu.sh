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

source "$root/bench/wine_prefix.sh" cpu

ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=$length \
  -f lavfi -i sine=frequency=1000:sample_rate=48000:duration=$length -ac 2 \
  -c:v mpeg4 -q:v 4 -c:a pcm_s16le -shortest "$work/clip.avi"
source "$root/bench/measure.sh"

ticks=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks; 0 once it is gone.
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Context switches of every thread of a process; 0 once it is gone.
switches_of() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'; }

# This prefix's server: the one working in the folder Wine names after the prefix.
server_dir=server-$(stat -c '%d %i' "$WINEPREFIX" | awk '{printf "%x-%x", $1, $2}')
server=
for pid in $(pgrep -u "$(id -u)" wineserver); do
  case $(readlink "/proc/$pid/cwd") in */"$server_dir") server=$pid ;; esac
done
[ -n "$server" ] || { echo "no wine server for $WINEPREFIX" >&2; exit 1; }

wine "$root/build/win/bench/encoder_wait_cpu.exe" "$(winpath "$dist")" "$(winpath "$work/clip.avi")" \
  "$(winpath "$work/out.avi")" 640 480 25 >"$work/result.txt" &
waiter=$!
# The last sample of each process, and one taken once the conversion runs:
# their difference is the steady state, without the start-up of Wine processes.
declare -A first last
sample() {  # role pattern
  local pid
  case $2 in
    [0-9]*) pid=$2 ;;
    *) pid=$(pgrep -n -u "$(id -u)" -f "$2" || true) ;;
  esac
  [ -n "$pid" ] || return 0
  local now cpu n
  now=$(date +%s.%N) cpu=$(cpu_of "$pid") n=$(switches_of "$pid")
  [ "$cpu" -gt 0 ] || return 0
  [ -n "${first[$1]:-}" ] || { [ -e "$work/converting" ] && first[$1]="$now $cpu $n"; }
  last[$1]="$now $cpu $n"
}
while kill -0 "$waiter" 2>/dev/null; do
  # The conversion runs once FFmpeg has written a position twice.
  [ -e "$work/converting" ] || [ "$(cat "$WINEPREFIX"/drive_c/users/*/Temp/tarvelenc-*{/,.}progress 2>/dev/null |
    grep -c '^progress=')" -lt 2 ] || touch "$work/converting"
  # The bridge and the waiter of this prefix: their command lines name this run's clip.
  sample bridge "tarvelenc.exe.*${work##*/}"
  sample wait "encoder_wait_cpu.exe.*${work##*/}"
  sample server "$server"
  sleep 0.2
done
wait "$waiter" || true
cat "$work/result.txt"
steady() {  # role label
  [ -n "${first[$1]:-}" ] || { echo "$2: no steady-state sample"; return; }
  awk -v a="${first[$1]}" -v b="${last[$1]}" -v t="$ticks" -v label="$2" 'BEGIN {
    split(a, x, " "); split(b, y, " "); w = y[1] - x[1]
    printf "%-32s cpu %6.2f %%, wake-ups %5.0f /s (over %.1f s)\n", label ":", 100 * (y[2] - x[2]) / t / w, (y[3] - x[3]) / w, w
  }'
}
echo "while FFmpeg converts:"
steady wait "converter's encoder wait"
steady bridge "bridge (tarvelenc.exe)"
steady server "wine server"
