#include "HostTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace hosttools {

using tarvelenc::Tool;

tarvelenc::ToolRunner& Tools() {
    // The host's tools whichever runner the bridge under test uses.
    static std::unique_ptr<tarvelenc::ToolRunner> tools = tarvelenc::MakeToolRunner(tarvelenc::RunnerKind::Host);
    return *tools;
}

std::string HostTool(Tool tool, const std::vector<std::string>& arguments) {
    std::string output;
    const auto run = Tools().Capture(tool, arguments, output, 120000);
    EXPECT_TRUE(run.Succeeded()) << "host tool failed with " << run.exitCode;
    return output;
}

void MakeClip(const std::string& path, const std::string& video, const std::string& audio,
              const std::vector<std::string>& codecs) {
    std::vector<std::string> a = {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", video};
    if (!audio.empty()) a.insert(a.end(), {"-f", "lavfi", "-i", audio, "-ac", "2"});
    a.insert(a.end(), codecs.begin(), codecs.end());
    a.insert(a.end(), {"-shortest", Tools().ToolPath(path)});
    HostTool(Tool::Ffmpeg, a);
}

ProbedFile ProbeOutput(const std::string& path) {
    const std::string text = HostTool(
        Tool::Ffprobe,
        {"-v", "error", "-show_entries",
         "format=format_name:stream=codec_type,codec_name,codec_tag_string,width,height,r_frame_rate,sample_rate,channels",
         "-of", "compact", Tools().ToolPath(path)});
    ProbedFile probed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        Fields fields;
        std::istringstream items(line);
        std::string kind;
        std::getline(items, kind, '|');
        for (std::string item; std::getline(items, item, '|');) {
            const size_t eq = item.find('=');
            if (eq != std::string::npos) fields[item.substr(0, eq)] = item.substr(eq + 1);
        }
        Fields* target = kind == "format"                   ? &probed.format
                         : fields["codec_type"] == "video" ? &probed.video
                         : fields["codec_type"] == "audio" ? &probed.audio
                                                            : nullptr;
        if (target && target->empty()) *target = fields;
    }
    return probed;
}

}  // namespace hosttools
