/*
 * Moves one watermark definition between memory and an ini file in which each watermark has a
 * section named by its id. Saving obtains an id if needed, takes the kind from the editor's
 * options, clears the section and writes the keys that belong to that kind. Reading takes the kind
 * first, because it decides which name, text, picture and font keys apply, and also pushes some
 * values back into the editor's features. The definition and the features are held by reference
 * and must outlive the store. The definition's id has to be set before any key is read or written.
 */
#include "uicomponent/watermark/WatermarkDefinitionStore.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "environment/User.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/files/UTF8Ini.h"
#include "watermark/WatermarkStore.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/system/WinString.h"

// The index is what the file keeps as TimeStampFormat, so reordering these entries would change
// the layout of watermarks already saved. WatermarkEditingRules::formatTimeStamp numbers its
// layouts in the same order.
const WCHAR* const kWatermarkTimeStampLayouts[8] = {
    u"zdrv-priv-ui-watermark-datetime",
    u"zdrv-priv-ui-watermark-date",
    u"zdrv-priv-ui-watermark-time",
    u"zdrv-priv-ui-watermark-weekday-datetime",
    u"zdrv-priv-ui-watermark-weekday-date",
    u"zdrv-priv-ui-watermark-datetime-timezone",
    u"zdrv-priv-ui-watermark-time-timezone",
    u"zdrv-priv-ui-watermark-weekday-datetime-timezone",
};

// The result refers to a member of this definition, so it follows later changes to that name and
// must not outlive the definition.
const CZString& WatermarkDefinition::nameOfKind() const {
    switch (kind) {
    case WatermarkKindTimeStamp: return timeStampName;
    case WatermarkKindPicture: return pictureName;
    default: return textName;
    }
}

const WCHAR WatermarkDefinitionStore::kStoreFullText[] =
    u"The watermark was not saved: the watermark file has given out every watermark number it can (up to 65535). "
    u"Edit an existing watermark instead.";

namespace {

// Default handed to the ini reader, which lets a missing key be told from one stored with an empty
// value.
const WCHAR kWmAbsent[] = u"!@*^%&$#";
const DWORD kWmProtection = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY;
const int kWmNameLimit = 255;
const int kWmFaceLimit = 31;
const int kWmFirstRefusedId = 65536;

// Returns at most size - 1 characters, or kWmAbsent when the key is missing. The buffer has one
// element more than the reader is told about, so it stays terminated even when the reader fills
// it.
CZString WmReadRaw(const CZString& path, const CZString& section, const CZString& key, DWORD size) {
    std::vector<WCHAR> buffer(size + 1, 0);
    const DWORD n = UTF8Ini().GetPrivateProfileStringW(section.c_str(), key.c_str(), kWmAbsent, buffer.data(), size,
                                                       path.c_str());
    return CZString(buffer.data(), static_cast<int>(n < size ? n : size - 1));
}

// A missing key and a stored 0 both come back as 0, so callers can't tell them apart.
int WmNumber(const CZString& text) { return text == kWmAbsent ? 0 : _wtoi(text.c_str()); }

CZString WmFirst(const CZString& text, int limit) {
    return text.GetLength() > limit ? CZString(text.c_str(), limit) : text;
}

// Multiply, then divide, rounding half away from zero.
int WmPointsToPixels(int points, int pixelsPerInch) {
    // The 64-bit product can't overflow for any two ints. Adding or subtracting 36, half of 72,
    // does the rounding: 11 points at 96 pixels per inch give 1056 + 36 = 1092, and 1092 / 72 =
    // 15.
    const long long product = static_cast<long long>(points) * pixelsPerInch;
    const long long pixels = product >= 0 ? (product + 36) / 72 : (product - 36) / 72;
    // Any stored height gives a negatable cell height.
    return static_cast<int>(std::max<long long>(-INT_MAX, std::min<long long>(INT_MAX, pixels)));
}

}  // namespace

WatermarkDefinitionStore::WatermarkDefinitionStore(WatermarkDefinition& definition, WatermarkStoreFeatures& features,
                                                   bool printStore)
    : m_definition(definition), m_features(features), m_printStore(printStore) {}

