/*
 * Tests for the lists of the output settings. For a ChoiceList and a SettingsRecord, ChoicesFor
 * returns the labels, the selected index and whether the list can be changed. StoreChoice writes a
 * picked index back into the record field that the current format owns. The format in outputFormat
 * decides every list, and the disc formats also take their size and rate from tvMode.
 * QuickChoicesFor serves the main window's TV mode and aspect lists, and FormatChoices lists the
 * formats themselves. Tests compare whole records, so a store that touches any other field fails
 * them.
 */
#include "OutputSettingsChoices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Labels = std::vector<std::string>;

// These two aspect labels are shared by several formats; their inner spacing is part of the
// expected text.
const char* const k43 = "4:3    (Standard TV)";
const char* const k169 = "16:9   (Wide screen TV)";

// Returns a default-constructed record except for the format and TV mode, so a test sees exactly
// which fields a call reads or changes.
SettingsRecord WithFormat(int32_t format, int32_t tvMode = 0) {
    SettingsRecord s;
    s.outputFormat = format;
    s.tvMode = tvMode;
    return s;
}

// Every list kind, for the tests that loop over all of them.
const ChoiceList kAllLists[] = {ChoiceList::Quality,    ChoiceList::VideoCodec, ChoiceList::AudioCodec,
                                ChoiceList::TvMode,     ChoiceList::Resolution, ChoiceList::FrameRate,
                                ChoiceList::AspectRatio};

TEST(OutputSettingsChoices, DvdWithPal) {
    // With tvMode 1 the DVD rows below select the second size and rate, 720 x 576 at 25.0 fps.
    // Those two lists, like the single-codec video list, are shown but locked.
    SettingsRecord s = WithFormat(FormatDvd, 1);
    s.dvdQuality = 2;
    s.dvdAudioCodec = 1;
    s.dvdAspectRatio = 0;

    // The six quality rows come from the DVD table, and dvdQuality 2 becomes the selection.
    const ListChoices quality = ChoicesFor(ChoiceList::Quality, s);
    ASSERT_EQ(quality.labels.size(), 6u);
    EXPECT_EQ(quality.labels[0], "1.Lower  (video bitrate: 800kbps; audio bitrate:112kbps)");
    EXPECT_EQ(quality.labels[5], "6.Best   (video bitrate:5000kbps; audio bitrate:224kbps)");
    EXPECT_EQ(quality.selection, 2);
    EXPECT_TRUE(quality.enabled);

    struct Row {
        ChoiceList list;
        Labels labels;
        int32_t selection;
        bool enabled;
    };
    // The audio selection 1 comes from dvdAudioCodec and the aspect selection 0 from
    // dvdAspectRatio.
    const Row rows[] = {
        {ChoiceList::VideoCodec, {"MPEG2"}, 0, false},
        {ChoiceList::AudioCodec, {"AC3", "MP2"}, 1, true},
        {ChoiceList::TvMode, {"NTSC", "PAL"}, 1, true},
        {ChoiceList::Resolution, {"720 x 480", "720 x 576"}, 1, false},
        {ChoiceList::FrameRate, {"29.97 fps", "25.0 fps"}, 1, false},
        {ChoiceList::AspectRatio, {k43, k169}, 0, true},
    };
    for (const Row& row : rows) {
        const ListChoices choices = ChoicesFor(row.list, s);
        // Tags each failure with the list being checked.
        SCOPED_TRACE(static_cast<int>(row.list));
        EXPECT_EQ(choices.labels, row.labels);
        EXPECT_EQ(choices.selection, row.selection);
        EXPECT_EQ(choices.enabled, row.enabled);
    }
}

