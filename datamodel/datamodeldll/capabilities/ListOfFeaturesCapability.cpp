#include "datamodel/datamodeldll/capabilities/ListOfFeaturesCapability.h"

#include <iterator>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "utilities/debuggingandexceptions/ThrowSupport.h"
#include "datamodel/datamodeldll/FeatureIds.h"

namespace {
const DataModelIds::tagFeatureEnum kPrintZpif = FeatureIds::kZdrvPrintZpif;
}  // namespace

ListOfFeaturesCapability::ListOfFeaturesCapability(const FeatureIdWithContext& feature,
                                                   const FeaturePolicies& policies,
                                                   const CapabilitiesManager& capabilities,
                                                   const IStateInfoManager* states)
    : CapabilitiesNode(feature, policies, capabilities, states) {
    // The look-ups change only the manager's caches.
    auto& manager = const_cast<CapabilitiesManager&>(capabilities);
    m_supported = SharedFeatureIdSet::CreateDeepCopy(manager.GetSupportedFeatures(feature));
    if (!manager.IsFeatureSupported(FeatureIdWithContext(FeatureId(kPrintZpif)), true, true)) return;
    SharedFeatureIdSet::Set loaded, saved, printed;
    const bool parent = feature.GetFeatureId().IsContextParentFeature();
    for (const auto& member : m_supported.GetFeatureIds()) {
        FeatureIdWithContext context(feature);
        if (parent)
            context.PushFeature(*member);
        else
            context.SetFeatureId(*member);
        if (manager.IsZpifImportable(context)) loaded.insert(member);
        if (manager.IsZpifExportable(context)) saved.insert(member);
        if (manager.IsPrintedZpifCapable(context)) printed.insert(member);
    }
    m_loaded = SharedFeatureIdSet::CreateFromSet(loaded);
    m_saved = SharedFeatureIdSet::CreateFromSet(saved);
    m_printed = SharedFeatureIdSet::CreateFromSet(printed);
}

ListOfFeaturesCapability::~ListOfFeaturesCapability() = default;

const FeatureId& ListOfFeaturesCapability::GetFeatureId(unsigned index) const {
    if (index >= m_supported.GetSize()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return **std::next(m_supported.GetFeatureIds().begin(), index);
}
