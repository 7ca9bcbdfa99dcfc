#pragma once
// K52CustomType: the custom paper types defined on a Quenta printer
// (platform 3.5 and later), read from "device.xml?custompapertypes=1" and
// offered as supported values of "media-type" in the job's media, the
// effective media and the media of each input tray. "Custom Type 1" to
// "Custom Type 7" are the fixed values "custom1" to "custom7"; every other
// name becomes a value created for it. Applying removes the custom and the
// created values first, so a second apply adds nothing twice.
//
// Cache blob ("ZK52CustomTypes"): a 32-bit count, then per name its 16-bit
// byte length and UTF-16LE text.
#include <vector>
#include "deviceinterface/ThreadedBidi.h"

class K52CustomType : public ThreadedBidi {
public:
    // Names a document gives at most; the rest are left out.
    static constexpr size_t kMaxNames = 64;

    K52CustomType();
    ~K52CustomType() override;

    // Reads a device document. False when it is not a custom-paper-types
    // document or does not parse; true otherwise, with the names appended
    // only for version "0.1a". Names that fail DeviceDocument::IsAcceptableName
    // are left out. Never raises.
    static bool ParseDocument(const ByteBuffer& body, std::vector<CZString>& names);
    // The blob of names, and back; false for an empty or malformed blob.
    static void PackNames(const std::vector<CZString>& names, ByteBuffer& blob);
    static bool UnpackNames(const ByteBuffer& blob, std::vector<CZString>& names);

    bool ProceedWithBidi() override;

    std::vector<CZString> GetDownloadedNames() const;
    const std::vector<CZString>& GetCachedNames() const { return m_cached; }

protected:
    HANDLE RunDownloadThread() override;
    bool UpdateDataModelWithBidiInfo() override;
    bool UpdateDataModelWithCachedBidiInfo() override;
    bool ProvideCacheDataBytes(ByteBuffer& bytes) override;
    bool UnpackCachedDataBytes(const ByteBuffer& bytes) override;

private:
    static DWORD DownloadThread(LPVOID parameter);
    void Download();
    void Apply(const std::vector<CZString>& names);

    std::vector<CZString> m_downloaded;
    std::vector<CZString> m_cached;
};
