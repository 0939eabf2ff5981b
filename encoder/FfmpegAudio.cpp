// The audio side: encoder, bit rate, volume, channels and sample rate.
#include "FfmpegParts.h"

#include <cmath>
#include <cstdio>

namespace tarvelenc {

namespace {

// The samples an encoder puts before the sound, which a container without
// timestamps cannot tell a player to skip.
long long PrimingSamples(const std::string& codec) {
    if (codec == "libmp3lame") return 1105;  // LAME's delay and the decoder's
    if (codec == "ac3") return 256;
    return 0;
}

// Encoders of two channels at most get every source mixed down alike, in
// floating point: fronts kept, centre and surrounds 3 dB down. Mixed to
// whole numbers, the mix would be scaled down by half against clipping.
bool StereoOnly(const std::string& codec) {
    return codec == "libmp3lame" || codec == "mp2" || codec == "wmav1" || codec == "wmav2";
}

bool AudioFilters(const Request& r, Builder& b, const std::string& codec) {
    std::string chain, rate;
    long long channels = 0;
    for (const Filter& f : ParseFilters(r.af)) {
        if (f.name.empty()) continue;
        if (f.name == "volume") {
            // Gain in dB, then the soft-clipping flag, which FFmpeg does not need.
            std::string gain = f.parameters.empty() ? "0" : f.parameters[0];
            if (gain.size() > 2 && (gain.compare(gain.size() - 2, 2, "db") == 0 || gain.compare(gain.size() - 2, 2, "dB") == 0))
                gain.resize(gain.size() - 2);
            double db = 0;
            if (!ParseDecimal(gain, db) || std::fabs(db) > 200) return b.Fail("bad volume " + gain);
            char text[32];
            std::snprintf(text, sizeof text, "volume=%gdB,", db);
            chain += text;
        } else if (f.name == "channels") {
            if (f.parameters.empty() || !ParsePositive(f.parameters[0], channels) || channels > 8)
                return b.Fail("bad channel count");
        } else if (f.name == "lavcresample" || f.name == "resample") {
            long long v = 0;
            if (f.parameters.empty() || !ParsePositive(f.parameters[0], v)) return b.Fail("bad sample rate");
            rate = std::to_string(v);
        } else {
            return b.Fail("unknown audio filter " + f.name);
        }
    }
    // The sound keeps its place against the picture: a late start is filled
    // with silence, and gaps in its timestamps are filled or trimmed. The
    // rate is changed here, so that a trim counts the output's samples;
    // -srate outranks the filter's rate.
    if (!r.srate.empty()) {
        long long v = 0;
        if (!ParsePositive(r.srate, v)) return b.Fail("bad -srate " + r.srate);
        rate = std::to_string(v);
    }
    if (!rate.empty()) b.Add({"-ar", rate});
    chain += "aresample=" + (rate.empty() ? "" : rate + ":") + "async=1:first_pts=0";
    if (channels == 0 && StereoOnly(codec)) channels = 2;
    if (channels == 2) chain += ",aformat=sample_fmts=fltp|flt:channel_layouts=stereo";
    if (channels > 0) b.Add({"-ac", std::to_string(channels)});
    if (MuxerName(r) == "avi") {
        const long long priming = PrimingSamples(codec);
        if (priming > 0) chain += ",atrim=start_sample=" + std::to_string(priming) + ",asetpts=PTS-STARTPTS";
        // Players show an AVI's first picture one frame late when B-frames
        // follow it: the sound waits as long.
        const double frame = FrameDuration(r);
        if (r.ovc == "xvid" && frame > 0) {
            char delay[64];
            std::snprintf(delay, sizeof delay, ",adelay=delays=%.4f:all=1", frame * 1000);
            chain += delay;
        }
    }
    b.Add({"-af", chain});
    return true;
}

}  // namespace

bool AudioCodec(const Request& r, Builder& b) {
    if (r.noSound) {
        b.Add({"-an"});
        return true;
    }
    b.Add({"-map", "0:a:0?"});
    std::string rate, codec;
    if (r.oac == "copy") {
        b.Add({"-c:a", "copy"});
        return true;
    } else if (r.oac == "pcm") {
        codec = "pcm_s16le";
    } else if (r.oac == "mp3lame") {
        // Only the average bit rate counts; the channels come from -af.
        codec = "libmp3lame";
        const auto br = r.lame.find("br");
        if (br != r.lame.end() && !BitRate(br->second, rate)) return b.Fail("bad lame bit rate " + br->second);
    } else if (r.oac == "lavc") {
        const auto name = r.lavc.find("acodec");
        codec = name == r.lavc.end() ? std::string("mp2") : name->second;
        const auto abitrate = r.lavc.find("abitrate");
        if (abitrate != r.lavc.end() && !BitRate(abitrate->second, rate))
            return b.Fail("bad abitrate " + abitrate->second);
    } else {
        return b.Fail("unknown audio encoder " + r.oac);
    }
    b.Add({"-c:a", codec});
    if (!rate.empty()) b.Add({"-b:a", rate});
    return AudioFilters(r, b, codec);
}

}  // namespace tarvelenc
