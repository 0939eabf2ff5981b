// The container: the muxer, the disc formats' sector structure, the FourCC
// tag and the end position.
#include "FfmpegParts.h"

#include <cctype>
#include <cstring>
#include <map>

namespace tarvelenc {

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
namespace {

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

}  // namespace

std::string MuxerName(const Request& r, std::string* error) {
    std::string unknown;
    if (r.of == "avi") return "avi";
    if (r.of == "lavf") {
        const auto f = r.lavf.find("format");
        const std::map<std::string, std::string> names = {
            {"avi", "avi"}, {"mpg", "mpeg"}, {"mpeg", "mpeg"}, {"wmv", "asf"},
            {"asf", "asf"}, {"vob", "vob"},  {"mp4", "mp4"}};
        if (f == r.lavf.end()) {
            unknown = "-of lavf needs -lavfopts format=";
        } else {
            const auto known = names.find(f->second);
            if (known != names.end()) return known->second;
            unknown = "unknown lavf format " + f->second;
        }
    } else if (r.of == "mpeg") {
        const auto f = r.mpeg.find("format");
        const std::map<std::string, std::string> names = {
            {"mpeg1", "mpeg"}, {"mpeg2", "vob"}, {"xvcd", "vcd"}, {"vcd", "vcd"},
            {"xsvcd", "svcd"}, {"svcd", "svcd"}, {"dvd", "dvd"},  {"xdvd", "dvd"}};
        const auto known = names.find(f == r.mpeg.end() ? std::string("mpeg2") : f->second);
        if (known != names.end()) return known->second;
        unknown = "unknown mpeg format " + f->second;
    } else {
        unknown = "unknown muxer " + r.of;
    }
    if (error) *error = unknown;
    return std::string();
}

void KeepTitle(const char* kind, size_t track, const std::string& title, const Request& r, Builder& b) {
    if (!title.empty() && MuxerName(r) == "mp4")
        b.Add({"-metadata:s:" + std::string(kind) + ":" + std::to_string(track), "handler_name=" + title});
}

namespace {

// A date and time as containers state them ("2024-05-01T10:20:30.000000Z"),
// and nothing else.
bool IsDateText(const std::string& text) {
    if (text.empty() || text.size() > 40) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("-:.+ ", c)) return false;
    return true;
}

}  // namespace

bool SubtitlesAndTags(const Request& r, Builder& b) {
    const std::string format = MuxerName(r);
    const SourceTracks& source = r.tracks;
    LeftOutTracks& left = b.LeftOut();
    if (format == "mp4") {
        size_t kept = 0;
        for (size_t i = 0; i < source.subtitles.size(); ++i) {
            const SourceTracks::Subtitle& s = source.subtitles[i];
            if (s.kind == SourceTracks::Subtitle::Picture) {
                ++left.pictureSubtitles;
            } else if (s.kind == SourceTracks::Subtitle::Unreadable || r.beside != RunContext::Beside::Everything) {
                ++left.unreadableSubtitles;
            } else {
                b.Map("0:s:" + std::to_string(i));
                KeepTitle("s", kept++, s.title, r, b);
            }
        }
        if (kept > 0) b.Add({"-c:s", "mov_text"});
    } else {
        left.subtitlesNotHeld = static_cast<int>(source.subtitles.size());
    }
    // FFmpeg copies the chapters where the format holds them: MP4, and ASF as its markers.
    if (source.chapters > 0 && format != "mp4" && format != "asf") left.chaptersNotHeld = true;
    // The recording date is left behind unless named; AVI states it as its creation date.
    if (IsDateText(source.creationTime)) {
        b.Add({"-metadata", "creation_time=" + source.creationTime});
        if (format == "avi") b.Add({"-metadata", "date=" + source.creationTime});
    }
    return true;
}

bool Muxer(const Request& r, Builder& b) {
    std::string error;
    const std::string format = MuxerName(r, &error);
    if (format.empty()) return b.Fail(error);
    if (!r.ffourcc.empty()) {
        if (r.ffourcc.size() != 4) return b.Fail("bad -ffourcc " + r.ffourcc);
        b.Add({"-vtag", r.ffourcc});
    }
    DiscStructure(format, b);
    // AVI keeps no timestamps: its streams start together, and shifting them
    // by the sound's priming would cost the picture a whole frame. The sound
    // is trimmed by its priming instead.
    if (format == "avi") b.Add({"-avoid_negative_ts", "disabled"});
    // The index goes to the front, so that a browser or a phone plays while it reads.
    if (format == "mp4") b.Add({"-movflags", "+faststart"});
    b.Add({"-f", format});
    return true;
}

}  // namespace tarvelenc