// The short lists of every format: what they hold and whether they can change.
TEST(OutputSettingsChoices, CodecTvModeRateAndAspectListsOfEachFormat) {
    struct Row {
        int32_t format;
        ChoiceList list;
        Labels labels;
        bool enabled;
    };
    // "None" stands where a format has no such choice, and such a list is locked.
    const Labels none = {"None"};
    const Labels mp3 = {"MP3", "AC3"};
    const Labels wma = {"WMAv1", "WMAv2"};
    const Labels tv = {"NTSC", "PAL"};
    // MPEG1 and MPEG2 share these four aspect rows. VCD shows only the middle two.
    const Labels mpegAspects = {"1:1    (PC VAG)", k43, k169, "2.21:1 (CinemaScope movie)"};
    const Row rows[] = {
        {FormatAvi, ChoiceList::VideoCodec, {"Divx", "Xvid"}, true},
        {FormatAvi, ChoiceList::AudioCodec, mp3, true},
        {FormatAvi, ChoiceList::TvMode, none, false},
        {FormatAvi, ChoiceList::AspectRatio, none, false},
        {FormatMpeg1, ChoiceList::VideoCodec, {"MPEG1"}, false},
        {FormatMpeg1, ChoiceList::AudioCodec, {"MP2"}, false},
        {FormatMpeg1, ChoiceList::TvMode, none, false},
        {FormatMpeg1, ChoiceList::AspectRatio, mpegAspects, true},
        {FormatMpeg2, ChoiceList::VideoCodec, {"MPEG2"}, false},
        {FormatMpeg2, ChoiceList::AudioCodec, {"MP2"}, false},
        {FormatMpeg2, ChoiceList::AspectRatio, mpegAspects, true},
        {FormatDivx, ChoiceList::VideoCodec, {"Divx"}, false},
        {FormatDivx, ChoiceList::AudioCodec, mp3, true},
        {FormatDivx, ChoiceList::AspectRatio, none, false},
        {FormatXvid, ChoiceList::VideoCodec, {"Xvid"}, false},
        {FormatXvid, ChoiceList::AudioCodec, mp3, true},
        {FormatVcd, ChoiceList::VideoCodec, {"MPEG1"}, false},
        {FormatVcd, ChoiceList::AudioCodec, {"MP2"}, false},
        {FormatVcd, ChoiceList::TvMode, tv, true},
        {FormatVcd, ChoiceList::AspectRatio, {k43, k169}, true},
        {FormatSvcd, ChoiceList::VideoCodec, {"MPEG2"}, false},
        {FormatSvcd, ChoiceList::AudioCodec, {"MP2"}, false},
        {FormatSvcd, ChoiceList::TvMode, tv, true},
        {FormatWmv, ChoiceList::VideoCodec, {"WMV8"}, false},
        {FormatWmv, ChoiceList::AudioCodec, wma, true},
        {FormatWmv, ChoiceList::TvMode, none, false},
        {FormatWmv, ChoiceList::FrameRate, {"Auto"}, false},
        {FormatWmv, ChoiceList::AspectRatio, none, false},
        {FormatAsf, ChoiceList::VideoCodec, {"msmpeg4", "msmpeg4v2", "WMV8"}, true},
        {FormatAsf, ChoiceList::AudioCodec, wma, true},
        {FormatAsf, ChoiceList::FrameRate, {"Auto"}, false},
        {FormatMp4, ChoiceList::VideoCodec,
         {"H.264", "H.265 (smaller, newer devices)", "AV1 (smallest, newest devices)"}, true},
        {FormatMp4, ChoiceList::AudioCodec, {"AAC  96kbps", "AAC 128kbps", "AAC 160kbps", "AAC 192kbps", "AAC 256kbps"},
         true},
        {FormatMp4, ChoiceList::TvMode, none, false},
        {FormatMp4, ChoiceList::Resolution, {"Original", "240p", "360p", "480p", "720p", "1080p"}, true},
        {FormatMp4, ChoiceList::AspectRatio, none, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "format " << row.format << " list " << static_cast<int>(row.list));
        // Each row reads a fresh record with tvMode 0.
        const ListChoices choices = ChoicesFor(row.list, WithFormat(row.format));
        EXPECT_EQ(choices.labels, row.labels);
        EXPECT_EQ(choices.enabled, row.enabled);
        // A locked list must select row 0. Enabled lists select whatever the default record holds,
        // so their selection is not checked here.
        if (!row.enabled) {
            EXPECT_EQ(choices.selection, 0);
        }
    }
}

