// The Output Settings dialog of the real program, driven through its
// controls; its effect is read from the main window's quick lists and from
// option.ini after the program has closed.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "OutputFormats.h"
#include "ProgramDriver.h"
#include "resource.h"

using namespace testsupport;

namespace {

using Labels = std::vector<std::string>;

// Expected labels, padding included, since lists are compared string for string: the two aspect
// choices of the disc formats, and the four of MPEG.
const Labels kDiscAspects = {"4:3    (Standard TV)", "16:9   (Wide screen TV)"};
const Labels kMpegAspects = {"1:1    (PC VAG)", "4:3    (Standard TV)", "16:9   (Wide screen TV)",
                             "2.21:1 (CinemaScope movie)"};

// The labels of a quality table in table order, which is the order the quality list is expected to
// show them.
Labels QualityLabels(const Table<QualityEntry>& table) {
    Labels labels;
    for (const QualityEntry& entry : table) labels.push_back(entry.label);
    return labels;
}

// One combo box as the test sees it: its items, its selected index (-1 for none) and whether it is
// enabled.
struct ListState {
    Labels items;
    int selection;
    bool enabled;
};

class OutputSettings : public ::testing::Test {
protected:
    // Every test needs a prepared program folder; the assertion stops the test before anything is
    // started.
    void SetUp() override { ASSERT_TRUE(program.Folder().Ready()); }

    // Starts the program with these "Destinate" lines in its option.ini.
    void StartWith(const std::string& lines = "") {
        // With no lines, no option.ini is written and the program starts with whatever the folder
        // holds; otherwise the file gets just a `[Destinate]` section with CRLF line ends.
        if (!lines.empty()) WriteWholeFile(program.Folder().File("option.ini"), "[Destinate]\r\n" + lines);
        ASSERT_TRUE(program.Start());
    }

    // Clicks a button of the main window and waits for a window titled "Output Settings"; `dialog`
    // is null if none appears.
    bool Open(int button = IDC_BUTTON_QUICK_SETTINGS) {
        program.Click(button);
        dialog = program.WaitForWindowWithText("Output Settings");
        return dialog != nullptr;
    }

    // Ok or Cancel; true once the dialog has gone.
    bool Press(int button) {
        // Posted rather than sent, so the test does not block inside the click while the other
        // process ends its modal dialog; `WaitUntil` then polls until the handle is gone.
        PostMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
        const bool gone = WaitUntil([&] { return !IsWindow(dialog); });
        // Reset whether or not the dialog went away, so no later helper acts on a dead handle.
        dialog = nullptr;
        return gone;
    }

