// The whole program with the real encoder: clips added through the dialog,
// converted, and the outputs read back with ffprobe.
#include <gtest/gtest.h>

#include <algorithm>

#include "OutputFormats.h"
#include "ConsoleDriver.h"
#include "HostTools.h"
#include "ProgramDriver.h"
#include "resource.h"

using namespace testsupport;

namespace {

// The real encoder beside the program, with the FFmpeg it may run.
void CopyEncoder(ProgramDriver& program) {
    // The GUI, the encoder and the two FFmpeg tools must sit in one folder. A failed copy names
    // the file, and ASSERT_NO_FATAL_FAILURE at each call site stops the test there.
    for (const char* file : {"tarvelenc.exe", "ffmpeg.exe", "ffprobe.exe"})
        ASSERT_TRUE(CopyInto(DistFolder() + file, program.Folder().Path())) << file;
}

// Two sources that differ in frame size, rate and sound (640x480 at 25 fps with 48 kHz, 640x360 at
// 30 fps with 44.1 kHz) must both come out as the same 720x576, 25 fps MPEG-2 with 48 kHz AC-3.
TEST(EndToEnd, TwoClipsToLetterboxedPalDvd) {
    ProgramDriver program;
    ASSERT_NO_FATAL_FAILURE(CopyEncoder(program));
    // The trailing backslash lets "in + name" form a full path.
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
    // Probing both clips can take a while, hence the 60 s limit. On failure, the number of open
    // message boxes is printed, since a box can hold up the list.
    ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 2; }, 60000)) << program.OpenBoxTexts().size();
    EXPECT_EQ(program.Cell(0, ColumnDuration), "00:00:03");
    EXPECT_EQ(program.Cell(1, ColumnDuration), "00:00:02");

    program.SelectCombo(IDC_COMBO_FORMAT, FormatDvd);
    // TV mode index 1 is the setting whose result the probe checks below expect: 720x576 at 25/1.
    program.SelectCombo(IDC_COMBO_TV_MODE, 1);
    program.SelectCombo(IDC_COMBO_ASPECT, 1);
    const std::string out = program.Folder().File("out\\dvd\\");
    // WM_SETTEXT sets the output folder field directly, without typing. The folder is two levels
    // deep and does not exist yet.
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    // Answer waits up to 300 s for a box starting with this text and presses No. The tests read an
    // empty result as no such box having appeared.
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 300000).empty());

    // Each output keeps its source's base name with ".vob".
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
// the probe's shown size drives the letter-box, the bridge fits it into the
// frame as it is shown, and tells the bridge the letter-box setting.
TEST(EndToEnd, WideDvClipIsLetterBoxedIntoFourThreeDvd) {
    ProgramDriver program;
    ASSERT_NO_FATAL_FAILURE(CopyEncoder(program));
    const std::string clip = program.Folder().File("wide-dv.avi");
    // setsar=64/45 makes the 720x576 frame show as 720*64/45 = 1024 wide. 1024/576 is 16:9.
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
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 300000).empty());

    hosttools::ProbedFile probed = hosttools::ProbeOutput(out + "wide-dv.vob");
    // The frame size and the 4:3 display ratio are those of the DVD. The 16:9 picture has to fit
    // inside them.
    EXPECT_EQ(probed.video["width"] + "x" + probed.video["height"], "720x576");
    EXPECT_EQ(probed.video["display_aspect_ratio"], "4:3");
    // The picture's measured area must be about 720x432. That is 576 * (4/3) / (16/9) = 432 lines
    // of picture, within 8 pixels either way.
    const hosttools::ActivePicture picture = hosttools::MeasureActivePicture(out + "wide-dv.vob");
    EXPECT_NEAR(picture.width, 720, 8);
    EXPECT_NEAR(picture.height, 432, 8) << "a 16:9 picture in a frame shown 4:3";
    EXPECT_EQ(program.Close(), 0u);
}

