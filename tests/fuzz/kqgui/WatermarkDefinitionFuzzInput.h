#pragma once
// One fuzz input through the watermark editor's store: the input is the
// user's print watermark file. Every listed definition and ids 1 to 8 are
// read into the editor's definition and published to a feature table, then
// the last one read is saved back and a new one added; the same bytes as
// the picture a definition names are loaded and lightened. Needs a machine
// root: the file goes where the editor looks for it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include "uicomponent/watermark/WatermarkDefinitionStore.h"
#include "uicomponent/watermark/WatermarkPicture.h"
#include "uicomponent/watermark/WatermarkPreview.h"
#include "watermark/WatermarkStore.h"
#include "platform/files/WinFile.h"

namespace watermarkdefinitionfuzz {

class Features : public WatermarkStoreFeatures {
public:
    CZString optionValue(const CZString& feature) const override { return Get(feature); }
    void setOptionValue(const CZString& feature, const CZString& value) override { Set(feature, value); }
    CZString stringValue(const CZString& feature) const override { return Get(feature); }
    void setStringValue(const CZString& feature, const CZString& value) override { Set(feature, value); }
    bool productPrintsColour() const override { return true; }
    int screenPixelsPerInch() const override { return 96; }

private:
    CZString Get(const CZString& feature) const {
        auto found = m_values.find(std::u16string(feature.c_str()));
        return found == m_values.end() ? CZString() : found->second;
    }
    void Set(const CZString& feature, const CZString& value) { m_values[std::u16string(feature.c_str())] = value; }
    std::map<std::u16string, CZString> m_values;
};

inline void Run(const uint8_t* data, size_t size) {
    Features features;
    WatermarkDefinition definition;
    WatermarkDefinitionStore store(definition, features, true);
    const CZString path = store.getWatermarkStorePath();
    if (path.IsEmpty()) return;
    const int slash = path.ReverseFind(u'\\');
    CreateDirectoryW(CZString(path.c_str(), slash).c_str(), nullptr);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);

    const CZString picturePath = CZString(path.c_str(), slash) + u"\\picture.bmp";
    const HANDLE picture =
        CreateFileW(picturePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (picture != INVALID_HANDLE_VALUE) {
        WriteFile(picture, data, static_cast<DWORD>(size), &written, nullptr);
        CloseHandle(picture);
        WatermarkPicture loaded;
        if (loaded.loadPicture(picturePath)) {
            (void)loaded.computeFitScale(2159, 2794);
            loaded.buildPalette(40, false, false, false);
            loaded.buildPalette(100, true, true, true);
            loaded.buildPalette(70, true, true, false);
        }
    }

    WCHAR name[256];
    int next = 0, listed = 0;
    for (int step = 0; step < 32 && zWmFindWatermark(path.c_str(), listed, name, 256, &next) == 1 && next != -2;
         ++step) {
        listed = next;
        definition = WatermarkDefinition();
        definition.id = listed;
        store.readWatermarkDefinition();
    }
    for (int id = 1; id <= 8; ++id) {
        definition = WatermarkDefinition();
        definition.id = id;
        store.readWatermarkDefinition();
        // Where the preview would stretch a picture of the definition.
        (void)WatermarkPreview::pictureRect(254, 304, 2159, 2794, 1000, 500, definition.scale, definition.offsetX,
                                            definition.offsetY);
    }
    features.setOptionValue(CZString(u"zdrv-priv-ui-watermark-type-options"),
                            CZString(u"zdrv-priv-ui-watermark-type-timestamp"));
    store.saveWatermark(nullptr);
    WatermarkDefinition fresh;
    WatermarkDefinitionStore freshStore(fresh, features, true);
    freshStore.saveWatermark(nullptr);
}

}  // namespace watermarkdefinitionfuzz