// Only a non-empty path counts as cached. After a failed lookup the cache stays empty, and the
// next call tries again.
CZString WatermarkDefinitionStore::resolve(CZString& cache, const WCHAR* format) {
    if (!cache.IsEmpty()) return cache;
    try {
        const CZString folder = User(CZString(u"PrinterDriver")).GetUserApplicationDirectory();
        cache.Format(format, folder.c_str());
    } catch (const ExceptionUserFailure&) {
        cache.Empty();
    }
    return cache;
}

CZString WatermarkDefinitionStore::getWatermarkStorePath() { return resolve(m_printPath, u"%s\\Zelor\\ZlrWmV5.ini"); }

CZString WatermarkDefinitionStore::getFaxWatermarkStorePath() {
    return resolve(m_faxPath, u"%s\\Zelor\\ZlrFaxWmV5.ini");
}

CZString WatermarkDefinitionStore::storePath() {
    return m_printStore ? getWatermarkStorePath() : getFaxWatermarkStorePath();
}

void WatermarkDefinitionStore::setStoreFileAttributes(bool protect, const CZString& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    DWORD wanted = protect ? (attributes | kWmProtection) : (attributes & ~kWmProtection);
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is dropped beside other flags and used
    // when none remain. Unprotecting a file that is just hidden and read-only leaves 0, which
    // becomes NORMAL; with the archive flag also set, archive alone remains.
    if (wanted != FILE_ATTRIBUTE_NORMAL) wanted &= ~FILE_ATTRIBUTE_NORMAL;
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    SetFileAttributesW(path.c_str(), wanted);
}

// Built from the current id at each call, so changing m_definition.id redirects all later reads
// and writes to another section.
CZString WatermarkDefinitionStore::section() const {
    CZString name;
    name.Format(u"%d", m_definition.id);
    return name;
}

CZString WatermarkDefinitionStore::typeOptionFeature() const {
    return CZString(m_printStore ? u"zdrv-priv-ui-watermark-type-options" : u"zdrv-priv-ui-lanfax-watermark-type-options");
}

CZString WatermarkDefinitionStore::textFeature() const {
    return CZString(m_printStore ? u"zdrv-priv-ui-watermark-text" : u"zdrv-priv-ui-lanfax-watermark-text");
}

int WatermarkDefinitionStore::allocateWatermarkId() {
    const CZString path = storePath();
    // Without a path there is no file to number from; callers treat any result of 0 or less as
    // failure.
    if (path.IsEmpty()) return -2;
    // kqutil's allocator: NextID read and advanced under the store's id
    // mutex; a negative NextID continues above the highest section.
    return zWmHandOutId(path.c_str());
}

void WatermarkDefinitionStore::writeWatermarkString(const CZString& key, const CZString& value) {
    const CZString path = storePath();
    // The file is normally kept read-only, which would block the write, so protection is lifted
    // for each write and put back after it. If the file doesn't exist yet, this call does nothing
    // and the one after the write protects the new file.
    setStoreFileAttributes(false, path);
    UTF8Ini().WritePrivateProfileStringW(section().c_str(), key.c_str(), value.c_str(), path.c_str());
    setStoreFileAttributes(true, path);
}

void WatermarkDefinitionStore::writeWatermarkInt(const CZString& key, int value) {
    CZString text;
    text.Format(u"%d", value);
    writeWatermarkString(key, text);
}

int WatermarkDefinitionStore::readWatermarkInt(const CZString& key) {
    return WmNumber(WmReadRaw(storePath(), section(), key, 34));
}

CZString WatermarkDefinitionStore::readWatermarkString(const CZString& key) {
    const CZString value = WmReadRaw(storePath(), section(), key, 512);
    // Missing and empty values both end up as an empty string here.
    return value == kWmAbsent ? CZString() : value;
}

void WatermarkDefinitionStore::deleteWatermarkSection() {
    const CZString path = storePath();
    setStoreFileAttributes(false, path);
    // A null key removes the whole section with all its keys, not a single entry.
    UTF8Ini().WritePrivateProfileStringW(section().c_str(), nullptr, nullptr, path.c_str());
    setStoreFileAttributes(true, path);
}

