#pragma once
// DeviceInterface: the one object per printer queue through which the
// driver's plug-ins reach the device. Construction checks the connection
// (synchronously) and decides from the answer which sources run and in
// which termination mode; integration adds the device's features, defaults
// and rule rows; the current settings get the sources attached and the
// device links, connection state, print rate, separator and colour-change
// facts. It answers the rule tables' gates (GateFacts) from the product data
// and the capabilities integrator of the integration.
//
// Device state: 0 a model known to the package answered, 1 an unknown model
// or no answer, 2 not asked (no bidirectional communication or no port).
#include <cstdint>
#include <memory>
#include <vector>
#include "deviceinterface/DeviceStatus.h"
#include "deviceinterface/GateFacts.h"
#include "deviceinterface/JobStatus.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class AutoConfig;
class BasicDeviceDetection;
class DevCapInterface;
class IConstraintsIntegratorMkII;
class K52ColorPin;
class K52CustomType;
class QuentaVCDs;
class ThreadedWsd;

class KQCORE_API DeviceInterface : public IObserver, public DataSource, public GateFacts {
public:
    enum _BidiFlag : int { BIDI_NONE = 0, BIDI_FULL = 1, BIDI_REDUCED = 2 };
    enum DeviceState : int { DEVICE_KNOWN = 0, DEVICE_UNKNOWN = 1, DEVICE_NOT_ASKED = 2 };
    // Device option bit 0: the job-status source runs.
    static constexpr std::uint64_t kOptionJobStatus = 1;
    static constexpr int kDefaultRefreshMilliseconds = 3000;
    // The client's longest run before it is ended and its output ignored.
    static constexpr DWORD kStockLibraryWaitMilliseconds = 45000;
    // Machine value (under HKLM\Software\Zelor\PrinterDriver) naming the
    // host of the colour-information site, and its value when absent.
    static const WCHAR* const kColorInformationHostValue;
    static const WCHAR* const kDefaultColorInformationHost;

    // productData is not owned and is re-initialised for a known device; the
    // byte buffer is not used. Product data that identified no model because
    // its cabinet was damaged (ProductData::GetDamagedCabinet) throws
    // ExceptionReadFile naming the queue and the cabinet.
    DeviceInterface(const CZString& queueName, const CZString& port, HANDLE printer, _BidiFlag bidiFlag,
                    std::uint64_t deviceOptions, ProductData* productData, ByteBuffer* unused,
                    const CZString& community, const CZString& secondCommunity);
    DeviceInterface(const DeviceInterface&) = delete;
    DeviceInterface& operator=(const DeviceInterface&) = delete;
    ~DeviceInterface() override;

    bool IsValid();
    int GetDeviceState();
    const CZString& GetPort();
    const CZString& GetName();
    const CZString& GetModelName();
    // Answers the previous interval.
    int SetRefreshInterval(int milliseconds);
    void ForcedRefreshDeviceStatus();
    // The job operations answer false or -1 unless the device is known.
    bool DoesPrinterTrackJobs();
    int DeleteActivePrintJob(const CZString& jobId);
    bool FindCompletedQuentaJob(JobStatus::_CompletedJob& job);
    void UpdateDataModelWithAutoConfigInfo();
    // The default of `color-supported` (247) in the integrators' defaults.
    static bool IsColorDevice(SourceDataIntegratorInterfaces& integrators);

    // IObserver
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // DataSource
    void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& sources) override;
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }

    // LAN fax and the stock library (on request of the data model's events).
    void UpdateLANFaxRegistryInfo();
    bool GetStockLibraryDataFromDevice(const CZString& path);

    // One LAN-fax directory value: a 32-bit number or a string.
    struct LanFaxValue {
        const WCHAR* name;
        bool isNumber;
        LONG number;
        CZString text;
    };
    // Writes the values, in order, below the queue's per-user key of
    // "PrinterDriver"; a failed write raises ExceptionUserFailure.
    static void StoreLanFaxValues(HANDLE printer, const std::vector<LanFaxValue>& values);
    // A device address that may stand in the client's command line: a host
    // name (letters, digits, '-', '_', dots) or an IPv4 or IPv6 literal.
    static bool IsAcceptableDeviceAddress(const CZString& address);

    // GateFacts
    Product GetProduct() override;
    CZString GetProductModel() override;
    std::uint64_t GetDriverPdlBits() override;
    bool IsFeatureSupported(const FeatureIdWithContext& path) override;
    bool IsFeatureRequired(const FeatureId& feature) override;
    bool GetInfo(const CZString& key, CZString& value) override;
    bool HasProductFile(const CZString& key) override;
    bool IsColorDevice() override;
    // The integration's constraints integrator's answer; false outside integration.
    bool IsMkIIEngineInUse() override;
    bool AllowMonochromeDevmode() override;
    bool AllowColorChangeOnDoc() override;
    // The capabilities integrator's, during integration.
    MediaHandler& GetMediaHandler() override;

    // The embedded sources, for tests and the plug-ins.
    DevCapInterface& GetCapabilitiesSource();
    ThreadedWsd& GetWsdSource();
    K52CustomType& GetCustomTypeSource();
    K52ColorPin& GetColorPinSource();
    QuentaVCDs& GetColorModeSource();
    BasicDeviceDetection& GetConnectionCheck();
    AutoConfig& GetAutoConfigSource();
    JobStatus& GetJobStatusSource();
    // Null unless the device state became 0.
    DeviceStatus* GetDeviceStatusSource() { return m_pDeviceStatus.get(); }

private:
    void IntegrateSourceDataCommon(SourceDataIntegratorInterfaces& integrators);
    void IntegrateFamilyRows(int family, const CZString& productId, IConstraintsIntegratorMkII& integrator);
    // Runs a rule member from whichever group holds it; false when none does yet.
    bool RunRuleMember(const char16_t* member, IConstraintsIntegratorMkII& integrator);
    void SetColorInformationLinks(FeatureServices& services);
    void SetDeviceLinks(FeatureServices& services);
    void SetDeviceConnection(FeatureServices& services);
    void SetQueueFacts(FeatureServices& services);
    void OnColorAccessChanged();
    void OnCbrUserRestrictedChanged();
    void OnMediaSizeChanged();
    CZString ColorInformationHost() const;

    CZString m_port;
    CZString m_community;
    _BidiFlag m_eBidiFlag;
    [[maybe_unused]] std::uint64_t m_deviceOptions;
    HANDLE m_hPrinter;
    std::uint64_t m_driverCapabilities;
    CZString m_name;
    CZString m_deviceModel;
    int m_refreshIntervalMilliseconds;
    int m_deviceState;
    FeatureServices* m_pFeatureServices;
    DataModelObserverInterfaces* m_pObserverInterfaces;
    SourceDataIntegratorInterfaces* m_pIntegrators;
    ICapabilitiesIntegrator* m_pCapabilitiesIntegrator;
    std::unique_ptr<DeviceStatus> m_pDeviceStatus;
    ByteBuffer m_capabilitiesDocument;
    bool m_bMediaSizeObserved;
    // Stands for absent product data where a source keeps a reference.
    ProductData m_noProductData;
    // The embedded sources, made after m_noProductData, which they may refer to.
    struct Sources;
    std::unique_ptr<Sources> m_sources;
    ProductData* m_pProductData;
    volatile CriticalResource m_lock;
};
