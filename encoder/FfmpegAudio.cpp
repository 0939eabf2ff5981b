// The audio side: encoder, bit rate, volume, channels and sample rate.
#include "FfmpegParts.h"

#include <cmath>
#include <cstdio>

namespace tarvelenc {

namespace {

bool AudioFilters(const Request& r, Builder& b, bool& hasChannels) {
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
            std::snprintf(text, sizeof text, "volume=%gdB", db);
            b.Add({"-af", text});
        } else if (f.name == "channels") {
            long long n = 0;
            if (f.parameters.empty() || !ParsePositive(f.parameters[0], n) || n > 8)
                return b.Fail("bad channel count");
            b.Add({"-ac", std::to_string(n)});
            hasChannels = true;
        } else if (f.name == "lavcresample" || f.name == "resample") {
            long long rate = 0;
            if (f.parameters.empty() || !ParsePositive(f.parameters[0], rate)) return b.Fail("bad sample rate");
            if (r.srate.empty()) b.Add({"-ar", std::to_string(rate)});
        } else {
            return b.Fail("unknown audio filter " + f.name);
        }
    }
    return true;
}

}  // namespace

bool AudioCodec(const Request& r, Builder& b) {
    if (r.noSound) {
        b.Add({"-an"});
        return true;
    }
    b.Add({"-map", "0:a:0?"});
    std::string rate;
    bool stereoOnly = false;
    if (r.oac == "copy") {
        b.Add({"-c:a", "copy"});
        return true;
    } else if (r.oac == "pcm") {
        b.Add({"-c:a", "pcm_s16le"});
    } else if (r.oac == "mp3lame") {
        // Only the average bit rate counts; the channels come from -af.
        b.Add({"-c:a", "libmp3lame"});
        const auto br = r.lame.find("br");
        if (br != r.lame.end()) {
            if (!BitRate(br->second, rate)) return b.Fail("bad lame bit rate " + br->second);
            b.Add({"-b:a", rate});
        }
        stereoOnly = true;
    } else if (r.oac == "lavc") {
        const auto codec = r.lavc.find("acodec");
        b.Add({"-c:a", codec == r.lavc.end() ? std::string("mp2") : codec->second});
        const auto abitrate = r.lavc.find("abitrate");
        if (abitrate != r.lavc.end()) {
            if (!BitRate(abitrate->second, rate)) return b.Fail("bad abitrate " + abitrate->second);
            b.Add({"-b:a", rate});
        }
    } else {
        return b.Fail("unknown audio encoder " + r.oac);
    }
    bool hasChannels = false;
    if (!AudioFilters(r, b, hasChannels)) return false;
    if (stereoOnly && !hasChannels) b.Add({"-ac", "2"});
    if (!r.srate.empty()) {
        long long v = 0;
        if (!ParsePositive(r.srate, v)) return b.Fail("bad -srate " + r.srate);
        b.Add({"-ar", std::to_string(v)});
    }
    return true;
}

}  // namespace tarvelenc