// Needs d.kind to be settled, since it selects the name that is refreshed and stored.
void WatermarkDefinitionStore::writePlacementKeys() {
    WatermarkDefinition& d = m_definition;
    // Offsets are stored as whole hundredths of an inch, further digits being cut off: 1.25
    // becomes 125.
    writeWatermarkInt(CZString(u"XOffset"), static_cast<int>(d.offsetX * 100));
    writeWatermarkInt(CZString(u"YOffset"), static_cast<int>(d.offsetY * 100));
    // Time stamps and pictures take their name from the editor's name feature at this point; a
    // text watermark keeps the name already in the definition.
    if (d.kind == WatermarkKindTimeStamp) d.timeStampName = m_features.stringValue(CZString(u"zdrv-priv-ui-watermark-name"));
    if (d.kind == WatermarkKindPicture) d.pictureName = m_features.stringValue(CZString(u"zdrv-priv-ui-watermark-name"));
    writeWatermarkString(CZString(u"NAME"), d.nameOfKind());
    writeWatermarkInt(CZString(u"DENSITY"), d.density);
    writeWatermarkInt(CZString(u"PAPERID"), d.paperId);
    writeWatermarkInt(CZString(u"PaperX_in10thMm"), d.paperWidth);
    writeWatermarkInt(CZString(u"PaperY_in10thMm"), d.paperLength);
    writeWatermarkInt(CZString(u"PORTRAIT"), d.portrait ? 1 : 0);
    writeWatermarkInt(CZString(u"Version"), 4);
}

void WatermarkDefinitionStore::readPlacementKeys() {
    WatermarkDefinition& d = m_definition;
    // The cast keeps the low 16 bits as a signed number, so both -150 and 65386 are read as -150,
    // which gives -1.5 inches.
    d.rawOffsetX = static_cast<int16_t>(readWatermarkInt(CZString(u"XOFFSET")));
    d.rawOffsetY = static_cast<int16_t>(readWatermarkInt(CZString(u"YOFFSET")));
    d.offsetX = static_cast<float>(d.rawOffsetX) / 100;
    d.offsetY = static_cast<float>(d.rawOffsetY) / 100;
    const CZString name = WmFirst(readWatermarkString(CZString(u"NAME")), kWmNameLimit);
    if (d.kind == WatermarkKindTimeStamp) d.timeStampName = name;
    else if (d.kind == WatermarkKindPicture) d.pictureName = name;
    else d.textName = name;
    // Only the low byte is kept, so the result lies between 0 and 255.
    d.density = readWatermarkInt(CZString(u"DENSITY")) & 0xFF;
    d.paperId = static_cast<uint8_t>(readWatermarkInt(CZString(u"PAPERID")));
    d.paperWidth = readWatermarkInt(CZString(u"PaperX_in10thMm"));
    d.paperLength = readWatermarkInt(CZString(u"PaperY_in10thMm"));
    d.portrait = readWatermarkInt(CZString(u"PORTRAIT")) != 0;
}