TEST(OutputSettingsChoices, SizeAndRateListsFollowTheFamily) {
    struct Row {
        int32_t format;
        size_t sizes;
        const char* size13;
        size_t rates;
        const char* lastRate;
    };
    // The AVI family and WMV/ASF have 20 sizes, MPEG 18; all start with Original and end with 720
    // x 576, and row 13 tells the two tables apart. The rate lists have 8 rows for the AVI family,
    // 6 for MPEG and only "Auto" for WMV/ASF.
    const Row rows[] = {
        {FormatAvi, 20, "480 x 272", 8, "30.0 fps"},  {FormatDivx, 20, "480 x 272", 8, "30.0 fps"},
        {FormatXvid, 20, "480 x 272", 8, "30.0 fps"}, {FormatMpeg1, 18, "480 x 480", 6, "30.0 fps"},
        {FormatMpeg2, 18, "480 x 480", 6, "30.0 fps"}, {FormatWmv, 20, "480 x 272", 1, "Auto"},
        {FormatAsf, 20, "480 x 272", 1, "Auto"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        const ListChoices sizes = ChoicesFor(ChoiceList::Resolution, WithFormat(row.format));
        ASSERT_EQ(sizes.labels.size(), row.sizes);
        EXPECT_EQ(sizes.labels[0], "Original");
        EXPECT_EQ(sizes.labels[13], row.size13);
        EXPECT_EQ(sizes.labels.back(), "720 x 576");
        EXPECT_TRUE(sizes.enabled);
        const ListChoices rates = ChoicesFor(ChoiceList::FrameRate, WithFormat(row.format));
        ASSERT_EQ(rates.labels.size(), row.rates);
        EXPECT_EQ(rates.labels.back(), row.lastRate);
    }
}

TEST(OutputSettingsChoices, DiscSizeAndRateFollowTheTvMode) {
    struct Row {
        int32_t format;
        int32_t tvMode;
        const char* size;
        const char* rate;
    };
    // VCD, SVCD and DVD each have two sizes and two rates, and the selected row follows tvMode.
    // Both lists stay locked, so the user changes them only through the TV mode.
    const Row rows[] = {
        {FormatVcd, 0, "352 x 240", "23.976 fps"},  {FormatVcd, 1, "352 x 288", "25.0 fps"},
        {FormatSvcd, 0, "480 x 480", "29.97 fps"},  {FormatSvcd, 1, "480 x 576", "25.0 fps"},
        {FormatDvd, 0, "720 x 480", "29.97 fps"},   {FormatDvd, 1, "720 x 576", "25.0 fps"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "format " << row.format << " TV mode " << row.tvMode);
        const SettingsRecord s = WithFormat(row.format, row.tvMode);
        const ListChoices sizes = ChoicesFor(ChoiceList::Resolution, s);
        const ListChoices rates = ChoicesFor(ChoiceList::FrameRate, s);
        ASSERT_EQ(sizes.labels.size(), 2u);
        ASSERT_EQ(rates.labels.size(), 2u);
        // The label is read through selection, so the check is on what is shown, whatever index is
        // stored.
        EXPECT_EQ(sizes.labels[sizes.selection], row.size);
        EXPECT_EQ(rates.labels[rates.selection], row.rate);
        EXPECT_FALSE(sizes.enabled);
        EXPECT_FALSE(rates.enabled);
    }
}

TEST(OutputSettingsChoices, QualityListIsTheFormatsOwnTable) {
    // The array index is the format number, so this order must follow OutputFormats. DIVX and XVID
    // share AVI's table, VCD shares MPEG1's, and ASF shares WMV's.
    const Table<QualityEntry>* expected[] = {&AviQualities, &Mpeg1Qualities, &Mpeg2Qualities, &AviQualities,
                                             &AviQualities, &Mpeg1Qualities, &SvcdQualities,  &DvdQualities,
                                             &WmvQualities, &WmvQualities,    &Mp4Qualities};
    for (int32_t format = 0; format < OutputFormats.count; ++format) {
        const ListChoices quality = ChoicesFor(ChoiceList::Quality, WithFormat(format));
        Labels labels;
        for (const QualityEntry& e : *expected[format]) labels.push_back(e.label);
        EXPECT_EQ(quality.labels, labels) << format;
        EXPECT_TRUE(quality.enabled);
    }
    // Different first labels show that MPEG2 and DVD use separate tables.
    EXPECT_NE(ChoicesFor(ChoiceList::Quality, WithFormat(FormatMpeg2)).labels[0],
              ChoicesFor(ChoiceList::Quality, WithFormat(FormatDvd)).labels[0]);
}

// Each format, or group of formats, keeps its own value: a pick lands in
// exactly one setting.
TEST(OutputSettingsChoices, APickLandsInTheFormatsOwnSetting) {
    struct Row {
        int32_t format;
        ChoiceList list;
        // A pointer to member lets one loop read and write whichever field the row names.
        int32_t SettingsRecord::*field;
    };
    using R = SettingsRecord;
    const Row rows[] = {
        {FormatAvi, ChoiceList::Quality, &R::aviQuality},       {FormatDivx, ChoiceList::Quality, &R::aviQuality},
        {FormatXvid, ChoiceList::Quality, &R::aviQuality},      {FormatMpeg1, ChoiceList::Quality, &R::mpeg1Quality},
        {FormatVcd, ChoiceList::Quality, &R::mpeg1Quality},     {FormatMpeg2, ChoiceList::Quality, &R::mpeg2Quality},
        {FormatSvcd, ChoiceList::Quality, &R::svcdQuality},     {FormatDvd, ChoiceList::Quality, &R::dvdQuality},
        {FormatWmv, ChoiceList::Quality, &R::wmvQuality},       {FormatAsf, ChoiceList::Quality, &R::wmvQuality},
        {FormatAvi, ChoiceList::VideoCodec, &R::aviVideoCodec}, {FormatAsf, ChoiceList::VideoCodec, &R::asfVideoCodec},
        {FormatAvi, ChoiceList::AudioCodec, &R::aviAudioCodec}, {FormatDivx, ChoiceList::AudioCodec, &R::divxAudioCodec},
        {FormatXvid, ChoiceList::AudioCodec, &R::xvidAudioCodec}, {FormatDvd, ChoiceList::AudioCodec, &R::dvdAudioCodec},
        {FormatWmv, ChoiceList::AudioCodec, &R::wmvAudioCodec}, {FormatAsf, ChoiceList::AudioCodec, &R::asfAudioCodec},
        {FormatVcd, ChoiceList::TvMode, &R::tvMode},            {FormatDvd, ChoiceList::TvMode, &R::tvMode},
        {FormatMpeg1, ChoiceList::Resolution, &R::mpegResolution}, {FormatAvi, ChoiceList::Resolution, &R::aviResolution},
        {FormatWmv, ChoiceList::Resolution, &R::aviResolution}, {FormatMpeg2, ChoiceList::FrameRate, &R::mpegFrameRate},
        {FormatXvid, ChoiceList::FrameRate, &R::aviFrameRate},  {FormatMpeg1, ChoiceList::AspectRatio, &R::mpegAspectRatio},
        {FormatSvcd, ChoiceList::AspectRatio, &R::dvdAspectRatio},
        {FormatMp4, ChoiceList::Quality, &R::mp4Quality},       {FormatMp4, ChoiceList::AudioCodec, &R::mp4AudioBitrate},
        {FormatMp4, ChoiceList::Resolution, &R::mp4Resolution}, {FormatMp4, ChoiceList::FrameRate, &R::mp4FrameRate},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "format " << row.format << " list " << static_cast<int>(row.list));
        SettingsRecord s = WithFormat(row.format);
        // The pick always differs from the field's current value, so a store that leaves the field
        // alone fails: 0 becomes 1, and anything else becomes 0.
        const int32_t pick = s.*row.field == 0 ? 1 : 0;
        StoreChoice(row.list, pick, s);
        // expected differs from the starting record only in the named field. Comparing whole
        // records catches a write to any other field, for example DIVX and XVID share aviQuality
        // but keep separate audio codec fields.
        SettingsRecord expected = WithFormat(row.format);
        expected.*row.field = pick;
        EXPECT_EQ(s, expected);
        // Reading back through ChoicesFor shows the list selecting what was just stored.
        EXPECT_EQ(ChoicesFor(row.list, s).selection, pick);
    }
}

