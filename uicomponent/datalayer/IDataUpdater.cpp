#include "uicomponent/datalayer/IDataUpdater.h"

#include <memory>
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr auto kUpdaterMediaCol = FeatureIds::kMediaCol;
constexpr auto kUpdaterEffectiveCol = FeatureIds::kZdrvEffectiveCol;
constexpr auto kUpdaterMediaType = FeatureIds::kMediaType;
// A missing value reads as the default under this mode.
constexpr auto kUpdaterReadMode = FeatureRef::UFAE_NO_ASSERT;

bool IsWildcardFeature(const FeatureIdWithContext& feature) {
    return feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}

// feature is the media type of an effective collection's media collection.
bool IsEffectiveMediaType(const FeatureIdWithContext& feature) {
    if (feature.GetFeatureId().GetFeatureEnum() != kUpdaterMediaType) return false;
    const std::unique_ptr<FeatureIdWithContext> mediaCol = feature.GetContext();
    if (mediaCol->IsFeatJob() || mediaCol->GetFeatureId().GetFeatureEnum() != kUpdaterMediaCol) return false;
    const std::unique_ptr<FeatureIdWithContext> effective = mediaCol->GetContext();
    return !effective->IsFeatJob() && effective->GetFeatureId().GetFeatureEnum() == kUpdaterEffectiveCol;
}

// The media collection to mark specified when feature lies in one, else
// null: the collection of the element that holds feature's collection (the
// job's own at top level); for a member of the effective collection, the
// one of the element that holds the effective collection. A path names the
// collection (media-col / media-type), or the dictionary nests the feature
// below it.
std::unique_ptr<FeatureIdWithContext> EnclosingMediaCol(const FeatureIdWithContext& feature) {
    std::unique_ptr<FeatureIdWithContext> holder;
    for (std::unique_ptr<FeatureIdWithContext> above = feature.GetContext(); !above->IsFeatJob();
         above = above->GetContext()) {
        if (above->GetFeatureId().GetFeatureEnum() == kUpdaterMediaCol) {
            holder = above->GetContext();
            break;
        }
    }
    if (!holder) {
        if (!feature.GetFeatureId().IsNestedBelow(FeatureId(kUpdaterMediaCol))) return nullptr;
        holder = feature.GetContext();
    }
    if (holder->GetFeatureId().GetFeatureEnum() == kUpdaterEffectiveCol) holder = holder->GetContext();
    holder->PushFeature(FeatureId(kUpdaterMediaCol));
    return holder;
}
}  // namespace

IDataUpdater::IDataUpdater(FeatureServices& services) : m_services(services) {}

IDataUpdater::~IDataUpdater() = default;

void IDataUpdater::setOptionValue(FeatureIdWithContext feature, DataModelIds::tagValueEnum value) {
    if (IsWildcardFeature(feature)) return;
    OptionFeatureRef option = m_services.GetOptionFeature(feature);
    ValueId current;
    // Without a specified value the read fills in the default: choosing
    // that value is a change, or it could never be chosen.
    const bool specified = option.GetValue(current, kUpdaterReadMode);
    const ValueId wanted(value);
    if (current.GetValueEnum() == wanted.GetValueEnum() && (specified || value == ValueIds::kAny_Unspecified)) return;

    std::unique_ptr<TransactionRef> transaction = m_services.GetOpenTransactionRef();
    bool held = false;
    try {
        m_services.BeginMassSet();
        held = true;
        if (std::unique_ptr<FeatureIdWithContext> mediaCol = EnclosingMediaCol(feature)) {
            m_services.GetListOfFeatures(*mediaCol).SetIsSpecified(true);
            // The effective type is derived again from the media collection's
            // own type: the chosen one goes there too, or it is undone.
            if (IsEffectiveMediaType(feature)) {
                const FeatureIdWithContext general(*mediaCol, FeatureId(kUpdaterMediaType));
                if (m_services.IsFeatureSupported(general, true))
                    m_services.GetOptionFeature(general).SetValue(wanted, true, false);
            }
        }
        option.SetValue(wanted, true, false);
        held = false;  // ended even when an observer of the delivery throws
        m_services.EndMassSet();
        notifyUserChange();
    } catch (...) {
        // The data model's error goes on to the caller; a second one raised
        // while ending the held notifications or undoing would only hide it.
        if (held) {
            try {
                m_services.EndMassSet();
            } catch (...) {
            }
        }
        try {
            transaction->Close(false);
        } catch (...) {
        }
        throw;
    }
    transaction->Close(true);
}

