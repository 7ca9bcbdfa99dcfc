#pragma once
// GateFacts: what the gates of the device rule members ask of the device
// interface. Without product data the product id and model are empty, the
// family is 5001 (unspecified), info and file questions answer false, and
// monochrome device modes and colour changes in a document are allowed.
#include <cstdint>
#include <memory>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class ConditionOptions;
class MediaHandler;

class KQCORE_API GateFacts {
public:
    struct Product {
        CZString id;
        CZString model;
        DataModelIds::tagValueEnum family;
    };

    virtual ~GateFacts();

    virtual Product GetProduct() = 0;
    // The model name, asked apart from the rest of the product where a model
    // gate first needs it; by default the product's.
    virtual CZString GetProductModel();
    // The driver's page-description-language bits (0x40, 0x80, 0x100, 0x200, 0x400).
    virtual std::uint64_t GetDriverPdlBits() = 0;
    // Asked of the capabilities integrator with both flags true.
    virtual bool IsFeatureSupported(const FeatureIdWithContext& path) = 0;
    // The option capability of the feature marked required.
    virtual bool IsFeatureRequired(const FeatureId& feature) = 0;
    // The product information entry; false without product data.
    virtual bool GetInfo(const CZString& key, CZString& value) = 0;
    // The model mapping has a file for the key ("AUTO": info type 0).
    virtual bool HasProductFile(const CZString& key) = 0;
    virtual bool IsColorDevice() = 0;
    // The constraints integrator's IsMkIIEngineInUse: whether the
    // second-generation engine takes the rows.
    virtual bool IsMkIIEngineInUse() = 0;
    // The data model's media handler, which every media-size condition takes
    // (the capabilities integrator's GetMediaHandler); asked once per condition.
    virtual MediaHandler& GetMediaHandler() = 0;
    virtual bool AllowMonochromeDevmode() = 0;
    virtual bool AllowColorChangeOnDoc() = 0;
    // Asked by the UI groups alone: the controller family the UI dispatcher
    // was given, and whether the page overrides were supported at integration.
    virtual DataModelIds::tagValueEnum GetDefaultFamily();
    virtual bool IsPageOverridesSupported();
    // The UI's language code (the language gate): here the calling thread's
    // text language (TextResourceLoader::GetCurrentLanguage), empty without one.
    virtual CZString GetLanguage();
    // Asked by the finishing group alone (by default they throw
    // std::logic_error): whether the finishing capability manager offers the
    // UI feature, and the options of a (multi preference) condition on the
    // feature, made by the helper running the member.
    virtual bool IsFeatureOffered(DataModelIds::tagFeatureEnum feature);
    virtual std::unique_ptr<ConditionOptions> MakePreferenceOptions(DataModelIds::tagFeatureEnum feature);
};
