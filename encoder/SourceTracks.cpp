/*
 * Builds the ffprobe arguments that list every stream, chapter and format tag without decoding,
 * and reads that listing. ParseSourceTracks walks the sections line by line, gathering each
 * section's fields into one map; at a stream's end AddStream records its length and classes it as
 * sound or subtitles, each chapter's end adds to the count, and the format's end takes the
 * creation time and marks the listing known. Program sections, which list streams again, are
 * skipped. ReadableLength and DefaultAudio then answer from the parsed result.
 */
#include "SourceTracks.h"

#include <map>
#include <set>

#include "OptionText.h"

namespace tarvelenc {

// The "file:" prefix makes FFmpeg read the path as a file name.
std::vector<std::string> TrackListArguments(const std::string& input) {
    return {"-v", "error", "-show_entries",
            "stream=codec_type,codec_name,channels,duration:stream_disposition=default:stream_tags=title,DURATION:"
            "format_tags=creation_time",
            "-show_chapters", "-of", "default", "file:" + input};
}

double SourceTracks::ReadableLength(double stated) const {
    // Only subtitles can end later than the picture and sound; a cut AVI's
    // tracks state what is left of them, and it has none.
    if (subtitles.empty() || pictureAndSound <= 0 || stated <= 0) return stated;
    // With a subtitle track, stated 125 s and picture 120 s give 120; stated 100 s stays 100.
    return pictureAndSound < stated ? pictureAndSound : stated;
}

int SourceTracks::DefaultAudio() const {
    // Unreadable tracks are passed over: readable 0, unreadable default 1 and readable default 2
    // give 2.
    int first = -1;
    for (size_t i = 0; i < audio.size(); ++i) {
        if (!audio[i].readable) continue;
        if (audio[i].isDefault) return static_cast<int>(i);
        if (first < 0) first = static_cast<int>(i);
    }
    return first;
}

namespace {

// Subtitles drawn as pictures (DVD, Blu-ray, DVB): MP4 holds only text.
const std::set<std::string> kPictureSubtitles = {"dvd_subtitle", "dvb_subtitle", "hdmv_pgs_subtitle", "xsub"};

// Every text subtitle the engine decodes; teletext needs a library it lacks.
const std::set<std::string> kTextSubtitles = {
    "ass", "ssa", "subrip", "srt", "webvtt", "mov_text", "text", "microdvd", "subviewer", "subviewer1",
    "sami", "realtext", "stl", "pjs", "jacosub", "mpl2", "vplayer", "eia_608", "hdmv_text_subtitle", "ttml"};

// "00:01:02.500000000", as Matroska states a track's length.
double ClockSeconds(const std::string& text) {
    // "00:01:02.5" gives (0×60 + 1)×60 + 2.5 = 62.5; anything other than three non-negative parts
    // gives 0.
    const std::vector<std::string> parts = Split(text, ':');
    double seconds = 0, part = 0;
    if (parts.size() != 3) return 0;
    for (const std::string& p : parts) {
        if (!ParseDecimal(p, part) || part < 0) return 0;
        seconds = seconds * 60 + part;
    }
    return seconds;
}

void AddStream(SourceTracks& t, std::map<std::string, std::string>& s) {
    const std::string& type = s["codec_type"];
    if (type == "video" || type == "audio") {
        double length = 0;
        // The stream's duration comes first, and Matroska's DURATION tag when it is missing or not
        // positive; the longest such length is kept.
        if (!ParseDecimal(s["duration"], length) || !(length > 0)) length = ClockSeconds(s["TAG:DURATION"]);
        if (length > t.pictureAndSound) t.pictureAndSound = length;
    }
    const std::string& codec = s["codec_name"];
    // A codec the engine does not know has no name to give.
    const bool named = !codec.empty() && codec != "none" && codec != "unknown";
    if (type == "audio") {
        SourceTracks::Audio a;
        long long channels = 0;
        // A channel count that is missing, not positive or 64 or more leaves 0, which makes the
        // track unreadable.
        if (ParsePositive(s["channels"], channels) && channels < 64) a.channels = static_cast<int>(channels);
        a.isDefault = s["DISPOSITION:default"] == "1";
        a.readable = named && a.channels > 0;
        a.title = s["TAG:title"];
        t.audio.push_back(a);
    } else if (type == "subtitle") {
        using Subtitle = SourceTracks::Subtitle;
        // Picture subtitles are known by codec alone; text ones need a known name in the list, and
        // any other is Unreadable.
        t.subtitles.push_back({kPictureSubtitles.count(codec)                 ? Subtitle::Picture
                               : named && kTextSubtitles.count(codec) ? Subtitle::Text
                                                                      : Subtitle::Unreadable,
                               s["TAG:title"]});
    }
}

}  // namespace

SourceTracks ParseSourceTracks(const std::string& text) {
    SourceTracks t;
    std::map<std::string, std::string> fields;
    std::string section;
    bool program = false;  // a transport stream's programs list its streams again
    for (std::string line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Every line inside a program, its streams included, is skipped, so each stream is counted
        // once.
        if (line == "[PROGRAM]" || line == "[/PROGRAM]") {
            program = line == "[PROGRAM]";
        } else if (program) {
            continue;
        } else if (line == "[STREAM]" || line == "[CHAPTER]" || line == "[FORMAT]") {
            section = line;
            // Cleared at every section start so that one section's fields do not leak into the
            // next.
            fields.clear();
        } else if (line == "[/STREAM]") {
            AddStream(t, fields);
            section.clear();
        } else if (line == "[/CHAPTER]") {
            ++t.chapters;
            section.clear();
        } else if (line == "[/FORMAT]") {
            // Set only when a format section closes; streams read before it are kept either way.
            t.known = true;
            t.creationTime = fields["TAG:creation_time"];
            section.clear();
        } else if (!section.empty()) {
            const size_t eq = line.find('=');
            // Lines outside any section are ignored, and a repeated name keeps its last value.
            if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return t;
}

}  // namespace tarvelenc
