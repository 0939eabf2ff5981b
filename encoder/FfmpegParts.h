// The pieces of one translation to FFmpeg: the options read from the
// argument text, the arguments built from them, and the part of the command
// each file builds (video, audio, container).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "FfmpegTranslation.h"
#include "OptionText.h"

namespace tarvelenc {

struct Request {
    std::string oac = "mp3lame", ovc = "lavc", of = "avi";
    SubOptions lavc, lame, xvid, x264, x265, svtav1, lavf, mpeg;
    std::string af, vf, srate, ofps, endpos, ffourcc, sws;
    bool noSound = false;
    Letterbox letterbox = Letterbox::AsTextSays;
    SourcePicture source;
    SourceTracks tracks;
    RunContext::Beside beside = RunContext::Beside::Everything;
};

class Builder {
public:
    // FFmpeg 5.1's options, the host's and the bundled engine's alike.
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
    // One stream of the input into the output, in order.
    void Map(const std::string& stream) {
        Add({"-map", stream});
        ++m_maps;
    }
    int Maps() const { return m_maps; }
    const std::string& Error() const { return m_error; }
    std::vector<std::string>& Arguments() { return m_arguments; }
    // What of the source the parts leave out, as they choose the streams.
    LeftOutTracks& LeftOut() { return m_leftOut; }

private:
    std::vector<std::string> m_arguments;
    std::string m_error;
    LeftOutTracks m_leftOut;
    int m_maps = 0;
};

// "16/9", "2.21/1" or "1.5" as a width over height.
bool ParseAspect(const std::string& text, double& shape);

// The FFmpeg muxer the request names; "" (and why, in `error`) when none.
std::string MuxerName(const Request& r, std::string* error = nullptr);

// Whether the video encoder is one of MP4's, which write square pixels in a
// frame of the source's shown shape.
bool SquarePixels(const Request& r);

// One output frame's time in seconds; 0 when the source's own rate is kept.
double FrameDuration(const Request& r);

// A track's title, where the output holds one: MP4 players show the
// track's handler name as its title.
void KeepTitle(const char* kind, size_t track, const std::string& title, const Request& r, Builder& b);

// Each part adds its arguments, or fails with the first problem.
bool VideoCodec(const Request& r, Builder& b);
bool VideoFilters(const Request& r, Builder& b);
bool AudioCodec(const Request& r, Builder& b);
// The subtitles, chapters and tags the output's format holds.
bool SubtitlesAndTags(const Request& r, Builder& b);
bool EndPosition(const Request& r, Builder& b);
bool Muxer(const Request& r, Builder& b);

}  // namespace tarvelenc
