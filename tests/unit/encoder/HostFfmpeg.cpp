#include "HostFfmpeg.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hostffmpeg {

std::string Run(const std::vector<std::string>& argv) {
    char errorsPath[] = "/tmp/tarvel-errors-XXXXXX";
    const int errors = mkstemp(errorsPath);
    int out[2];
    if (errors < 0 || pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return "";
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(errors, 2);
        close(out[0]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream errorText(errorsPath);
    const std::string messages((std::istreambuf_iterator<char>(errorText)), std::istreambuf_iterator<char>());
    close(errors);
    unlink(errorsPath);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& a : argv) line += a + " ";
        ADD_FAILURE() << line << "\n" << messages;
        return "";
    }
    return output;
}

void Convert(const std::vector<std::string>& options, const std::string& input, const std::string& output,
             tarvelenc::Letterbox letterbox, int frames) {
    const tarvelenc::Translation t = tarvelenc::TranslateToFfmpeg(options, input, output, "/dev/null", letterbox);
    ASSERT_TRUE(t.ok) << t.error;
    std::vector<std::string> argv = {"ffmpeg"};
    argv.insert(argv.end(), t.arguments.begin(), t.arguments.end() - 1);
    if (frames > 0) argv.insert(argv.end(), {"-frames:v", std::to_string(frames)});
    argv.push_back(t.arguments.back());
    Run(argv);
}

Picture FirstPicture(const std::string& path) {
    Picture p;
    const std::string fields = Run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                    "stream=width,height,sample_aspect_ratio", "-of", "default=nw=1", path});
    int sarNum = 0, sarDen = 0;
    for (const char* line = fields.c_str(); *line; ) {
        std::sscanf(line, "width=%d", &p.width);
        std::sscanf(line, "height=%d", &p.height);
        std::sscanf(line, "sample_aspect_ratio=%d:%d", &sarNum, &sarDen);
        const char* next = std::strchr(line, '\n');
        if (!next) break;
        line = next + 1;
    }
    if (sarNum > 0 && sarDen > 0) p.pixelAspect = static_cast<double>(sarNum) / sarDen;
    const std::string raw = Run({"ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-frames:v", "1",
                                 "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    p.luma.assign(raw.begin(), raw.end());
    EXPECT_EQ(p.luma.size(), static_cast<size_t>(p.width) * p.height) << path;
    if (p.luma.size() != static_cast<size_t>(p.width) * p.height) p.luma.assign(static_cast<size_t>(p.width) * p.height, 0);
    return p;
}

Box BrightBox(const Picture& p, uint8_t threshold) {
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.luma[static_cast<size_t>(y) * p.width + x] > threshold) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {right - left + 1, bottom - top + 1};
}

double ShownShape(const Picture& p, const Box& b) {
    return b.height > 0 ? b.width * p.pixelAspect / b.height : 0;
}

ScratchFolder::ScratchFolder() {
    char path[] = "/tmp/tarvel-test-XXXXXX";
    m_path = mkdtemp(path) ? path : "/tmp";
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (m_path != "/tmp") std::filesystem::remove_all(m_path, ignored);
}

}  // namespace hostffmpeg
