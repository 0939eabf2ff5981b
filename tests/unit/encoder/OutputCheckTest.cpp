/*
 * Checks Mp4IsWhole on MP4 files built in memory from box heads, read through a callback. A file
 * counts as whole only when it has a moov box and every box fits in the file.
 */
#include "OutputCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string Box(const std::string& type, size_t payload) {
    // The size includes the 8-byte head, written big-endian in 4 bytes and followed by the 4-byte
    // type. Example: Box("ftyp", 24) is 32 bytes and begins 00 00 00 20.
    const size_t size = payload + 8;
    std::string box = {static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                       static_cast<char>(size)};
    return box + type + std::string(payload, '\0');
}

bool Whole(const std::string& file) {
    // The callback copies up to size bytes from offset and returns how many it copied, or 0 past
    // the end of the file.
    return tarvelenc::Mp4IsWhole(file.size(), [&file](uint64_t offset, char* buffer, size_t size) {
        if (offset >= file.size()) return size_t{0};
        const size_t n = std::min<size_t>(size, file.size() - offset);
        file.copy(buffer, n, offset);
        return n;
    });
}

// An MP4 whose index was never written (FFmpeg failed at the end yet ended
// well) or that was cut is no video.
TEST(Mp4IsWhole, OnlyWithItsIndexAndEveryBoxWhole) {
    const std::string ftyp = Box("ftyp", 24), moov = Box("moov", 100), mdat = Box("mdat", 1000);
    // A box of 64-bit size: 1, the type, then the size.
    const std::string big = std::string("\0\0\0\1mdat", 8) + std::string("\0\0\0\0\0\0\0\x20", 8) + std::string(16, 'x');
    const struct {
        const char* name;
        std::string file;
        bool whole;
    } cases[] = {
        {"index in front", ftyp + moov + mdat, true},
        {"index at the end", ftyp + mdat + moov, true},
        {"a 64-bit size", ftyp + moov + big, true},
        {"the last box to the end of the file", ftyp + moov + std::string("\0\0\0\0mdat", 8) + "data", true},
        {"no index", ftyp + Box("free", 8) + mdat, false},
        {"the last box cut", ftyp + moov + mdat.substr(0, 500), false},
        {"a box smaller than its head", ftyp + moov + std::string("\0\0\0\4mdat", 8), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Whole(c.file), c.whole) << c.name;
}

}  // namespace
