/*
 * Splits a capability read into a fixed look-up and a replaceable part. The look-up asks the
 * helper for its type, calls ReadCapability context by context while the status is 3, and
 * optionally ends with CopyCapabilityToContext. The eight subclasses differ in the output pointer
 * they hold and the Settings getter they call; only the one for lists of features changes how the
 * copy and the step to a wider context work. Output pointers are plain and are not checked for
 * null, so each must be valid for as long as its helper is in use.
 */
#pragma once
// CapabilitiesHelper: how the capabilities look-up reads one capability
// type out of the capabilities settings into the caller's output, and how
// a capability found in a more general context is copied down to the asked
// one. A helper lives for one look-up; its outputs belong to the caller.
#include <memory>
#include <vector>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/attributes/ListOfValuesSettingsReference.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/settings/Resolution.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

// A forward declaration is enough because this header uses the manager only by reference; code
// that calls into it needs the full header.
class CapabilitiesManager;
class Settings;

class CapabilitiesHelper {
public:
    CapabilitiesHelper() = default;
    // Copying is ruled out because the subclasses hold pointers to someone else's output, and two
    // helpers would then write to the same place.
    CapabilitiesHelper(const CapabilitiesHelper&) = delete;
    CapabilitiesHelper& operator=(const CapabilitiesHelper&) = delete;
    virtual ~CapabilitiesHelper();

    // Has to match the type in the capability id given to the look-up, which decides from this
    // value whether to test first that the feature is supported.
    virtual DataModelIds::CapabilityTypeEnum GetCapabilityType() const = 0;
    // The read status (1, 2 or 3); the output is written for 1 and 2.
    virtual int ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) = 0;
    // The id without its outermost parent setting.
    virtual std::unique_ptr<SettingIdWithContext> GetMoreGeneralCapabilityId(const SettingIdWithContext& id) const;
    // The base version stores the found value under the asked id as it is. A subclass overrides it
    // when the value has to be adapted to the feature.
    virtual void CopyCapabilityToContext(Settings& settings, const CapabilityIdWithContext& found,
                                         const CapabilityIdWithContext& asked, const FeatureIdWithContext& feature);
};

// Lists of features: supported (24004), required (24007), user-definable (24008).
class ListOfFeaturesCapabilitiesHelper : public CapabilitiesHelper {
public:
    // The type is passed in because one class serves three lists that are read alike but copied
    // differently. The manager is needed for that copy, to ask what the feature supports.
    ListOfFeaturesCapabilitiesHelper(CapabilitiesManager& manager, DataModelIds::CapabilityTypeEnum type,
                                     ListOfFeaturesSettingsReference* out)
        : m_manager(manager), m_eType(type), m_pOut(out) {}
    DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return m_eType; }
    int ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) override;
    // None for the job's own lists; the capability without context once
    // nothing more general is left.
    std::unique_ptr<SettingIdWithContext> GetMoreGeneralCapabilityId(const SettingIdWithContext& id) const override;
    // A required or user-definable list keeps only what the asked feature
    // supports; with nothing supported nothing is copied.
    void CopyCapabilityToContext(Settings& settings, const CapabilityIdWithContext& found,
                                 const CapabilityIdWithContext& asked, const FeatureIdWithContext& feature) override;

private:
    CapabilitiesManager& m_manager;
    // Fixed for the life of the helper; CopyCapabilityToContext branches on it.
    DataModelIds::CapabilityTypeEnum m_eType;
    ListOfFeaturesSettingsReference* m_pOut;
};

// Delivers a reference to the list and not a vector, so the caller chooses whether to expand it,
// as CapabilitiesManager::GetSupportedValues does.
class ListOfValuesCapabilitiesHelper : public CapabilitiesHelper {
public:
    explicit ListOfValuesCapabilitiesHelper(ListOfValuesSettingsReference* out) : m_pOut(out) {}
    DataModelIds::CapabilityTypeEnum GetCapabilityType() const override {
        return DataModelIds::CAPTYPE_SUPPORTED_VALUES;
    }
    int ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) override;

private:
    ListOfValuesSettingsReference* m_pOut;
};

// Fills both bounds with one call, so lower and upper have to be used together and only after a
// status other than 3.
class RangeValuesCapabilitiesHelper : public CapabilitiesHelper {
public:
    RangeValuesCapabilitiesHelper(int* lower, int* upper) : m_pLower(lower), m_pUpper(upper) {}
    DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_INT_RANGE; }
    int ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) override;

private:
    int* m_pLower;
    int* m_pUpper;
};

class RangeOfDimensionValuesCapabilitiesHelper : public CapabilitiesHelper {
public:
    RangeOfDimensionValuesCapabilitiesHelper(Dimension* lower, Dimension* upper) : m_pLower(lower), m_pUpper(upper) {}
    DataModelIds::CapabilityTypeEnum GetCapabilityType() const override {
        return DataModelIds::CAPTYPE_DIMENSION_RANGE;
    }
    int ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) override;

private:
    Dimension* m_pLower;
    Dimension* m_pUpper;
};

// Has the same capability type as ListOfValuesCapabilitiesHelper but reads the stored list as
// resolutions. The type alone therefore does not tell which helper fits; the caller chooses by
// what the feature stores.
class ResolutionValuesCapabilitiesHelper : public CapabilitiesHelper {
public:
    explicit ResolutionValuesCapabilitiesHelper(std::vector<Resolution>* out) : m_pOut(out) {}
    DataModelIds::CapabilityTypeEnum GetCapabilityType() const override {
        return DataModelIds::CAPTYPE_SUPPORTED_VALUES;
    }
    int ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) override;

private:
    std::vector<Resolution>* m_pOut;
};

// For features whose allowed numbers form several separate ranges, where
// RangeValuesCapabilitiesHelper could hold only one.
class RangeOfIntegerValuesCapabilitiesHelper : public CapabilitiesHelper {
public:
    explicit RangeOfIntegerValuesCapabilitiesHelper(std::vector<RangeOfInteger>* out) : m_pOut(out) {}
    DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_LIST_OF_RANGES; }
    int ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) override;

private:
    std::vector<RangeOfInteger>* m_pOut;
};

class CharactersCapabilitiesHelper : public CapabilitiesHelper {
public:
    explicit CharactersCapabilitiesHelper(CZString* out) : m_pOut(out) {}
    DataModelIds::CapabilityTypeEnum GetCapabilityType() const override {
        return DataModelIds::CAPTYPE_SUPPORTED_CHARS;
    }
    int ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) override;

private:
    CZString* m_pOut;
};

// The bool behind m_pOut is the stored value, while the status says whether there was one; a
// caller needs both to tell a stored false from a missing capability.
class IsSupportedCapabilitiesHelper : public CapabilitiesHelper {
public:
    explicit IsSupportedCapabilitiesHelper(bool* out) : m_pOut(out) {}
    DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_IS_SUPPORTED; }
    int ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) override;

private:
    bool* m_pOut;
};
