#pragma once
// QuentaVCDs: the colour modes a user downloaded into a Quenta printer
// (numbered slots 1 to 10, each for CMYK or RGB input), read from
// "downloadedvcds.html". The data model has twenty placeholder values,
// "zdrv-custom-vcd-1" to "-10" for the CMYK slots and "-11" to "-20" for
// the RGB slots; applying keeps the placeholders of the modes present, with
// the mode's name as display text, and removes the others. Slots outside 1
// to 10 are ignored; a CMYK and an RGB mode may share a slot.
//
// Cache blob ("ZQuentaVCDs"): a 32-bit count, then per mode its name (16-bit
// byte length, UTF-16LE), the 32-bit colour space and the 32-bit slot index.
#include <vector>
#include "deviceinterface/ThreadedBidi.h"

class QuentaVCDs : public ThreadedBidi {
public:
    enum ColorSpace : INT32 { COLOR_SPACE_CMYK = 0, COLOR_SPACE_RGB = 1 };
    struct _VCD {
        CZString name;
        INT32 colorSpace = COLOR_SPACE_CMYK;
        INT32 position = 0;   // 1 for the document's first mode
        INT32 slotIndex = 0;  // as the device reports it
    };
    static constexpr int kSlots = 10;
    // Modes a document or blob gives at most.
    static constexpr size_t kMaxModes = 2 * kSlots;

    QuentaVCDs();
    ~QuentaVCDs() override;

    // Reads a device document: false when it is not a colour-mode document
    // or does not parse; true otherwise with the modes appended (at most
    // kMaxModes, names checked by DeviceDocument::IsAcceptableName). Never raises.
    static bool ParseDocument(const ByteBuffer& body, std::vector<_VCD>& modes);
    static void PackModes(const std::vector<_VCD>& modes, ByteBuffer& blob);
    // False for an empty or malformed blob; a count of 0 restores nothing.
    static bool UnpackModes(const ByteBuffer& blob, std::vector<_VCD>& modes);
    // The first mode of the list in slot value - 6020 (slots 1 to 10 only), or null.
    static const _VCD* GetIndexedVCD(int placeholderValue, const std::vector<_VCD>& modes);

    // Sets the placeholders' default display texts from the language texts.
    void UpdateDatamodelOverrideStrings(const ProductData& productData, ICapabilitiesIntegrator* integrator);

    bool ProceedWithBidi() override;

    std::vector<_VCD> GetDownloadedModes() const;
    const std::vector<_VCD>& GetCachedModes() const { return m_cached; }

protected:
    HANDLE RunDownloadThread() override;
    bool UpdateDataModelWithBidiInfo() override;
    bool UpdateDataModelWithCachedBidiInfo() override;
    bool ProvideCacheDataBytes(ByteBuffer& bytes) override;
    bool UnpackCachedDataBytes(const ByteBuffer& bytes) override;

private:
    static DWORD DownloadThread(LPVOID parameter);
    void DownloadVCDs();
    void UpdateDataModelWithBidiInfo_Internal(const std::vector<_VCD>& modes);

    std::vector<_VCD> m_downloaded;
    std::vector<_VCD> m_cached;
};
