/*
 * Checks that an MP4 file's top-level boxes follow one another exactly to the file's end, through
 * a caller-supplied reader, and that one of them is moov.
 */
#include "OutputCheck.h"

namespace tarvelenc {

namespace {

uint64_t BigEndian(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

bool Mp4IsWhole(uint64_t fileSize, const ReadAt& read) {
    bool index = false;
    uint64_t at = 0;
    while (at < fileSize) {
        unsigned char head[16];
        if (fileSize - at < 8 || read(at, reinterpret_cast<char*>(head), 8) != 8) return false;
        uint64_t size = BigEndian(head, 4);
        // A 64-bit size counts the 16 header bytes, so it cannot be smaller.
        if (size == 1) {  // the size follows the type, in 64 bits
            if (fileSize - at < 16 || read(at + 8, reinterpret_cast<char*>(head + 8), 8) != 8) return false;
            size = BigEndian(head + 8, 8);
            if (size < 16) return false;
        } else if (size == 0) {  // to the end of the file
            size = fileSize - at;
        } else if (size < 8) {
            return false;
        }
        // A box running past the file's end means a cut-off file.
        if (size > fileSize - at) return false;
        if (std::string(reinterpret_cast<char*>(head + 4), 4) == "moov") index = true;
        at += size;
    }
    return index;
}

}  // namespace tarvelenc
