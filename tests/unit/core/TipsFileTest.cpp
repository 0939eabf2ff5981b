/*
 * Tests TipsFile, which hands out a text file's tip lines one per ReadNext call and wraps to the
 * first tip after the last, along with the free functions IsTipLine and TimeStampText. The fixture
 * writes each test's text to its own temporary file and reads through Next, which expects a Tip
 * result each time. A Position taken after one read resumes at the next tip when it is passed to
 * Seek after the file is reopened.
 */
#include "TipsFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TipsFileTest : public ::testing::Test {
protected:
    // Writes the text (binary, as given) and opens it.
    void OpenWith(const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the whole
        // text is on disk before Open reads it.
        std::ofstream(m_path, std::ios::binary) << text;
        ASSERT_TRUE(m_tips.Open(m_path));
    }
    // EXPECT rather than ASSERT, so the returned text is still compared after a NoTip read.
    std::string Next() {
        std::string tip;
        EXPECT_EQ(m_tips.ReadNext(tip), TipsFile::ReadResult::Tip);
        return tip;
    }

    void TearDown() override { std::remove(m_path.c_str()); }

    // A file of each test's own: the tests run side by side as processes.
    std::string m_path = ::testing::TempDir() + "tarvel_tips_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    TipsFile m_tips;
};

// An empty line, a lone line feed, a leading space or tab and a leading ';' each make a line no
// tip; '#' has no special meaning.
TEST(IsTipLine, OnlyLinesStartingWithText) {
    const struct {
        const char* line;
        bool tip;
    } cases[] = {
        {"Add files.\n", true}, {"x", true}, {"", false}, {"\n", false},
        {" indented\n", false}, {"\tindented\n", false}, {"; comment\n", false}, {"#not a comment\n", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTipLine(c.line), c.tip) << '"' << c.line << '"';
}

TEST_F(TipsFileTest, SkipsCommentsIndentedAndEmptyLinesAndWraps) {
    OpenWith("; comment\n\n  indented\n\tindented\nFirst tip\n;between\n\nSecond tip\n\n; trailing\n");
    EXPECT_EQ(Next(), "First tip\n");
    EXPECT_EQ(Next(), "Second tip\n");
    // Only a blank line and "; trailing" follow "Second tip", so the third read wraps to the top.
    EXPECT_EQ(Next(), "First tip\n");
}

TEST_F(TipsFileTest, LastLineWithoutLineFeedIsATip) {
    OpenWith("One\nTwo");
    EXPECT_EQ(Next(), "One\n");
    EXPECT_EQ(Next(), "Two");
    EXPECT_EQ(Next(), "One\n");
}

TEST_F(TipsFileTest, CarriageReturnBeforeLineFeedIsDropped) {
    OpenWith("; note\r\nOne\r\n");
    EXPECT_EQ(Next(), "One\n");
}

TEST_F(TipsFileTest, PositionOfOneReadResumesAtTheNextTip) {
    OpenWith("One\n; c\nTwo\nThree\n");
    EXPECT_EQ(Next(), "One\n");
    const long position = m_tips.Position();
    m_tips.Close();

    ASSERT_TRUE(m_tips.Open(m_path));
    ASSERT_TRUE(m_tips.Seek(position));
    EXPECT_EQ(Next(), "Two\n");
}

TEST_F(TipsFileTest, PositionBeyondTheEndGivesTheFirstTip) {
    OpenWith("; c\nOne\nTwo\n");
    // The text is only 12 bytes; Seek past the end still succeeds, and the next read wraps to
    // "One".
    ASSERT_TRUE(m_tips.Seek(5000));
    EXPECT_EQ(Next(), "One\n");
}

TEST_F(TipsFileTest, OverlongLineIsReadInPieces) {
    // A tip is at most kMaxLineChars long, so this line comes back as a full piece with no line
    // feed, then the 500-character rest with its line feed.
    const std::string longLine(TipsFile::kMaxLineChars + 500, 'a');
    OpenWith(longLine + "\nNext\n");
    EXPECT_EQ(Next(), std::string(TipsFile::kMaxLineChars, 'a'));
    EXPECT_EQ(Next(), std::string(500, 'a') + "\n");
    EXPECT_EQ(Next(), "Next\n");
}

TEST_F(TipsFileTest, FileWithoutTipLinesEndsWithAnEmptyTip) {
    const std::vector<std::string> files = {"", "; only\n; comments\n", "\n\n\n", "  a\n\tb\n;c\n\n"};
    for (const std::string& text : files) {
        OpenWith(text);
        // Reading from offset 0 and from the text's length must both find nothing, going forward
        // or after wrapping; for the empty file both offsets are 0.
        for (long start : {0L, static_cast<long>(text.size())}) {
            ASSERT_TRUE(m_tips.Seek(start));
            // Filled beforehand, so the check below shows that NoTip clears the output.
            std::string tip = "left over";
            EXPECT_EQ(m_tips.ReadNext(tip), TipsFile::ReadResult::NoTip) << '"' << text << '"';
            EXPECT_EQ(tip, "");
        }
        m_tips.Close();
    }
}

TEST_F(TipsFileTest, TipBeforeTheStartPositionIsFoundAfterTheRewind) {
    OpenWith("Only tip\n; one\n; two\n");
    ASSERT_TRUE(m_tips.Seek(9));  // the start of "; one"
    // Only comments lie between this start and the end, so the read must wrap to find "Only tip".
    EXPECT_EQ(Next(), "Only tip\n");
}

TEST_F(TipsFileTest, ClosedFileHasNoTipNoStampNoPosition) {
    std::string tip = "x";
    EXPECT_FALSE(m_tips.Open(::testing::TempDir() + "no/such/tips.txt"));
    EXPECT_EQ(m_tips.ReadNext(tip), TipsFile::ReadResult::NoTip);
    EXPECT_EQ(tip, "");
    EXPECT_EQ(m_tips.TimeStamp(), "");
    EXPECT_FALSE(m_tips.Seek(0));
    EXPECT_EQ(m_tips.Position(), -1);
}

// "Www Mmm dd hh:mm:ss yyyy": 24 characters, nothing trailing.
bool HasCtimeForm(const std::string& text) {
    // 'A' wants a letter, '9' a digit, and '_' a digit or the space that pads a one-digit day,
    // e.g. " 5"; any other character must match exactly.
    const std::string form = "AAA AAA _9 99:99:99 9999";
    // The text that ctime itself returns ends in a line feed, which makes 25 characters and fails
    // here.
    if (text.size() != form.size()) return false;
    for (size_t i = 0; i < form.size(); ++i) {
        const char c = text[i];
        const bool ok = form[i] == 'A' ? std::isalpha(static_cast<unsigned char>(c)) != 0
                      : form[i] == '9' ? std::isdigit(static_cast<unsigned char>(c)) != 0
                      : form[i] == '_' ? (c == ' ' || std::isdigit(static_cast<unsigned char>(c)))
                                       : c == form[i];
        if (!ok) return false;
    }
    return true;
}

TEST_F(TipsFileTest, TimeStampIsCtimeTextWithoutLineFeed) {
    EXPECT_TRUE(HasCtimeForm(TimeStampText(1700000000))) << TimeStampText(1700000000);
    EXPECT_TRUE(HasCtimeForm(TimeStampText(0))) << TimeStampText(0);
    OpenWith("One\n");
    EXPECT_TRUE(HasCtimeForm(m_tips.TimeStamp())) << m_tips.TimeStamp();
}

}  // namespace
