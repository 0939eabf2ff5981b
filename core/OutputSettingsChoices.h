// What each list of the Output Settings dialog offers for the chosen output
// format: its entries, the setting that selects one and takes the user's
// pick, and whether the user may change it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ConversionSettings.h"
#include "OutputFormats.h"

enum class ChoiceList { Quality, VideoCodec, AudioCodec, TvMode, Resolution, FrameRate, AspectRatio };

struct ListChoices {
    std::vector<std::string> labels;
    // Outside the labels when the setting holds a number beyond its list:
    // the list then shows no entry.
    int32_t selection = -1;
    bool enabled = false;
};

// The output formats, with the record's selected.
ListChoices FormatChoices(const SettingsRecord& s);

// The list as the record's "Output format" shows it; an unknown format
// shows every list empty and disabled.
ListChoices ChoicesFor(ChoiceList list, const SettingsRecord& s);

// Takes entry `index` of the list into the setting it stands for. A list
// that the format does not let the user change, and an index outside the
// list, change nothing.
void StoreChoice(ChoiceList list, int32_t index, SettingsRecord& s);

// The main window's quick lists, TvMode and AspectRatio: the TV modes,
// enabled where the format takes one; the format's own aspects, or the TV
// aspects shown disabled for a format without one.
ListChoices QuickChoicesFor(ChoiceList list, const SettingsRecord& s);
