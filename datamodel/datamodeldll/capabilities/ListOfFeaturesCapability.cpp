/*
 * Builds the member list of a collection at once but works out ZPIF use lazily, one member at a
 * time. The constructor stores the supported set and whether the ZPIF ticket is supported; later
 * queries go through ZpifUseOf, which caches its answers in a mutable map. Even const queries may
 * therefore write to the node and call the manager, so threads sharing a node need their own
 * locking.
 */
#include "datamodel/datamodeldll/capabilities/ListOfFeaturesCapability.h"

#include <iterator>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
const DataModelIds::tagFeatureEnum kPrintZpif = FeatureIds::kZdrvPrintZpif;
}  // namespace

ListOfFeaturesCapability::ListOfFeaturesCapability(const FeatureIdWithContext& feature,
                                                   const FeaturePolicies& policies,
                                                   const CapabilitiesManager& capabilities,
                                                   const IStateInfoManager* states)
    : CapabilitiesNode(feature, policies, capabilities, states),
      m_collection(feature),
      // The look-ups change only the manager's caches.
      m_manager(&const_cast<CapabilitiesManager&>(capabilities)) {
    // A set of its own, made for this call.
    m_supported = m_manager->GetSupportedFeatures(feature);
    m_zpif = m_manager->IsFeatureSupported(FeatureIdWithContext(FeatureId(kPrintZpif)), true, true);
}

FeatureIdWithContext ListOfFeaturesCapability::MemberContext(const FeatureId& member) const {
    FeatureIdWithContext context(m_collection);
    // A context parent stays in the path and the member is pushed after it; any other collection
    // is replaced by the member as the path's feature.
    if (m_collection.GetFeatureId().IsContextParentFeature())
        context.PushFeature(member);
    else
        context.SetFeatureId(member);
    return context;
}

ListOfFeaturesCapability::ZpifUse& ListOfFeaturesCapability::ZpifUseOf(const FeatureId& member) const {
    auto found = m_zpifUse.find(member);
    if (found != m_zpifUse.end()) return found->second;
    ZpifUse use;
    const SharedFeatureIdSet::Set& supported = m_supported.GetFeatureIds();
    const auto listed = m_zpif ? supported.find(SharedFeatureIdSet::FeatureIdPtr(&member, false)) : supported.end();
    if (listed != supported.end()) {
        const FeatureIdWithContext context = MemberContext(**listed);
        use.loaded = m_manager->IsZpifImportable(context);
        use.saved = m_manager->IsZpifExportable(context);
    } else {
        // Not listed, or no ZPIF ticket: loaded and saved stay false, and printed goes from -1 to
        // 0, so IsPrintedInZpif answers without asking the manager.
        use.printed = 0;
    }
    // Map entries do not move on later insertions, so the returned reference stays valid and
    // IsPrintedInZpif can write its answer into it.
    return m_zpifUse.emplace(member, use).first->second;
}

bool ListOfFeaturesCapability::IsPrintedInZpif(const FeatureId& member) const {
    ZpifUse& use = ZpifUseOf(member);
    if (use.printed < 0) {
        // Only a listed member is left unasked; it is asked as it is listed.
        const SharedFeatureIdSet::Set& supported = m_supported.GetFeatureIds();
        const auto listed = supported.find(SharedFeatureIdSet::FeatureIdPtr(&member, false));
        use.printed = listed != supported.end() && m_manager->IsPrintedZpifCapable(MemberContext(**listed)) ? 1 : 0;
    }
    return use.printed == 1;
}

ListOfFeaturesCapability::~ListOfFeaturesCapability() = default;

const FeatureId& ListOfFeaturesCapability::GetFeatureId(unsigned index) const {
    // With three members, indexes 0 to 2 pass and 3 throws; without the check, 3 would dereference
    // the end iterator.
    if (index >= m_supported.GetSize()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return **std::next(m_supported.GetFeatureIds().begin(), index);
}