// Names in four scripts through the whole program and the real bridge:
// listed, probed, converted under their own names into an output folder
// with such a name, which the next start shows again.
TEST(EndToEnd, NamesInAnyScriptConvertAndTheOutputFolderStays) {
    ProgramDriver program;
    ASSERT_NO_FATAL_FAILURE(CopyEncoder(program));
    const std::string in = program.Folder().File("入力 Ввод\\");
    ASSERT_TRUE(CreateDirectoryA(in.c_str(), nullptr));
    const std::vector<std::string> inputs = {in + "日本語の動画.avi", in + "Видео Ёлка.avi", in + "Café crème.avi",
                                             in + "🎬 clip 😀.avi"};
    // One clip is encoded and the other three are byte copies of it, so only the names differ.
    hosttools::MakeClip(inputs[0], "testsrc=size=160x120:rate=25:duration=1", "sine=sample_rate=44100:duration=1",
                        {"-c:v", "mpeg4", "-c:a", "pcm_s16le"});
    for (size_t i = 1; i < inputs.size(); ++i)
        ASSERT_TRUE(CopyFileA(inputs[0].c_str(), inputs[i].c_str(), FALSE));
    // A file that is not a video, placed third in the chosen list at index 2, must fail alone with
    // one box. The four good files stay in the list in their own order.
    const std::string unreadable = in + "壊れた.avi";
    ASSERT_TRUE(WriteWholeFile(unreadable, "not a video"));

    ASSERT_TRUE(program.Start());
    std::vector<std::string> chosen = inputs;
    chosen.insert(chosen.begin() + 2, unreadable);
    ASSERT_TRUE(program.AddFiles(chosen));
    // The box must name the unreadable file by its full path. The test expects Answer to return
    // "TarvelVideoConverter" for this box.
    EXPECT_EQ(program.Answer("Load file " + unreadable + " failed.", IDOK, 60000), "TarvelVideoConverter");
    ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 4; }, 60000));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(program.Cell(row, ColumnPath), inputs[row]);
        EXPECT_EQ(program.Cell(row, ColumnDuration), "00:00:01");
    }

    const std::string out = program.Folder().File("出力 façade 📁\\");
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 300000).empty());
    for (const std::string& input : inputs) {
        // Stripping the input folder leaves the bare file name, ".avi" included, and the AVI
        // output is expected under that same name in the output folder.
        const std::string output = out + input.substr(in.size());
        SCOPED_TRACE(output);
        hosttools::ProbedFile probed = hosttools::ProbeOutput(output);
        EXPECT_EQ(probed.format["format_name"], "avi");
        EXPECT_EQ(probed.video["width"] + "x" + probed.video["height"], "160x120");
    }

    EXPECT_EQ(program.Close(), 0u);
    // The output folder set before the conversion must come back unchanged on the next start.
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.Text(program.Item(IDC_EDIT_FOLDER)), out);
    EXPECT_EQ(program.Close(), 0u);
}

