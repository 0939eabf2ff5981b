# Sourced by the benchmarks: a work folder and a Wine prefix of their own,
# the prefix's server kept alive so that Wine's start-up is not what is
# measured; both go at exit.   source bench/wine_prefix.sh NAME
work=$(mktemp -d "/tmp/tarvel-$1.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
