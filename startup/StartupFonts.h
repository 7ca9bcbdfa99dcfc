#pragma once
// The menu's fonts: the entry and description fonts of the record, made
// for the current language at every reading of a class, and the fonts set
// on the window's buttons, kept until they are replaced or the program ends.
#include "platform/gdi/WinGdi.h"
#include "startup/DataBin.h"
#include "utilities/ground/CZString.h"

// Deletes the record's two fonts and makes them again for language.
void CreateStartupFonts(DataBin& bin, const CZString& language);

// The font now set on button id (null: none); the one it replaces is deleted.
void KeepStartupButtonFont(int id, HFONT font);
// Deletes every kept button font.
void ReleaseStartupButtonFonts();
