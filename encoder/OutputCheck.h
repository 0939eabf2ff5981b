// Whether FFmpeg finished what it wrote: it can say it ended well although
// the end of the file could not be written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvelenc {

// Reads up to `size` bytes at `offset`; the count read.
using ReadAt = std::function<size_t(uint64_t offset, char* buffer, size_t size)>;

// An MP4 is whole once its index (moov) is written, which comes last: its
// top-level boxes run to the file's end and one of them is the index.
bool Mp4IsWhole(uint64_t fileSize, const ReadAt& read);

}  // namespace tarvelenc
