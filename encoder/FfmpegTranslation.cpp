#include "FfmpegTranslation.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace tarvelenc {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool ParseInteger(const std::string& text, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool ParsePositive(const std::string& text, long long& value) { return ParseInteger(text, value) && value > 0; }

bool ParseDecimal(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

// key=value:key:... as -lavcopts and its kind write them; a bare key is a flag.
using SubOptions = std::map<std::string, std::string>;

SubOptions ParseSubOptions(const std::string& text) {
    SubOptions options;
    for (const std::string& item : Split(text, ':')) {
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            options[item] = "";
        else
            options[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return options;
}

// A filter chain: "name=a:b,name2" and, as the argument text writes the
// audio chain, further "name=value" items after a colon.
struct Filter {
    std::string name;
    std::vector<std::string> parameters;
};

std::vector<Filter> ParseFilters(const std::string& text) {
    std::vector<Filter> filters;
    for (const std::string& piece : Split(text, ',')) {
        bool first = true;
        for (const std::string& item : Split(piece, ':')) {
            const size_t eq = item.find('=');
            if (first || eq != std::string::npos) {
                filters.push_back({item.substr(0, eq), {}});
                if (eq != std::string::npos) filters.back().parameters.push_back(item.substr(eq + 1));
                first = false;
            } else {
                filters.back().parameters.push_back(item);
            }
        }
    }
    return filters;
}

class Builder {
public:
    // Only options that both the bundled FFmpeg 4.1 and the host's 5.1 know:
    // 4.1 refuses -stats_period and -fps_mode.
    Builder(const std::string& progressTarget) {
        Add({"-nostdin", "-hide_banner", "-nostats", "-loglevel", "error", "-progress", progressTarget, "-y"});
    }

    bool Fail(const std::string& message) {
        if (m_error.empty()) m_error = message;
        return false;
    }
    void Add(std::initializer_list<std::string> arguments) {
        m_arguments.insert(m_arguments.end(), arguments.begin(), arguments.end());
    }
    const std::string& Error() const { return m_error; }
    std::vector<std::string>& Arguments() { return m_arguments; }

private:
    std::vector<std::string> m_arguments;
    std::string m_error;
};

// Bit rates below 16001 are kbit/s, larger ones bit/s, as MEncoder reads them.
bool BitRate(const std::string& text, std::string& rate) {
    long long v = 0;
    if (!ParsePositive(text, v)) return false;
    rate = v <= 16000 ? std::to_string(v) + "k" : std::to_string(v);
    return true;
}

struct Request {
    std::string oac = "mp3lame", ovc = "lavc", of = "avi";
    SubOptions lavc, lame, xvid, lavf, mpeg;
    std::string af, vf, srate, ofps, endpos, ffourcc, sws;
    bool noSound = false;
};

bool ReadOptions(const std::vector<std::string>& options, Request& r, Builder& b) {
    const std::map<std::string, std::string Request::*> plain = {
        {"-oac", &Request::oac},   {"-ovc", &Request::ovc},       {"-of", &Request::of},
        {"-af", &Request::af},     {"-vf", &Request::vf},         {"-srate", &Request::srate},
        {"-ofps", &Request::ofps}, {"-endpos", &Request::endpos}, {"-ffourcc", &Request::ffourcc},
        {"-sws", &Request::sws},
    };
    const std::map<std::string, SubOptions Request::*> grouped = {
        {"-lavcopts", &Request::lavc}, {"-lameopts", &Request::lame}, {"-xvidencopts", &Request::xvid},
        {"-lavfopts", &Request::lavf}, {"-mpegopts", &Request::mpeg},
    };
    for (size_t i = 0; i < options.size(); ++i) {
        const std::string& name = options[i];
        if (name == "-nosound") {
            r.noSound = true;
            continue;
        }
        const auto p = plain.find(name);
        const auto g = grouped.find(name);
        if (p == plain.end() && g == grouped.end()) return b.Fail("unknown option " + name);
        if (i + 1 >= options.size()) return b.Fail("option " + name + " needs a value");
        const std::string& value = options[++i];
        if (p != plain.end())
            r.*(p->second) = value;
        else
            for (const auto& kv : ParseSubOptions(value)) (r.*(g->second))[kv.first] = kv.second;
    }
    return true;
}

bool VideoCodec(const Request& r, Builder& b) {
    std::string rate;
    if (r.ovc == "copy") {
        b.Add({"-c:v", "copy"});
        return true;
    }
    if (r.ovc == "xvid") {
        b.Add({"-c:v", "libxvid"});
        const auto bitrate = r.xvid.find("bitrate");
        if (bitrate != r.xvid.end()) {
            if (!BitRate(bitrate->second, rate)) return b.Fail("bad xvid bitrate " + bitrate->second);
            b.Add({"-b:v", rate});
        }
        const auto quant = r.xvid.find("fixed_quant");
        if (quant != r.xvid.end()) b.Add({"-q:v", quant->second});
        return true;
    }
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
            b.Add({"-vsync", "cfr"});
        } else {
            return b.Fail("unknown video filter " + f.name);
        }
    }
    if (r.ovc == "copy" && chain.empty()) return true;
    // The mpeg4 family of encoders refuses odd picture sizes.
    if (!scaled) chain = "scale=trunc(iw/2)*2:trunc(ih/2)*2" + (chain.empty() ? "" : "," + chain);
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

// [[hh:]mm:]ss[.ms] or a size in b, kb or mb. Checked, never applied: every
// argument text carries the same nine-hour end, and a longer recording must
// still convert whole.
bool EndPosition(const Request& r, Builder& b) {
    if (r.endpos.empty()) return true;
    for (const std::string suffix : {"kb", "mb", "b"}) {
        if (r.endpos.size() > suffix.size() && r.endpos.compare(r.endpos.size() - suffix.size(), suffix.size(), suffix) == 0) {
            long long v = 0;
            if (!ParsePositive(r.endpos.substr(0, r.endpos.size() - suffix.size()), v) || v > (1LL << 40))
                return b.Fail("bad -endpos " + r.endpos);
            return true;
        }
    }
    const std::vector<std::string> parts = Split(r.endpos, ':');
    double seconds = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        double v = 0;
        const bool last = i + 1 == parts.size();
        long long whole = 0;
        if (parts.size() > 3 || (last ? !ParseDecimal(parts[i], v) : !ParseInteger(parts[i], whole)) || v < 0 || whole < 0)
            return b.Fail("bad -endpos " + r.endpos);
        seconds = seconds * 60 + (last ? v : static_cast<double>(whole));
    }
    if (seconds <= 0) return b.Fail("bad -endpos " + r.endpos);
    return true;
}

// Discs are read sector by sector: the program stream must be cut into
// packs of the sector's data size and timed at the standard's mux rate.
// The values are those of FFmpeg's own disc targets.
void DiscStructure(const std::string& format, Builder& b) {
    if (format == "vcd") {
        // 75 sectors of 2352 bytes a second; the first packs hold padding,
        // so the stream starts (36000 + 3 * 1200) / 90000 s into the clock.
        b.Add({"-packetsize", "2324", "-muxrate", "1411200", "-muxpreload", "0.44"});
    } else if (format == "svcd") {
        // Players seek by scan offsets that the authoring tool writes into
        // space the encoder leaves for them.
        b.Add({"-packetsize", "2324", "-muxrate", "2788800", "-scan_offset:v", "1"});
    } else if (format == "dvd") {
        b.Add({"-packetsize", "2048", "-muxrate", "10080000"});
    }
}

bool Muxer(const Request& r, Builder& b) {
    std::string format;
    if (r.of == "avi") {
        format = "avi";
    } else if (r.of == "lavf") {
        const auto f = r.lavf.find("format");
        const std::map<std::string, std::string> names = {
            {"avi", "avi"}, {"mpg", "mpeg"}, {"mpeg", "mpeg"}, {"wmv", "asf"}, {"asf", "asf"}, {"vob", "vob"}};
        if (f == r.lavf.end()) return b.Fail("-of lavf needs -lavfopts format=");
        const auto known = names.find(f->second);
        if (known == names.end()) return b.Fail("unknown lavf format " + f->second);
        format = known->second;
    } else if (r.of == "mpeg") {
        const auto f = r.mpeg.find("format");
        const std::map<std::string, std::string> names = {
            {"mpeg1", "mpeg"}, {"mpeg2", "vob"}, {"xvcd", "vcd"}, {"vcd", "vcd"},
            {"xsvcd", "svcd"}, {"svcd", "svcd"}, {"dvd", "dvd"},  {"xdvd", "dvd"}};
        const auto known = names.find(f == r.mpeg.end() ? std::string("mpeg2") : f->second);
        if (known == names.end()) return b.Fail("unknown mpeg format " + f->second);
        format = known->second;
    } else {
        return b.Fail("unknown muxer " + r.of);
    }
    if (!r.ffourcc.empty()) {
        if (r.ffourcc.size() != 4) return b.Fail("bad -ffourcc " + r.ffourcc);
        b.Add({"-vtag", r.ffourcc});
    }
    DiscStructure(format, b);
    b.Add({"-f", format});
    return true;
}

}  // namespace

