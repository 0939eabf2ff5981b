// The whole program with the real encoder: clips added through the dialog,
// converted, and the outputs read back with ffprobe.
#include <gtest/gtest.h>

#include "ConversionSettings.h"
#include "HostTools.h"
#include "ProgramDriver.h"
#include "resource.h"

using namespace testsupport;

namespace {

TEST(EndToEnd, TwoClipsToLetterboxedPalDvd) {
    ProgramDriver program;
    for (const char* file : {"tarvelenc.exe", "ffmpeg.exe", "ffprobe.exe"})
        ASSERT_TRUE(CopyInto(DistFolder() + file, program.Folder().Path())) << file;
    const std::string in = program.Folder().File("clips\\");
    CreateDirectoryA(in.c_str(), nullptr);
    hosttools::MakeClip(in + "four-three.avi", "testsrc=size=640x480:rate=25:duration=3",
                        "sine=frequency=440:sample_rate=48000:duration=3",
                        {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "pcm_s16le"});
    hosttools::MakeClip(in + "wide.mp4", "testsrc=size=640x360:rate=30:duration=2",
                        "sine=frequency=440:sample_rate=44100:duration=2",
                        {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});

    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.AddFiles({in + "four-three.avi", in + "wide.mp4"}));
    ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 2; }, 60000)) << program.OpenBoxTexts().size();
    EXPECT_EQ(program.Cell(0, 2), "00:00:03");
    EXPECT_EQ(program.Cell(1, 2), "00:00:02");

    program.SelectCombo(IDC_COMBO_FORMAT, FormatDvd);
    program.SelectCombo(IDC_COMBO_TV_MODE, 1);
    program.SelectCombo(IDC_COMBO_ASPECT, 1);
    const std::string out = program.Folder().File("out\\dvd\\");
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDOK, 300000).empty());

    for (const char* name : {"four-three.vob", "wide.vob"}) {
        hosttools::ProbedFile probed = hosttools::ProbeOutput(out + name);
        EXPECT_EQ(probed.format["format_name"], "mpeg") << name;
        EXPECT_EQ(probed.video["codec_name"], "mpeg2video") << name;
        EXPECT_EQ(probed.video["width"], "720") << name;
        EXPECT_EQ(probed.video["height"], "576") << name;
        EXPECT_EQ(probed.video["r_frame_rate"], "25/1") << name;
        EXPECT_EQ(probed.audio["codec_name"], "ac3") << name;
        EXPECT_EQ(probed.audio["sample_rate"], "48000") << name;
    }
    EXPECT_EQ(program.Close(), 0u);
}

// A 16:9 clip stored as 720x576 (as DV is) into a letter-boxed 4:3 DVD:
// the probe's shown size drives the letter-box, the bridge scales by it.
TEST(EndToEnd, WideDvClipIsLetterBoxedIntoFourThreeDvd) {
    ProgramDriver program;
    // The bundled FFmpeg too, for the run with TARVELENC_RUNNER=bundled.
    for (const char* file : {"tarvelenc.exe", "ffmpeg.exe", "ffprobe.exe"})
        ASSERT_TRUE(CopyInto(DistFolder() + file, program.Folder().Path())) << file;
    const std::string clip = program.Folder().File("wide-dv.avi");
    hosttools::MakeClip(clip, "testsrc=size=720x576:rate=25:duration=2,setsar=64/45",
                        "sine=frequency=440:sample_rate=48000:duration=2",
                        {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "pcm_s16le"});

    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.AddFiles({clip}));
    ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 1; }, 60000)) << program.OpenBoxTexts().size();
    program.SelectCombo(IDC_COMBO_FORMAT, FormatDvd);
    program.SelectCombo(IDC_COMBO_TV_MODE, 1);
    program.SelectCombo(IDC_COMBO_ASPECT, 0);
    const std::string out = program.Folder().File("out\\");
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDOK, 300000).empty());

    hosttools::ProbedFile probed = hosttools::ProbeOutput(out + "wide-dv.vob");
    EXPECT_EQ(probed.video["width"] + "x" + probed.video["height"], "720x576");
    EXPECT_EQ(probed.video["display_aspect_ratio"], "4:3");
    const hosttools::ActivePicture picture = hosttools::MeasureActivePicture(out + "wide-dv.vob");
    EXPECT_NEAR(picture.width, 720, 8);
    EXPECT_NEAR(picture.height, 405, 8) << "a 16:9 picture in a 720x576 frame";
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
