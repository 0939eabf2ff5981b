#!/usr/bin/env bash
# How long the host's ffmpeg outlives a bridge that is ended mid-file, and
# which of the bridge's temporary files stay behind, for each way the bridge
# can end under Wine: kill -9 of its Wine process, TerminateProcess (taskkill
# /f), and the whole prefix ended (wineserver -k).
# Needs scripts/build first. Usage: bench/bridge_lifetime.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

work=$(mktemp -d /tmp/tarvel-lifetime.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TARVELENC_RUNNER=host
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
temp=$WINEPREFIX/drive_c/users/$(id -un)/Temp

# Long enough that no conversion ends by itself while it is measured.
ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=900 -c:v mpeg4 -q:v 20 "$work/clip.avi"
source "$root/bench/measure.sh"
now() { date +%s.%N; }

end_bridge() {
  case $1 in
    kill-9) kill -KILL "$(pgrep -n -u "$(id -u)" -f "tarvelenc.exe.*${work##*/}")" ;;
    terminate) wine taskkill /f /im tarvelenc.exe >/dev/null 2>&1 ;;
    wineserver-k) wineserver -k ;;
  esac
}

printf '%-13s %18s  %s\n' ending "ffmpeg lived on" "temporary files left after 5 s"
for how in kill-9 terminate wineserver-k; do
  wineserver -p
  wine "$root/build/win/bench/encoder_wait_cpu.exe" "$(winpath "$root/dist")" "$(winpath "$work/clip.avi")" \
    "$(winpath "$work/$how.avi")" 640 480 25 >/dev/null 2>&1 &
  waiter=$!
  ffmpeg_pid=
  for ((i = 0; i < 600; i++)); do
    ffmpeg_pid=$(pgrep -n -u "$(id -u)" -f "^/usr/bin/ffmpeg .*${work##*/}/clip.avi" || true)
    [ -n "$ffmpeg_pid" ] && break
    sleep 0.1
  done
  [ -n "$ffmpeg_pid" ] || { echo "no ffmpeg started" >&2; exit 1; }
  sleep 2
  t0=$(now)
  end_bridge "$how"
  while kill -0 "$ffmpeg_pid" 2>/dev/null && [ "$(awk -v a="$t0" -v b="$(now)" 'BEGIN {print b - a < 60}')" = 1 ]; do
    sleep 0.02
  done
  lived=$(awk -v a="$t0" -v b="$(now)" 'BEGIN {printf "%.2f s", b - a}')
  kill -0 "$ffmpeg_pid" 2>/dev/null && { lived=">60 s"; kill -KILL "$ffmpeg_pid"; }
  sleep 5
  left=$(cd "$temp" && ls -A | grep '^tarvelenc' | tr '\n' ' ' || true)
  printf '%-13s %18s  %s\n' "$how" "$lived" "${left:-none}"
  kill "$waiter" 2>/dev/null || true
  wait "$waiter" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "${temp:?}"/tarvelenc*
done
