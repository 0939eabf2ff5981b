// The naming of output files.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "OutputFormats.h"

const char* FormatExtension(int32_t format);

using FileExistsQuery = std::function<bool(const std::string& path)>;

// Paths compared as Windows compares file names: "/" and "\" alike, and
// without regard to the case of ASCII letters.
class PathSet {
public:
    void Add(const std::string& path);
    bool Contains(const std::string& path) const;

private:
    static std::string Key(const std::string& path);
    std::set<std::string> m_keys;
};

struct OutputPathResult {
    enum Problem { None, TooLong, NoFreeName };
    bool ok = false;
    Problem problem = None;
    std::string path;
};

// Output folder + input file name with the format's extension. When that
// name is taken (a file exists, or `reserved` holds it: the list's inputs
// and the outputs this batch named earlier), the input's extension is kept
// in the name (clip_avi.avi), then a counter is added (clip_avi_2.avi), so
// that no file is ever replaced.
OutputPathResult MakeOutputPath(const std::string& folder, const std::string& inputPath, int32_t format,
                                const FileExistsQuery& exists, const PathSet& reserved = PathSet());

// The same for an input of the job list: no output ever takes the name of
// one of the list's inputs (`listed`), of the input itself, or of an output
// this batch named already (`named`), so that only what the batch wrote is
// ever deleted.
OutputPathResult MakeListOutputPath(const std::string& folder, const std::string& inputPath, int32_t format,
                                    const FileExistsQuery& exists, const std::vector<std::string>& listed,
                                    PathSet named = PathSet());
