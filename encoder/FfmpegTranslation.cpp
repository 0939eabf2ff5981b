/*
 * Turns the MEncoder-style option list into one FFmpeg argument list. ReadOptions fills a Request
 * from the options, then each part adds its own arguments to the shared Builder in a fixed order;
 * the chain stops at the first part that fails, and the Builder keeps only that first message. On
 * success the output file is appended and the summary fields are read from the Builder and the
 * Request.
 */
#include "FfmpegTranslation.h"

#include <algorithm>
#include <map>

#include "FfmpegParts.h"

namespace tarvelenc {

namespace {

// Every name except -nosound takes the next item as its value. Plain options overwrite, so the
// last one given wins. Grouped ones merge key by key, so a second -lavcopts adds to the first.
bool ReadOptions(const std::vector<std::string>& options, Request& r, Builder& b) {
    const std::map<std::string, std::string Request::*> plain = {
        {"-oac", &Request::oac},   {"-ovc", &Request::ovc},       {"-of", &Request::of},
        {"-af", &Request::af},     {"-vf", &Request::vf},         {"-srate", &Request::srate},
        {"-ofps", &Request::ofps}, {"-endpos", &Request::endpos}, {"-ffourcc", &Request::ffourcc},
        {"-sws", &Request::sws},
    };
    const std::map<std::string, SubOptions Request::*> grouped = {
        {"-lavcopts", &Request::lavc}, {"-lameopts", &Request::lame}, {"-xvidencopts", &Request::xvid},
        {"-x264encopts", &Request::x264}, {"-x265encopts", &Request::x265}, {"-svtav1opts", &Request::svtav1},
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
        // The pre-increment consumes the value, so the loop resumes at the next name.
        const std::string& value = options[++i];
        if (p != plain.end())
            r.*(p->second) = value;
        else
            for (const auto& kv : ParseSubOptions(value)) (r.*(g->second))[kv.first] = kv.second;
    }
    return true;
}

}  // namespace

Translation TranslateToFfmpeg(const std::vector<std::string>& options, const std::string& input,
                              const std::string& output, const std::string& progressTarget,
                              const RunContext& context) {
    Translation t;
    Builder b(progressTarget);
    Request r;
    // The run's context is copied in before the options are read; no option sets these fields.
    r.letterbox = context.letterbox;
    r.source = context.source;
    r.tracks = context.tracks;
    r.beside = context.beside;
    // "file:" keeps a name with a colon or a leading "-" from being read as anything else.
    b.Add({"-i", "file:" + input});
    // The first video stream is mapped before any part runs, so Maps() counts it. The later test
    // Maps() > 2 therefore means more than the picture and one other stream.
    b.Map("0:v:0");
    // The && chain gives the order in which the parts add their arguments, and stops at the first
    // one returning false.
    if (ReadOptions(options, r, b) && VideoCodec(r, b) && VideoFilters(r, b) &&
        AudioCodec(r, b) && SubtitlesAndTags(r, b) && EndPosition(r, b) && Muxer(r, b)) {
        b.Arguments().push_back("file:" + output);
        t.ok = true;
        t.leftOut = b.LeftOut();
        t.muxer = MuxerName(r);
        t.besideTheMain = b.Maps() > 2;
        t.arguments = std::move(b.Arguments());
        // Subtitles are detected after the fact, by whether some part added a "-c:s" argument.
        t.subtitles = std::find(t.arguments.begin(), t.arguments.end(), "-c:s") != t.arguments.end();
    } else {
        t.error = b.Error();
    }
    return t;
}

}  // namespace tarvelenc
