#include "uicomponent/IDataUpdater.h"

#include <memory>
#include "datamodel/datamodeldll/EventNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/TransactionRef.h"

namespace {
constexpr auto kMediaCol = static_cast<DataModelIds::tagFeatureEnum>(210);
constexpr auto kEffectiveCol = static_cast<DataModelIds::tagFeatureEnum>(477);

bool IsNoFeature(const FeatureIdWithContext& feature) {
    return feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}
}  // namespace

IDataUpdater::IDataUpdater(FeatureServices& services) : m_services(services) {}

IDataUpdater::~IDataUpdater() = default;

void IDataUpdater::setOptionValue(FeatureIdWithContext feature, DataModelIds::tagValueEnum value) {
    if (IsNoFeature(feature)) return;
    OptionFeatureRef option = m_services.GetOptionFeature(feature);
    ValueId current;
    option.GetValue(current, FeatureRef::UFAE_NO_ASSERT);
    if (current.GetValueEnum() == value) return;
    std::unique_ptr<TransactionRef> transaction = m_services.GetOpenTransactionRef();
    m_services.BeginMassSet();
    try {
        if (feature.GetFeatureId().IsNestedBelow(FeatureId(kMediaCol))) {
            std::unique_ptr<FeatureIdWithContext> holder = feature.GetContext();
            if (holder->GetFeatureId().GetFeatureEnum() == kEffectiveCol) holder = holder->GetContext();
            holder->PushFeature(FeatureId(kMediaCol));
            m_services.GetListOfFeatures(*holder).SetIsSpecified(true);
        }
        option.SetValue(ValueId(value), true, false);
    } catch (...) {
        m_services.EndMassSet();
        transaction->Close(false);
        throw;
    }
    m_services.EndMassSet();
    notifyUserChange();
    transaction->Close(true);
}

void IDataUpdater::setStringValue(FeatureIdWithContext feature, const CZString& text, bool announce) {
    if (IsNoFeature(feature)) return;
    StringFeatureRef string = m_services.GetStringFeature(feature);
    CZString current;
    if (string.GetValue(current, FeatureRef::UFAE_NO_ASSERT) && current == text) return;
    string.SetValue(text);
    if (announce) notifyUserChange();
}

void IDataUpdater::setIntegerValue(FeatureIdWithContext feature, int value) {
    if (IsNoFeature(feature)) return;
    IntegerFeatureRef integer = m_services.GetIntegerFeature(feature);
    int current = 0;
    if (integer.GetValue(current, FeatureRef::UFAE_NO_ASSERT) && current == value) return;
    integer.SetValue(value);
    notifyUserChange();
}

void IDataUpdater::notifyUserChange() {
    m_services.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL)));
}
