# How the engine is built: zlib, LAME, x264, x265, SVT-AV1, zimg and dav1d
# as static libraries, then FFmpeg (GPL v2 or later) with them, cross-compiled with
# mingw-w64. Sourced by packaging/build-engine, which calls build_engine with
# the folder holding each unpacked source package under its name; a change
# here builds the engine anew.

host=x86_64-w64-mingw32

# Runs a step with its output in a log; on failure shows the log's end.
quietly() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { tail -30 "$log" >&2; echo "build-engine: error: see $log" >&2; return 1; }
}

# build_engine WORK SOURCES OUT
build_engine() {
  local work=$1 out=$3
  local zlib=$2/zlib lame=$2/lame x264=$2/x264 x265=$2/x265 svtav1=$2/svt-av1 zimg=$2/zimg dav1d=$2/dav1d
  local ffmpeg=$2/ffmpeg
  local prefix=$work/prefix jobs
  jobs=$(nproc)
  mkdir -p "$prefix/lib" "$prefix/include" "$out/licenses"
  # Reproducible: no build date in the executables, and the build folder is
  # the same on every machine.
  export SOURCE_DATE_EPOCH=1700000000
  local cflags="-O2"

  say "zlib"
  # Debian's source leaves out zlib's Windows makefiles; the library is these files.
  mkdir -p "$zlib/obj"
  local part
  for part in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
    trees uncompr zutil; do
    quietly "$work/zlib.log" "$host-gcc" $cflags -c "$zlib/$part.c" -o "$zlib/obj/$part.o"
  done
  "$host-ar" rcs "$prefix/lib/libz.a" "$zlib"/obj/*.o
  cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"

  say "LAME"
  # Without CFLAGS LAME's build compiles with -O0.
  (cd "$lame" && quietly "$work/lame.log" env CFLAGS="$cflags" ./configure --host=$host --prefix="$prefix" \
      --disable-shared --enable-static --disable-frontend --disable-decoder --disable-gtktest &&
    quietly "$work/lame.log" make -j"$jobs" && quietly "$work/lame.log" make install)

  say "x264"
  # 8-bit only: the MP4 format writes 8-bit 4:2:0, which every player takes.
  (cd "$x264" && quietly "$work/x264.log" ./configure --host=$host --cross-prefix="$host-" --prefix="$prefix" \
      --enable-static --disable-cli --disable-opencl --bit-depth=8 &&
    quietly "$work/x264.log" make -j"$jobs" && quietly "$work/x264.log" make install)

  cat >"$work/mingw.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc)
set(CMAKE_CXX_COMPILER $host-g++)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$host)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOF
  local cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib)

  say "x265"
  # H.265 for MP4, 8-bit only as x264. The library is C++: FFmpeg links it
  # with the static C++ runtime, not the DLLs its pkg-config file names.
  (quietly "$work/x265.log" cmake -S "$x265/source" -B "$x265/out" "${cmake_cross[@]}" -DENABLE_SHARED=OFF \
      -DENABLE_CLI=OFF -DHIGH_BIT_DEPTH=OFF -DENABLE_ASSEMBLY=ON &&
    quietly "$work/x265.log" ninja -C "$x265/out" -j"$jobs" install &&
    sed -i 's/^Libs.private:.*/Libs.private: -lstdc++/' "$prefix/lib/pkgconfig/x265.pc")

  say "SVT-AV1"
  # AV1 for MP4: the encoder alone.
  (quietly "$work/svt-av1.log" cmake -S "$svtav1" -B "$svtav1/out" "${cmake_cross[@]}" -DBUILD_SHARED_LIBS=OFF \
      -DBUILD_APPS=OFF -DBUILD_DEC=OFF -DBUILD_TESTING=OFF &&
    quietly "$work/svt-av1.log" ninja -C "$svtav1/out" -j"$jobs" install)

  say "zimg"
  # Tone-maps HDR sources to ordinary video (FFmpeg's zscale). Debian's
  # source comes without its generated build files.
  (cd "$zimg" && quietly "$work/zimg.log" ./autogen.sh &&
    quietly "$work/zimg.log" env CXXFLAGS="$cflags" ./configure --host=$host --prefix="$prefix" \
      --disable-shared --enable-static &&
    quietly "$work/zimg.log" make -j"$jobs" && quietly "$work/zimg.log" make install)

  say "dav1d"
  # AV1, which FFmpeg 5.1 decodes only with hardware otherwise: the library
  # alone, at the two bit depths FFmpeg takes.
  cat >"$work/mingw.meson" <<EOF
[binaries]
c = '$host-gcc'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  (cd "$dav1d" && quietly "$work/dav1d.log" meson setup build --cross-file "$work/mingw.meson" --prefix="$prefix" \
      --libdir=lib --buildtype=release --default-library=static -Dbitdepths=8,16 -Denable_tools=false \
      -Denable_tests=false -Denable_examples=false -Denable_docs=false -Dxxhash_muxer=disabled &&
    quietly "$work/dav1d.log" ninja -C build -j"$jobs" install)

  say "FFmpeg"
  # Every decoder, demuxer and parser, so that any file a user has can be
  # read; only the encoders, muxers, filters and protocols the bridge uses.
  local encoders=mpeg4,mpeg1video,mpeg2video,wmv2,msmpeg4v2,msmpeg4v3,libx264,libmp3lame,ac3,mp2,wmav1,wmav2,aac
  encoders=$encoders,pcm_s16le,movtext,libx265,libsvtav1
  local muxers=avi,mpeg1system,mpeg1vcd,mpeg2vob,mpeg2svcd,mpeg2dvd,asf,mp4,null
  local filters=scale,pad,setsar,setdar,crop,format,null,fps,transpose,hflip,vflip,rotate,yadif,bwdif,setpts
  filters=$filters,settb,volume,aresample,aformat,anull,asetpts,pan,apad,atrim,trim,adelay,zscale,tonemap
  (cd "$ffmpeg" && quietly "$work/ffmpeg.log" env PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" ./configure \
      --arch=x86_64 --target-os=mingw32 --cross-prefix="$host-" --pkg-config=pkg-config \
      --pkg-config-flags=--static --extra-cflags="-I$prefix/include" --extra-ldflags="-L$prefix/lib -static" \
      --enable-gpl --enable-libx264 --enable-libx265 --enable-libsvtav1 --enable-libmp3lame --enable-libzimg \
      --enable-libdav1d --enable-zlib \
      --enable-w32threads --disable-autodetect --disable-shared --enable-static --disable-debug --disable-doc \
      --disable-ffplay --disable-network --disable-devices --disable-hwaccels \
      --disable-encoders --enable-encoder="$encoders" --disable-muxers --enable-muxer="$muxers" \
      --disable-filters --enable-filter="$filters" --disable-protocols --enable-protocol=file,pipe &&
    quietly "$work/ffmpeg.log" make -j"$jobs" ffmpeg.exe ffprobe.exe)

  local tool
  for tool in ffmpeg ffprobe; do "$host-strip" -o "$out/$tool.exe" "$ffmpeg/$tool.exe"; done
  # Each library's own licence and notices, as its source gives them.
  cat "$ffmpeg/LICENSE.md" "$ffmpeg/CREDITS" >"$out/licenses/FFmpeg-LICENSE.txt"
  cp "$x264/COPYING" "$out/licenses/x264-COPYING.txt"
  cp "$x265/COPYING" "$out/licenses/x265-COPYING.txt"
  cat "$svtav1/LICENSE.md" "$svtav1/PATENTS.md" >"$out/licenses/SVT-AV1-LICENSE.txt"
  cp "$lame/COPYING" "$out/licenses/LAME-COPYING.txt"
  cp "$zimg/COPYING" "$out/licenses/zimg-COPYING.txt"
  cp "$dav1d/COPYING" "$out/licenses/dav1d-COPYING.txt"
  sed -n '/^  Copyright (C)/,/^\*\//p' "$zlib/zlib.h" >"$out/licenses/zlib-LICENSE.txt"
}
