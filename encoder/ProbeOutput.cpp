#include "ProbeOutput.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "OptionText.h"

namespace tarvelenc {

std::vector<std::string> ProbeArguments(const std::string& input, ProbeReach reach) {
    // Decoding what is read tells a file with a plausible header but nothing
    // or garbage behind it from a real one; the first frame holds what HDR
    // video says of its light.
    return {"-v", "error", "-select_streams", "v:0", "-read_intervals",
            reach == ProbeReach::FirstPacket ? "%+#1" : "%+3", "-count_packets", "-count_frames", "-show_entries",
            "stream=width,height,sample_aspect_ratio,avg_frame_rate,r_frame_rate,duration,nb_frames,nb_read_packets,"
            "nb_read_frames,field_order,color_transfer,color_primaries:"
            "stream_side_data=rotation,max_content,max_luminance:stream_tags=rotate:"
            "frame=interlaced_frame,top_field_first:frame_side_data=max_content,max_luminance:format=duration",
            "-of", "default", "file:" + input};
}

namespace {

double Rate(const std::string& text) {
    const size_t slash = text.find('/');
    double num = 0, den = 1;
    if (!ParseDecimal(text.substr(0, slash), num)) return 0;
    if (slash != std::string::npos && (!ParseDecimal(text.substr(slash + 1), den) || den <= 0)) return 0;
    return num > 0 ? num / den : 0;
}

// The width a picture of non-square pixels is shown at, rounded to an even
// number; a sample aspect that is missing, unknown (0:1) or absurd leaves
// the stored width.
long long ShownWidth(long long stored, const std::string& sampleAspect) {
    const size_t colon = sampleAspect.find(':');
    long long num = 0, den = 0;
    if (colon == std::string::npos || !ParsePositive(sampleAspect.substr(0, colon), num) ||
        !ParsePositive(sampleAspect.substr(colon + 1), den))
        return stored;
    const double shown = std::round(static_cast<double>(stored) * num / den / 2) * 2;
    return shown >= 2 && shown < 65536 ? static_cast<long long>(shown) : stored;
}

using Fields = std::map<std::string, std::string>;

// ffprobe's answer by section: the first stream's fields with its side data
// and tags, the first frame's with its side data, the container's; fields
// outside any section (a listing without them) stand apart, the first of
// each name kept.
struct Sections {
    Fields stream, frame, format, loose;
};

Sections ReadSections(const std::string& text) {
    Sections s;
    Fields* section = &s.loose;
    Fields* around = &s.loose;  // the section a side data section belongs to
    int streams = 0, frames = 0;
    for (std::string line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "[STREAM]") {
            section = around = ++streams == 1 ? &s.stream : nullptr;
        } else if (line == "[FRAME]") {
            section = around = ++frames == 1 ? &s.frame : nullptr;
        } else if (line == "[FORMAT]") {
            section = around = &s.format;
        } else if (line == "[SIDE_DATA]" || line == "[/SIDE_DATA]") {
            section = around;
        } else if (!line.empty() && line[0] == '[') {
            section = around = nullptr;
        } else if (section) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string name = line.substr(0, eq);
            if (section != &s.loose || !section->count(name)) (*section)[name] = line.substr(eq + 1);
        }
    }
    return s;
}

// The length the container states, which a file cut short keeps: MP4's and
// Matroska's durations, and AVI's frame count at its rate (FFmpeg scales the
// AVI's own durations down to what is left of a cut file). A stated length
// never shortens what the durations say, so a whole file keeps its own.
double StatedLength(const Fields& stream, const Fields& format) {
    const auto field = [](const Fields& f, const char* name) {
        const auto it = f.find(name);
        return it == f.end() ? std::string() : it->second;
    };
    double length = 0;
    if (!ParseDecimal(field(format, "duration"), length) || length <= 0) ParseDecimal(field(stream, "duration"), length);
    if (!(length > 0)) length = 0;
    long long frames = 0;
    const double rate = Rate(field(stream, "avg_frame_rate"));
    if (ParsePositive(field(stream, "nb_frames"), frames) && rate > 0) length = std::max(length, frames / rate);
    return length;
}

int32_t ClampInt32(double v) {
    if (!(v > 0)) return 0;
    return v >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(v);
}

}  // namespace

ProbeValues ParseProbeOutput(const std::string& text) {
    Sections sections = ReadSections(text);
    Fields& stream = sections.stream;
    Fields& format = sections.format;
    ProbeValues v;
    long long packets = 0, frames = 0;
    if (!ParsePositive(stream["nb_read_packets"], packets)) return v;
    if (!ParsePositive(stream["nb_read_frames"], frames)) {
        v.noPicture = true;
        return v;
    }
    const double duration = StatedLength(stream, format);
    if (duration > 0) v.durationSeconds = std::max<int32_t>(1, ClampInt32(std::floor(duration + 0.5)));
    long long w = 0, h = 0;
    if (ParsePositive(stream["width"], w)) w = ShownWidth(w, stream["sample_aspect_ratio"]);
    if (w > 0 && w < 65536) v.width = static_cast<int32_t>(w);
    if (ParsePositive(stream["height"], h) && h < 65536) v.height = static_cast<int32_t>(h);
    // A phone clip filmed upright is stored sideways with a rotation to show it by;
    // the shown shape is what the outputs keep.
    long long rotation = 0;
    if (!ParseInteger(stream["rotation"], rotation)) ParseInteger(stream["TAG:rotate"], rotation);
    if (rotation % 180 == 90 || rotation % 180 == -90) std::swap(v.width, v.height);
    double fps = Rate(stream["avg_frame_rate"]);
    if (fps <= 0) fps = Rate(stream["r_frame_rate"]);
    v.frameRateE7 = ClampInt32(std::floor(fps / kFrameRateUnit + 0.5));
    return v;
}

SourcePicture ParseSourcePicture(const std::string& text) {
    Sections sections = ReadSections(text);
    // The stream's own word comes first; a frame's only fills what it left out.
    Fields v = sections.loose;
    for (const Fields* f : {&sections.frame, &sections.stream})
        for (const auto& [name, value] : *f) v[name] = value;
    SourcePicture p;
    const std::string& order = v["field_order"];
    if (order == "tt" || order == "bt") {
        p.interlaced = true;
    } else if (order == "bb" || order == "tb") {
        p.interlaced = true;
        p.topFieldFirst = false;
    } else if (v["interlaced_frame"] == "1") {
        p.interlaced = true;
        p.topFieldFirst = v["top_field_first"] != "0";
    }
    if (v["color_transfer"] == "smpte2084") p.light = SourcePicture::Light::Pq;
    if (v["color_transfer"] == "arib-std-b67") p.light = SourcePicture::Light::Hlg;
    if (v["color_primaries"] != "unknown") p.primaries = v["color_primaries"];
    // The content's own brightest (MaxCLL) before the mastering display's.
    p.peakNits = Rate(v["max_content"]);
    if (p.peakNits <= 0) p.peakNits = Rate(v["max_luminance"]);
    p.duration = StatedLength(v, sections.format);
    p.frameRate = Rate(v["avg_frame_rate"]);
    if (p.frameRate <= 0) p.frameRate = Rate(v["r_frame_rate"]);
    return p;
}

}  // namespace tarvelenc