// For every format and list, index -1 and the index one past the end are ignored. On a locked list
// even index 0 stores nothing.
TEST(OutputSettingsChoices, FixedListsAndIndexesOutsideTheListStoreNothing) {
    for (int32_t format = 0; format < OutputFormats.count; ++format) {
        for (ChoiceList list : kAllLists) {
            SCOPED_TRACE(::testing::Message() << "format " << format << " list " << static_cast<int>(list));
            // tvMode is 1 so that a stray store of 0 through a locked disc size or rate list would
            // show up as a change.
            const SettingsRecord before = WithFormat(format, 1);
            SettingsRecord s = before;
            const ListChoices choices = ChoicesFor(list, s);
            StoreChoice(list, -1, s);
            StoreChoice(list, static_cast<int32_t>(choices.labels.size()), s);
            EXPECT_EQ(s, before);
            if (choices.enabled) continue;
            StoreChoice(list, 0, s);
            EXPECT_EQ(s, before);  // the disc size list must not reset the TV mode
        }
    }
}

TEST(OutputSettingsChoices, ValueBeyondItsListSelectsNothingAndStays) {
    SettingsRecord s = WithFormat(FormatAvi);
    // Stored index 25 is beyond the 20 AVI sizes. It is reported back unchanged as the selection,
    // so no row is selected and the value is kept.
    s.aviResolution = 25;
    const ListChoices sizes = ChoicesFor(ChoiceList::Resolution, s);
    EXPECT_EQ(sizes.labels.size(), 20u);
    EXPECT_EQ(sizes.selection, 25);

    // Format 12 has no row: every list comes back empty and locked, and storing 0 into any of them
    // leaves the record as it was.
    SettingsRecord unknown = WithFormat(12);
    for (ChoiceList list : kAllLists) {
        const ListChoices choices = ChoicesFor(list, unknown);
        EXPECT_TRUE(choices.labels.empty());
        EXPECT_FALSE(choices.enabled);
        StoreChoice(list, 0, unknown);
    }
    EXPECT_EQ(unknown, WithFormat(12));
}

}  // namespace

