// A stand-in for ffmpeg.exe beside the pipe-runner test.
//   echo ARGS...      prints each argument on a line of its own
//   count N [exit K]  prints a -progress block per second of N, 250 ms apart
//                     (FFmpeg writes one every 500 ms),
//                     then progress=end, and ends with K
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "echo") == 0) {
        for (int i = 2; i < argc; ++i) std::printf("%s\n", argv[i]);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "count") == 0) {
        const int n = std::atoi(argv[2]);
        for (int s = 0; s <= n; ++s) {
            std::printf("frame=%d\nout_time_us=%d000000\nprogress=continue\n", s * 25, s);
            std::fflush(stdout);
            Sleep(250);
        }
        std::printf("progress=end\n");
        return argc >= 5 ? std::atoi(argv[4]) : 0;
    }
    return 9;
}
