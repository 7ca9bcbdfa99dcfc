#pragma once
// The startup menu's command macros ("!TEMPDIR!" and twelve more): their
// values, gathered once at start, and their expansion in an entry's command
// and parameters. The language-dependent ones follow the current language
// at each expansion.
#include <map>
#include <memory>

#include "platform/system/WinTypes.h"
#include "startup/StartupDefinition.h"
#include "utilities/ground/CZString.h"

class StartupMacroTable {
public:
    StartupMacroTable();

    // Language code to the language's name ("!L10N128NAME!") and to its word
    // in web addresses ("!L10NHYPERLINK!").
    std::map<CZString, CZString> names;
    std::map<CZString, CZString> links;
    CZString programFilesFolder;
    CZString commonFilesFolder;
    CZString windowsFolder;
    CZString systemFolder;
    CZString temporaryFolder;
    CZString productShortName;
    CZString printerName;  // nothing sets it
    CZString modelName1;
    CZString modelName2;
    CZString bits;  // "64" or "32"
    CZString mediaRoot;

    // The text with every macro replaced, in the table's order, for the
    // language.
    CZString Expand(const CZString& text, const CZString& language) const;
};

// Makes the program's macro table with its two language tables.
void BuildStartupLanguageTable();
// The program's table; null before it is built.
StartupMacroTable* StartupMacros();
// Fills the macro values from the system, the routine objects and the
// definition file.
void ReadModelNames(StartupDocument& document);
// Writes source expanded for the current language into destination (its
// size in bytes), cut and terminated; source may be destination.
void ExpandStartupMacros(const WCHAR* source, WCHAR* destination, size_t bytes);
// The same on a text of the record, cut to a command's length.
void ExpandStartupMacros(CZString& text);
