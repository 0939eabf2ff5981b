// The framework's command-line parse: only the automation switches matter.
#include <gtest/gtest.h>

#include "App.h"

namespace {

TEST(CommandLine, OnlyTheAutomationSwitchesHideTheStartupTip) {
    // Only the bare switches hide the tip; a longer switch or a quoted argument with a space keeps
    // it.
    const struct { const char* line; bool showSplash; } cases[] = {
        {"\"C:\\Program Files\\Tarvel\\TarvelVideoConverter.exe\"", true},
        {"TarvelVideoConverter.exe C:\\v\\clip.avi", true},
        {"TarvelVideoConverter.exe /Embedding", false},
        {"TarvelVideoConverter.exe -embedding", false},
        {"TarvelVideoConverter.exe /Automation", false},
        {"TarvelVideoConverter.exe /EmbeddingX", true},
        {"TarvelVideoConverter.exe \"/Embedding in quotes\"", true},
        {"", true},
    };
    for (const auto& c : cases) {
        CommandLineInfo info;
        // Each parse starts from the opposite value, so it must set showSplash itself rather than
        // leave a default.
        info.showSplash = !c.showSplash;
        ParseCommandLine(info, c.line);
        EXPECT_EQ(info.showSplash, c.showSplash) << c.line;
    }
}

}  // namespace
