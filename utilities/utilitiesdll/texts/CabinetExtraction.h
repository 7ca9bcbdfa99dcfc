#pragma once
// How the text loader unpacks a cabinet of language tables: the compression
// area, built on this one, installs its extractor when the library loads.
#include "utilities/ground/CZString.h"

// Extracts the cabinet's files into the target folder, replacing those of
// another time.
using CabinetExtractor = void (*)(const CZString& cabinet, const CZString& target);
void InstallCabinetExtractor(CabinetExtractor extractor);
// Runs the installed extractor; false when none is installed.
bool ExtractCabinet(const CZString& cabinet, const CZString& target);
