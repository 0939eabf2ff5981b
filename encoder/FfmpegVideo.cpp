// The video side: encoder, rate control, aspect, scaling, padding and
// frame rate.
#include "FfmpegParts.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace tarvelenc {

namespace {

// x264 by constant rate factor (or a bit rate), in 8-bit 4:2:0 so that every
// player takes it.
bool X264(const Request& r, Builder& b) {
    b.Add({"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const auto preset = r.x264.find("preset");
    if (preset != r.x264.end()) {
        const char* const known[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                     "medium",    "slow",      "slower",   "veryslow"};
        if (std::find(std::begin(known), std::end(known), preset->second) == std::end(known))
            return b.Fail("bad x264 preset " + preset->second);
        b.Add({"-preset", preset->second});
    }
    const auto profile = r.x264.find("profile");
    if (profile != r.x264.end()) {
        if (profile->second != "baseline" && profile->second != "main" && profile->second != "high")
            return b.Fail("bad x264 profile " + profile->second);
        b.Add({"-profile:v", profile->second});
    }
    const auto crf = r.x264.find("crf");
    if (crf != r.x264.end()) {
        double v = 0;
        if (!ParseDecimal(crf->second, v) || v < 0 || v > 51) return b.Fail("bad x264 crf " + crf->second);
        b.Add({"-crf", crf->second});
    }
    const auto bitrate = r.x264.find("bitrate");
    if (bitrate != r.x264.end()) {
        std::string rate;
        if (!BitRate(bitrate->second, rate)) return b.Fail("bad x264 bitrate " + bitrate->second);
        b.Add({"-b:v", rate});
    }
    return true;
}

}  // namespace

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
        const std::vector<std::string> parts = Split(aspect->second, '/');
        double num = 0, den = 1;
        if (parts.size() > 2 || !ParseDecimal(parts[0], num) || num <= 0 ||
            (parts.size() == 2 && (!ParseDecimal(parts[1], den) || den <= 0)))
            return b.Fail("bad aspect " + aspect->second);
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

}  // namespace

bool VideoFilters(const Request& r, Builder& b) {
    std::string chain;
    bool scaled = false;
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
            append("scale=" + w + ":" + h);
            // The size was worked out for square pixels; say so, or the
            // scaler keeps a sample aspect that undoes it.
            if (shownW || shownH) append("setsar=1");
            scaled = true;
        } else if (f.name == "expand") {
            long long w = 0, h = 0;
            if (f.parameters.size() < 2 || !ParsePositive(f.parameters[0], w) || !ParsePositive(f.parameters[1], h))
                return b.Fail("bad expand size");
            append("pad=" + std::to_string(w) + ":" + std::to_string(h) + ":(ow-iw)/2:(oh-ih)/2");
        } else if (f.name == "harddup") {
            b.Add({"-fps_mode", "cfr"});
        } else {
            return b.Fail("unknown video filter " + f.name);
        }
    }
    if (r.ovc == "copy" && chain.empty()) return true;
    // The mpeg4 family of encoders refuses odd picture sizes.
    if (!scaled) chain = "scale=trunc(iw/2)*2:trunc(ih/2)*2" + (chain.empty() ? "" : "," + chain);
    // H.264 is written with square pixels: the size it is given is the shown one.
    if (r.ovc == "x264") append("setsar=1");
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

bool FrameRate(const Request& r, Builder& b) {
    if (r.ofps.empty()) return true;
    const std::vector<std::string> parts = Split(r.ofps, '/');
    if (parts.size() == 2) {
        long long num = 0, den = 0;
        if (!ParsePositive(parts[0], num) || !ParsePositive(parts[1], den)) return b.Fail("bad -ofps " + r.ofps);
        b.Add({"-r", std::to_string(num) + "/" + std::to_string(den)});
        return true;
    }
    double fps = 0;
    if (parts.size() != 1 || !ParseDecimal(r.ofps, fps) || fps <= 0 || fps > 1000)
        return b.Fail("bad -ofps " + r.ofps);
    if (fps == 1000) return true;  // the source's own rate
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", fps);
    b.Add({"-r", text});
    return true;
}

}  // namespace tarvelenc
