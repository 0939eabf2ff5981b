#!/usr/bin/env bash
# The installer made from dist/, in a Wine prefix of its own: silent install,
# shortcut and Uninstall entry, conversions by the installed bridge with the
# bundled FFmpeg (an AV1 source among them), an install over it that keeps
# option.ini, and a silent uninstall that removes the program and nothing else.
#   installer_test.sh WORK_FOLDER
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(realpath -m "$1")/installer-test
rm -rf "$work"
mkdir -p "$work"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }
not() { ! "$@"; }

"$root/scripts/package" --no-build --only setup --out "$work/package" || { echo "FAIL: no installer"; exit 1; }
setup=$(ls "$work"/package/TarvelVideoConverter-*-setup.exe)
version=$(sed -n 's/^Version=//p' "$root/res/version.ini" | tr -d '\r')

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null' EXIT
wineserver -p60 </dev/null >/dev/null 2>&1
wine wineboot -i </dev/null >/dev/null 2>&1

winvar() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
instdir="$(winepath -u "$(winvar LOCALAPPDATA)" 2>/dev/null)/Programs/Tarvel Video Converter"
shortcut="$(winepath -u "$(winvar APPDATA)" 2>/dev/null)/Microsoft/Windows/Start Menu/Programs/Tarvel Video Converter.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TarvelVideoConverter'
regvalue() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v k="$1" '$1 == k { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
install() { wine "$setup" /S </dev/null >/dev/null 2>&1; }
installed() { wine reg query "$key" </dev/null >/dev/null 2>&1; }
profile_kept() { wine reg query 'HKCU\Software\Tarvel\Tarvel Video Converter' </dev/null >/dev/null 2>&1; }
uninstall() {
  wine "$instdir/uninstall.exe" /S </dev/null >/dev/null 2>&1
  # The uninstaller works from a copy of itself and returns at once; the
  # Uninstall entry is the last thing it removes.
  for _ in $(seq 120); do installed || return 0; sleep 0.5; done
}
# The files of dist/, as the installer must lay them out: not the settings
# and lists a run of the program from dist/ leaves there.
shipped() {
  (cd "$root/dist" && find . -type f ! -name option.ini ! -name 'job list*' ! -name working.txt | sed 's|^\./||' | sort)
}
same_as_dist() { shipped | while read -r f; do cmp -s "$root/dist/$f" "$instdir/$f" || return 1; done; }

echo "== Silent install"
install
check "the installer ends well" test $? -eq 0
check "every file of dist/ installed as it is" same_as_dist
check "the uninstaller beside them" test -f "$instdir/uninstall.exe"
check "no option.ini shipped" test ! -e "$instdir/option.ini"
check "the Start-menu shortcut" test -f "$shortcut"
check "DisplayName" test "$(regvalue DisplayName)" = "Tarvel Video Converter"
check "DisplayVersion from version.ini" test "$(regvalue DisplayVersion)" = "$version"
check "Publisher" test -n "$(regvalue Publisher)"
check "DisplayIcon names the program" grep -q 'TarvelVideoConverter.exe' <<<"$(regvalue DisplayIcon)"
size_kb=$(( $(regvalue EstimatedSize) ))
check "EstimatedSize about the files' size ($size_kb KB)" \
  test "$size_kb" -gt $(( $(du -sk "$root/dist" | cut -f1) * 9 / 10 ))

echo "== The installed bridge converts with the bundled FFmpeg"
clips=$work/clips
mkdir -p "$clips"
picture=(-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=duration=2 -ac 2)
ffmpeg -nostdin -v error "${picture[@]}" -c:v mpeg4 -c:a pcm_s16le -shortest "$clips/clip.avi"
# AV1 with Opus, as web video comes: the bundled FFmpeg reads it with dav1d.
ffmpeg -nostdin -v error "${picture[@]}" -c:v libaom-av1 -cpu-used 8 -c:a libopus -shortest "$clips/clip.webm"
win() { winepath -w "$1" 2>/dev/null; }
stream() { ffprobe -v error -select_streams "$1" -show_entries "stream=$2" -of csv=p=0 "$clips/$3"; }
for source in clip.avi clip.webm; do
  out=${source%.*}-out.avi
  TARVELENC_RUNNER=bundled wine "$instdir/tarvelenc.exe" "$(win "$clips/$source")" -o "$(win "$clips/$out")" \
    -oac mp3lame -lameopts vbr=3:br=128 -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800 -ffourcc DX50 \
    -of avi 0 0 </dev/null >/dev/null 2>&1
  check "$source: the bridge ends well" test $? -eq 0
  check "$source: the output's video is DX50" test "$(stream v codec_name,codec_tag_string "$out")" = "mpeg4,DX50"
  check "$source: the output's sound is MP3" test "$(stream a codec_name "$out")" = "mp3"
  check "$source: the output lasts the clip's 2 s" \
    awk -v d="$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$clips/$out")" 'BEGIN { exit !(d > 1.9 && d < 2.1) }'
done

echo "== A second install keeps the user's option.ini"
printf '[Settings]\r\nOutputFormat=7\r\n' >"$instdir/option.ini"
cp "$instdir/option.ini" "$work/option.ini"
install
check "the second install ends well" test $? -eq 0
check "option.ini as the user left it" cmp -s "$instdir/option.ini" "$work/option.ini"
check "every file of dist/ still there" same_as_dist

echo "== Silent uninstall"
# The lists the program keeps beside itself go with it, as option.ini does.
for f in "job list.txt" "job list 2.txt" "job list.txt.unreadable" working.txt; do echo kept >"$instdir/$f"; done
wine reg add 'HKCU\Software\Tarvel\Tarvel Video Converter\Tip' /v StartUp /t REG_DWORD /d 1 /f </dev/null >/dev/null 2>&1
uninstall
check "the program folder is gone" test ! -e "$instdir"
check "the shortcut is gone" test ! -e "$shortcut"
check "the Uninstall entry is gone" not installed
check "the program's own registry key is gone" not profile_kept
check "the converted clip is where it was" test -s "$clips/clip-out.avi"
check "so is its source" test -s "$clips/clip.avi"

echo "== Uninstall leaves the user's own files"
install
mkdir -p "$instdir/licenses/mine"
echo "my notes" >"$instdir/notes.txt"
echo "mine" >"$instdir/licenses/mine/keep.txt"
uninstall
left=$(cd "$instdir" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
check "only the user's files are left ($left)" test "$left" = "./licenses/mine/keep.txt ./notes.txt "

[ $failures -eq 0 ] && echo "All installer checks passed." || echo "$failures installer check(s) failed."
exit $(( failures > 0 ))
