# Sourced by the benchmarks: the command the bridge runs for the default
# settings of $format (avi unless set) and a 640x480, 25 fps source, without
# the bridge and its progress report. Needs build/native's argument_text.
#   convert PROGRAM...   with $input and $output set
convert() {
  local a i
  mapfile -t a < <("$root/build/native/bench/argument_text" --ffmpeg "${format:-avi}" "$input" "$output" 640 480 25)
  for i in "${!a[@]}"; do [ "${a[i]:-}" = -progress ] && unset 'a[i]' 'a[i+1]'; done
  "$@" "${a[@]}" >/dev/null
}
