/*
 * Replaces the named placeholders in a command text with values gathered once for the whole
 * program. BuildStartupLanguageTable has to run first, since ReadModelNames fills the table it
 * makes and returns at once without one. Both forms of ExpandStartupMacros then end in
 * StartupMacroTable::Expand, which reads the stored values and looks up the two language words by
 * the code current at that moment. The result is cut to the room that the caller or the local
 * buffer gives.
 */
#include "startup/StartupMacros.h"

#include "platform/files/WinFile.h"
#include "platform/system/WinString.h"
#include "startup/StartupRoutines.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

std::unique_ptr<StartupMacroTable> g_macros;

struct LanguageRow {
    const char16_t* code;
    const char16_t* name;
    const char16_t* link;
};
// The languages of the media, with their names and their words in web
// addresses ("NOR" in capitals as the web site spells it).
const LanguageRow kLanguageRows[] = {
    {u"en-us", u"English", u"english"},       {u"bg", u"Bulgarian", u"bulgaria"},
    {u"ca-es", u"Catalan", u"catalan"},       {u"cs", u"Czech", u"czech"},
    {u"da", u"Dansk", u"danish"},             {u"de", u"Deutsch", u"german"},
    {u"el", u"Greek", u"greece"},             {u"es", u"Espanol", u"spanish"},
    {u"fi", u"Finnish", u"finnish"},          {u"fr", u"Francais", u"french"},
    {u"he", u"Hebrew", u"hebrew"},            {u"hu", u"Hungarian", u"hungarian"},
    {u"it", u"Italiano", u"italian"},         {u"ja", u"Japanese", u"japanese"},
    {u"ko", u"Korean", u"korean"},            {u"nl", u"Nederlands", u"dutch"},
    {u"no", u"Norsk", u"NOR"},                {u"pl", u"Polish", u"polish"},
    {u"pt-br", u"Portugues", u"portuguese"},  {u"ro", u"Romanian", u"romania"},
    {u"ru", u"Russian", u"russian"},          {u"sv", u"Svenska", u"swedish"},
    {u"tr", u"Turkish", u"turkish"},          {u"uk", u"Ukrainian", u"ukraine"},
    {u"zh-chs", u"ChineseS", u"simple-chinese"}, {u"zh-cht", u"ChineseT", u"traditional-chinese"},
};

// A code without a row gives an empty text, so its macro vanishes from the command. find is used
// because the tables are const here and operator[] would add a row.
CZString Lookup(const std::map<CZString, CZString>& table, const CZString& language) {
    const auto found = table.find(language);
    return found != table.end() ? found->second : CZString();
}

}  // namespace

StartupMacroTable::StartupMacroTable() {
    for (const LanguageRow& row : kLanguageRows) {
        names[CZString(row.code)] = row.name;
        links[CZString(row.code)] = row.link;
    }
}

// The replacements run one after another on the same text, so a value that holds a later macro is
// expanded too: a product name containing "!OSBITS!" gets the bits, while one containing
// "!TEMPDIR!" keeps it, as that step is already past. Changing the order changes such results.
CZString StartupMacroTable::Expand(const CZString& text, const CZString& language) const {
    CZString result = text;
    result.Replace(u"!TEMPDIR!", temporaryFolder.c_str());
    result.Replace(u"!SYSTEMDIR!", systemFolder.c_str());
    result.Replace(u"!WINDIR!", windowsFolder.c_str());
    result.Replace(u"!PROGRAMFILESDIR!", programFilesFolder.c_str());
    result.Replace(u"!COMMONFILESDIR!", commonFilesFolder.c_str());
    result.Replace(u"!PRINTERNAME!", printerName.c_str());
    result.Replace(u"!L10N128NAME!", Lookup(names, language).c_str());
    result.Replace(u"!L10NHYPERLINK!", Lookup(links, language).c_str());
    result.Replace(u"!PRODUCTSHORTNAME!", productShortName.c_str());
    result.Replace(u"!InSertModelName1!", modelName1.c_str());
    result.Replace(u"!InSertModelName2!", modelName2.c_str());
    result.Replace(u"!OSBITS!", bits.c_str());
    result.Replace(u"!CDRootPath!", mediaRoot.c_str());
    return result;
}

// A second call discards the old table with its values, so ReadModelNames has to fill the new one,
// and pointers taken from StartupMacros before it are no longer valid.
void BuildStartupLanguageTable() { g_macros = std::make_unique<StartupMacroTable>(); }

StartupMacroTable* StartupMacros() { return g_macros.get(); }

void ReadModelNames(StartupDocument& document) {
    StartupMacroTable* macros = StartupMacros();
    if (macros == nullptr) return;
    WCHAR folder[260] = {};
    GetWindowsDirectoryW(folder, 260);
    macros->windowsFolder = StartupCut(CZString(folder), 259);
    // Clearing the first character before each call makes a failed call leave an empty text
    // instead of the previous folder.
    folder[0] = 0;
    GetSystemDirectoryW(folder, 260);
    macros->systemFolder = StartupCut(CZString(folder), 259);
    _MISCRoutines* routines = StartupMiscRoutines();
    if (routines != nullptr) {
        folder[0] = 0;
        // These two folders are stored only when the call reports success; otherwise the earlier
        // value stays.
        if (routines->GetSpecialFolderPath(0x26, folder)) macros->programFilesFolder = StartupCut(CZString(folder), 259);
        folder[0] = 0;
        if (routines->GetSpecialFolderPath(0x2B, folder)) macros->commonFilesFolder = StartupCut(CZString(folder), 259);
        folder[0] = 0;
        routines->GetTempFolder(folder, 260);
        macros->temporaryFolder = StartupCut(CZString(folder), 259);
        macros->bits = routines->Is64BitWindows() ? u"64" : u"32";
    }
    document.GlobalText(u"ProductShortName", macros->productShortName, 63);
    document.GlobalText(u"ModelName1", macros->modelName1, 259);
    document.GlobalText(u"ModelName2", macros->modelName2, 259);
    macros->mediaRoot = StartupCut(document.MediaRoot(), 259);
}

void ExpandStartupMacros(const WCHAR* source, WCHAR* destination, size_t bytes) {
    if (source == nullptr || destination == nullptr || bytes < sizeof(WCHAR)) return;
    // The text is copied before anything is written, which is what allows source and destination
    // to be the same buffer.
    CZString text(source);
    if (StartupMacros() != nullptr) text = StartupMacros()->Expand(text, TextResourceLoader::GetCurrentLanguage());
    // One character is kept for the terminator: 2000 bytes are 1000 characters, so at most 999 are
    // copied. The check on bytes above keeps this subtraction from wrapping below zero.
    const size_t most = bytes / sizeof(WCHAR) - 1;
    const size_t length = static_cast<size_t>(text.GetLength()) < most ? static_cast<size_t>(text.GetLength()) : most;
    for (size_t i = 0; i < length; ++i) destination[i] = text[static_cast<int>(i)];
    destination[length] = 0;
}

void ExpandStartupMacros(CZString& text) {
    WCHAR expanded[1000] = {};
    ExpandStartupMacros(text.c_str(), expanded, sizeof(expanded));
    text = expanded;
}
