#include "datamodel/translators/CapabilitiesTransformer.h"

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"

using namespace DataModelIds;

CapabilitiesTransformer::CapabilitiesTransformer(const FeaturePolicies& policies, Settings& capabilities)
    : m_policies(policies), m_capabilities(capabilities) {}

CapabilitiesTransformer::~CapabilitiesTransformer() = default;

void CapabilitiesTransformer::FullyPopulateCapabilities() {
    ZLR_EXECUTION_CONTEXT(ECIE_CAPABILITIES_TRANSFORMER, CZString(u"CapabilitiesTransformer::FullyPopulateCapabilities"));
    AllFeaturesAttributeFilter filter(&m_policies, IOECONTEXT_INCLUSIVE, AttributeFilter::UVR_ALL);
    ListOfAttributes& root = m_capabilities.GetRootListOfAttributes();
    SingleSettingsImportState state(nullptr, filter.Clone(), m_capabilities, root, root);
    FullyPopulateContext(state, FeatureId(FEATURE_JOB_LEVEL), FeatureIdWithContext(), root, Chain());
    root.Dump(true);
    ReportImportChanges(state);
}

bool CapabilitiesTransformer::NotificationsWanted(const SettingIdWithContext& setting) const {
    if (m_capabilities.IsNotifyingObservers()) return true;
    return m_capabilities.IsCollectingNotifications() && setting.IsListOfValuesOfListOfAttributes();
}

bool CapabilitiesTransformer::CopyDown(SingleSettingsImportState& state, const FeatureIdWithContext& context,
                                       ListValue& list, const Chain& chain, const CapabilityId& capability) {
    if (list.FindAttribute(capability)) return true;
    for (const ListValue* enclosing : chain) {
        const Attribute* found = enclosing->FindAttribute(capability);
        if (!found || !found->GetAttributeValue()) continue;
        std::unique_ptr<SettingIdWithContext> setting = m_capabilities.MakeSettingIdWithContext(context, capability, false);
        if (!setting) return false;
        std::unique_ptr<AttributeValue> copy = found->GetAttributeValue()->Clone();
        list.AddAttribute(std::unique_ptr<Attribute>(new Attribute(capability.Clone(), std::move(copy))));
        if (NotificationsWanted(*setting)) {
            state.ValueChanged().InsertSetting(*setting);
            state.ParentSpecifiedOrCreated().InsertSetting(*setting);
        }
        return true;
    }
    return false;
}

std::set<int> CapabilitiesTransformer::FullyPopulateContext(SingleSettingsImportState& state, const FeatureId& feature,
                                                            const FeatureIdWithContext& context, ListValue& list,
                                                            const Chain& chain) {
    const bool job = feature.GetFeatureEnum() == FEATURE_JOB_LEVEL;
    // The feature's own value: the list itself for the job.
    ListValue* own = &list;
    FeatureIdWithContext ownContext;
    if (!job) {
        std::unique_ptr<SettingIdWithContext> setting = m_capabilities.MakeSettingIdWithContext(context, feature, false);
        const FeatureIdWithContext* path = dynamic_cast<const FeatureIdWithContext*>(setting.get());
        if (!path) return {};
        ownContext = *path;
        Attribute* attribute = list.FindAttribute(feature);
        if (!attribute) {
            if (feature.GetUniqueSyntax() != AttributeValue::AVTE_LISTOFATTRIBUTES) return {};
            attribute = list.AddAttribute(
                std::unique_ptr<Attribute>(new Attribute(feature.Clone(), std::unique_ptr<AttributeValue>(new ListOfAttributes()))));
            if (NotificationsWanted(ownContext)) {
                state.ValueChanged().InsertSetting(ownContext);
                state.ParentSpecifiedOrCreated().InsertSetting(ownContext);
            }
        }
        AttributeValue* value = attribute ? attribute->GetAttributeValue() : nullptr;
        if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES) return {};
        own = &value->GetListValue();
    }

    // a. The features this context supports.
    const CapabilityId supportedId(feature.GetFeatureEnum(), CAPTYPE_SUPPORTED_FEATURES);
    if (!CopyDown(state, context, list, chain, supportedId)) return {};
    std::vector<FeatureId> walk;
    {
        int status = 3;
        CapabilityIdWithContext path(context, supportedId);
        m_capabilities.GetListOfFeaturesValue(path, status).GetVectorOfFeatures(walk);
    }
    // The lists above the own list.
    Chain inner = chain;
    if (own != &list) inner.insert(inner.begin(), &list);

    // b. The job's required and user-definable lists of this context.
    const CapabilityId required(FEATURE_JOB_LEVEL, CAPTYPE_REQUIRED_FEATURES);
    const CapabilityId definable(FEATURE_JOB_LEVEL, CAPTYPE_USER_DEFINABLE);
    CopyDown(state, ownContext, *own, inner, required);
    CopyDown(state, ownContext, *own, inner, definable);

    // c. Leaves, flattened implied parents and context parents, each once.
    std::set<int> reached;
    std::vector<FeatureId> leaves, parents;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const FeatureId member = walk[i];
        if (!reached.insert(member.GetFeatureEnum()).second) continue;
        switch (member.GetParentFeatureTypeEnum()) {
            case PFE_IMPLIED_PARENT: {
                const CapabilityId nested(member.GetFeatureEnum(), CAPTYPE_SUPPORTED_FEATURES);
                if (!CopyDown(state, ownContext, *own, inner, nested)) break;
                int status = 3;
                std::vector<FeatureId> more;
                m_capabilities.GetListOfFeaturesValue(CapabilityIdWithContext(ownContext, nested), status)
                    .GetVectorOfFeatures(more);
                walk.insert(walk.end(), more.begin(), more.end());
                break;
            }
            case PFE_CONTEXT_PARENT: parents.push_back(member); break;
            default: leaves.push_back(member); break;
        }
    }
    // d. Every capability of a leaf but its supported features.
    for (const FeatureId& leaf : leaves)
        for (CapabilityTypeEnum type : CapabilityId::GetCapabilityTypes(leaf.GetFeatureEnum()))
            if (type != CAPTYPE_SUPPORTED_FEATURES)
                CopyDown(state, ownContext, *own, inner, CapabilityId(leaf.GetFeatureEnum(), type));
    // e. The contexts below.
    // What this context and those below it reach.
    std::set<int> subtree = reached;
    for (const FeatureId& parent : parents) {
        const std::set<int> below = FullyPopulateContext(state, parent, ownContext, *own, inner);
        subtree.insert(below.begin(), below.end());
    }

    // f. The required and user-definable lists keep what this context and
    // those below it reached: a deeper context's copy loses the features it
    // does not support, an enclosing context keeps those of its contexts.
    for (const CapabilityId& id : {required, definable}) {
        const CapabilityIdWithContext path(ownContext, id);
        int status = 3;
        std::vector<FeatureId> listed;
        m_capabilities.GetListOfFeaturesValue(path, status).GetVectorOfFeatures(listed);
        if (status == 3) continue;
        std::vector<FeatureId> kept;
        for (const FeatureId& f : listed)
            if (subtree.count(f.GetFeatureEnum())) kept.push_back(f);
        if (kept.size() == listed.size()) continue;
        m_capabilities.SetListOfFeatureIds(path, kept);
        if (NotificationsWanted(path)) {
            state.ValueChanged().InsertSetting(path);
            state.ParentSpecifiedOrCreated().InsertSetting(path);
        }
    }
    return subtree;
}