// MP4 through the windows: a 4:3 clip, an anamorphic one, a phone clip
// stored sideways with a rotation, and one without sound. Each comes out as
// H.264 High in 4:2:0 with square pixels at its shown shape, upright, with
// AAC where it had sound, its index in front, whole, and readable by a
// demuxer other than FFmpeg's.
TEST(EndToEnd, Mp4KeepsEachSourcesShapeAndTime) {
    ProgramDriver program;
    ASSERT_NO_FATAL_FAILURE(CopyEncoder(program));
    const std::string in = program.Folder().File("clips\\");
    CreateDirectoryA(in.c_str(), nullptr);
    const std::string sine = "sine=frequency=440:sample_rate=48000:duration=2";
    // shownAspect is the shape a player shows. For anamorphic, 720*64/45 = 1024 over 576 gives
    // 16/9. For phone, the 640x360 frame turned by 90 degrees shows as 360x640, which gives 9/16.
    const struct {
        const char* name;
        const char* video;
        bool sound;
        double shownAspect;  // width over height as the source is shown
        bool portrait;
    } clips[] = {
        {"four-three.avi", "testsrc=size=640x480:rate=25:duration=2", true, 4.0 / 3, false},
        {"anamorphic.avi", "testsrc=size=720x576:rate=25:duration=2,setsar=64/45", true, 16.0 / 9, false},
        {"phone.mp4", "testsrc=size=640x360:rate=30:duration=2", true, 9.0 / 16, true},
        {"silent.avi", "testsrc=size=320x240:rate=25:duration=2", false, 4.0 / 3, false},
    };
    std::vector<std::string> inputs;
    for (const auto& c : clips) {
        const std::string path = in + c.name;
        if (c.portrait) {
            // Filmed upright, stored sideways: the rotation travels as the stream's display matrix.
            const std::string sideways = in + "sideways.mp4";
            hosttools::MakeClip(sideways, c.video, sine, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
            // A stream copy adds the rotation without re-encoding. The phone clip is therefore
            // stored sideways with "rotate=90" on its video stream.
            hosttools::HostTool(tarvelenc::Tool::Ffmpeg,
                                {"-nostdin", "-v", "error", "-y", "-i", hosttools::Tools().ToolPath(sideways), "-c",
                                 "copy", "-metadata:s:v:0", "rotate=90", hosttools::Tools().ToolPath(path)});
        } else {
            hosttools::MakeClip(path, c.video, c.sound ? sine : "",
                                {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "pcm_s16le"});
        }
        inputs.push_back(path);
    }

    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.AddFiles(inputs));
    ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 4; }, 60000)) << program.OpenBoxTexts().size();
    program.SelectCombo(IDC_COMBO_FORMAT, FormatMp4);
    // With MP4 chosen, TV mode and aspect cannot be set.
    EXPECT_FALSE(IsWindowEnabled(program.Item(IDC_COMBO_TV_MODE)));
    EXPECT_FALSE(IsWindowEnabled(program.Item(IDC_COMBO_ASPECT)));
    const std::string out = program.Folder().File("out\\");
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 300000).empty());

    for (const auto& c : clips) {
        const std::string name = std::string(c.name);
        // The output name is the source name up to its first dot, plus ".mp4".
        const std::string output = out + name.substr(0, name.find('.')) + ".mp4";
        SCOPED_TRACE(output);
        hosttools::ProbedFile probed = hosttools::ProbeOutput(output);
        EXPECT_NE(probed.format["format_name"].find("mp4"), std::string::npos);
        EXPECT_EQ(probed.video["codec_name"], "h264");
        EXPECT_EQ(probed.video["profile"], "High");
        EXPECT_EQ(probed.video["pix_fmt"], "yuv420p");
        const std::string sar = probed.video["sample_aspect_ratio"];
        // Square pixels can be reported as "1:1", as "N/A", or not at all.
        EXPECT_TRUE(sar == "1:1" || sar == "N/A" || sar.empty()) << sar;
        const double shown = std::stod(probed.video["width"]) / std::stod(probed.video["height"]);
        // The frame's width over its height must be within 2% of the source's shown shape. The
        // anamorphic clip, for example, must come out about 1.778.
        EXPECT_NEAR(shown / c.shownAspect, 1.0, 0.02) << probed.video["width"] << "x" << probed.video["height"];
        EXPECT_NEAR(std::stod(probed.format["duration"]), 2.0, 0.1);
        EXPECT_EQ(probed.audio["codec_name"], c.sound ? "aac" : "");
        if (c.sound) {
            EXPECT_EQ(probed.audio["channels"], "2") << "a stereo source stays stereo";
        }
        // Upright in the pixels themselves, so that no player turns it again.
        EXPECT_EQ(hosttools::HostTool(tarvelenc::Tool::Ffprobe,
                                      {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                       "stream_side_data=rotation", "-of", "csv=p=0",
                                       hosttools::Tools().ToolPath(output)})
                      .find_first_of("0123456789"),
                  std::string::npos);
        // "moov" must be found and must come before the first "mdat", so the index is in front and
        // a player can start before the whole file is read.
        const std::string bytes = ReadWholeFile(output);
        const size_t moov = bytes.find("moov"), mdat = bytes.find("mdat");
        ASSERT_NE(moov, std::string::npos);
        EXPECT_LT(moov, mdat) << "the index is in front";
        int exitCode = -1;
        // The same file is read by GStreamer's qtdemux with exit code 0, so the file also passes a
        // demuxer other than FFmpeg's. ToolPath turns the output path into one the host tool can
        // open.
        const std::string said = hosttools::HostProgram(
            {"/usr/bin/gst-launch-1.0", "-q", "filesrc", "location=" + hosttools::Tools().ToolPath(output), "!",
             "qtdemux", "name=d", "d.video_0", "!", "queue", "!", "fakesink", "sync=false"},
            exitCode);
        EXPECT_EQ(exitCode, 0) << said;
    }
    EXPECT_EQ(program.Close(), 0u);
}

