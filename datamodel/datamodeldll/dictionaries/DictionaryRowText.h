#pragma once
// The texts of compiled-in dictionary rows, which are ASCII, as CZString.
#include "utilities/ground/CZString.h"
#include "datamodel/ground/KqCoreApi.h"

// Every ANSI page the platform offers keeps ASCII as it is, so ASCII text is
// widened directly; any other byte goes through the ANSI page as
// CZString(const char*) takes it.
CZString DictionaryRowText(const char* text);
