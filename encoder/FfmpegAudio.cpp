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

// The most channels a codec's output gets: the stereo-only ones two; AAC
// 5.1, which every player of MP4 takes; the rest (AC-3, PCM) what the
// source has. 0 for no limit.
int MostChannels(const std::string& codec) {
    if (StereoOnly(codec)) return 2;
    if (codec == "aac") return 6;
    return 0;
}

// What the text's audio chain asks for, beside the volume.
struct AudioChoices {
    std::string volume;  // "volume=...dB," or ""
    std::string rate;    // sample rate, "" to keep the source's
    long long channels = 0;  // 0 unless the text says
};

bool ReadAudioChain(const Request& r, Builder& b, AudioChoices& c) {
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
            c.volume = text;
        } else if (f.name == "channels") {
            if (f.parameters.empty() || !ParsePositive(f.parameters[0], c.channels) || c.channels > 8)
                return b.Fail("bad channel count");
        } else if (f.name == "lavcresample" || f.name == "resample") {
            long long v = 0;
            if (f.parameters.empty() || !ParsePositive(f.parameters[0], v)) return b.Fail("bad sample rate");
            c.rate = std::to_string(v);
        } else {
            return b.Fail("unknown audio filter " + f.name);
        }
    }
    // -srate outranks the filter's rate.
    if (!r.srate.empty()) {
        long long v = 0;
        if (!ParsePositive(r.srate, v)) return b.Fail("bad -srate " + r.srate);
        c.rate = std::to_string(v);
    }
    return true;
}

// The channels of one output track from a source track of `source`
// channels (0: not known): as the text says, else within the codec's most.
// A source of more than two channels gets the codec's most when that is 5.1.
long long TrackChannels(const AudioChoices& c, const std::string& codec, int source) {
    if (c.channels > 0) return c.channels;
    const int most = MostChannels(codec);
    if (most == 2) return 2;
    if (most == 6 && source > 2) return 6;
    return 0;
}

// The chain of one output track of `channels` (0: the source's own).
std::string AudioChain(const Request& r, const AudioChoices& c, const std::string& codec, long long channels) {
    // The sound keeps its place against the picture: a late start is filled
    // with silence, and gaps in its timestamps are filled or trimmed. The
    // rate is changed here, so that a trim counts the output's samples.
    std::string chain = c.volume + "aresample=" + (c.rate.empty() ? "" : c.rate + ":") + "async=1:first_pts=0";
    if (channels == 2) chain += ",aformat=sample_fmts=fltp|flt:channel_layouts=stereo";
    if (channels == 6) chain += ",aformat=sample_fmts=fltp|flt:channel_layouts=5.1";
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
    return chain;
}

// The text's bit rate is a stereo track's: more channels get as much each.
// At 256 kbit/s for stereo a 5.1 track gets 768, 128 a channel, within the
// 288 that AAC allows a channel at 48 kHz.
std::string RateForChannels(const std::string& rate, long long channels) {
    long long v = 0;
    const bool kilo = !rate.empty() && rate.back() == 'k';
    if (channels <= 2 || !ParsePositive(kilo ? rate.substr(0, rate.size() - 1) : rate, v)) return rate;
    return std::to_string(v * channels / 2) + (kilo ? "k" : "");
}

struct OutputTrack {
    std::string map;
    int sourceChannels = 0;
    std::string title;
};

// The source's sound tracks the output carries, in order: in MP4 every one
// that can be read, the source's default first; elsewhere the default one.
// A source whose tracks are not known gets its first, if it has one.
std::vector<OutputTrack> ChooseAudio(const Request& r, Builder& b) {
    if (!r.tracks.known) return {{"0:a:0?", 0, ""}};
    const int first = r.tracks.DefaultAudio();
    std::vector<OutputTrack> chosen;
    if (first >= 0) {
        const SourceTracks::Audio& a = r.tracks.audio[first];
        chosen.push_back({"0:a:" + std::to_string(first), a.channels, a.title});
    }
    const bool holdsEvery = MuxerName(r) == "mp4";
    for (size_t i = 0; i < r.tracks.audio.size(); ++i) {
        const SourceTracks::Audio& a = r.tracks.audio[i];
        if (!a.readable || (r.beside == RunContext::Beside::Nothing && holdsEvery && static_cast<int>(i) != first)) {
            ++b.LeftOut().unreadableAudio;
        } else if (static_cast<int>(i) != first) {
            if (holdsEvery)
                chosen.push_back({"0:a:" + std::to_string(i), a.channels, a.title});
            else
                ++b.LeftOut().audioNotHeld;
        }
    }
    return chosen;
}

// `single` ("-af") for the only track, `each` with the track ("-filter:a:1")
// for one of several.
std::string ForTrack(const char* single, const char* each, size_t track, size_t tracks) {
    return tracks == 1 ? std::string(single) : each + (":" + std::to_string(track));
}

}  // namespace

bool AudioCodec(const Request& r, Builder& b) {
    if (r.noSound) {
        b.Add({"-an"});
        return true;
    }
    const std::vector<OutputTrack> tracks = ChooseAudio(r, b);
    for (const OutputTrack& t : tracks) b.Map(t.map);
    if (tracks.empty()) return true;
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
    AudioChoices choices;
    if (!ReadAudioChain(r, b, choices)) return false;
    b.Add({"-c:a", codec});
    if (!choices.rate.empty()) b.Add({"-ar", choices.rate});
    for (size_t k = 0; k < tracks.size(); ++k) {
        const long long channels = TrackChannels(choices, codec, tracks[k].sourceChannels);
        if (!rate.empty()) b.Add({ForTrack("-b:a", "-b:a", k, tracks.size()), RateForChannels(rate, channels)});
        if (channels > 0) b.Add({ForTrack("-ac", "-ac:a", k, tracks.size()), std::to_string(channels)});
        b.Add({ForTrack("-af", "-filter:a", k, tracks.size()), AudioChain(r, choices, codec, channels)});
        // The first is the one a player starts with.
        if (tracks.size() > 1) b.Add({"-disposition:a:" + std::to_string(k), k == 0 ? "default" : "0"});
        KeepTitle("a", k, tracks[k].title, r, b);
    }
    return true;
}

}  // namespace tarvelenc