    HWND Control(int id) const { return GetDlgItem(dialog, id); }
    void Select(int id, int index) const { ProgramDriver::SelectCombo(dialog, id, index); }
    int Selection(int id) const { return ProgramDriver::ComboSelection(Control(id)); }
    Labels Items(int id) const { return ProgramDriver::ComboItems(Control(id)); }
    bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != 0; }
    ListState List(int id) const { return {Items(id), Selection(id), Enabled(id)}; }
    std::string Shown(int id) const {
        const int selected = Selection(id);
        // An empty string stands for no selection, so a list with nothing selected never reaches
        // `ComboItem` with -1.
        return selected < 0 ? "" : ProgramDriver::ComboItem(Control(id), selected);
    }
    std::string VolumeText() const { return program.Text(Control(IDC_STATIC_VOLUME)); }
    bool LetterboxChecked() const { return SendMessageA(Control(IDC_CHECK_LETTERBOX), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // The trackbar moved as a drag moves it: position, then the scroll notification.
    void MoveVolume(int position) const {
        HWND slider = Control(IDC_SLIDER_VOLUME);
        // Setting the position alone does not tell the dialog, so the scroll notification a drag
        // would produce is sent after it, with the slider's handle in `lParam`.
        SendMessageA(slider, TBM_SETPOS, TRUE, position);
        SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(slider));
    }

    // A key of option.ini, once the program has closed and saved it.
    int Saved(const char* key) {
        // -1 is returned when the key is absent, which no test expects as a saved value.
        return GetPrivateProfileIntA("Destinate", key, -1, program.Folder().File("option.ini").c_str());
    }

    // The program must exit with status 0, which the assertion checks.
    void CloseProgram() { ASSERT_EQ(program.Close(), 0u); }

    ProgramDriver program;
    HWND dialog = nullptr;
};

void ExpectList(const ListState& actual, const Labels& items, int selection, bool enabled) {
    EXPECT_EQ(actual.items, items);
    EXPECT_EQ(actual.selection, selection);
    EXPECT_EQ(actual.enabled, enabled);
}

TEST_F(OutputSettings, OpensWithTheDvdChoicesForPal) {
    // The ini values select DVD and PAL, as the expected selections `FormatDvd` and PAL at index 1
    // show.
    StartWith("Output format=7\r\nTV mode=1\r\n");
    ASSERT_TRUE(Open());
    EXPECT_EQ(program.Text(dialog), "Output Settings");
    // The main window is disabled while the dialog is up.
    EXPECT_FALSE(IsWindowEnabled(program.Main()));  // modal over the main window

    Labels formats;
    for (const OutputFormatInfo& format : OutputFormats) formats.push_back(format.label);
    ExpectList(List(IDC_COMBO_OUTPUT_FORMAT), formats, FormatDvd, true);
    ExpectList(List(IDC_COMBO_QUALITY), QualityLabels(DvdQualities), 5, true);
    ExpectList(List(IDC_COMBO_VIDEO_CODEC), {"MPEG2"}, 0, false);
    ExpectList(List(IDC_COMBO_AUDIO_CODEC), {"AC3", "MP2"}, 0, true);
    ExpectList(List(IDC_COMBO_OUTPUT_TV_MODE), {"NTSC", "PAL"}, 1, true);
    // Resolution and frame rate are shown but disabled, since for DVD they follow the TV mode: PAL
    // gives 720 x 576 at 25 fps.
    ExpectList(List(IDC_COMBO_RESOLUTION), {"720 x 480", "720 x 576"}, 1, false);
    ExpectList(List(IDC_COMBO_FRAME_RATE), {"29.97 fps", "25.0 fps"}, 1, false);
    ExpectList(List(IDC_COMBO_OUTPUT_ASPECT), kDiscAspects, 1, true);
    EXPECT_EQ(VolumeText(), "+0db");
    // Position 20 of the slider is the "+0db" point.
    EXPECT_EQ(SendMessageA(Control(IDC_SLIDER_VOLUME), TBM_GETPOS, 0, 0), 20);
    EXPECT_TRUE(LetterboxChecked());

    ASSERT_TRUE(Press(IDCANCEL));
    // Polled, because the main window of the other process is re-enabled only after the dialog has
    // gone.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
    CloseProgram();
}

// For a person to look at: build/win/test-output/output-settings.png.
TEST_F(OutputSettings, Screenshot) {
    StartWith("Output format=7\r\nTV mode=1\r\n");
    ASSERT_TRUE(Open());
    // Puts the main window at the screen origin before the capture is taken.
    SetWindowPos(program.Main(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(program.WaitUntilPainted());
    EXPECT_TRUE(TakeScreenshot("output-settings.png"));
    ASSERT_TRUE(Press(IDCANCEL));
    CloseProgram();
}

TEST_F(OutputSettings, EachFormatGetsItsOwnChoicesBackAfterSwitching) {
    StartWith();
    ASSERT_TRUE(Open());
    // DVD choices are made here, then checked again after two switches to other formats.
    Select(IDC_COMBO_OUTPUT_FORMAT, FormatDvd);
    Select(IDC_COMBO_QUALITY, 1);
    Select(IDC_COMBO_AUDIO_CODEC, 1);
    Select(IDC_COMBO_OUTPUT_TV_MODE, 1);
    Select(IDC_COMBO_OUTPUT_ASPECT, 0);

    Select(IDC_COMBO_OUTPUT_FORMAT, FormatAvi);
    // AVI's lists: its own quality table and codecs, the TV mode and aspect lists reduced to a
    // disabled "None", and 20 sizes with index 13 being 480 x 272.
    ExpectList(List(IDC_COMBO_QUALITY), QualityLabels(AviQualities), 4, true);
    ExpectList(List(IDC_COMBO_VIDEO_CODEC), {"Divx", "Xvid"}, 0, true);
    ExpectList(List(IDC_COMBO_AUDIO_CODEC), {"MP3", "AC3"}, 0, true);
    ExpectList(List(IDC_COMBO_OUTPUT_TV_MODE), {"None"}, 0, false);
    ExpectList(List(IDC_COMBO_OUTPUT_ASPECT), {"None"}, 0, false);
    const ListState sizes = List(IDC_COMBO_RESOLUTION);
    ASSERT_EQ(sizes.items.size(), 20u);
    EXPECT_EQ(sizes.items[13], "480 x 272");
    EXPECT_EQ(sizes.selection, 0);
    EXPECT_TRUE(sizes.enabled);
    EXPECT_EQ(Items(IDC_COMBO_FRAME_RATE).size(), 8u);
    EXPECT_TRUE(Enabled(IDC_COMBO_FRAME_RATE));
    // These AVI picks are expected back in option.ini as "AVI quality" 7 and "AVI resolution" 13.
    Select(IDC_COMBO_QUALITY, 7);
    Select(IDC_COMBO_RESOLUTION, 13);

    Select(IDC_COMBO_OUTPUT_FORMAT, FormatMpeg1);
    EXPECT_EQ(Shown(IDC_COMBO_RESOLUTION), "Original");  // its own size setting, not AVI's
    ExpectList(List(IDC_COMBO_OUTPUT_ASPECT), kMpegAspects, 2, true);

    // Back on DVD, every pick made before is restored, and resolution and frame rate again follow
    // the chosen PAL mode.
    Select(IDC_COMBO_OUTPUT_FORMAT, FormatDvd);
    EXPECT_EQ(Selection(IDC_COMBO_QUALITY), 1);
    EXPECT_EQ(Selection(IDC_COMBO_AUDIO_CODEC), 1);
    EXPECT_EQ(Selection(IDC_COMBO_OUTPUT_TV_MODE), 1);
    EXPECT_EQ(Shown(IDC_COMBO_RESOLUTION), "720 x 576");
    EXPECT_EQ(Shown(IDC_COMBO_FRAME_RATE), "25.0 fps");
    EXPECT_EQ(Selection(IDC_COMBO_OUTPUT_ASPECT), 0);

    ASSERT_TRUE(Press(IDOK));
    // After Ok, the main window's quick lists show the DVD format, its TV mode and its two aspect
    // choices, all enabled.
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_FORMAT), FormatDvd);
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_TV_MODE), 1);
    EXPECT_TRUE(program.Enabled(IDC_COMBO_TV_MODE));
    EXPECT_EQ(program.ComboItems(IDC_COMBO_ASPECT), kDiscAspects);
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_ASPECT), 0);
    EXPECT_TRUE(program.Enabled(IDC_COMBO_ASPECT));
    CloseProgram();
    // Each format's settings land under their own keys; "MPEG resolution" 0 shows the AVI pick did
    // not leak into MPEG.
    EXPECT_EQ(Saved("Output format"), FormatDvd);
    EXPECT_EQ(Saved("DVD quality"), 1);
    EXPECT_EQ(Saved("DVD audio codec"), 1);
    EXPECT_EQ(Saved("TV mode"), 1);
    EXPECT_EQ(Saved("DVD aspect ratio"), 0);
    EXPECT_EQ(Saved("AVI quality"), 7);
    EXPECT_EQ(Saved("AVI resolution"), 13);
    EXPECT_EQ(Saved("MPEG resolution"), 0);
}

