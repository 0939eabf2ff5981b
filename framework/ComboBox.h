// Drop-down lists filled from the core's list choices.
#pragma once

#include "OutputSettingsChoices.h"
#include "Window.h"

// Fills the list with the entries, selects one (none for a selection
// outside them) and enables it as the choices say.
void ShowChoices(const CWindow& combo, const ListChoices& choices);
// The selected entry; negative when none is.
int ComboSelection(const CWindow& combo);
