#pragma once
// WatermarkDefinitionStore: the editor's side of the per-user watermark
// files (print: "%s\Zelor\ZlrWmV5.ini", LAN fax: "%s\Zelor\ZlrFaxWmV5.ini"
// in the user's application-data folder) that kqutil's watermark generator
// prints from. It reads and writes one WatermarkDefinition by its id; the
// editor's features are reached through WatermarkStoreFeatures.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/watermark/WatermarkDefinition.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

// What the store reads and sets of the editor's features and of the printer.
class WatermarkStoreFeatures {
public:
    virtual ~WatermarkStoreFeatures() = default;
    // The keyword of an option feature's current value.
    virtual CZString optionValue(const CZString& feature) const = 0;
    virtual void setOptionValue(const CZString& feature, const CZString& value) = 0;
    virtual CZString stringValue(const CZString& feature) const = 0;
    virtual void setStringValue(const CZString& feature, const CZString& value) = 0;
    // The product data's "COLORCAPABLE" is "Color".
    virtual bool productPrintsColour() const = 0;
    // Pixels per inch of the preview window's screen context.
    virtual int screenPixelsPerInch() const = 0;
};

class WatermarkDefinitionStore {
public:
    // The text shown when a new watermark finds no id left.
    static const WCHAR kStoreFullText[];

    // printStore: the print file, else the LAN-fax file.
    WatermarkDefinitionStore(WatermarkDefinition& definition, WatermarkStoreFeatures& features, bool printStore);

    bool isPrintStore() const { return m_printStore; }
    // Resolved once and cached; empty when the user's folder cannot be known.
    CZString getWatermarkStorePath();
    CZString getFaxWatermarkStorePath();
    // The path of the store's mode.
    CZString storePath();

    // protect: hidden and read-only; otherwise neither. Nothing for a file
    // whose attributes cannot be read.
    static void setStoreFileAttributes(bool protect, const CZString& path);

    // The next id, under the id mutex kqutil's allocator holds too; -2 when
    // the store is full (ids end at 65535) or cannot be written.
    int allocateWatermarkId();

    void writeWatermarkInt(const CZString& key, int value);
    void writeWatermarkString(const CZString& key, const CZString& value);
    int readWatermarkInt(const CZString& key);
    CZString readWatermarkString(const CZString& key);
    void deleteWatermarkSection();

    void writePlacementKeys();
    void readPlacementKeys();
    bool writeWatermarkDefinition();
    bool readWatermarkDefinition();

    // The save step of the editor's OK: a new id for a new watermark (id 0,
    // or -1 when the editor opened with nothing chosen), else the section
    // rewritten; nothing for id -2. False when nothing was saved: a new watermark
    // on a full store, after telling the user (owner: the message box's).
    bool saveWatermark(HWND owner);

private:
    CZString resolve(CZString& cache, const WCHAR* format);
    CZString section() const;
    CZString typeOptionFeature() const;
    CZString textFeature() const;

    WatermarkDefinition& m_definition;
    WatermarkStoreFeatures& m_features;
    bool m_printStore;
    CZString m_printPath;
    CZString m_faxPath;
};