Translation TranslateToFfmpeg(const std::vector<std::string>& options, const std::string& input,
                              const std::string& output, const std::string& progressTarget) {
    Translation t;
    Builder b(progressTarget);
    Request r;
    // "file:" keeps a name with a colon or a leading "-" from being read as anything else.
    b.Add({"-i", "file:" + input, "-map", "0:v:0"});
    if (ReadOptions(options, r, b) && VideoCodec(r, b) && VideoFilters(r, b) && FrameRate(r, b) &&
        AudioCodec(r, b) && EndPosition(r, b) && Muxer(r, b)) {
        b.Arguments().push_back("file:" + output);
        t.ok = true;
        t.arguments = std::move(b.Arguments());
    } else {
        t.error = b.Error();
    }
    return t;
}

std::vector<std::string> ProbeArguments(const std::string& input) {
    // Reading the first video packet tells a file with a plausible header
    // but nothing behind it from a real one.
    return {"-v", "error", "-select_streams", "v:0", "-read_intervals", "%+#1", "-count_packets",
            "-show_entries", "stream=width,height,sample_aspect_ratio,avg_frame_rate,r_frame_rate,duration,nb_read_packets:"
            "format=duration",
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

int32_t ClampInt32(double v) {
    if (!(v > 0)) return 0;
    return v >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(v);
}

}  // namespace

ProbeValues ParseProbeOutput(const std::string& text) {
    std::map<std::string, std::string> stream, format;
    std::map<std::string, std::string>* section = nullptr;
    int streams = 0;
    for (std::string line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "[STREAM]") {
            section = ++streams == 1 ? &stream : nullptr;
        } else if (line == "[FORMAT]") {
            section = &format;
        } else if (!line.empty() && line[0] == '[') {
            section = nullptr;
        } else if (section) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) (*section)[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    ProbeValues v;
    long long packets = 0;
    if (!ParsePositive(stream["nb_read_packets"], packets)) return v;
    double duration = 0;
    if (!ParseDecimal(format["duration"], duration) || duration <= 0) ParseDecimal(stream["duration"], duration);
    if (duration > 0) v.durationSeconds = std::max<int32_t>(1, ClampInt32(std::floor(duration + 0.5)));
    long long w = 0, h = 0;
    if (ParsePositive(stream["width"], w)) w = ShownWidth(w, stream["sample_aspect_ratio"]);
    if (w > 0 && w < 65536) v.width = static_cast<int32_t>(w);
    if (ParsePositive(stream["height"], h) && h < 65536) v.height = static_cast<int32_t>(h);
    double fps = Rate(stream["avg_frame_rate"]);
    if (fps <= 0) fps = Rate(stream["r_frame_rate"]);
    v.frameRateE7 = ClampInt32(std::floor(fps / kFrameRateUnit + 0.5));
    return v;
}

void ProgressReader::Feed(const char* data, size_t size) {
    m_partial.append(data, size);
    size_t start = 0;
    for (size_t nl; (nl = m_partial.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = m_partial.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Line(line);
    }
    m_partial.erase(0, start);
}

void ProgressReader::Line(const std::string& line) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    long long us = 0;
    // out_time_ms is microseconds too, for historical reasons.
    if ((key == "out_time_us" || key == "out_time_ms") && ParseInteger(value, us) && us >= 0)
        m_seconds = us / 1000000;
    else if (key == "progress" && value == "end")
        m_ended = true;
}

int32_t ProgressReader::Taken() const {
    if (m_taken < 0) return 0;
    return m_taken > INT32_MAX ? INT32_MAX : static_cast<int32_t>(m_taken);
}

bool ProgressReader::TakeChange(int32_t& seconds) {
    if (m_seconds < 0 || m_seconds == m_taken) return false;
    m_taken = m_seconds;
    seconds = Taken();
    return true;
}

bool ProgressReader::TakeReport(uint32_t nowMs, int32_t& seconds) {
    if (!TakeChange(seconds)) {
        const bool due = m_clockStarted && nowMs - m_reportedAt >= kRepeatMs;
        if (!m_clockStarted) {
            m_clockStarted = true;
            m_reportedAt = nowMs;
        }
        if (!due) return false;
        seconds = Taken();
    }
    m_clockStarted = true;
    m_reportedAt = nowMs;
    return true;
}

}  // namespace tarvelenc