// The main window's TV mode and aspect lists follow the format as its row says.
TEST(QuickChoices, TvModeAndAspectByFormat) {
    const Labels mpegAspects = {"1:1    (PC VAG)", k43, k169, "2.21:1 (CinemaScope movie)"};
    const Labels discAspects = {k43, k169};
    struct Row {
        int32_t format;
        bool tvModeEnabled;
        Labels aspects;
        int32_t aspectSelection;  // the defaults: MPEG 2, DVD 1
        bool aspectEnabled;
    };
    // The TV mode list always shows both modes with the record's value, enabled only for VCD, SVCD
    // and DVD. The aspect list shows the MPEG set for MPEG1 and MPEG2 and the disc pair otherwise,
    // enabled only for MPEG and the disc formats. OutputFormats.count, one past the last format,
    // gets the pair, locked.
    const Row rows[] = {
        {FormatAvi, false, discAspects, 1, false},  {FormatMpeg1, false, mpegAspects, 2, true},
        {FormatMpeg2, false, mpegAspects, 2, true}, {FormatDivx, false, discAspects, 1, false},
        {FormatXvid, false, discAspects, 1, false}, {FormatVcd, true, discAspects, 1, true},
        {FormatSvcd, true, discAspects, 1, true},   {FormatDvd, true, discAspects, 1, true},
        {FormatWmv, false, discAspects, 1, false},  {FormatAsf, false, discAspects, 1, false},
        {FormatMp4, false, discAspects, 1, false},  {OutputFormats.count, false, discAspects, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "format " << row.format);
        // tvMode 1, so the TV selection of 1 comes from the record rather than from a default.
        const SettingsRecord s = WithFormat(row.format, 1);
        const ListChoices tv = QuickChoicesFor(ChoiceList::TvMode, s);
        EXPECT_EQ(tv.labels, (Labels{"NTSC", "PAL"}));
        EXPECT_EQ(tv.selection, 1);
        EXPECT_EQ(tv.enabled, row.tvModeEnabled);
        const ListChoices aspect = QuickChoicesFor(ChoiceList::AspectRatio, s);
        EXPECT_EQ(aspect.labels, row.aspects);
        EXPECT_EQ(aspect.selection, row.aspectSelection);
        EXPECT_EQ(aspect.enabled, row.aspectEnabled);
    }
}

// Every setting of the files made but the shared ones belongs to some
// format's list, so a format's row says all it owns.
TEST(OutputFormats, EverySettingIsOwnedByAFormatsList) {
    // The loop skips keys without a field, keys that do not shape outputs, and the three shared
    // ones. Each remaining key must be named by an editable list rule of some format.
    for (const SettingKey& key : SettingKeys) {
        if (!key.field || !key.shapesOutputs || key.field == &SettingsRecord::letterbox || key.field == &SettingsRecord::volume ||
            key.field == &SettingsRecord::outputFormat)
            continue;
        bool owned = false;
        // Only editable rules count; a locked rule that names the field does not make it owned.
        for (const OutputFormatInfo& format : OutputFormats)
            for (const ListRule* rule : {&format.quality, &format.videoCodec, &format.audioCodec, &format.tvMode,
                                         &format.resolution, &format.frameRate, &format.aspect})
                owned = owned || (rule->editable && rule->field == key.field);
        EXPECT_TRUE(owned) << key.name;
    }
}

TEST(OutputFormats, FormatListShowsEveryRowWithTheRecordsSelected) {
    // The list has one label per format, indexed by the format number, with the record's format
    // selected and the list enabled.
    const ListChoices formats = FormatChoices(WithFormat(FormatSvcd));
    ASSERT_EQ(formats.labels.size(), static_cast<size_t>(OutputFormats.count));
    EXPECT_EQ(formats.labels[FormatAsf], "ASF Format (*.ASF)");
    EXPECT_EQ(formats.labels[FormatMp4], "MP4 Format (*.mp4)");
    EXPECT_EQ(formats.selection, FormatSvcd);
    EXPECT_TRUE(formats.enabled);
}