// MP4's video codec is a choice of three, kept in option.ini and read back.
TEST_F(OutputSettings, Mp4sVideoCodecIsAChoiceThatIsKept) {
    // The ini asks for the MP4 format with the second of its three video codecs.
    StartWith("Output format=10\r\nMP4 video codec=1\r\n");
    ASSERT_TRUE(Open());
    ExpectList(List(IDC_COMBO_VIDEO_CODEC),
               {"H.264", "H.265 (smaller, newer devices)", "AV1 (smallest, newest devices)"}, 1, true);
    EXPECT_EQ(Items(IDC_COMBO_QUALITY), QualityLabels(Mp4Qualities));
    Select(IDC_COMBO_VIDEO_CODEC, 2);
    ASSERT_TRUE(Press(IDOK));
    CloseProgram();
    // The third codec picked in the dialog is what option.ini keeps.
    EXPECT_EQ(Saved("MP4 video codec"), 2);
}

TEST_F(OutputSettings, VcdTvModeSetsResolutionAndFrameRate) {
    // The ini selects VCD, whose size and frame rate follow the TV mode alone.
    StartWith("Output format=5\r\n");
    ASSERT_TRUE(Open());
    struct Case {
        int tvMode;
        const char* size;
        const char* rate;
    };
    // Index 1 (PAL) gives 352 x 288 at 25 fps; index 0 (NTSC) gives 352 x 240 at 23.976 fps.
    const Case cases[] = {{1, "352 x 288", "25.0 fps"}, {0, "352 x 240", "23.976 fps"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tvMode);
        Select(IDC_COMBO_OUTPUT_TV_MODE, c.tvMode);
        EXPECT_EQ(Shown(IDC_COMBO_RESOLUTION), c.size);
        EXPECT_EQ(Shown(IDC_COMBO_FRAME_RATE), c.rate);
        EXPECT_FALSE(Enabled(IDC_COMBO_RESOLUTION));
        EXPECT_FALSE(Enabled(IDC_COMBO_FRAME_RATE));
    }
    ASSERT_TRUE(Press(IDCANCEL));
    CloseProgram();
}