void IDataUpdater::setOptionValueByName(FeatureIdWithContext feature, const CZString& name) {
    if (IsWildcardFeature(feature)) return;
    if (IsEffectiveMediaType(feature)) {
        // A typed effective type takes the road of a chosen one: its media
        // collection's own type is named with it, or the derivation undoes it.
        setOptionValue(feature, ValueId::GetValueIdForStringValue(feature.GetFeatureId(), name).GetValueEnum());
        return;
    }
    m_services.GetOptionFeature(feature).SetValue(name, true);
    notifyUserChange();
}

void IDataUpdater::setStringValue(FeatureIdWithContext feature, const CZString& text, bool announce) {
    if (IsWildcardFeature(feature)) return;
    StringFeatureRef string = m_services.GetStringFeature(feature);
    CZString current;
    if (string.GetValue(current, kUpdaterReadMode) && current == text) return;
    string.SetValue(text);
    if (announce) notifyUserChange();
}

void IDataUpdater::setIntegerValue(FeatureIdWithContext feature, int value) {
    if (IsWildcardFeature(feature)) return;
    IntegerFeatureRef integer = m_services.GetIntegerFeature(feature);
    int current = 0;
    if (integer.GetValue(current, kUpdaterReadMode) && current == value) return;
    integer.SetValue(value);
    notifyUserChange();
}

void IDataUpdater::setBytesValue(FeatureIdWithContext feature, const ByteBuffer& value) {
    if (IsWildcardFeature(feature)) return;
    BytesFeatureRef bytes = m_services.GetBytesFeature(feature);
    ByteBuffer current;
    bytes.GetValue(current, kUpdaterReadMode);
    bytes.SetValue(value);
    notifyUserChange();
}

void IDataUpdater::notifyIntegerChange(FeatureIdWithContext feature) {
    if (IsWildcardFeature(feature)) return;
    m_services.GetIntegerFeature(feature);
    notifyUserChange();
}

void IDataUpdater::setDimensionValue(FeatureIdWithContext feature, const Dimension& value) {
    if (IsWildcardFeature(feature)) return;
    DimensionFeatureRef dimension = m_services.GetDimensionFeature(feature);
    Dimension current;
    dimension.GetValue(current, kUpdaterReadMode);
    if (!(current != value)) return;
    dimension.SetValue(value);
    notifyUserChange();
}

void IDataUpdater::setRangeValue(FeatureIdWithContext feature, int first, int second) {
    if (IsWildcardFeature(feature)) return;
    RangeFeatureRef range = m_services.GetRangeFeature(feature);
    int lower = 0, upper = 0;
    range.GetValue(lower, upper, kUpdaterReadMode);
    if (lower == first && upper == second) return;
    range.SetValue(first, second);
    notifyUserChange();
}

void IDataUpdater::setBooleanValue(FeatureIdWithContext feature, bool value) {
    if (IsWildcardFeature(feature)) return;
    BooleanFeatureRef boolean = m_services.GetBooleanFeature(feature);
    bool current = false;
    const bool stored = boolean.GetValue(current, kUpdaterReadMode);
    if (current == value && (stored || !value)) return;
    boolean.SetValue(value);
    notifyUserChange();
}

void IDataUpdater::notifyBooleanChange(FeatureIdWithContext feature) {
    if (IsWildcardFeature(feature)) return;
    m_services.GetBooleanFeature(feature);
    notifyUserChange();
}

void IDataUpdater::notifyChange() { notifyUserChange(); }

void IDataUpdater::notifyUserChange() {
    m_services.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL)));
}
