/*
 * Puts a plain function interface over the watermark store, an ini file in which each watermark
 * has a section named from its id and a general section holds NextID and MacroID. The functions
 * check their arguments, then pass the work to WatermarkIni, or to CTxtWaterMark when the standard
 * watermarks are written. No state is kept between calls: the path comes in each time and the file
 * is the only shared data. A listing is a chain of calls to zWmFindWatermark, each given the id
 * that the last one handed back.
 */
#include "watermark/WatermarkStore.h"

#include <algorithm>

#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/files/UTF8Ini.h"
#include "watermark/CWaterMark.h"
#include "watermark/WatermarkIni.h"
#include "platform/system/WinError.h"

namespace {

bool IsNull(const WCHAR* path) { return path == nullptr; }

// A text that fails to load gives an empty string, and the last element is forced to 0 so the
// buffer is terminated in any case.
CZString LanguageText(UINT number) {
    WCHAR buffer[256] = {0};
    if (FAILED(TextResourceLoader::LoadStringW(number, buffer, sizeof buffer))) return CZString();
    buffer[255] = 0;
    return CZString(buffer);
}

}  // namespace

int Add3PreExistingWm(const WCHAR* storePath) {
    if (IsNull(storePath) || *storePath == 0) return 0;
    CTxtWaterMark watermark(1);
    watermark.SetStorePath(CZString(storePath));
    int written = 0;
    // One object serves all three rounds, so each needs a fresh id before Save, or it would write
    // over the section of the round before.
    for (UINT text : {104u, 105u, 106u}) {
        watermark.SetId(WatermarkIni::HandOutId(watermark.GetStorePath()));
        LOGFONTW font = {};
        font.lfHeight = 72;
        // In tenths of a degree: 450 turns the text by 45 degrees.
        font.lfEscapement = 450;
        const CZString face(u"Arial");
        // Copies the letters without a terminator; the zero-filled font supplies it.
        std::copy(face.c_str(), face.c_str() + face.GetLength(), font.lfFaceName);
        watermark.SetLogFont(font);
        watermark.SetDensity(25);
        watermark.SetRed(0);
        watermark.SetGreen(0);
        watermark.SetXOffset(0);
        watermark.SetYOffset(0);
        const CZString wording = LanguageText(text);
        watermark.SetText(wording);
        watermark.SetName(wording);
        if (watermark.Save()) ++written;
    }
    return written;
}

int zWmHandOutId(const WCHAR* storePath) {
    if (IsNull(storePath) || *storePath == 0) return 0;
    return WatermarkIni::HandOutId(CZString(storePath));
}

ZWMTYPE_ENUM zWmGetType(const WCHAR* storePath, int id) {
    if (IsNull(storePath) || id <= 0) return ZWMTYPE_NONE;
    // Bitmap is the answer for any positive id that is not a text section; it does not prove that
    // the section exists.
    return WatermarkIni::IsTextSection(CZString(storePath), id) ? ZWMTYPE_TEXT : ZWMTYPE_BITMAP;
}

int zWmDelete(const WCHAR* storePath, int id) {
    if (IsNull(storePath) || id <= 0) return 0;
    return WatermarkIni::DeleteSection(CZString(storePath), WatermarkIni::SectionName(id)) ? 1 : 0;
}

int zWmGetMacroId(const WCHAR* storePath) {
    if (IsNull(storePath)) return kDefaultWatermarkMacroId;
    const int id = WatermarkIni::ReadInt(CZString(storePath), WatermarkIni::kGeneral, u"MacroID");
    // A stored 0 is treated like no id at all.
    return id == 0 ? kDefaultWatermarkMacroId : id;
}

void zWmSetMacroId(const WCHAR* storePath, int macroId) {
    // 32767 is kept, while 0 or 32768 becomes 23456.
    if (macroId <= 0 || macroId > 32767) macroId = kDefaultWatermarkMacroId;
    if (IsNull(storePath)) return;
    WatermarkIni::WriteInt(CZString(storePath), WatermarkIni::kGeneral, u"MacroID", macroId);
}

int zWmGetIntFromIni(const WCHAR* key, int id, const WCHAR* storePath) {
    if (id <= 0 || IsNull(storePath) || key == nullptr) return -1;
    return WatermarkIni::ReadInt(CZString(storePath), WatermarkIni::SectionName(id), key);
}

CZString zWmGetStrFromIni(const WCHAR* key, int id, const WCHAR* storePath) {
    if (id <= 0 || IsNull(storePath) || key == nullptr) return CZString();
    return WatermarkIni::ReadRaw(CZString(storePath), WatermarkIni::SectionName(id), key);
}

int zWmFindWatermark(const WCHAR* storePath, int id, WCHAR* name, int length, int* nextId) {
    // The outputs are reset before the other checks, so a failed call leaves an empty name and,
    // when nextId is given, -2.
    if (name != nullptr && length > 0) name[0] = 0;
    if (nextId == nullptr) return 0;
    *nextId = -2;
    if (name == nullptr || length < 256 || IsNull(storePath)) return 0;
    const CZString path(storePath);
    const int count = static_cast<int>(
        UTF8Ini().GetPrivateProfileIntW(WatermarkIni::kGeneral, u"NextID", 0, path.c_str()));
    // A NextID that is missing or at most 1 counts as an empty store: success, with -2 ending the
    // listing.
    if (count <= 1) return 1;
    if (WatermarkIni::IsUsable(path, id)) {
        UTF8Ini ini;
        WCHAR stored[256];
        // The marker as default tells a missing Name from an empty one: missing leaves the name
        // empty, while a stored empty name becomes a single space.
        ini.GetPrivateProfileStringW(WatermarkIni::SectionName(id).c_str(), u"Name", WatermarkIni::kMarker, stored,
                                     256, path.c_str());
        CZString text(stored);
        if (text == WatermarkIni::kMarker) text.Empty();
        else if (text.IsEmpty()) text = u" ";
        // Always terminated: at most length - 1 characters.
        const int copied = std::min(text.GetLength(), length - 1);
        std::copy(text.c_str(), text.c_str() + copied, name);
        name[copied] = 0;
    }
    // The first later section with a name; only existing sections can have
    // one, and ids end at 65535 whatever NextID says.
    const int end = std::min(count, 65536);
    // The first match ends the search, so the listing follows the order of SectionIds. NextID
    // itself is excluded: with NextID 8 and id 3, only 4 to 7 qualify.
    for (int candidate : WatermarkIni::SectionIds(path)) {
        if (candidate <= id || candidate >= end) continue;
        if (WatermarkIni::HasKey(path, WatermarkIni::SectionName(candidate), u"Name")) {
            *nextId = candidate;
            break;
        }
    }
    return 1;
}