// A film with a second sound track, subtitles and chapters into AVI: the
// bridge's word on what AVI could not hold reaches the batch, whose last
// message counts the file; the same file into MP4 keeps it all and says
// nothing of it.
TEST(EndToEnd, WhatAFormatCannotHoldIsCounted) {
    ProgramDriver program;
    ASSERT_NO_FATAL_FAILURE(CopyEncoder(program));
    const std::string in = program.Folder().File("clips\\");
    CreateDirectoryA(in.c_str(), nullptr);
    // One subtitle cue and two one-second chapters, timed in milliseconds. These, with a second
    // audio track, are what AVI is expected to lack.
    ASSERT_TRUE(WriteWholeFile(in + "english.srt", "1\n00:00:00,200 --> 00:00:00,900\nHello\n"));
    ASSERT_TRUE(WriteWholeFile(in + "chapters.txt", ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\n"
                                                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\n"));
    const auto host = [](const std::string& path) { return hosttools::Tools().ToolPath(path); };
    // The MKV carries video, two audio tracks (440 Hz and 880 Hz), the subtitle and both chapters.
    hosttools::HostTool(tarvelenc::Tool::Ffmpeg,
                        {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2",
                         "-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-f", "lavfi", "-i",
                         "sine=frequency=880:duration=2", "-i", host(in + "english.srt"), "-i", host(in + "chapters.txt"),
                         "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:s", "-map_chapters", "4", "-c:v",
                         "libx264", "-preset", "ultrafast", "-c:a", "aac", "-c:s", "srt", host(in + "film.mkv")});

    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.AddFiles({in + "film.mkv"}));
    ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 1; }, 60000)) << program.OpenBoxTexts().size();
    const std::string out = program.Folder().File("out\\");
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    program.SelectCombo(IDC_COMBO_FORMAT, FormatAvi);
    program.Click(IDC_BUTTON_CONVERT);
    // AVI conversion finishes, but the last box counts the one file that lost part of its source,
    // and the row still reads "Done".
    EXPECT_FALSE(program.Answer("1 converted file does without part of its source; its row's tip says what.", IDNO,
                                300000).empty());
    EXPECT_EQ(program.Cell(0, ColumnStatus), "Done");

    program.SelectCombo(IDC_COMBO_FORMAT, FormatMp4);
    program.Click(IDC_BUTTON_CONVERT);
    std::vector<std::string> boxes;
    // Every open box's text is collected as soon as one appears, so the test can check the first
    // box before answering it.
    ASSERT_TRUE(WaitUntil([&] { return !(boxes = program.OpenBoxTexts()).empty(); }, 300000));
    // rfind from position 0 is a "starts with" test. MP4 keeps every stream, so the box must not
    // mention anything missing.
    EXPECT_EQ(boxes[0].rfind("Mission accomplished! Total Time:", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[0].find("does without"), std::string::npos) << boxes[0];
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO).empty());
    EXPECT_EQ(hosttools::ProbeOutput(out + "film.mp4").audio["codec_name"], "aac");
    EXPECT_EQ(program.Close(), 0u);
}

