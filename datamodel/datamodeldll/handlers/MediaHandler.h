#pragma once
// MediaHandler: the data model's owner of everything about paper: the media
// collection and its members, page sizes, the custom size, the output and
// application sizes, the media names and the trays. One per data model.
// As a data source it adds its private feature, media capabilities,
// defaults and constraint rows and registers for the changes it follows;
// as an observer it keeps the media features consistent (size, name,
// coating, effective media type, capabilities). Page-size data and the
// tray mapping are the host's (ApplicationFeatureServicesBase): the
// handler forwards to it.
#include <memory>
#include <set>
#include <vector>
#include "constraintengine/host/IMediaSizeConditionHost.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class ApplicationFeatureServicesBase;
class DataModelFeatureServices;
class DataModelObserverInterfaces;
class EventNotification;
class EventWithFeatureNotification;
class FeatureServices;
class ICapabilitiesIntegrator;
class MediaSizeRangeCondition;
class MediaSizeTypeCondition;
class NotificationBundle;
class PageSize;
class PageSizeDictionary;
class ProductStringLoader;
class SourceDataIntegratorInterfaces;
class ValSet;

class KQCORE_API MediaHandler : public DataSource, public IObserver, public IMediaSizeConditionHost {
public:
    // Paths compared by path; one copy of each.
    using SettingSet = std::set<FeatureIdWithContext>;

    // Calls the host's AttachDataModel (with null current services) when
    // host services are given.
    MediaHandler(ProductStringLoader& strings, DataModelFeatureServices& services,
                 ApplicationFeatureServicesBase* host);
    MediaHandler(const MediaHandler&) = delete;
    MediaHandler& operator=(const MediaHandler&) = delete;
    ~MediaHandler() override;

    DataModelFeatureServices& GetFeatureServices() const { return m_services; }
    // Replaces the host pointer (not owned, may be null); calls nothing.
    void SetApplicationFeatureServicesBase(ApplicationFeatureServicesBase* host) { m_pHost = host; }
    ApplicationFeatureServicesBase* GetApplicationFeatureServicesBase() const { return m_pHost; }

    // DataSource.
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    // Removes only the inserter registration.
    void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void Dump() const override {}

    // IObserver: the media change processing.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // Whether weight, hole count and coating are independent of the media
    // type (true before the current settings were first updated).
    bool IsWeightIndependentFromMediaType() const { return !m_bWeightFollowsType; }
    bool IsDrilledIndependentFromMediaType() const { return !m_bHoleCountFollowsType; }
    bool IsCoatingIndependentFromMediaType() const { return !m_bCoatingFollowsType; }

    // Forwarding to the host. Those without a documented answer for a
    // missing host throw ExceptionApplicationFailure then.
    PageSizeDictionary* GetPageSizeDictionary() const;
    bool AnyExist(const Dimension& width, const Dimension& length) const;
    bool Exists(const ValueId& size) const;
    std::vector<PageSize> GetPageSizes(const CZString& formName) const;
    std::vector<PageSize> GetPageSizes(int msId) const;
    std::vector<PageSize> GetPageSizes(DataModelIds::PageSizeTypeEnum type) const;
    std::vector<PageSize> GetPageSizes(const Dimension& width, const Dimension& length, bool allowTurned,
                                       bool exactOnly) const;
    PageSize GetPageSize(const ValueId& size) const;
    PageSize GetBestMatchPageSize(const Dimension& width, const Dimension& length, ValueId mediaType,
                                  bool allowTurned, std::vector<PageSize>* candidates) const;
    unsigned GetMsTrayId(const ValueId& tray) const;
    ValueId GetTrayValueId(unsigned msTrayId) const;
    DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& tray) const;
    DataModelIds::tagValueEnum GetTrayEnum(unsigned msTrayId) const;
    CZString GetTrayName(unsigned msTrayId) const;
    CZString GetTrayName(const ValueId& tray) const;
    void GetDefaultMargins(Dimension& left, Dimension& top, Dimension& right, Dimension& bottom) const;
    bool IsTrayMediaType(const ValueId& tray) const;
    bool IsTrayMappingEnabled() const;
    void GetMappedTrays(std::vector<unsigned>& msTrayIds) const;
    PageSize AddNewMsForm(const Dimension& width, const Dimension& length, const ValueId& size, bool metric,
                          int msId, CZString& formName);
    void SetMsTrayId(const ValueId& tray, unsigned msTrayId, CZString trayName);
    void SetDefaultMargins(const Dimension& left, const Dimension& top, const Dimension& right,
                           const Dimension& bottom);
    bool IsTraySupported(unsigned msTrayId) const;
    bool IsTraySupported(const ValueId& tray) const;
    void ClearCaches();
    void ClearPageSizeData();
    void ClearResolutionMapping();
    void ClearTrayMappings();
    CZString GetMappingDriverEmulation() const;
    CZString GetMappingEntriesDebug(unsigned entry) const;

    // Size services.
    // Whether the custom width and length fit the printer's range, straight
    // or turned; a fitting size near a bound is snapped to it.
    bool IsCustomSizeValid();
    bool DoesCustomSizeNameAlreadyExist(CZString name);
    // The product string 34603 and the first free number.
    CZString GetDefaultCustomPaperSizeName();
    void DefaultCustomSizeUnitsChanged(const ValueId& units);
    // The whole percentage that fits the application size onto the output
    // size; 100 for mixed or unknown sizes.
    int CalculateAutoScale() const;
    void UpdateScaleToValue(const FeatureIdWithContext& unused) const;
    void ResetOutputSizeToMatchApplicationSize();
    bool IsMediaSizeInRange(const ValueId& size);

    // Media attribute synchronisation; each set is a working copy.
    void SynchronizeMediaNameFeatures(SettingSet changed);
    void SynchronizeMediaCoatingFeatures(SettingSet changed);
    void SynchronizeInserterRelatedFeatures(SettingSet changed);
    void ClearNameIfMediaAttributesChanged(SettingSet changed);
    bool IsSupportForUseMediaByNameRequired(const FeatureIdWithContext& context);

    // Media-size conditions. out is emptied, then gets the supported values
    // of the size option, in list order, but "unspecified" and "Mixed_Sizes",
    // whose page size fits the rectangle straight or turned (both ends of
    // every interval count, also when equal to the whole millimetre), or
    // whose page-size kind is listed. Without host services no size matches.
    void GetSupportedMediaSizesInRange(const FeatureIdWithContext& sizeOption, ValSet& out,
                                       const Dimension& minProcess, const Dimension& maxProcess,
                                       const Dimension& minCrossProcess, const Dimension& maxCrossProcess);
    void GetSupportedMediaSizesOfTypes(const FeatureIdWithContext& sizeOption, ValSet& out,
                                       const std::vector<DataModelIds::PageSizeTypeEnum>& types);
    // Keeps a copy of the condition with a value set of its own, fills the
    // set and gives it to the condition; the set is refilled whenever the
    // supported values of the condition's size option change.
    void RegisterMediaSizeRangeCondition(MediaSizeRangeCondition& condition) override;
    void RegisterMediaSizeTypeCondition(MediaSizeTypeCondition& condition) override;

    // Named paper import: fills in the derived choices of every stock of the
    // printer's list (true) or the user's (effective size and media type,
    // weight option, sides coated and coating).
    void StreamlineNamedPaperImport(bool printerStocks);

