#pragma once
// K52ColorPin: whether the current user, by login name and the colour access
// PIN typed in the driver, may print in colour on a Quenta printer of
// platform 3.5 to 3.6, published in "zdrv-ui-display-color-access-pin".
// Its download thread waits until a PIN of four characters has been entered
// (an empty PIN is sent as "----"), then reads "permissions.xml" with the
// user name and PIN as Basic credentials. Later PINs in data-model mode 2
// request immediate updates. With bidirectional communication off nothing
// is downloaded: black-and-white-only devices show no permission, others
// the PIN field.
//
// Cache blob ("ZK52ColorPin"): a 32-bit value, 1 when the last download
// granted colour; nothing is cached before a download completed.
#include "deviceinterface/ThreadedBidi.h"

class K52ColorPin : public ThreadedBidi {
public:
    static constexpr int kRefreshRateMilliseconds = 100000000;

    K52ColorPin();
    ~K52ColorPin() override;

    // Reads a permissions document: false when it is not one or does not
    // parse; true otherwise, with hasPermission changed as the document
    // says (kept for another version or a missing answer). Never raises.
    static bool ParseDocument(const ByteBuffer& body, bool& hasPermission);

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    bool ProceedWithBidi() override;

    // For tests and the device interface.
    bool IsDownloaded() const;
    bool HasPermission() const;
    bool IsPinEntered() const;
    CZString GetPin() const;

protected:
    HANDLE RunDownloadThread() override;
    bool UpdateDataModelWithBidiInfo() override;
    bool UpdateDataModelWithCachedBidiInfo() override;
    bool ProvideCacheDataBytes(ByteBuffer& bytes) override;
    bool UnpackCachedDataBytes(const ByteBuffer& bytes) override;

private:
    static DWORD DownloadThread(LPVOID parameter);
    void Download();
    void AddRestOfFeaturesToDatamodel();
    bool IsColorAccessSupported() const;
    bool IsBlackAndWhiteOnly() const;
    void PublishPermission(bool hasPermission);
    void HandleChange(int feature);

    HANDLE m_hPinEnteredEvent;
    CZString m_deviceAddress;
    CZString m_userName;
    CZString m_pin;
    bool m_bDownloaded;  // with m_bHasPermission, under m_resultLock
    bool m_bHasPermission;
    bool m_bCachedPermission;
    bool m_bFeaturesAdded;
    bool m_bPinEnteredInUi;
};