bool WatermarkDefinitionStore::writeWatermarkDefinition() {
    WatermarkDefinition& d = m_definition;
    // The editor's type option decides the kind. A keyword that matches none of these leaves
    // d.kind as it was.
    const CZString type = m_features.optionValue(typeOptionFeature());
    if (type == u"zdrv-priv-ui-watermark-type-text" || type == u"zdrv-priv-ui-lanfax-watermark-type-text")
        d.kind = WatermarkKindText;
    else if (type == u"zdrv-priv-ui-watermark-type-timestamp")
        d.kind = WatermarkKindTimeStamp;
    else if (type == u"zdrv-priv-ui-watermark-type-picture" || type == u"zdrv-priv-ui-lanfax-watermark-type-picture")
        d.kind = WatermarkKindPicture;
    // No key of an earlier kind may survive: the generator tells the kinds
    // apart by the presence of "Text".
    deleteWatermarkSection();
    writePlacementKeys();
    writeWatermarkInt(CZString(u"Watermark Type"), d.kind);
    if (d.kind == WatermarkKindPicture) {
        writeWatermarkInt(CZString(u"Scale"), d.scale);
        writeWatermarkString(CZString(u"BmpFile"), d.picturePath);
    } else {
        // A time stamp stores its name under "Text", so that key is present for both kinds that
        // are drawn as text and absent for pictures.
        writeWatermarkString(CZString(u"Text"), d.kind == WatermarkKindText ? d.text : d.timeStampName);
        if (!d.colourEnabled) d.colour = WatermarkColour();
        // The current colour is written, and remembered, only while the colour option is chosen.
        // Otherwise the last remembered colour goes to the file, so switching colour off and
        // saving doesn't lose it.
        WatermarkColour written = d.rememberedColour;
        if (m_features.optionValue(CZString(u"zdrv-priv-ui-watermark-color-options")) == u"zdrv-priv-ui-watermark-color") {
            written = d.colour;
            d.rememberedColour = d.colour;
        }
        writeWatermarkInt(CZString(u"Red"), written.red);
        writeWatermarkInt(CZString(u"Blue"), written.blue);
        writeWatermarkInt(CZString(u"Green"), written.green);
        writeWatermarkInt(CZString(u"FontHeight"), d.font.pointSize);
        writeWatermarkInt(CZString(u"FontEscapement"), d.font.escapement);
        writeWatermarkInt(CZString(u"FontWeight"), d.font.weight);
        writeWatermarkInt(CZString(u"FontItalic"), d.font.italic);
        writeWatermarkInt(CZString(u"FontUnderline"), d.font.underline);
        writeWatermarkInt(CZString(u"FontStrikeOut"), d.font.strikeOut);
        writeWatermarkInt(CZString(u"FontCharSet"), d.font.charSet);
        writeWatermarkString(CZString(u"FontFaceName"), d.font.faceName);
        if (d.kind == WatermarkKindTimeStamp) writeWatermarkInt(CZString(u"DateTimeAutoUpdate"), d.dateTimeAutoUpdate);
        writeWatermarkInt(CZString(u"TimeStampFormat"), d.timeStampFormat);
    }
    // A definition in the fax file is always marked 0, whatever the product can print.
    d.colourCapable = m_features.productPrintsColour() && m_printStore ? 1 : 0;
    writeWatermarkInt(CZString(u"m_Color"), d.colourCapable);
    return true;
}

