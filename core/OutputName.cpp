/*
 * Chooses an output path in the output folder from the input's name and the format's extension.
 * When that name is taken on disk or reserved, a counter is added, and the path is refused when no
 * name is free or it is too long.
 */
#include "OutputName.h"

#include "PathText.h"

const char* FormatExtension(int32_t format) {
    return OutputFormats.Has(format) ? OutputFormats[format].extension : "avi";
}

std::string PathSet::Key(const std::string& path) {
    // Paths that differ only in ASCII case or slash direction give one key, so C:/A.avi and
    // c:\a.AVI count as the same path.
    std::string key = FoldAsciiCase(path);
    for (char& c : key)
        if (c == '/') c = '\\';
    return key;
}

void PathSet::Add(const std::string& path) { m_keys.insert(Key(path)); }

bool PathSet::Contains(const std::string& path) const { return m_keys.count(Key(path)) > 0; }

namespace {

constexpr int kMaxCounter = 9999;

}  // namespace

OutputPathResult MakeOutputPath(const std::string& folder, const std::string& inputPath, int32_t format,
                                const FileExistsQuery& exists, const PathSet& reserved) {
    OutputPathResult result;
    const std::string name = FileNamePart(inputPath);
    const std::string ext = FormatExtension(format);
    const auto taken = [&](const std::string& p) { return reserved.Contains(p) || (exists && exists(p)); };

    // Cut at the last "." of the file name only: a dot in a folder name
    // must never move the output elsewhere.
    const std::string base = JoinPath(folder, WithoutExtension(name));

    std::string path = base + "." + ext;
    // A taken name gets the input's extension after an underscore, then _2, _3 and so on; past
    // 9999, no name is free.
    if (taken(path)) {
        const std::string renamed = base + "_" + ExtensionOf(name);
        path = renamed + "." + ext;
        for (int n = 2; taken(path); ++n) {
            if (n > kMaxCounter) {
                result.problem = OutputPathResult::NoFreeName;
                return result;
            }
            path = renamed + "_" + std::to_string(n) + "." + ext;
        }
    }

    // The length is checked on the final name, so a counter's extra characters can push it over.
    if (path.size() > kMaxPathChars) {
        result.problem = OutputPathResult::TooLong;
        return result;
    }
    result.ok = true;
    result.path = path;
    return result;
}

OutputPathResult MakeListOutputPath(const std::string& folder, const std::string& inputPath, int32_t format,
                                    const FileExistsQuery& exists, const std::vector<std::string>& listed,
                                    PathSet named) {
    // named is a copy, so the listed paths and the input are reserved only for this call.
    // Reserving the input keeps the output from landing on the input itself, as when an .avi file
    // is converted to AVI.
    for (const std::string& path : listed) named.Add(path);
    named.Add(inputPath);
    return MakeOutputPath(folder, inputPath, format, exists, named);
}