// H.265 and AV1 chosen in option.ini, converted through the windows with the
// engine at hand: the codec asked for, square pixels, the shown shape, the
// whole length.
TEST(EndToEnd, Mp4InTheChosenCodec) {
    // The codec numbers written to option.ini are paired with the codec name ffprobe should
    // report.
    const struct {
        int codec;
        const char* name;
    } codecs[] = {{1, "hevc"}, {2, "av1"}};
    for (const auto& c : codecs) {
        SCOPED_TRACE(c.name);
        // Each codec gets a fresh program and folder, so the first run's settings cannot carry
        // into the second. A fatal failure in one pass ends the whole test.
        ProgramDriver program;
        ASSERT_NO_FATAL_FAILURE(CopyEncoder(program));
        const std::string in = program.Folder().File("clips\\");
        CreateDirectoryA(in.c_str(), nullptr);
        hosttools::MakeClip(in + "wide.avi", "testsrc=size=720x576:rate=25:duration=2,setsar=64/45",
                            "sine=frequency=440:sample_rate=48000:duration=2",
                            {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "pcm_s16le"});
        // The output format and the codec come from option.ini alone. Nothing is picked in the
        // window before Convert.
        ASSERT_TRUE(WriteWholeFile(program.Folder().File("option.ini"),
                                   "[Destinate]\r\nOutput format=10\r\nMP4 video codec=" + std::to_string(c.codec) +
                                       "\r\n"));
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.AddFiles({in + "wide.avi"}));
        ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 1; }, 60000));
        const std::string out = program.Folder().File("out\\");
        SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
        program.Click(IDC_BUTTON_CONVERT);
        EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 300000).empty());
        hosttools::ProbedFile probed = hosttools::ProbeOutput(out + "wide.mp4");
        EXPECT_EQ(probed.video["codec_name"], c.name);
        EXPECT_EQ(probed.video["pix_fmt"], "yuv420p");
        // The 720x576 source with SAR 64/45 is shown 1024 wide, so square pixels give 1024x576.
        EXPECT_EQ(probed.video["width"] + "x" + probed.video["height"], "1024x576") << "16:9 as it is shown";
        const std::string sar = probed.video["sample_aspect_ratio"];
        EXPECT_TRUE(sar == "1:1" || sar == "N/A" || sar.empty()) << sar;
        EXPECT_NEAR(std::stod(probed.format["duration"]), 2.0, 0.1);
        EXPECT_EQ(probed.audio["codec_name"], "aac");
        EXPECT_EQ(program.Close(), 0u);
    }
}

// The same list and settings from the command line as from the window:
// the same names and the same streams; and the two at once into one folder
// keep every output whole, each under a name of its own.
TEST(EndToEnd, TheCommandLineMakesWhatTheWindowMakes) {
    ProgramDriver program;
    ASSERT_NO_FATAL_FAILURE(CopyEncoder(program));
    // The console converter runs from the same folder, so it sees the same option.ini and encoder.
    ASSERT_TRUE(CopyInto(DistFolder() + "tarvel-convert.exe", program.Folder().Path()));
    const std::string in = program.Folder().File("clips\\");
    CreateDirectoryA(in.c_str(), nullptr);
    hosttools::MakeClip(in + "four three.avi", "testsrc=size=640x480:rate=25:duration=2",
                        "sine=frequency=440:sample_rate=48000:duration=2",
                        {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "pcm_s16le"});
    // A portrait source with a non-ASCII name, and a source name with a space, check that both
    // paths name files alike.
    hosttools::MakeClip(in + "手机.mp4", "testsrc=size=360x640:rate=30:duration=2",
                        "sine=frequency=440:sample_rate=44100:duration=2",
                        {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
    ASSERT_TRUE(WriteWholeFile(program.Folder().File("option.ini"),
                               "[Destinate]\r\nOutput format=10\r\nMP4 resolution=1\r\n"));
    const std::string window = program.Folder().File("window\\"), console = program.Folder().File("console\\");

    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.AddFiles({in + "four three.avi", in + "手机.mp4"}));
    ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 2; }, 60000));
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(window.c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 300000).empty());

    // The console converter gets the whole input folder rather than a file list, plus its own
    // output folder.
    const ConsoleRun run = RunConsoleConverter(program.Folder().Path(), {"--output", console, in});
    EXPECT_EQ(run.status, 0u) << run.output;
    const std::vector<std::string> names = FileNamesIn(window);
    EXPECT_EQ(names, (std::vector<std::string>{"four three.mp4", "手机.mp4"}));
    EXPECT_EQ(FileNamesIn(console), names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        hosttools::ProbedFile a = hosttools::ProbeOutput(window + name), b = hosttools::ProbeOutput(console + name);
        // The streams from the window and the console must agree field by field, video, audio and
        // container alike.
        for (const char* field : {"codec_name", "profile", "width", "height", "pix_fmt", "r_frame_rate"})
            EXPECT_EQ(a.video[field], b.video[field]) << field;
        for (const char* field : {"codec_name", "sample_rate", "channels", "bit_rate"})
            EXPECT_EQ(a.audio[field], b.audio[field]) << field;
        EXPECT_EQ(a.format["format_name"], b.format["format_name"]);
    }

    // Both at once into the window's folder again.
    program.Click(IDC_BUTTON_CONVERT);
    // Converting an already finished list asks first. Yes converts it again, while the console
    // converter writes into the same folder at the same time.
    EXPECT_FALSE(program.Answer("Every file in the list is converted already.", IDYES).empty());
    const ConsoleRun beside = RunConsoleConverter(program.Folder().Path(), {"--output", window, in});
    EXPECT_EQ(beside.status, 0u) << beside.output;
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 300000).empty());
    const std::vector<std::string> all = FileNamesIn(window);
    // Six files: the window's first two, plus two from each run just made. Neither run replaced
    // another's output, none left a ".part" file, and each lasts the full 2 s.
    EXPECT_EQ(all.size(), 6u);
    for (const std::string& name : all) {
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        EXPECT_NEAR(std::stod(hosttools::ProbeOutput(window + name).format["duration"]), 2.0, 0.1) << name;
    }
    EXPECT_EQ(program.Close(), 0u);
}