bool WatermarkDefinitionStore::readWatermarkDefinition() {
    WatermarkDefinition& d = m_definition;
    const int kind = readWatermarkInt(CZString(u"Watermark Type"));
    // A missing or unknown type is read as text.
    d.kind = kind == 1 ? WatermarkKindTimeStamp : kind == 2 ? WatermarkKindPicture : WatermarkKindText;
    readPlacementKeys();
    if (d.kind == WatermarkKindText) {
        const CZString text = readWatermarkString(CZString(u"TEXT"));
        // The feature receives the text as read, while the definition keeps only its first 255
        // characters.
        m_features.setStringValue(textFeature(), text);
        d.text = WmFirst(text, kWmNameLimit);
    }
    auto readColour = [this] {
        WatermarkColour colour;
        colour.red = static_cast<uint8_t>(readWatermarkInt(CZString(u"Red")));
        colour.green = static_cast<uint8_t>(readWatermarkInt(CZString(u"Green")));
        colour.blue = static_cast<uint8_t>(readWatermarkInt(CZString(u"Blue")));
        return colour;
    };
    if (d.colourEnabled) {
        d.loadedColour = readColour();
        d.colour = d.loadedColour;
    }
    d.colourCapable = readWatermarkInt(CZString(u"m_Color"));
    // For the print file, colour is switched on while loading. With m_Color 0 and a black
    // loadedColour, which is also its initial value, the remembered colour is used. With m_Color 1
    // and colour still off, the stored colour is read now; if colour was on, it has already been
    // read above. The fax file keeps colourCapable as stored.
    if (m_printStore) {
        if (d.colourCapable == 0) {
            if (d.loadedColour.isBlack()) {
                d.colour = d.rememberedColour;
                d.colourPreview = true;
                d.colourEnabled = true;
            }
            d.colourCapable = 1;
        } else if (!d.colourEnabled) {
            d.loadedColour = readColour();
            d.colour = d.loadedColour;
            d.colourPreview = true;
            d.colourEnabled = true;
            d.colourCapable = 1;
        }
    }
    if (d.kind == WatermarkKindPicture) {
        d.scale = readWatermarkInt(CZString(u"Scale"));
        d.picturePath = readWatermarkString(CZString(u"BmpFile"));
        // Pictures have no font keys, so d.font keeps its earlier values.
        return true;
    }
    WatermarkFont& font = d.font;
    font.pointSize = readWatermarkInt(CZString(u"FontHeight"));
    // The sign follows GDI's convention, where a negative font height means character height
    // without internal leading: 72 points at 96 pixels per inch give -96.
    font.cellHeight = -WmPointsToPixels(font.pointSize, m_features.screenPixelsPerInch());
    font.escapement = readWatermarkInt(CZString(u"FontEscapement"));
    font.weight = readWatermarkInt(CZString(u"FontWeight"));
    font.italic = static_cast<uint8_t>(readWatermarkInt(CZString(u"FontItalic")));
    font.underline = static_cast<uint8_t>(readWatermarkInt(CZString(u"FontUnderline")));
    font.strikeOut = static_cast<uint8_t>(readWatermarkInt(CZString(u"FontStrikeOut")));
    font.charSet = static_cast<uint8_t>(readWatermarkInt(CZString(u"FontCharSet")));
    font.faceName = WmFirst(readWatermarkString(CZString(u"FontFaceName")), kWmFaceLimit);
    if (d.kind == WatermarkKindTimeStamp) {
        const int update = readWatermarkInt(CZString(u"DateTimeAutoUpdate"));
        d.dateTimeAutoUpdate = update == 1 ? 1 : 0;
        if (d.dateTimeAutoUpdate == 1)
            m_features.setOptionValue(CZString(u"zdrv-priv-ui-watermark-type-options"),
                                      CZString(u"zdrv-priv-ui-watermark-type-timestamp"));
        d.timeStampFormat = static_cast<uint8_t>(readWatermarkInt(CZString(u"TimeStampFormat")));
        // Values above 6 select the last layout, which keeps the index inside the table. A stored
        // 9 shows layout 7, while d.timeStampFormat itself stays 9.
        const int layout = d.timeStampFormat > 6 ? 7 : d.timeStampFormat;
        m_features.setOptionValue(CZString(u"zdrv-priv-ui-watermark-timestamp-options"),
                                  CZString(kWatermarkTimeStampLayouts[layout]));
    } else {
        m_features.setOptionValue(CZString(u"zdrv-priv-ui-watermark-type-options"),
                                  CZString(u"zdrv-priv-ui-watermark-type-text"));
    }
    return true;
}

bool WatermarkDefinitionStore::saveWatermark(HWND owner) {
    const CZString path = storePath();
    // The user's "Zelor" folder is made on the first save: without it the
    // watermark would be lost while the editor closes as if saved.
    const int slash = path.ReverseFind(u'\\');
    // An empty path has no backslash, so no folder is made for it.
    if (slash > 0) {
        const CZString folder = path.Left(slash);
        if (!OperatingSystem::FileExists(folder)) OperatingSystem::CreateDirectoryW(folder);
    }
    // -2 is no watermark; -1 one that was never stored (the editor opened
    // with nothing chosen): it takes a new id as a new one does.
    if (m_definition.id == -2) return false;
    if (m_definition.id == 0 || m_definition.id == -1) {
        const int id = allocateWatermarkId();
        // The definition's id is still unchanged here, so a later save asks for a number again. A
        // missing NextID reads as the absent marker, which _wtoi turns into 0, so it doesn't count
        // as a full store.
        if (id <= 0) {
            // Only a full store is the user's to know; an unwritable one
            // keeps the store's silence.
            if (!path.IsEmpty() &&
                _wtoi(WmReadRaw(path, CZString(u"General"), CZString(u"NextID"), 256).c_str()) >= kWmFirstRefusedId)
                MessageBoxW(owner, kStoreFullText, u"Watermark", MB_OK | MB_ICONWARNING);
            return false;
        }
        // Must come before writing, because the section name is derived from this id.
        m_definition.id = id;
    } else {
        deleteWatermarkSection();
    }
    return writeWatermarkDefinition();
}
