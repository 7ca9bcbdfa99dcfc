#pragma once
// ApplicationFeatureServicesBase: what the host (the plug-in that creates a
// data model) offers the data model about paper and trays. The host
// implements it and hands it to DataModelManager, which passes it on to the
// media handler; page-size data and the tray mapping are the host's, the
// media handler forwards to it. The data-model manager itself calls only
// AttachDataModel (all null when it goes away) and
// DataModelAboutToCreateMediaHandler. What an implementation does in each
// operation is the host's own.
#include <vector>

#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class CZString;
class DataModelFeatureServices;
class Dimension;
class FeatureServices;
class ICapabilitiesIntegrator;
class PageSize;
class PageSizeDictionary;
class SourceDataIntegratorInterfaces;
class ValueId;

class KQCORE_API ApplicationFeatureServicesBase {
public:
    virtual ~ApplicationFeatureServicesBase();

    // The data model the host serves: the current feature services, the
    // capabilities integrator and the source-data interfaces while the model
    // is populated, and the data-model feature services. All null detaches.
    virtual void AttachDataModel(FeatureServices* currentServices, ICapabilitiesIntegrator* capabilities,
                                 SourceDataIntegratorInterfaces* sourceData,
                                 DataModelFeatureServices* dataModelServices) = 0;

    virtual PageSizeDictionary* GetPageSizeDictionary() = 0;
    virtual bool AnyExist(const Dimension& width, const Dimension& length) = 0;
    virtual bool Exists(const ValueId& size) = 0;
    virtual std::vector<PageSize> GetPageSizes(const CZString& formName) = 0;
    virtual std::vector<PageSize> GetPageSizes(int msId) = 0;
    virtual std::vector<PageSize> GetPageSizes(DataModelIds::PageSizeTypeEnum type) = 0;
    virtual std::vector<PageSize> GetPageSizes(const Dimension& width, const Dimension& length, bool allowTurned,
                                               bool exactOnly) = 0;
    virtual PageSize GetPageSize(const ValueId& size) = 0;
    virtual PageSize GetBestMatchPageSize(const Dimension& width, const Dimension& length, ValueId mediaType,
                                          bool allowTurned, std::vector<PageSize>* candidates) = 0;
    virtual unsigned GetMsTrayId(const ValueId& tray) = 0;
    virtual ValueId GetTrayValueId(unsigned msTrayId) = 0;
    virtual DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& tray) = 0;
    virtual DataModelIds::tagValueEnum GetTrayEnum(unsigned msTrayId) = 0;
    virtual CZString GetTrayName(unsigned msTrayId) = 0;
    virtual CZString GetTrayName(const ValueId& tray) = 0;
    virtual void GetDefaultMargins(Dimension& left, Dimension& top, Dimension& right, Dimension& bottom) = 0;
    virtual bool IsTrayMediaType(const ValueId& tray) = 0;
    virtual bool IsTrayMappingEnabled() = 0;
    virtual void GetMappedTrays(std::vector<unsigned>& msTrayIds) = 0;
    virtual PageSize AddNewMsForm(const Dimension& width, const Dimension& length, const ValueId& size,
                                  bool metric, int msId, CZString& formName) = 0;
    virtual void SetMsTrayId(const ValueId& tray, unsigned msTrayId, CZString trayName) = 0;
    virtual void SetDefaultMargins(const Dimension& left, const Dimension& top, const Dimension& right,
                                   const Dimension& bottom) = 0;
    // Told when the capabilities of the effective media type change.
    virtual void EffectiveMediaTypeCapabilitiesChanged() = 0;
    virtual bool IsTraySupported(unsigned msTrayId) = 0;
    virtual bool IsTraySupported(const ValueId& tray) = 0;
    virtual void ClearCaches() = 0;
    virtual void ClearPageSizeData() = 0;
    virtual void ClearResolutionMapping() = 0;
    virtual void ClearTrayMappings(int which) = 0;
    virtual CZString GetMappingDriverEmulation() = 0;
    virtual CZString GetMappingEntriesDebug(unsigned entry) = 0;
    // Called by the data-model manager just before it creates the media
    // handler.
    virtual void DataModelAboutToCreateMediaHandler() = 0;
};