// The converter killed while the second of three real clips converts: the
// next start brings the list back, and Convert makes the second and third
// with the real bridge, the first not again, and leaves no working file.
TEST(EndToEnd, AKilledConverterGoesOnWhereItStopped) {
    ProgramDriver program;
    ASSERT_NO_FATAL_FAILURE(CopyEncoder(program));
    const std::string in = program.Folder().File("clips\\");
    CreateDirectoryA(in.c_str(), nullptr);
    const struct {
        const char* name;
        int seconds;
    } clips[] = {{"one.avi", 2}, {"two.avi", 60}, {"three.avi", 2}};
    std::vector<std::string> inputs;
    for (const auto& c : clips) {
        inputs.push_back(in + c.name);
        hosttools::MakeClip(inputs.back(), "testsrc=size=320x240:rate=25:duration=" + std::to_string(c.seconds),
                            "sine=duration=" + std::to_string(c.seconds), {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "pcm_s16le"});
    }
    ASSERT_TRUE(WriteWholeFile(program.Folder().File("option.ini"),
                               "[Destinate]\r\nOutput format=10\r\n"));
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.AddFiles(inputs));
    ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 3; }, 60000));
    const std::string out = program.Folder().File("out\\");
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    // One file at a time or two: the first is done once the second is well on.
    ASSERT_TRUE(WaitUntil([&] { return program.Cell(0, ColumnStatus) == "Done" &&
                                       program.Cell(1, ColumnStatus).rfind("Converting", 0) == 0; }, 120000));
    const FILETIME none{};
    FILETIME firstMade = none;
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        // The first output's write time is kept so the rerun can show that it left that file
        // alone.
        ASSERT_TRUE(GetFileAttributesExA((out + "one.mp4").c_str(), GetFileExInfoStandard, &data));
        firstMade = data.ftLastWriteTime;
    }
    ASSERT_TRUE(program.Kill());

    ASSERT_TRUE(program.Start());
    // The next start restores the three-row list, says two files are not done, and marks the
    // second row "Interrupted".
    EXPECT_FALSE(program.Answer("The list of last time is back: 2 files are not done", IDOK).empty());
    ASSERT_TRUE(WaitUntil([&] { return program.RowCount() == 3; }));
    EXPECT_EQ(program.Cell(0, ColumnStatus), "Done");
    EXPECT_EQ(program.Cell(1, ColumnStatus), "Interrupted");
    // The output folder is set again so that the rerun writes beside the first run's output.
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 300000).empty());
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA((out + "one.mp4").c_str(), GetFileExInfoStandard, &data));
    // A write time of 0 difference means one.mp4 was not rewritten.
    EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &firstMade), 0) << "the done file not made again";
    // Only the three outputs: no second one, no working file.
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // Every entry of the output folder is listed, and directories (".", "..") are skipped. Sorting
    // makes the comparison independent of the order FindNextFile returns.
    const HANDLE find = FindFirstFileA((out + "*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"one.mp4", "three.mp4", "two.mp4"}));
    // The restarted run must have produced both remaining files whole: 60 s for two.mp4, 2 s for
    // three.mp4.
    for (const char* made : {"two.mp4", "three.mp4"})
        EXPECT_NEAR(std::stod(hosttools::ProbeOutput(out + made).format["duration"]),
                    std::string(made) == "two.mp4" ? 60.0 : 2.0, 0.1)
            << made;
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
