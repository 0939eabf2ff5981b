/*
 * Reads the console tool's arguments into a CommandLine and applies its choices over the saved
 * settings. It also turns the batch outcome and each row's status into console lines and an exit
 * status. ParseCommandLine checks only words and names. ApplyCommandLine stores format and TV mode
 * before it looks at the aspect, because the aspect labels offered depend on both. Format words
 * come from the OutputFormats table, so the help text, the parser and its errors list the same
 * spellings.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>

#include "EncoderReport.h"
#include "OutputFormats.h"
#include "OutputSettingsChoices.h"
#include "PathText.h"
#include "SettingsCatalogue.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The part of an aspect's label before its description: "16:9".
std::string AspectWord(const std::string& label) { return label.substr(0, label.find(' ')); }

std::string FormatWords() {
    std::string words;
    // Joined with ", " in table order, the same list the help text and the --format error show.
    for (const OutputFormatInfo& format : OutputFormats) words += (words.empty() ? "" : ", ") + FormatWord(format);
    return words;
}

}  // namespace

std::string FormatWord(const OutputFormatInfo& format) {
    std::string word = Lower(format.name);
    // Lower-cased with hyphens removed, so a name like "MPEG-2" is typed as "mpeg2".
    word.erase(std::remove(word.begin(), word.end(), '-'), word.end());
    return word;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // Only the first error is kept, and the loop's condition stops reading once one is set.
    const auto fail = [&](const std::string& error) {
        if (line.error.empty()) line.error = error;
    };
    for (size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        // A single "-" has size 1 and is taken as an input, while "-x" is refused. Anything not
        // starting with "--" is an input path.
        if (argument.size() < 2 || argument[0] != '-' || argument[1] != '-') {
            if (argument.size() > 1 && argument[0] == '-') fail("unknown option " + argument);
            else line.inputs.push_back(argument);
            continue;
        }
        if (argument == "--help") {
            line.help = true;
            continue;
        }
        // Every remaining option takes the following argument as its value.
        if (argument != "--settings" && argument != "--output" && argument != "--format" && argument != "--tv" &&
            argument != "--aspect") {
            fail("unknown option " + argument);
            break;
        }
        // An empty next argument counts as missing, so --output "" fails here.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            fail(argument + " needs a value");
            break;
        }
        // The pre-increment consumes the value, so the loop resumes after it.
        const std::string value = arguments[++i];
        if (argument == "--settings") line.settingsFile = value;
        if (argument == "--output") line.outputFolder = value;
        if (argument == "--aspect") line.aspect = value;
        if (argument == "--tv") {
            const std::string tv = Lower(value);
            // The match ignores case, so "PAL" and "pal" both select the same mode. The check
            // below relies on no match leaving tvMode below zero.
            for (int32_t m = 0; m < TvModes.count; ++m)
                if (tv == Lower(TvModes[m])) line.tvMode = m;
            if (line.tvMode < 0) fail("--tv " + value + " is not pal or ntsc");
        }
        if (argument == "--format") {
            for (int32_t f = 0; f < OutputFormats.count; ++f)
                if (Lower(value) == FormatWord(OutputFormats[f])) line.format = f;
            if (line.format < 0) fail("--format " + value + " is not one of " + FormatWords());
        }
    }
    // --help alone needs no input. Any other line without one is an error, unless an earlier error
    // already stands.
    if (line.error.empty() && !line.help && line.inputs.empty()) fail("no file or folder to convert");
    return line;
}

std::string ApplyCommandLine(const CommandLine& line, SettingsRecord& settings) {
    // These two are applied first because QuickChoicesFor reads them to decide which aspects
    // exist.
    if (line.format >= 0) settings.outputFormat = line.format;
    if (line.tvMode >= 0) settings.tvMode = line.tvMode;
    if (line.aspect.empty()) return std::string();
    const ListChoices aspects = QuickChoicesFor(ChoiceList::AspectRatio, settings);
    const std::string format = OutputFormats.Has(settings.outputFormat) ? OutputFormats[settings.outputFormat].name : "";
    if (!aspects.enabled) return "--aspect: " + format + " has no aspect ratio to choose";
    std::string offered;
    for (size_t i = 0; i < aspects.labels.size(); ++i) {
        const std::string word = AspectWord(aspects.labels[i]);
        // The comparison is exact on the word before the label's first space, so "16:9" matches a
        // label "16:9 ..." but "16/9" matches nothing.
        if (word == line.aspect) {
            // The index in the offered list is stored, not the word itself.
            StoreChoice(ChoiceList::AspectRatio, static_cast<int32_t>(i), settings);
            return std::string();
        }
        offered += (offered.empty() ? "" : ", ") + word;
    }
    // The error ends with every word offered, for example "--aspect 5:4 is not offered for DVD:
    // 4:3, 16:9".
    return "--aspect " + line.aspect + " is not offered for " + format + ": " + offered;
}

std::string CommandLineHelp() {
    return "Converts video files as Tarvel Video Converter's window does, with its saved settings.\n"
           "\n"
           "tarvel-convert [options] FILE-OR-FOLDER...\n"
           "\n"
           "A folder stands for the video files directly inside it.\n"
           "\n"
           "  --format NAME     " + FormatWords() + "\n"
           "                    (default: the saved format)\n"
           "  --output DIR      the folder the outputs go to (default: the saved output folder)\n"
           "  --tv pal|ntsc     the TV mode of VCD, SVCD and DVD (default: the saved one)\n"
           "  --aspect RATIO    1:1, 4:3, 16:9 or 2.21:1 for MPEG-1 and MPEG-2; 4:3 or 16:9 for\n"
           "                    VCD, SVCD and DVD (default: the saved one)\n"
           "  --settings FILE   the settings to use (default: option.ini beside the program)\n"
           "  --help            this text\n"
           "\n"
           "Exit status: 0 every file converted; 1 some failed; 2 the command line is wrong;\n"
           "3 the conversion could not run (engine missing, output folder cannot be written);\n"
           "4 stopped by Ctrl+C or Ctrl+Break (the files converting are removed, the finished ones kept).\n";
}

// A nonzero `refused` turns an otherwise clean run into ExitSomeFailed, even when the batch had
// nothing to convert.
int ConsoleExitStatus(const BatchOutcome& outcome, size_t refused) {
    switch (outcome.end) {
    case BatchOutcome::Stopped:
        return ExitStoppedByUser;
    case BatchOutcome::FolderNotMade:
    case BatchOutcome::EncoderMissing:
    case BatchOutcome::EngineMissing:
    case BatchOutcome::FolderUnwritable:
        // These endings mean no file could be attempted, so per-file results are not consulted.
        return ExitCouldNotRun;
    case BatchOutcome::NothingToConvert:
    case BatchOutcome::AllDone:
        return refused ? ExitSomeFailed : ExitAllConverted;
    case BatchOutcome::Finished:
        break;
    }
    if (refused) return ExitSomeFailed;
    // One failed result, of any kind, is enough for ExitSomeFailed.
    for (const FileResult& result : outcome.results)
        if (result.Failed()) return ExitSomeFailed;
    return ExitAllConverted;
}

// Row 2 of 5 failing gives "2/5 clip.mov: failed: " followed by its reason. States not listed
// return "", so there is nothing to print.
std::string FileLine(int number, int count, const std::string& input, const RowStatus& status, uint32_t seconds) {
    const std::string head = std::to_string(number) + "/" + std::to_string(count) + " " + FileNamePart(input);
    switch (status.state) {
    case RowStatus::Converting:
        return head + ": converting";
    case RowStatus::Done:
        return head + " -> " + status.output + " ... done in " + FormatHms(seconds);
    case RowStatus::Failed:
        return head + ": failed: " + status.reason;
    case RowStatus::Stopped:
        return head + ": stopped";
    default:
        return std::string();
    }
}
