/*
 * Tests the encoder bridge's command-line handling: splitting text into arguments by the Windows
 * rules, quoting arguments so they split back unchanged, and ParseRequest, which reads input,
 * output, mode, window and options from the converter's argument text. CoreText produces that text
 * through ArgumentTextForRun rather than by hand.
 */
#include "BridgeArguments.h"

#include <gtest/gtest.h>

#include "ArgumentText.h"
#include "JobListStore.h"

namespace {

using tarvelenc::JoinArguments;
using tarvelenc::ParseRequest;
using tarvelenc::QuoteArgument;
using tarvelenc::SplitArguments;
using tarvelenc::SplitCommandLine;
using Args = std::vector<std::string>;

// An unclosed quote stays open to the end of the text rather than being refused.
TEST(SplitArguments, FollowsTheWindowsRules) {
    const struct {
        const char* text;
        Args expected;
    } cases[] = {
        {"", {}},
        {"  a \t b  ", {"a", "b"}},
        {"\"C:\\output video\\a.avi\" -o x", {"C:\\output video\\a.avi", "-o", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a\\\\b", {"a\\\\b"}},             // backslashes alone are literal
        {"\"a\\\\\" b", {"a\\", "b"}},       // 2n backslashes before a quote: n, and the quote closes
        {"\"a\\\"b\"", {"a\"b"}},            // 2n+1: n and a literal quote
        {"\"a\"\"b\"", {"a\"b"}},            // "" inside quotes is a quote
        {"\"unclosed text", {"unclosed text"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitArguments(c.text), c.expected) << c.text;
}

TEST(SplitCommandLine, ProgramNameTakesNoEscapes) {
    // Only the program name ends at its closing quote with the backslash before it kept; later
    // arguments follow the escape rules.
    EXPECT_EQ(SplitCommandLine("\"C:\\Program Files\\T\\\" \"in put\" 1"),
              (Args{"C:\\Program Files\\T\\", "in put", "1"}));
    EXPECT_EQ(SplitCommandLine("tarvelenc.exe a"), (Args{"tarvelenc.exe", "a"}));
}

TEST(QuoteArgument, EveryArgumentComesBackUnchanged) {
    const Args nasty = {"",         "plain",         "a b",          "tab\there",     "x\"y",
                        "end\\",    "sp ace\\",      "\\\\server\\s", "q\\\"q",        "c&d;$HOME'e(f)",
                        "f\\\"g\\", "\"", "trailing \\\\", "%PATH%",     "/tmp/a b/c.avi"};
    // Covers the empty string, trailing backslashes before a closing quote, and shell characters,
    // which Windows splitting treats as plain text.
    EXPECT_EQ(SplitArguments(JoinArguments(nasty)), nasty);
    // Each argument is also quoted alone, so every argument's quoting is checked by itself.
    for (const std::string& a : nasty) EXPECT_EQ(SplitArguments(QuoteArgument(a)), Args{a}) << a;
}

TEST(QuoteArgument, LeavesSimpleArgumentsBare) {
    EXPECT_EQ(QuoteArgument("-c:v"), "-c:v");
    EXPECT_EQ(QuoteArgument("a b"), "\"a b\"");
}

// The argument text as the converter builds it for a 640x480 25 fps source.
std::string CoreText(const SettingsRecord& s, int32_t mode, int32_t window) {
    MediaInfo source;
    source.duration = 3;
    source.width = 640;
    source.height = 480;
    source.frameRate = 25;
    EncodeTargets t;
    // Paths with '&', parentheses and spaces check that they survive quoting and splitting.
    return ArgumentTextForRun(s, source, "C:\\in & out\\clip (1).mov", "C:\\output video\\clip (1).avi",
                              static_cast<EncoderMode>(mode), window, t);
}

TEST(ParseRequest, ReadsTheConvertersText) {
    SettingsRecord s;
    const auto parsed = ParseRequest(SplitArguments(CoreText(s, ModeConvert, 198452)));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.request.input, "C:\\in & out\\clip (1).mov");
    EXPECT_EQ(parsed.request.output, "C:\\output video\\clip (1).avi");
    EXPECT_EQ(parsed.request.mode, ModeConvert);
    EXPECT_EQ(parsed.request.window, 198452);
    EXPECT_EQ(parsed.request.options.front(), "-oac");
    EXPECT_EQ(parsed.request.options.back(), "9:0:0");

    // -2147483647 - 1 writes INT32_MIN without an out-of-range literal; the window is read as
    // signed 32-bit over its whole range.
    const auto probe = ParseRequest(SplitArguments(CoreText(s, ModeProbe, -2147483647 - 1)));
    ASSERT_TRUE(probe.ok) << probe.error;
    EXPECT_EQ(probe.request.mode, ModeProbe);
    EXPECT_EQ(probe.request.window, INT32_MIN);
}

// hasWindow tells whether the last argument was read as a window even though the request is
// refused: "1" and "12" count, while "hwnd", "4294967296" (past 32 bits) and "12x" do not. Mode 2,
// "-o" out of place, and an empty input or output are all refused.
TEST(ParseRequest, RefusesMalformedTexts) {
    const struct {
        Args arguments;
        bool hasWindow;
    } cases[] = {
        {{}, false},
        {{"in", "-o", "out", "1"}, true},  // too short, but the last number may be a handle
        {{"in", "-o", "out", "1", "hwnd"}, false},
        {{"in", "-o", "out", "1", "4294967296"}, false},
        {{"in", "-o", "out", "1", "12x"}, false},
        {{"in", "-o", "out", "2", "12"}, true},
        {{"in", "out", "-o", "1", "12"}, true},
        {{"", "-o", "out", "0", "12"}, true},
        {{"in", "-o", "", "0", "12"}, true},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseRequest(c.arguments);
        EXPECT_FALSE(parsed.ok) << JoinArguments(c.arguments);
        EXPECT_FALSE(parsed.error.empty());
        EXPECT_EQ(parsed.hasWindow, c.hasWindow) << JoinArguments(c.arguments);
    }
}

TEST(SamePath, IgnoresCaseAndSlashKind) {
    // Slash kind and letter case are ignored; "_" and "." still differ.
    EXPECT_TRUE(tarvelenc::SamePath("C:\\Videos\\Clip.AVI", "c:/videos/clip.avi"));
    EXPECT_FALSE(tarvelenc::SamePath("C:\\Videos\\clip.avi", "C:\\Videos\\clip_avi.avi"));
}

}  // namespace
