#pragma once
// FeatureIdWithContext: a path that ends in a feature (an empty one names
// the job level).
#include <memory>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SettingIdWithContext.h"

class KQCORE_API FeatureIdWithContext : public SettingIdWithContext {
public:
    FeatureIdWithContext();
    // The job-level feature itself gives the empty path (only its items).
    explicit FeatureIdWithContext(const FeatureId& feature);
    FeatureIdWithContext(const FeatureId& feature, const ListOfValuesItemId& item);
    FeatureIdWithContext(const FeatureId& feature, const ItemIds& items);
    FeatureIdWithContext(const FeatureIdWithContext& context, const FeatureId& feature);
    FeatureIdWithContext(const FeatureIdWithContext& other);
    FeatureIdWithContext& operator=(const FeatureIdWithContext& other);
    ~FeatureIdWithContext() override;

    std::unique_ptr<SettingIdWithContext> Clone() const override;
    void Dump(bool) const override {}

    bool operator==(const FeatureIdWithContext& other) const { return IsEqual(other); }
    bool operator<(const FeatureIdWithContext& other) const { return LessThan(other); }

    // This thread's constant path of one of the features 2, 188 (with its
    // item 0), 189, 197 to 200 and 286; any other number gives the job level.
    static const FeatureIdWithContext& GetConstantFeatureIdWithContext(DataModelIds::tagFeatureEnum feature);

    FeatureIdWithContext& SetFeatureId(const FeatureId& feature);
    // Nothing is appended for the job-level feature.
    FeatureIdWithContext& PushFeature(const FeatureId& feature);
    // Here the job-level feature is stored too.
    FeatureIdWithContext& PushFeature(const FeatureId& feature, const ListOfValuesItemId& item);

    // The last feature component; the job-level feature when there is none.
    const FeatureId& GetFeatureId() const;
    const FeatureId& GetFeatureId(ItemIds& leafItemIds) const;
    // One path per feature component: the feature and the items right after it.
    void GetComponents(std::vector<FeatureIdWithContext>& out) const;
    void GetCopy(SettingIdWithContext& target) const;
    void GetCopyWithZeroedListOfValueItemIds(SettingIdWithContext& target) const;
    // Every list item becomes the wildcard feature.
    void GetCopyWithWildcardedListOfValueItemIds(SettingIdWithContext& target) const;
    void GetCopyWithoutListOfValueItemIds(SettingIdWithContext& target) const;
    // The setting parent, the job level when there is none.
    std::unique_ptr<FeatureIdWithContext> GetContext() const;
    // The setting parent extended by the feature's own parent feature.
    std::unique_ptr<FeatureIdWithContext> GetImmediateParentContext() const;
    std::unique_ptr<FeatureIdWithContext> GetFeatureWithoutCpssContextSettings() const;
    std::unique_ptr<FeatureIdWithContext> CloneFeature() const;

protected:
    std::unique_ptr<SettingIdWithContext> CreateDefaultObject() const override;

private:
    friend class CapabilityIdWithContext;
    // Keeps the kind of path of its source.
    explicit FeatureIdWithContext(const SettingIdWithContext& source);
};
