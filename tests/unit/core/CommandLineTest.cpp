// The console converter's command line, its exit statuses and its lines.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "OutputFormats.h"

namespace {

// Each row gives the arguments after the program name and the whole CommandLine expected. Rows
// that expect an error have their other fields left uncompared.
TEST(CommandLine, ReadsEveryOptionAndNamesWhatIsWrong) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* error;  // "" when the line is right
        std::vector<std::string> inputs;
        // -1 in format or tvMode means the option was not given; tvMode reads 1 for pal and 0 for
        // ntsc, and "NTSC" shows that either case is accepted.
        int32_t format, tvMode;
        const char* output;
        const char* settings;
        const char* aspect;
        bool help;
    } cases[] = {
        {"files only", {"a.avi", "D:\\clips"}, "", {"a.avi", "D:\\clips"}, -1, -1, "", "", "", false},
        {"every option",
         {"--format", "DVD", "--tv", "pal", "--aspect", "16:9", "--output", "D:\\out", "--settings", "my.ini", "a.mov"},
         "", {"a.mov"}, FormatDvd, 1, "D:\\out", "my.ini", "16:9", false},
        {"formats by their names", {"--format", "mpeg1", "x"}, "", {"x"}, FormatMpeg1, -1, "", "", "", false},
        {"and mp4", {"x", "--format", "mp4"}, "", {"x"}, FormatMp4, -1, "", "", "", false},
        {"ntsc", {"--tv", "NTSC", "x"}, "", {"x"}, -1, 0, "", "", "", false},
        {"help alone", {"--help"}, "", {}, -1, -1, "", "", "", true},
        {"names in any language", {"D:\\動画\\旅行 2024.mov"}, "", {"D:\\動画\\旅行 2024.mov"}, -1, -1, "", "", "", false},
        {"nothing to convert", {}, "no file or folder to convert", {}, -1, -1, "", "", "", false},
        {"an unknown option", {"--fromat", "dvd", "x"}, "unknown option --fromat", {}, -1, -1, "", "", "", false},
        {"a single dash", {"-f", "x"}, "unknown option -f", {}, -1, -1, "", "", "", false},
        {"an unknown format", {"--format", "mkv", "x"},
         "--format mkv is not one of avi, mpeg1, mpeg2, divx, xvid, vcd, svcd, dvd, wmv, asf, mp4", {}, -1,
         -1, "", "", "", false},
        {"a value missing at the end", {"x", "--output"}, "--output needs a value", {"x"}, -1, -1, "", "", "", false},
        {"an empty value", {"--settings", "", "x"}, "--settings needs a value", {}, -1, -1, "", "", "", false},
        {"a wrong tv mode", {"--tv", "secam", "x"}, "--tv secam is not pal or ntsc", {}, -1, -1, "", "", "", false},
    };
    // The rows also show that format names ignore case ("DVD", "mpeg1"), and that options may
    // follow the inputs ("x --format mp4"). A misspelt or single-dash option is an error rather
    // than an input, and an empty value counts as missing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.error, c.error);
        // *c.error is the first character of the expected error: nonzero means an error row, so
        // the parsed fields are not compared.
        if (*c.error) continue;
        EXPECT_EQ(line.inputs, c.inputs);
        EXPECT_EQ(line.format, c.format);
        EXPECT_EQ(line.tvMode, c.tvMode);
        EXPECT_EQ(line.outputFolder, c.output);
        EXPECT_EQ(line.settingsFile, c.settings);
        EXPECT_EQ(line.aspect, c.aspect);
        EXPECT_EQ(line.help, c.help);
    }
}