private:
    // A registered condition's copy and the value set it shares with it.
    struct RangeRegistration {
        std::shared_ptr<MediaSizeRangeCondition> condition;
        std::shared_ptr<ValSet> values;
    };
    struct TypeRegistration {
        std::shared_ptr<MediaSizeTypeCondition> condition;
        std::shared_ptr<ValSet> values;
    };

    // The four descriptions of one media collection's page size.
    void ProcessPageSizeChange(const FeatureIdWithContext* changed, const FeatureIdWithContext* mediaSize,
                               const FeatureIdWithContext* sizeOption, const FeatureIdWithContext* msId,
                               const FeatureIdWithContext* msFormName);
    void DeriveEffectiveMediaType(const FeatureIdWithContext& first, SettingSet& changed);

    // Notification paths.
    void ProcessRequiredEnforcementBundle(const NotificationBundle& bundle);
    void ProcessDelayedBundle(const NotificationBundle& bundle);
    void ProcessFeatureSyncBundle(const NotificationBundle& bundle);
    void ProcessCapabilitiesChange(const FeatureIdWithContext& setting, DataModelIds::FeatureChangeEnum change,
                                   bool& dimensionRangesDone);
    void ProcessEvent(const EventNotification& event);
    // The custom-size dialog's five events.
    void ProcessCustomSizeEvent(const EventWithFeatureNotification& event);
    // The registered conditions on that size option get their sets again.
    void RecomputeMediaSizeConditions(const FeatureIdWithContext& sizeOption);
    void FillRangeSet(const RangeRegistration& entry);
    void FillTypeSet(const TypeRegistration& entry);
    // The capabilities the size conditions read: those of the population,
    // else the data model's.
    ICapabilitiesIntegrator& SizeCapabilities() const;
    void ProcessBookletTrimWidth(const FeatureIdWithContext& lengthSetting);
    void ProcessFinisherChange();
    void ProcessProductivityPackOrPrintEngineChange();
    void ProcessInserterChange();
    void SynchronizeOutputAndApplicationSize(const SettingSet& changed);
    void WorkOffGroups(SettingSet& changed);
    void RegisterNameSynchronisation(bool add);
    void WriteDefaultSizes(const FeatureIdWithContext& sizeOption);

    FeatureServices& Current() const;
    ICapabilitiesIntegrator& Capabilities() const;
    ApplicationFeatureServicesBase& RequireHost() const;
    // The host's page-size dictionary; null without host services.
    PageSizeDictionary* HostDictionary() const;
    // The default size: "na-letter", or "iso-a4" without English paper sizes.
    ValueId DefaultSizeValue() const;

    DataModelFeatureServices& m_services;
    ICapabilitiesIntegrator* m_pCapabilities = nullptr;
    SourceDataIntegratorInterfaces* m_pSourceData = nullptr;
    DataModelObserverInterfaces* m_pObserverInterfaces = nullptr;
    FeatureServices* m_pCurrent = nullptr;
    ApplicationFeatureServicesBase* m_pHost;
    ProductStringLoader& m_strings;
    bool m_bWeightFollowsType = false;
    bool m_bHoleCountFollowsType = false;
    bool m_bPrePrintedFollowsType = false;
    bool m_bRecycledFollowsType = false;
    bool m_bCoatingFollowsType = false;
    bool m_bToothFollowsType = false;
    bool m_bInserterInstalled = false;
    bool m_bSynchronizeNames = false;
    SettingSet m_linkedSizeOptions;
    std::vector<RangeRegistration> m_rangeConditions;
    std::vector<TypeRegistration> m_typeConditions;
};
