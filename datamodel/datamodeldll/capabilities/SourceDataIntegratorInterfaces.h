#pragma once
// SourceDataIntegratorInterfaces: what every data source receives in
// DataSource::IntegrateSourceData while the data model is populated: the
// capabilities and constraint integrators, the defaults, the media handler,
// the upgrade services and the translators that load device documents and
// stored lists. The data-model manager implements it; the constraint rows
// reach the engines through GetConstraintsIntegrator.
#include <memory>
#include <vector>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/settings/TranslationKinds.h"

class AttributeBytesListTranslator;
class ByteBuffer;
class CZString;
class ICapabilitiesIntegrator;
class IConstraintsIntegratorMkII;
class IDefaultSettings;
class ListOfFeaturesRef;
class MediaHandler;
class SettingsInstanceId;
class SpecialPagesServices;
class TranslatorUpgradeServices;
class ValueId;
class ZcapTranslator;

class KQCORE_API SourceDataIntegratorInterfaces {
public:
    virtual ~SourceDataIntegratorInterfaces();

    // Imports a device capability document into the capabilities.
    virtual void ImportZsdfDocument(const ByteBuffer& document, const std::vector<CZString>& names,
                                    const ValueId& value, TranslationKinds::SourceOfTranslatorDataEnum source,
                                    TranslationKinds::ImportListOfValuesActionEnum action) = 0;
    // A capability-document translator for the given contents, owned by the
    // caller.
    virtual std::unique_ptr<ZcapTranslator> GetZcapTranslator(int contents) = 0;
    // Imports a document of context-based restrictions.
    virtual void ImportCBRs(const ByteBuffer& document, int kind) = 0;
    virtual ICapabilitiesIntegrator& GetCapabilitiesManager() const = 0;
    ICapabilitiesIntegrator& GetCapabilitiesIntegrator() const { return GetCapabilitiesManager(); }
    virtual IConstraintsIntegratorMkII& GetConstraintsIntegrator() = 0;
    // The job in the defaults the model exposes: the standard defaults while
    // sources integrate, the active defaults afterwards.
    virtual ListOfFeaturesRef GetDefaultSettings() = 0;
    virtual ListOfFeaturesRef GetSupplementalDefaultSettings() = 0;
    virtual IDefaultSettings& GetAdvancedDefaultSettingsInterface() = 0;
    virtual MediaHandler& GetMediaHandler() = 0;
    virtual TranslatorUpgradeServices& GetUpgradeServices() = 0;
    // Attribute-bytes translators over the capabilities and over the active
    // defaults, owned by the caller.
    virtual std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
        DataModelIds::FeaturesParticipatingInFormatEnum participating) = 0;
    virtual std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
        DataModelIds::FeaturesParticipatingInFormatEnum participating) = 0;
    // Special-pages services over one defaults instance, owned by the caller.
    virtual std::unique_ptr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
        const SettingsInstanceId& instance) = 0;
    virtual void Dump() const {}
};
