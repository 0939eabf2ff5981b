# Sourced by the benchmarks: the command the bridge runs for the default AVI
# settings and a 640x480, 25 fps source, without the bridge.
#   convert PROGRAM...   with $input and $output set
convert() {
  "$@" -nostdin -v error -y -i "$input" -map 0:v:0 -map '0:a:0?' \
    -c:v mpeg4 -b:v 1000k -qmin 1 -qmax 31 -mbd bits -vtag DX50 -sws_flags bicubic -r 25 \
    -c:a libmp3lame -b:a 128k -af volume=0dB -ac 2 -f avi "$output"
}
