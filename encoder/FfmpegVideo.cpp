// The video side: encoder, rate control, aspect, scaling, padding and
// frame rate.
#include "FfmpegParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace tarvelenc {

bool ParseAspect(const std::string& text, double& shape) {
    const std::vector<std::string> parts = Split(text, '/');
    double num = 0, den = 1;
    if (parts.size() > 2 || !ParseDecimal(parts[0], num) || num <= 0 ||
        (parts.size() == 2 && (!ParseDecimal(parts[1], den) || den <= 0)))
        return false;
    shape = num / den;
    return true;
}

namespace {

// A constant rate factor within `most`, as the text gives it.
bool RateFactor(const SubOptions& options, const char* encoder, double most, Builder& b) {
    const auto crf = options.find("crf");
    if (crf == options.end()) return true;
    double v = 0;
    if (!ParseDecimal(crf->second, v) || v < 0 || v > most) return b.Fail(std::string("bad ") + encoder + " crf " + crf->second);
    b.Add({"-crf", crf->second});
    return true;
}

// x264's and x265's presets, by name.
bool NamedPreset(const SubOptions& options, const char* encoder, Builder& b) {
    const auto preset = options.find("preset");
    if (preset == options.end()) return true;
    const char* const known[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                 "medium",    "slow",      "slower",   "veryslow"};
    if (std::find(std::begin(known), std::end(known), preset->second) == std::end(known))
        return b.Fail(std::string("bad ") + encoder + " preset " + preset->second);
    b.Add({"-preset", preset->second});
    return true;
}

// x264 by constant rate factor (or a bit rate), in 8-bit 4:2:0 so that every
// player takes it.
bool X264(const Request& r, Builder& b) {
    b.Add({"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    if (!NamedPreset(r.x264, "x264", b)) return false;
    const auto profile = r.x264.find("profile");
    if (profile != r.x264.end()) {
        if (profile->second != "baseline" && profile->second != "main" && profile->second != "high")
            return b.Fail("bad x264 profile " + profile->second);
        b.Add({"-profile:v", profile->second});
    }
    if (!RateFactor(r.x264, "x264", 51, b)) return false;
    const auto bitrate = r.x264.find("bitrate");
    if (bitrate != r.x264.end()) {
        std::string rate;
        if (!BitRate(bitrate->second, rate)) return b.Fail("bad x264 bitrate " + bitrate->second);
        b.Add({"-b:v", rate});
    }
    return true;
}

// x265 in 8-bit 4:2:0, tagged hvc1 as Apple's players want it.
bool X265(const Request& r, Builder& b) {
    b.Add({"-c:v", "libx265", "-pix_fmt", "yuv420p", "-profile:v", "main", "-tag:v", "hvc1"});
    if (!NamedPreset(r.x265, "x265", b)) return false;
    // x265 writes its own notes to the console unless told.
    b.Add({"-x265-params", "log-level=error"});
    return RateFactor(r.x265, "x265", 51, b);
}

// SVT-AV1 in 8-bit 4:2:0; its presets run from 0, the slowest, to 13.
bool SvtAv1(const Request& r, Builder& b) {
    b.Add({"-c:v", "libsvtav1", "-pix_fmt", "yuv420p"});
    const auto preset = r.svtav1.find("preset");
    if (preset != r.svtav1.end()) {
        long long v = 0;
        if (!ParseInteger(preset->second, v) || v < 0 || v > 13) return b.Fail("bad svtav1 preset " + preset->second);
        b.Add({"-preset", preset->second});
    }
    // Flatter quantisation matrices: about a tenth smaller at the same SSIM
    // for no measurable time (bench/mp4_codecs.sh).
    b.Add({"-svtav1-params", "enable-qm=1:qm-min=0:qm-max=13"});
    return RateFactor(r.svtav1, "svtav1", 63, b);
}

}  // namespace

bool SquarePixels(const Request& r) {
    return r.ovc == "x264" || r.ovc == "x265" || r.ovc == "svtav1";
}

bool VideoCodec(const Request& r, Builder& b) {
    std::string rate;
    if (r.ovc == "copy") {
        b.Add({"-c:v", "copy"});
        return true;
    }
    if (r.ovc == "xvid") {
        // FFmpeg's own MPEG-4 Part 2 encoder in the manner of Xvid's defaults
        // (four motion vectors, AC prediction, trellis, rate-distortion macro-
        // blocks, two B-frames), tagged as Xvid: the engine carries no libxvid.
        b.Add({"-c:v", "mpeg4", "-vtag", "XVID", "-mbd", "rd", "-flags", "+mv4+aic", "-trellis", "1", "-bf", "2"});
        const auto bitrate = r.xvid.find("bitrate");
        if (bitrate != r.xvid.end()) {
            if (!BitRate(bitrate->second, rate)) return b.Fail("bad xvid bitrate " + bitrate->second);
            b.Add({"-b:v", rate});
        }
        const auto quant = r.xvid.find("fixed_quant");
        if (quant != r.xvid.end()) b.Add({"-q:v", quant->second});
        return true;
    }
    if (r.ovc == "x264") return X264(r, b);
    if (r.ovc == "x265") return X265(r, b);
    if (r.ovc == "svtav1") return SvtAv1(r, b);
    if (r.ovc != "lavc") return b.Fail("unknown video encoder " + r.ovc);

    const auto codec = r.lavc.find("vcodec");
    b.Add({"-c:v", codec == r.lavc.end() ? std::string("mpeg4") : codec->second});
    struct RateOption {
        const char* key;
        const char* ffmpeg;
    };
    const RateOption rates[] = {{"vbitrate", "-b:v"}, {"vrc_minrate", "-minrate"}, {"vrc_maxrate", "-maxrate"}};
    for (const RateOption& o : rates) {
        const auto it = r.lavc.find(o.key);
        if (it == r.lavc.end()) continue;
        if (!BitRate(it->second, rate)) return b.Fail(std::string("bad ") + o.key + " " + it->second);
        b.Add({o.ffmpeg, rate});
    }
    const auto buffer = r.lavc.find("vrc_buf_size");  // always kbit
    if (buffer != r.lavc.end()) {
        long long v = 0;
        if (!ParsePositive(buffer->second, v)) return b.Fail("bad vrc_buf_size " + buffer->second);
        b.Add({"-bufsize", std::to_string(v) + "k"});
    }
    const RateOption numbers[] = {{"vqmin", "-qmin"}, {"vqmax", "-qmax"}, {"vqscale", "-q:v"}, {"keyint", "-g"}};
    for (const RateOption& o : numbers) {
        const auto it = r.lavc.find(o.key);
        long long v = 0;
        if (it == r.lavc.end()) continue;
        if (!ParsePositive(it->second, v)) return b.Fail(std::string("bad ") + o.key + " " + it->second);
        b.Add({o.ffmpeg, std::to_string(v)});
    }
    if (r.lavc.count("vhq")) b.Add({"-mbd", "bits"});
    const auto mbd = r.lavc.find("mbd");
    if (mbd != r.lavc.end()) {
        const char* const modes[] = {"simple", "bits", "rd"};
        long long v = 0;
        if (!ParseInteger(mbd->second, v) || v < 0 || v > 2) return b.Fail("bad mbd " + mbd->second);
        b.Add({"-mbd", modes[v]});
    }
    const auto aspect = r.lavc.find("aspect");
    if (aspect != r.lavc.end()) {
        // FFmpeg reads "16/9" and "2.21/1" as the ratios they are.
        double shape = 0;
        if (!ParseAspect(aspect->second, shape)) return b.Fail("bad aspect " + aspect->second);
        b.Add({"-aspect", aspect->second});
    }
    return true;
}

namespace {

// MEncoder's size values: -3 keeps the shown aspect (`shownFromOther` works
// this side out from the other), -2 the stored one, -1 and 0 take the
// source's own size.
bool ScaleSize(const std::string& text, const char* source, const char* shownFromOther, std::string& size,
               bool& shown) {
    long long v = 0;
    if (!ParseInteger(text, v) || v < -3 || v > 16384) return false;
    shown = v == -3;
    size = v == -3 ? shownFromOther : v == -2 ? "-2" : v <= 0 ? source : std::to_string(v);
    return true;
}

// The shape a frame is shown at: the aspect it is flagged with, or its own
// size where its pixels are square.
bool ShownShape(const Request& r, long long width, long long height, double& shape) {
    const auto aspect = r.lavc.find("aspect");
    if (r.ovc != "lavc" || aspect == r.lavc.end()) {
        shape = height > 0 ? static_cast<double>(width) / height : 0;
        return shape > 0;
    }
    return ParseAspect(aspect->second, shape);
}

// Scaling that keeps the two fields of each frame apart.
std::string Interlaced(bool fields) { return fields ? ":interl=1" : ""; }

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// The source's shown picture (dar: after rotation, its pixels' shape
// included) fitted into a width x height frame shown at `shape`, and the
// rest black. Worked out in the shown shape, since a disc frame's pixels
// are not square.
std::string FitIntoFrame(long long width, long long height, double shape, bool fields) {
    const std::string w = std::to_string(width), h = std::to_string(height), d = Number(shape);
    // Kept fields need whole pairs of lines above the picture.
    return "scale=w='2*round(" + w + "*min(1,dar/" + d + ")/2)':h='2*round(" + h + "*min(1," + d + "/dar)/2)'" +
           Interlaced(fields) + ",pad=" + w + ":" + h + ":(ow-iw)/2:" + (fields ? "4*trunc((oh-ih)/8)" : "(oh-ih)/2") +
           ",setsar=" + Number(shape * height / width);
}

// With no frame size asked for, the frame is the source's shown picture in
// square pixels, grown on one side to the flagged shape: every MPEG stream
// can say that, and the shape "1/1" is then a square frame.
std::string PadToShape(double shape, bool fields) {
    const std::string d = Number(shape);
    return "scale=w='2*round(iw*sar/2)':h='2*round(ih/2)'" + Interlaced(fields) + ",setsar=1,"
           "pad=w='2*round(max(iw,ih*" + d + ")/2)':h='2*round(max(ih,iw/" + d + ")/2)':(ow-iw)/2:(oh-ih)/2";
}

}  // namespace

double FrameDuration(const Request& r) {
    const std::vector<std::string> parts = Split(r.ofps, '/');
    long long num = 0, den = 0;
    double fps = 0;
    if (parts.size() == 2 && ParsePositive(parts[0], num) && ParsePositive(parts[1], den))
        return static_cast<double>(den) / num;
    if (parts.size() == 1 && ParseDecimal(r.ofps, fps) && fps > 0 && fps < 1000) return 1 / fps;
    return 0;
}

namespace {

// The output rate as a filter: it keeps each frame at its time, where the
// output's rate option drifts from the sound by up to two frames.
bool FrameRateFilter(const Request& r, Builder& b, std::string& filter) {
    if (r.ofps.empty()) return true;
    const std::vector<std::string> parts = Split(r.ofps, '/');
    if (parts.size() == 2) {
        long long num = 0, den = 0;
        if (!ParsePositive(parts[0], num) || !ParsePositive(parts[1], den)) return b.Fail("bad -ofps " + r.ofps);
        filter = "fps=" + std::to_string(num) + "/" + std::to_string(den);
        return true;
    }
    double fps = 0;
    if (parts.size() != 1 || !ParseDecimal(r.ofps, fps) || fps <= 0 || fps > 1000)
        return b.Fail("bad -ofps " + r.ofps);
    if (fps == 1000) return true;  // the source's own rate
    char text[32];
    std::snprintf(text, sizeof text, "fps=%.6f", fps);
    filter = text;
    return true;
}

// HDR light (PQ or HLG) brought to ordinary BT.709 video: made linear with
// 100 nits as white, the highlights above white rolled off towards the
// content's own peak, what lies below left as it was.
std::string ToneMap(const SourcePicture& source) {
    const bool pq = source.light == SourcePicture::Light::Pq;
    // HDR video is BT.2020 unless it says BT.709.
    const std::string primaries = source.primaries == "bt709" ? "709" : "2020";
    const double peak = pq ? (source.peakNits > 0 ? source.peakNits : 1000) : 1000;
    // HLG's white sits at 203 of its 1000 nits.
    const double white = pq ? 100 : 203;
    return "zscale=tin=" + std::string(pq ? "smpte2084" : "arib-std-b67") + ":min=2020_ncl:pin=" + primaries +
           ":rin=tv:t=linear:npl=" + Number(white) + ",format=gbrpf32le,zscale=p=709,tonemap=mobius:param=0.7:peak=" +
           Number(std::max(1.0, peak / white)) + ":desat=0,zscale=t=709:m=709:r=tv,format=yuv420p";
}

}  // namespace

bool VideoFilters(const Request& r, Builder& b) {
    // An interlaced source keeps its fields where the output is interlaced
    // (MPEG-2) at the source's rate, and is deinterlaced everywhere else.
    const auto codec = r.lavc.find("vcodec");
    const bool interlacedOutput = r.ovc == "lavc" && codec != r.lavc.end() && codec->second == "mpeg2video";
    const double frame = FrameDuration(r), sourceRate = r.source.frameRate;
    const bool sameRate = frame == 0 || (sourceRate > 0 && std::fabs(1 / frame - sourceRate) < sourceRate * 0.005);
    const bool fields = r.source.interlaced && interlacedOutput && sameRate;
    std::string chain;
    bool scaled = false;
    long long frameWidth = 0, frameHeight = 0;  // a fixed frame asked for, or 0
    bool expanded = false;
    const auto append = [&chain](const std::string& f) { chain += (chain.empty() ? "" : ",") + f; };
    for (const Filter& f : ParseFilters(r.vf)) {
        if (f.name.empty()) continue;
        if (f.name == "scale") {
            // dar is the source's shown aspect; even sizes, as -2 rounds them.
            std::string w = "iw", h = "ih";
            bool shownW = false, shownH = false;
            if ((f.parameters.size() > 0 && !ScaleSize(f.parameters[0], "iw", "2*round(oh*dar/2)", w, shownW)) ||
                (f.parameters.size() > 1 && !ScaleSize(f.parameters[1], "ih", "2*round(ow/dar/2)", h, shownH)))
                return b.Fail("bad scale size");
            if (shownW && shownH) return b.Fail("bad scale size: both sides follow the other");
            long long fw = 0, fh = 0;
            if (ParsePositive(w, fw) && ParsePositive(h, fh) && !expanded) frameWidth = fw, frameHeight = fh;
            append("scale=" + w + ":" + h + Interlaced(fields));
            // The size was worked out for square pixels; say so, or the
            // scaler keeps a sample aspect that undoes it.
            if (shownW || shownH) append("setsar=1");
            scaled = true;
        } else if (f.name == "expand") {
            long long w = 0, h = 0;
            if (f.parameters.size() < 2 || !ParsePositive(f.parameters[0], w) || !ParsePositive(f.parameters[1], h))
                return b.Fail("bad expand size");
            append("pad=" + std::to_string(w) + ":" + std::to_string(h) + ":(ow-iw)/2:(oh-ih)/2");
            frameWidth = w, frameHeight = h;
            expanded = true;
        } else if (f.name == "harddup") {
            b.Add({"-fps_mode", "cfr"});
        } else {
            return b.Fail("unknown video filter " + f.name);
        }
    }
    if (r.ovc == "copy" && chain.empty()) return true;
    std::string before;
    if (r.source.interlaced && !fields) before = "bwdif=mode=send_frame:parity=auto:deint=interlaced";
    if (r.source.light != SourcePicture::Light::Ordinary) {
        before += (before.empty() ? "" : ",") + ToneMap(r.source);
        b.Add({"-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace", "bt709"});
    }
    if (fields) b.Add({"-flags", "+ilme+ildct", "-top", r.source.topFieldFirst ? "1" : "0"});
    // The mpeg4 family of encoders refuses odd picture sizes.
    const std::string even = "scale=trunc(iw/2)*2:trunc(ih/2)*2" + Interlaced(fields);
    // MP4's frame follows the source's shape: there is nothing to pad.
    const bool letterbox = !SquarePixels(r) && (r.letterbox == Letterbox::AsTextSays ? expanded : r.letterbox == Letterbox::On);
    double shape = 0;
    if (letterbox && frameWidth > 0 && ShownShape(r, frameWidth, frameHeight, shape)) {
        chain = FitIntoFrame(frameWidth, frameHeight, shape, fields);
    } else if (letterbox && !scaled && r.lavc.count("aspect") && ShownShape(r, 0, 0, shape)) {
        chain = PadToShape(shape, fields) + (chain.empty() ? "" : "," + chain);
    } else if (!scaled) {
        chain = even + (chain.empty() ? "" : "," + chain);
    }
    // MP4's video is written with square pixels: the size it is given is the shown one.
    if (SquarePixels(r)) append("setsar=1");
    std::string rate;
    if (!FrameRateFilter(r, b, rate)) return false;
    if (!rate.empty()) append(rate);
    if (!before.empty()) chain = before + "," + chain;
    b.Add({"-vf", chain});

    if (!r.sws.empty()) {
        const char* const scalers[] = {"fast_bilinear", "bilinear", "bicubic", "experimental", "neighbor",
                                       "area", "bicublin", "gauss", "sinc", "lanczos", "spline"};
        long long v = 0;
        if (!ParseInteger(r.sws, v) || v < 0 || v > 10) return b.Fail("bad -sws " + r.sws);
        b.Add({"-sws_flags", scalers[v]});
    }
    return true;
}

}  // namespace tarvelenc
