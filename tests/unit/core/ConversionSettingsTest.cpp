/*
 * Checks the settings key table and the preset lists built on it. The keys must come in a fixed
 * file order, and each key backed by a field must have a default equal to a default-built
 * SettingsRecord and lying inside its own range. Each index list must be exactly as long as the
 * range of the key that selects from it. Preset labels must keep their exact text and name the
 * same bit rates their entries hold. Volume labels, record equality and the output-choices text
 * are checked last.
 */
#include "ConversionSettings.h"
#include "OutputFormats.h"
#include "RowStatus.h"
#include "WhenDone.h"

#include <gtest/gtest.h>

#include <cstring>


namespace {

// The names array fixes the stored order: older keys come first and newer ones are appended, so a
// file written before the MP4 and progress-window keys still finds its keys where it expects them.
TEST(SettingKeys, FileOrderDefaultsAndRanges) {
    const char* names[] = {"Letterbox", "Temporary folder", "Output format", "TV mode", "MPEG aspect ratio",
                           "DVD aspect ratio", "AVI quality", "MPEG1 quality", "MPEG2 quality", "SVCD quality",
                           "DVD quality", "WMV quality", "AVI video codec", "ASF video codec", "AVI audio codec",
                           "Divx audio codec", "Xvid audio codec", "DVD audio codec", "WMV audio codec",
                           "ASF audio codec", "AVI resolution", "MPEG resolution", "AVI frame rate",
                           "MPEG frame rate", "Volume",
                           // MP4's, after every key a file from before it may hold
                           "MP4 quality", "MP4 resolution", "MP4 frame rate", "MP4 audio bitrate",
                           // and after them the MP4 codec's
                           "MP4 video codec",
                           // and the progress window's
                           "When done"};
    // The counts must match exactly, so adding a key to the table without listing it here fails
    // the test.
    ASSERT_EQ(SettingKeys.count, static_cast<int>(sizeof names / sizeof names[0]));
    // A default-constructed record is the reference for every key's defaultValue, read through the
    // key's pointer-to-member.
    const SettingsRecord defaults;
    for (int i = 0; i < SettingKeys.count; ++i) {
        const SettingKey& key = SettingKeys[i];
        EXPECT_STREQ(key.name, names[i]);
        // A key without a field pointer must be the output folder key. It holds text, not an int,
        // so its default is checked through kDefaultOutputFolder below instead.
        if (!key.field) {
            EXPECT_STREQ(key.name, kOutputFolderKey);
            continue;
        }
        EXPECT_EQ(defaults.*key.field, key.defaultValue) << key.name;
        EXPECT_TRUE(key.IsValid(key.defaultValue)) << key.name;
        // Only one step past each end is probed. Values inside the range other than the default
        // are not exercised here.
        EXPECT_FALSE(key.IsValid(key.minValue - 1)) << key.name;
        EXPECT_FALSE(key.IsValid(key.maxValue + 1)) << key.name;
    }
    // The trailing backslash is part of the default folder text.
    EXPECT_STREQ(kDefaultOutputFolder, "C:\\output video\\");
}

// Every index list that a setting selects from must hold exactly its valid range.
TEST(SettingKeys, RangesMatchTheirLists) {
    // Pairs each index key with the list it selects from. AVI and MP4 frame rates share
    // GeneralFrameRates, and the AVI audio codec indexes Mp3Ac3Codecs. Keys that select from no
    // list here, such as Letterbox and Volume, are left out.
    const struct { const char* key; int count; } lists[] = {
        {"Output format", OutputFormats.count}, {"TV mode", TvModes.count},
        {"MPEG aspect ratio", MpegAspects.count}, {"DVD aspect ratio", DiscAspects.count},
        {"AVI quality", AviQualities.count}, {"MPEG1 quality", Mpeg1Qualities.count},
        {"MPEG2 quality", Mpeg2Qualities.count}, {"SVCD quality", SvcdQualities.count},
        {"DVD quality", DvdQualities.count}, {"WMV quality", WmvQualities.count},
        {"AVI video codec", AviVideoCodecs.count}, {"ASF video codec", AsfVideoCodecs.count},
        {"AVI audio codec", Mp3Ac3Codecs.count}, {"DVD audio codec", DvdAudioCodecs.count},
        {"WMV audio codec", WmaCodecs.count}, {"AVI resolution", GeneralSizes.count},
        {"MPEG resolution", MpegSizes.count}, {"AVI frame rate", GeneralFrameRates.count},
        {"MP4 quality", Mp4Qualities.count}, {"MP4 resolution", Mp4Sizes.count},
        {"MP4 frame rate", GeneralFrameRates.count}, {"MP4 audio bitrate", Mp4AudioBitrates.count},
        {"MPEG frame rate", MpegFrameRates.count}, {"MP4 video codec", Mp4VideoCodecs.count},
    };
    for (const auto& l : lists) {
        const SettingKey* key = nullptr;
        // A linear search by name. If a key is missing, the ASSERT below ends the whole test at
        // that list.
        for (const SettingKey& k : SettingKeys)
            if (std::strcmp(k.name, l.key) == 0) key = &k;
        ASSERT_NE(key, nullptr) << l.key;
        EXPECT_EQ(key->minValue, 0) << l.key;
        // For example, a list of 10 entries requires the range 0 to 9.
        EXPECT_EQ(key->maxValue, l.count - 1) << l.key;
    }
}

// The padding is part of each label: "Lower" is padded with spaces to the width of "Medium", and a
// three-digit rate gets a leading space where a four-digit one has none. Any change in spacing
// fails these checks.
TEST(Presets, LabelsKeepTheirExactSpacing) {
    EXPECT_STREQ(AviQualities[1].label, "2.Lower  (video bitrate: 512kbps; audio bitrate: 80kbps)");
    EXPECT_STREQ(AviQualities[4].label, "5.Medium (video bitrate:1000kbps; audio bitrate:128kbps)");
    EXPECT_STREQ(Mpeg2Qualities[0].label, "1.Lower  (video bitrate: 800kbps; audio bitrate: 96kbps)");
    EXPECT_STREQ(DvdQualities[0].label, "1.Lower  (video bitrate: 800kbps; audio bitrate:112kbps)");
    // MPEG2 and DVD share labels for entries 1 to 5. Only entry 0 differs, with audio 96 against
    // 112.
    for (int i = 1; i < 6; ++i) EXPECT_STREQ(Mpeg2Qualities[i].label, DvdQualities[i].label);
    EXPECT_STREQ(OutputFormats[9].label, "ASF Format (*.ASF)");
    EXPECT_STREQ(MpegAspects[3].label, "2.21:1 (CinemaScope movie)");
    EXPECT_STREQ(DiscAspects[1].label, "16:9   (Wide screen TV)");
    // SizeLabel builds the text from the entry. Entry 0 reads "Original" instead of a width and
    // height.
    EXPECT_EQ(SizeLabel(GeneralSizes[0]), "Original");
    EXPECT_EQ(SizeLabel(GeneralSizes[16]), "624 x 352");
    EXPECT_EQ(SizeLabel(MpegSizes[13]), "480 x 480");
    EXPECT_STREQ(GeneralFrameRates[1].label, "14.985 fps");
    EXPECT_STREQ(MpegFrameRates[4].label, "29.97 fps");
}

// The label of each quality entry names the same bit rates the entry holds.
TEST(Presets, QualityLabelsAgreeWithTheirBitrates) {
    // Covers the six bit-rate quality tables. MP4 qualities are not among them.
    for (const auto* table : {&AviQualities, &Mpeg1Qualities, &Mpeg2Qualities, &SvcdQualities, &DvdQualities,
                              &WmvQualities}) {
        for (const QualityEntry& e : *table) {
            int video = 0, audio = 0;
            // Each label is searched for both prefixes, then sscanf reads the number after the
            // colon. Because %d skips spaces, "video bitrate: 512kbps" parses as 512.
            const char* v = std::strstr(e.label, "video bitrate:");
            const char* a = std::strstr(e.label, "audio bitrate:");
            ASSERT_TRUE(v && a) << e.label;
            ASSERT_EQ(std::sscanf(v, "video bitrate:%dkbps", &video), 1) << e.label;
            ASSERT_EQ(std::sscanf(a, "audio bitrate:%dkbps", &audio), 1) << e.label;
            EXPECT_EQ(video, e.video) << e.label;
            EXPECT_EQ(audio, e.audio) << e.label;
        }
    }
}

// VolumeLabel shows the value minus 20, with a "+" for zero and above. For example, 19 gives
// "-1db" and 40 gives "+20db".
TEST(VolumeLabel, BelowAtAndAboveUnity) {
    EXPECT_EQ(VolumeLabel(0), "-20db");
    EXPECT_EQ(VolumeLabel(19), "-1db");
    EXPECT_EQ(VolumeLabel(20), "+0db");
    EXPECT_EQ(VolumeLabel(40), "+20db");
}

// Raising any one field by 1 must make the records unequal, so a field left out of the comparison
// is caught by name.
TEST(SettingsRecord, EqualityComparesEveryField) {
    for (const SettingKey& key : SettingKeys) {
        if (!key.field) continue;
        SettingsRecord a, b;
        b.*key.field += 1;
        EXPECT_NE(a, b) << key.name;
    }
    EXPECT_EQ(SettingsRecord{}, SettingsRecord{});
}

}  // namespace

namespace {

// A row stays done while its settings' files would be the same: what
// follows a batch is not one of them.
TEST(SettingKeys, WhatADoneRowWasMadeWithLeavesOutWhenDone) {
    // OutputChoicesText must ignore whenDone but change with mp4VideoCodec, so changing what
    // follows a batch does not undo finished rows.
    SettingsRecord before;
    SettingsRecord after = before;
    after.whenDone = WhenDoneShutDown;
    EXPECT_EQ(OutputChoicesText(before, "C:\\out"), OutputChoicesText(after, "C:\\out"));
    after.mp4VideoCodec = 2;
    EXPECT_NE(OutputChoicesText(before, "C:\\out"), OutputChoicesText(after, "C:\\out"));
}

}  // namespace