// DivX and Xvid share the AVI quality but not the audio codec; WMV and ASF
// share the WMV quality but not the audio codec either.
TEST_F(OutputSettings, SiblingFormatsKeepTheirOwnAudioCodec) {
    struct Pair {
        int first;
        int second;
        const char* firstKey;
        const char* secondKey;
        const char* qualityKey;
        Labels audio;
    };
    // A default-constructed record supplies the defaults expected for the second format of each
    // pair, which the test never touches.
    const SettingsRecord defaults;
    const Pair pairs[] = {
        {FormatDivx, FormatXvid, "Divx audio codec", "Xvid audio codec", "AVI quality", {"MP3", "AC3"}},
        {FormatWmv, FormatAsf, "WMV audio codec", "ASF audio codec", "WMV quality", {"WMAv1", "WMAv2"}},
    };
    const int secondDefaults[] = {defaults.xvidAudioCodec, defaults.asfAudioCodec};
    StartWith();
    ASSERT_TRUE(Open());
    int picked[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Pair& pair = pairs[i];
        SCOPED_TRACE(pair.firstKey);
        Select(IDC_COMBO_OUTPUT_FORMAT, pair.first);
        ASSERT_EQ(Items(IDC_COMBO_AUDIO_CODEC), pair.audio);
        // With two items, 1 minus the current index picks the other one, so the choice differs
        // from the start whichever index that is.
        picked[i] = 1 - Selection(IDC_COMBO_AUDIO_CODEC);
        Select(IDC_COMBO_AUDIO_CODEC, picked[i]);
        // Quality is shared within a pair, so this 2 must show up on the sibling as well.
        Select(IDC_COMBO_QUALITY, 2);

        Select(IDC_COMBO_OUTPUT_FORMAT, pair.second);
        // The sibling keeps its own default audio codec rather than taking the pick just made.
        EXPECT_EQ(Selection(IDC_COMBO_AUDIO_CODEC), secondDefaults[i]);
        EXPECT_EQ(Selection(IDC_COMBO_QUALITY), 2);
        Select(IDC_COMBO_OUTPUT_FORMAT, pair.first);
        EXPECT_EQ(Selection(IDC_COMBO_AUDIO_CODEC), picked[i]);
    }
    // Each of the two only offers the codec choices of its own.
    ExpectList(List(IDC_COMBO_VIDEO_CODEC), {"WMV8"}, 0, false);
    ExpectList(List(IDC_COMBO_FRAME_RATE), {"Auto"}, 0, false);
    Select(IDC_COMBO_OUTPUT_FORMAT, FormatAsf);
    // ASF offers three video codecs, WMV8 preselected at index 2.
    ExpectList(List(IDC_COMBO_VIDEO_CODEC), {"msmpeg4", "msmpeg4v2", "WMV8"}, 2, true);
    Select(IDC_COMBO_VIDEO_CODEC, 0);

    ASSERT_TRUE(Press(IDOK));
    CloseProgram();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Saved(pairs[i].firstKey), picked[i]);
        EXPECT_EQ(Saved(pairs[i].secondKey), secondDefaults[i]);
        EXPECT_EQ(Saved(pairs[i].qualityKey), 2);
    }
    // The AVI audio codec is a key of its own, left at its default by the DivX and Xvid picks.
    EXPECT_EQ(Saved("AVI audio codec"), defaults.aviAudioCodec);
    EXPECT_EQ(Saved("ASF video codec"), 0);
    // ASF was the format last selected, so it is the one saved.
    EXPECT_EQ(Saved("Output format"), FormatAsf);
}