// The aspects the main window offers for the format, and nothing else.
TEST(CommandLine, TakesTheAspectsTheWindowOffers) {
    // The aspect string is stored as its place in the format's offered list. MPEG-1, MPEG-2 and
    // VCD store into mpegAspectRatio, where 4:3 is 1, 16:9 is 2 and 2.21:1 is 3, as in MPEG-2's
    // list 1:1, 4:3, 16:9, 2.21:1. DVD's list is 4:3, 16:9, so 4:3 stores 0 in dvdAspectRatio.
    const struct {
        const char* name;
        int32_t format;
        const char* aspect;
        const char* error;
        // A fresh SettingsRecord holds 2 and 1 here, which is why each refused row expects 2 and 1
        // unchanged.
        int32_t mpegAspect, dvdAspect;  // the settings after
    } cases[] = {
        {"MPEG-1 at 2.21:1", FormatMpeg1, "2.21:1", "", 3, 1},
        {"MPEG-2 at 4:3", FormatMpeg2, "4:3", "", 1, 1},
        {"DVD at 4:3", FormatDvd, "4:3", "", 2, 0},
        {"VCD at 16:9", FormatVcd, "16:9", "", 2, 1},
        {"DVD has no 2.21:1", FormatDvd, "2.21:1", "--aspect 2.21:1 is not offered for DVD: 4:3, 16:9", 2, 1},
        {"nor an aspect of words", FormatMpeg2, "wide", "--aspect wide is not offered for MPEG-2: 1:1, 4:3, 16:9, 2.21:1",
         2, 1},
        {"MP4 keeps the source's shape", FormatMp4, "16:9", "--aspect: MP4 has no aspect ratio to choose", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandLine line;
        line.format = c.format;
        line.aspect = c.aspect;
        line.tvMode = 1;
        SettingsRecord settings;
        // ApplyCommandLine returns the error text, "" on success; the format and tvMode are
        // applied even when the aspect is refused.
        EXPECT_EQ(ApplyCommandLine(line, settings), c.error);
        EXPECT_EQ(settings.outputFormat, c.format);
        EXPECT_EQ(settings.tvMode, 1);
        EXPECT_EQ(settings.mpegAspectRatio, c.mpegAspect);
        EXPECT_EQ(settings.dvdAspectRatio, c.dvdAspect);
    }
    // A default CommandLine, with nothing given, leaves every saved setting as it was.
    CommandLine saved;
    SettingsRecord settings;
    settings.outputFormat = FormatWmv;
    settings.tvMode = 1;
    EXPECT_EQ(ApplyCommandLine(saved, settings), "");
    EXPECT_EQ(settings.outputFormat, FormatWmv) << "nothing given keeps what was saved";
    EXPECT_EQ(settings.tvMode, 1);
}

TEST(CommandLine, HelpNamesEveryOptionAndFormat) {
    const std::string help = CommandLineHelp();
    for (const char* option : {"--format", "--output", "--tv", "--aspect", "--settings", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    for (const char* format : {"avi", "mpeg1", "mpeg2", "divx", "xvid", "vcd", "svcd", "dvd", "wmv", "asf", "mp4"})
        EXPECT_NE(help.find(format), std::string::npos) << format;
    // The help lists each exit status by its number and the first word of its meaning, so these
    // strings change with the help text.
    for (const char* status : {"0 every", "1 some", "2 the command line", "3 the conversion", "4 stopped"})
        EXPECT_NE(help.find(status), std::string::npos) << status;
}

// The help file's page and --help name the same options and formats.
TEST(CommandLine, TheHelpPageAgreesWithHelp) {
    // TARVEL_HELP_TOPICS is a macro naming the help topics folder; an unreadable page yields an
    // empty string, and the assert then stops the test.
    std::ifstream file(std::string(TARVEL_HELP_TOPICS) + "/commandline.htm");
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(page.empty());
    const std::string help = CommandLineHelp();
    // Walks each "--" in the help; the option runs to the next space, comma, closing parenthesis
    // or newline (npos takes the rest), so "--tv," yields "--tv", and the page must show it right
    // after "<code>".
    for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        const std::string option = help.substr(at, help.find_first_of(" ,)\n", at) - at);
        EXPECT_NE(page.find("<code>" + option), std::string::npos) << option;
    }
    // Every entry of OutputFormats must have its FormatWord on the page, not only those the help
    // names.
    for (const OutputFormatInfo& format : OutputFormats)
        EXPECT_NE(page.find(FormatWord(format)), std::string::npos) << FormatWord(format);
}

// Refused files count as failures: one refused beside converted files, or all refused so that
// nothing converts, gives ExitSomeFailed. Any cause that ends the batch early gives
// ExitCouldNotRun whatever the results, and a stop gives ExitStoppedByUser even with a refusal.
TEST(CommandLine, ExitStatusSaysHowTheBatchEnded) {
    // A default FileResult counts as a converted file.
    FileResult converted, failed;
    failed.kind = FileResult::EncoderFailed;
    const struct {
        const char* name;
        BatchOutcome::End end;
        std::vector<FileResult> results;
        size_t refused;
        int status;
    } cases[] = {
        {"every file converted", BatchOutcome::Finished, {converted, converted}, 0, ExitAllConverted},
        {"one failed", BatchOutcome::Finished, {converted, failed}, 0, ExitSomeFailed},
        {"one refused at the add", BatchOutcome::Finished, {converted}, 1, ExitSomeFailed},
        {"every file refused", BatchOutcome::NothingToConvert, {}, 2, ExitSomeFailed},
        {"the engine missing", BatchOutcome::EngineMissing, {failed}, 0, ExitCouldNotRun},
        {"the encoder missing", BatchOutcome::EncoderMissing, {}, 0, ExitCouldNotRun},
        {"the folder not made", BatchOutcome::FolderNotMade, {}, 0, ExitCouldNotRun},
        {"the folder unwritable", BatchOutcome::FolderUnwritable, {converted, failed}, 0, ExitCouldNotRun},
        {"stopped", BatchOutcome::Stopped, {converted}, 1, ExitStoppedByUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BatchOutcome outcome;
        outcome.end = c.end;
        outcome.results = c.results;
        EXPECT_EQ(ConsoleExitStatus(outcome, c.refused), c.status);
    }
}

// FileLine takes the file's place (2), the count (5), the source path and the elapsed seconds.
// Only the file name is shown, and 72 s reads 00:01:12 in a done line. A partly read file is a
// Failed row whose reason tells how much was read, and a Waiting row gives an empty line.
TEST(CommandLine, EachFilesLines) {
    RowStatus done = InState(RowStatus::Done);
    done.output = "D:\\out\\holiday.mp4";
    RowStatus partial = InState(RowStatus::Failed, "only 00:00:08 of 00:00:20 could be read; the part made is kept");
    partial.output = "D:\\out\\broken_part.avi";
    const struct {
        RowStatus status;
        const char* line;
    } cases[] = {
        {InState(RowStatus::Converting), "2/5 holiday.mov: converting"},
        {done, "2/5 holiday.mov -> D:\\out\\holiday.mp4 ... done in 00:01:12"},
        {InState(RowStatus::Failed, "the file could not be read or converted"),
         "2/5 holiday.mov: failed: the file could not be read or converted"},
        {partial, "2/5 holiday.mov: failed: only 00:00:08 of 00:00:20 could be read; the part made is kept"},
        {InState(RowStatus::Stopped), "2/5 holiday.mov: stopped"},
        {InState(RowStatus::Waiting), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FileLine(2, 5, "C:\\v\\holiday.mov", c.status, 72), c.line);
}

}  // namespace
