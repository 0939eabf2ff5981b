#include "OutputName.h"

#include "PathText.h"

const char* FormatExtension(int32_t format) {
    return OutputFormats.Has(format) ? OutputFormats[format].extension : "avi";
}

OutputPathResult MakeOutputPath(const std::string& folder, const std::string& inputPath,
                                int32_t format, const FileExistsQuery& exists, const FileExistsQuery& isInput) {
    OutputPathResult result;
    const std::string name = FileNamePart(inputPath);
    const std::string ext = FormatExtension(format);
    const auto taken = [&](const std::string& p) { return isInput && isInput(p); };

    // Cut at the last "." of the file name only: a dot in a folder name
    // must never move the output elsewhere.
    const std::string base = JoinPath(folder, WithoutExtension(name));

    std::string path = base + "." + ext;
    if ((exists && exists(path)) || taken(path)) {
        const std::string renamed = base + "_" + ExtensionOf(name);
        path = renamed + "." + ext;
        for (int n = 2; taken(path) && n < 10000; ++n) path = renamed + "_" + std::to_string(n) + "." + ext;
        if (taken(path)) return result;
    }

    if (path.size() > kMaxPathChars) return result;
    result.ok = true;
    result.path = path;
    return result;
}