TEST_F(OutputSettings, VolumeLabelFollowsTheTrackbar) {
    StartWith();
    ASSERT_TRUE(Open());
    struct Case {
        int position;
        const char* label;
    };
    // The label is the position minus 20 in dB, signed: 0 gives -20, 33 gives +13. The last case
    // leaves 33, the value expected saved.
    const Case cases[] = {{0, "-20db"}, {19, "-1db"}, {20, "+0db"}, {40, "+20db"}, {33, "+13db"}};
    for (const Case& c : cases) {
        MoveVolume(c.position);
        EXPECT_EQ(VolumeText(), c.label) << c.position;
    }
    ASSERT_TRUE(Press(IDOK));
    CloseProgram();
    EXPECT_EQ(Saved("Volume"), 33);
}

TEST_F(OutputSettings, CancelChangesNothing) {
    // The ini selects MPEG-1 with the fourth of its aspects, 2.21:1.
    StartWith("Output format=1\r\nMPEG aspect ratio=3\r\n");
    ASSERT_TRUE(Open());
    Select(IDC_COMBO_OUTPUT_FORMAT, FormatDvd);
    Select(IDC_COMBO_OUTPUT_TV_MODE, 1);
    Select(IDC_COMBO_QUALITY, 0);
    Select(IDC_COMBO_OUTPUT_ASPECT, 0);
    // The click toggles the letterbox box off; it is sent, so it has been handled when
    // `SendMessageA` returns.
    SendMessageA(Control(IDC_CHECK_LETTERBOX), BM_CLICK, 0, 0);
    ASSERT_FALSE(LetterboxChecked());
    MoveVolume(5);
    ASSERT_TRUE(Press(IDCANCEL));

    // After Cancel the main window still shows MPEG-1 with its four aspects, the 2.21:1 one
    // selected, and a disabled TV mode list.
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_FORMAT), FormatMpeg1);
    EXPECT_EQ(program.ComboItems(IDC_COMBO_ASPECT), kMpegAspects);
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_ASPECT), 3);
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_TV_MODE), 0);
    EXPECT_FALSE(program.Enabled(IDC_COMBO_TV_MODE));

    // The next opening, from the other Settings button, starts again from the settings.
    ASSERT_TRUE(Open(IDC_BUTTON_SETTINGS));
    EXPECT_EQ(Selection(IDC_COMBO_OUTPUT_FORMAT), FormatMpeg1);
    EXPECT_EQ(Selection(IDC_COMBO_OUTPUT_ASPECT), 3);
    EXPECT_TRUE(LetterboxChecked());
    EXPECT_EQ(VolumeText(), "+0db");
    ASSERT_TRUE(Press(IDCANCEL));
    CloseProgram();

    // Expected: the defaults plus the two ini values. Every key with a field pointer is compared,
    // and keys with a null field are skipped.
    SettingsRecord expected;
    expected.outputFormat = FormatMpeg1;
    expected.mpegAspectRatio = 3;
    for (const SettingKey& key : SettingKeys) {
        if (key.field) {
            EXPECT_EQ(Saved(key.name), expected.*key.field) << key.name;
        }
    }
}

TEST_F(OutputSettings, OkTakesTheLetterboxAndTheQuickListsFollow) {
    StartWith();
    ASSERT_TRUE(Open());
    SendMessageA(Control(IDC_CHECK_LETTERBOX), BM_CLICK, 0, 0);
    ASSERT_FALSE(LetterboxChecked());
    Select(IDC_COMBO_OUTPUT_FORMAT, FormatMpeg2);
    Select(IDC_COMBO_OUTPUT_ASPECT, 0);
    ASSERT_TRUE(Press(IDOK));

    EXPECT_EQ(program.ComboSelection(IDC_COMBO_FORMAT), FormatMpeg2);
    EXPECT_EQ(program.ComboItems(IDC_COMBO_ASPECT), kMpegAspects);
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_ASPECT), 0);
    EXPECT_TRUE(program.Enabled(IDC_COMBO_ASPECT));
    EXPECT_FALSE(program.Enabled(IDC_COMBO_TV_MODE));

    // Reopening shows that the cleared letterbox was kept by Ok.
    ASSERT_TRUE(Open());
    EXPECT_FALSE(LetterboxChecked());
    ASSERT_TRUE(Press(IDCANCEL));
    CloseProgram();
    EXPECT_EQ(Saved("Letterbox"), 0);
    EXPECT_EQ(Saved("Output format"), FormatMpeg2);
    EXPECT_EQ(Saved("MPEG aspect ratio"), 0);
}

}  // namespace
