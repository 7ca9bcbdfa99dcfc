#pragma once
// CapabilityIdWithContext: a path that ends in a capability of a feature.
#include <memory>
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/ground/SharedPtr.h"

class CapabilityIdWithContext : public SettingIdWithContext {
public:
    // The context with all list items 0 (missing parent items added), its
    // leaf feature replaced by that feature's capability of the type.
    CapabilityIdWithContext(const FeatureIdWithContext& context, DataModelIds::CapabilityTypeEnum type);
    // A feature path as context gets zeroed items; a capability path keeps its.
    CapabilityIdWithContext(const SettingIdWithContext& context, const CapabilityId& capability);
    CapabilityIdWithContext(const CapabilityIdWithContext& other);
    CapabilityIdWithContext& operator=(const CapabilityIdWithContext& other);
    ~CapabilityIdWithContext() override;

    std::unique_ptr<SettingIdWithContext> Clone() const override;
    void Dump(bool) const override {}

    bool operator==(const CapabilityIdWithContext& other) const { return IsEqual(other); }
    bool operator<(const CapabilityIdWithContext& other) const { return LessThan(other); }

    // This thread's one constant capability path: the supported-features
    // capability of the job level, whatever the arguments.
    static const CapabilityIdWithContext& GetConstantCapabilityIdWithContext(DataModelIds::tagFeatureEnum feature,
                                                                              DataModelIds::CapabilityTypeEnum type);

    CapabilityIdWithContext& SetCapabilityId(const CapabilityId& capability);
    const CapabilityId& GetCapabilityId() const;
    // The capability's feature in the capability's context; media members
    // are placed inside "media-col".
    SharedPtr<FeatureIdWithContext> GetFeatureIdWithContext() const;

    // Keeps the context's list items; null for a context of another kind.
    static std::unique_ptr<CapabilityIdWithContext> CreateCapabilityIdWithContextWithNonZeroItemIds(
        const SettingIdWithContext& context, const CapabilityId& capability);
    // Drops implied parent features from the end of the context first.
    static std::unique_ptr<CapabilityIdWithContext> CreateCapabilityIdWithContextWithoutImpliedParents(
        const FeatureIdWithContext& context, const CapabilityId& capability);

protected:
    std::unique_ptr<SettingIdWithContext> CreateDefaultObject() const override;

private:
    CapabilityIdWithContext();
};
