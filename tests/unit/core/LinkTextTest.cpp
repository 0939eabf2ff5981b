/*
 * Tests for the hyperlink helpers: the message shown when a link fails to open, the command built
 * from a handler string and a target, and the path of the help topic. Each check compares exact
 * text, so any change to spacing or newlines in the produced strings fails here. The length tests
 * pin the limits kHandlerCommandSize and kHelpPathSize. A result one byte short of its buffer is
 * accepted, while one byte more is refused and leaves the output string as it was.
 */
#include "LinkText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every message starts with the same prefix and a blank line. Codes missing from the table, here 4
// and -7, get a generic text that repeats the code, sign included.
TEST(LinkErrorText, KnownAndUnknownCodes) {
    const struct {
        int code;
        const char* reason;
    } cases[] = {
        {31, "There is no application associated\nwith the given filename extension."},
        {26, "A sharing violation occurred. "},
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {32, "The specified dynamic-link library was not found."},
        {4, "Unknown Error (4) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    // Streaming c.code names the failing case in the report.
    for (const auto& c : cases)
        EXPECT_EQ(LinkErrorText(c.code), std::string("Unable to open hyperlink:\n\n") + c.reason) << c.code;
}

TEST(ComposeHandlerCommand, TargetReplacesThePlaceholderAndWhatFollows) {
    // The target holds a space, which shows that it is appended as given, without quotes.
    const std::string target = "https://www.tarvel.example/a b";
    const struct {
        const char* handler;
        const char* expected;
    } cases[] = {
        {"\"C:\\Browser\\browse.exe\" -nohome \"%1\" -extra", "\"C:\\Browser\\browse.exe\" -nohome  " },
        {"browse.exe -url %1 -x", "browse.exe -url  "},
        {"browse.exe %1 \"%1\"", "browse.exe %1  "},  // the quoted placeholder wins
        {"C:\\Browser\\browse.exe", "C:\\Browser\\browse.exe "},
        {"", " "},
    };
    // In each case the handler is cut at the deciding placeholder, a blank is added and the target
    // follows. A handler without a placeholder, or an empty one, just gets the blank and the
    // target. The first row keeps its own trailing blank before the cut, so two spaces precede the
    // target.
    for (const auto& c : cases) {
        std::string command;
        ASSERT_TRUE(ComposeHandlerCommand(c.handler, target, command)) << c.handler;
        EXPECT_EQ(command, c.expected + target) << c.handler;
    }
}

TEST(ComposeHandlerCommand, RefusesWhatDoesNotFitTheBuffer) {
    const std::string handler = "browse.exe \"%1\"";  // cut to "browse.exe " (11), then a blank
    // Worked: the 12 bytes are the 11 of "browse.exe " plus the added blank, and one byte of the
    // buffer is left for the terminator. A target of room bytes therefore fills the command to
    // exactly kHandlerCommandSize - 1.
    const size_t room = kHandlerCommandSize - 1 - 12;
    std::string command = "unchanged";
    ASSERT_TRUE(ComposeHandlerCommand(handler, std::string(room, 'x'), command));
    EXPECT_EQ(command.size(), kHandlerCommandSize - 1);

    command = "unchanged";
    // With one byte more the call refuses, and command keeps its old text rather than a partial
    // result.
    EXPECT_FALSE(ComposeHandlerCommand(handler, std::string(room + 1, 'x'), command));
    EXPECT_EQ(command, "unchanged");
    // A 600-byte handler is refused even with a one-byte target.
    EXPECT_FALSE(ComposeHandlerCommand(std::string(600, 'h'), "t", command));
}

TEST(HelpTopicPath, OverviewTopicInTheProgramFolderWhileItFits) {
    std::string path;
    // The folder is given with its trailing backslash, and the topic suffix is appended directly
    // after it.
    ASSERT_TRUE(HelpTopicPath("C:\\Program Files\\Tarvel\\", path));
    EXPECT_EQ(path, "C:\\Program Files\\Tarvel\\help.chm::/overview/overview.htm");

    // The suffix "help.chm::/overview/overview.htm" is 32 bytes, so 223 + 32 = 255 fills the
    // buffer to kHelpPathSize - 1. That makes this the longest folder accepted.
    const std::string longest(223, 'f');
    ASSERT_TRUE(HelpTopicPath(longest, path));
    EXPECT_EQ(path.size(), kHelpPathSize - 1);
    path = "unchanged";
    EXPECT_FALSE(HelpTopicPath(longest + "f", path));
    EXPECT_EQ(path, "unchanged");
}

}  // namespace
