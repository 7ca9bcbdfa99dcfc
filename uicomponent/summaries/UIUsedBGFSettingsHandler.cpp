#include "uicomponent/summaries/UIUsedBGFSettingsHandler.h"

#include <memory>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ExecutionContextIds.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace usedform {

constexpr int kCycleStartWithoutRepeat = 2;
constexpr unsigned kMoleculeSyncPriority = 26017;
constexpr unsigned kButtonActionPriority = 26022;
const auto kUsedForms = FPE_USED_BACKGROUND_FORM_FEATURES;
const auto kEnforceOnImport = static_cast<FeatureServices::EnforceRequiredFeaturesEnum>(3);

struct UsedFormEntry {
    int dataFeature;
    int mruFeature;
    int trigger;
    int maximum;
    const char16_t* listName;
    int defaultText;
};

const UsedFormEntry kEntries[] = {
    {FeatureIds::kFormName, FeatureIds::kZdrvPrivMruExistingBgForm, FeatureIds::kFormsCol, 10, u"UseBackgroundForm",
     -1},
    {FeatureIds::kFormName, 2144, FeatureIds::kFormsCol, 10, u"UseBackgroundForm", -1},
};
constexpr int kEntryCount = 2;

FeatureIdWithContext FirstForm() {
    return FeatureIdWithContext(UIRuleHandler::feature(FeatureIds::kFormsCol), ListOfValuesItemId(0));
}
FeatureIdWithContext FirstFormName() { return UIRuleHandler::inside(FirstForm(), FeatureIds::kFormName); }
FeatureIdWithContext InForms(int member) {
    return UIRuleHandler::inside(UIRuleHandler::atJob(FeatureIds::kFormsCol), member);
}

}  // namespace usedform
}  // namespace

using namespace usedform;

UIUsedBGFSettingsHandler::UIUsedBGFSettingsHandler() : m_entrySupported(kEntryCount, 0) {}

UIUsedBGFSettingsHandler::~UIUsedBGFSettingsHandler() = default;

void UIUsedBGFSettingsHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observers) {
    observers.RegisterObserver(*this, SETTINGS_CAPABILITIES, InForms(FeatureIds::kFormCycleStart),
                               FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED), kMoleculeSyncPriority);
    for (const UsedFormEntry& entry : kEntries) {
        observers.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(entry.trigger),
                                   FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
        if (feature(entry.trigger).IsParentFeature())
            observers.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(entry.trigger),
                                       FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                                       OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

void UIUsedBGFSettingsHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) {
    observers.UnregisterObserver(*this, SETTINGS_CAPABILITIES, InForms(FeatureIds::kFormCycleStart),
                                 FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED), kMoleculeSyncPriority);
    for (const UsedFormEntry& entry : kEntries) {
        observers.UnregisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(entry.trigger),
                                     FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
        if (feature(entry.trigger).IsParentFeature())
            observers.UnregisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(entry.trigger),
                                         FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                                         OBSERVER_PRIORITY_FEATURE_SYNC);
    }
    observers.RegisterObserver(*this, EventId(EVENT_DRIVER_UI_UPDATE_MRU), kButtonActionPriority);
    observers.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(FeatureIds::kZdrvPrinterName),
                               FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    if (!m_pIntegrators ||
        !m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(InForms(FeatureIds::kFormName), false, false))
        return;
    m_pObservers = &observers;
    observers.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(FeatureIds::kFormsCol),
                               OBSERVER_PRIORITY_FEATURE_SYNC);
    watchFormName(true);
    observers.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(FeatureIds::kZdrvPrivMruExistingBgForm),
                               OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIUsedBGFSettingsHandler::watchFormName(bool watch) {
    if (!m_pObservers) return;
    if (watch)
        m_pObservers->RegisterObserver(*this, SETTINGS_CURRENT, FirstFormName(), OBSERVER_PRIORITY_FEATURE_SYNC);
    else
        m_pObservers->UnregisterObserver(*this, SETTINGS_CURRENT, FirstFormName(), OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIUsedBGFSettingsHandler::ProcessNotification(const INotification& notification, unsigned priority) {
    if (const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == EVENT_DRIVER_UI_UPDATE_MRU)
            updateUsedForm(event->GetFeatureIdWithContext());
        return;
    }
    UIRuleHandler::ProcessNotification(notification, priority);
}

void UIUsedBGFSettingsHandler::onFeatureChange(int instance, int change, int featureNumber,
                                               const FeatureIdWithContext& setting) {
    if (instance == SETTINGS_CAPABILITIES) {
        updateSupportedMRUFeatures(featureNumber);
        // The form list's capabilities change as a printer declares its
        // members, which is when the way of applying forms joins the job.
        if ((change == FEAT_CHANGE_VALUE_CHANGED || change == FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED) &&
            !m_applyFormPagesDeclared) {
            declareApplyFormPages();
            m_applyFormPagesDeclared = true;
        }
        return;
    }
    if (instance != SETTINGS_CURRENT) return;
    switch (featureNumber) {
        case FeatureIds::kFormsCol: onFormsColChanged(); break;
        case FeatureIds::kFormName: onFormNameChanged(); break;
        case FeatureIds::kZdrvPrivMruExistingBgForm:
            m_existingFormChosen =
                m_pFeatureServices->GetOptionFeature(setting).GetValue().GetValueEnum() != ValueIds::kAny_Unspecified;
            m_pFeatureServices->GetListOfValues(atJob(FeatureIds::kFormsCol)).SetIsSpecified(true);
            break;
        case FeatureIds::kZdrvPrinterName: reloadAllUsedForms(); break;
        default: break;
    }
}

void UIUsedBGFSettingsHandler::onFormsColChanged() {
    FeatureServices& services = *m_pFeatureServices;
    if (services.GetListOfValues(atJob(FeatureIds::kFormsCol)).IsSpecified()) return;
    services.GetStringFeature(FirstFormName()).SetValue(CZString());
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    if (services.IsFeatureSupported(atJob(FeatureIds::kZdrvApplyFormPages), true))
        services.GetOptionFeature(atJob(FeatureIds::kZdrvApplyFormPages))
            .SetValue(defaults.GetOptionFeature(feature(FeatureIds::kZdrvApplyFormPages)).GetValue());
    services.GetListOfValues(atJob(FeatureIds::kFormsCol)).GetListOfFeatures(0).RestoreToDefaultValue();
    setUiCycleStart(kCycleStartWithoutRepeat);
    if (services.IsFeatureSupported(atJob(FeatureIds::kZdrvFormImageShiftUnits), true))
        services.GetOptionFeature(atJob(FeatureIds::kZdrvFormImageShiftUnits))
            .SetValue(defaults.GetOptionFeature(feature(FeatureIds::kZdrvFormImageShiftUnits)).GetValue());
    services.GetListOfValues(atJob(FeatureIds::kFormsCol)).SetIsSpecified(false);
}

void UIUsedBGFSettingsHandler::setUiCycleStart(int start) {
    if (m_pFeatureServices->IsFeatureSupported(atJob(FeatureIds::kZdrvPrivUiFormCycleStart), true))
        m_pFeatureServices->GetIntegerFeature(atJob(FeatureIds::kZdrvPrivUiFormCycleStart)).SetValue(start);
}

CZString UIUsedBGFSettingsHandler::mruText(int mruFeature) {
    const ValueId value = m_pFeatureServices->GetOptionFeature(atJob(mruFeature)).GetValue();
    return value.GetValueEnum() == ValueIds::kAny_Unspecified ? CZString() : value.GetDisplayString();
}

void UIUsedBGFSettingsHandler::onFormNameChanged() {
    FeatureServices& services = *m_pFeatureServices;
    const bool formsSpecified = services.GetListOfValues(atJob(FeatureIds::kFormsCol)).IsSpecified();
    CZString name;
    const bool read = services.GetStringFeature(FirstFormName()).GetValue(name);
    if (formsSpecified && read && !name.IsEmpty()) {
        std::vector<CZString> stored;
        store().GetListStrings(kEntries[0].listName, kEntries[0].maximum, stored);
        bool known = false;
        for (const CZString& candidate : stored) known = known || candidate == name;
        if (known) {
            const CZString chosen = mruText(FeatureIds::kZdrvPrivMruExistingBgForm);
            const CZString used = mruText(kEntries[1].mruFeature);
            if (m_formNameSeen && name != used && (name != chosen || !m_existingFormChosen)) {
                ByteBuffer snapshot;
                exportUsedFormSettings(kUsedForms, snapshot);
                store().StoreSnapshot(kEntries[0].listName, name, snapshot);
            } else if (name != m_lastLoadedFormName) {
                const ByteBuffer snapshot = store().GetSnapshot(kEntries[0].listName, name);
                LoadRequestedSetting(kUsedForms, snapshot);
                m_existingFormChosen = false;
                m_lastLoadedFormName = name;
            }
        } else {
            ByteBuffer snapshot;
            exportUsedFormSettings(kUsedForms, snapshot);
            store().StoreSnapshot(kEntries[0].listName, name, snapshot);
            updateUsedForm(atJob(FeatureIds::kFormName));
        }
        const bool repeat =
            services.GetOptionFeature(atJob(FeatureIds::kZdrvApplyFormPages)).GetValue().GetValueEnum() ==
            ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat;
        int cycleStart = kCycleStartWithoutRepeat;
        if (repeat) services.GetIntegerFeature(inside(FirstForm(), FeatureIds::kFormCycleStart)).GetValue(cycleStart);
        setUiCycleStart(cycleStart);
    }
    m_formNameSeen = true;
}

void UIUsedBGFSettingsHandler::LoadRequestedSetting(FeaturesParticipatingInFormatEnum format,
                                                    const ByteBuffer& snapshot) {
    if (snapshot.empty() || !m_pFeatureServices) return;
    // Parsed whole before anything changes: a damaged snapshot, or one
    // without a record, imports nothing.
    AttributeBytesRawList list;
    try {
        AttributeBytesRawList raw(snapshot);
        AttributeBytesIndexedList parsed;
        parsed.ImportFromOtherList(raw);
        if (parsed.IsEmpty()) return;
        list = raw;
    } catch (const std::exception&) {
        return;
    }
    FeatureServices& services = *m_pFeatureServices;
    watchFormName(false);
    services.BeginMassSet();
    bool massSetOpen = true;
    try {
        services.GetAttributeBytesListTranslator(format, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE)
            ->ImportSettings(list, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                             AttributeTranslator::E_ACTION_REPLACE);
        if (auto* model = dynamic_cast<DataModelFeatureServices*>(&services))
            model->ExecuteCapabilitiesValidationOnCurrentSettings(kEnforceOnImport);
        services.ClearPrevious();
        massSetOpen = false;
        ZLR_EXECUTION_CONTEXT(ECIE_SEND_NOTIFICATIONS_AFTER_LOAD_USED_BACKGROUND_FORM,
                              CZString(u"UIUsedBGFSettingsHandler::LoadRequestedSetting"));
        services.EndMassSet();
    } catch (...) {
        if (massSetOpen) {
            try {
                services.EndMassSet();
            } catch (...) {
            }
        }
        watchFormName(true);
        throw;
    }
    watchFormName(true);
}

void UIUsedBGFSettingsHandler::exportUsedFormSettings(FeaturesParticipatingInFormatEnum format, ByteBuffer& buffer) {
    buffer = m_pFeatureServices->GetAttributeBytesListTranslator(format, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE)
                 ->ExportSettings()
                 .GetAttributeBytesRawListState();
}

MRUReaderWriter& UIUsedBGFSettingsHandler::store() {
    CZString printer;
    if (m_pFeatureServices)
        printer =
            m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvPrinterName)).GetValue().GetDisplayString();
    m_store.Initialize(printer);
    return m_store;
}

void UIUsedBGFSettingsHandler::recordUsedForm(const FeatureIdWithContext& context, const CZString& text) {
    const int number = context.GetFeatureId().GetFeatureEnum();
    bool recorded = false;
    for (int row = 0; row < kEntryCount; ++row) {
        if (kEntries[row].dataFeature != number) continue;
        if (text.IsEmpty()) return;
        if (!recorded) {
            ByteBuffer snapshot;
            exportUsedFormSettings(kUsedForms, snapshot);
            store().UpdateList(kEntries[row].listName, kEntries[row].maximum, text, &snapshot);
            recorded = true;
        }
        loadUsedFormValues(row);
    }
}

void UIUsedBGFSettingsHandler::loadUsedFormValues(int row) {
    if (!m_pIntegrators) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    std::vector<CZString> names;
    store().GetListStrings(kEntries[row].listName, kEntries[row].maximum, names);
    std::vector<ValueId> values;
    for (const CZString& name : names)
        values.push_back(capabilities.GetValueIdForStringValue(feature(kEntries[row].mruFeature), name));
    capabilities.SetSupportedValues(atJob(kEntries[row].mruFeature), values, false);
}

void UIUsedBGFSettingsHandler::reloadAllUsedForms() {
    for (int row = 0; row < kEntryCount; ++row)
        if (m_entrySupported[row]) loadUsedFormValues(row);
}

void UIUsedBGFSettingsHandler::updateUsedForm(const FeatureIdWithContext& context) {
    if (m_pFeatureServices && m_pFeatureServices->IsFeatureSupported(context, true))
        recordUsedForm(context, getCurrentValueText(context));
}

CZString UIUsedBGFSettingsHandler::getCurrentValueText(const FeatureIdWithContext& context) {
    const std::unique_ptr<FeatureRef> ref = m_pFeatureServices->GetFeature(context);
    if (!ref) return CZString();
    CZString text;
    if (ref->GetFeatureRefType() == FeatureRef::FEATURE_REF_STRING_FEATURE) {
        m_pFeatureServices->GetStringFeature(context).GetValue(text);
    } else if (ref->GetFeatureRefType() == FeatureRef::FEATURE_REF_OPTION_FEATURE) {
        const ValueId value = m_pFeatureServices->GetOptionFeature(context).GetValue();
        if (value.GetValueEnum() != ValueIds::kAny_Unspecified) text = value.GetDisplayString();
    }
    return text;
}

void UIUsedBGFSettingsHandler::updateSupportedMRUFeatures(int key) {
    if (!m_pIntegrators) return;
    for (int row = 0; row < kEntryCount; ++row) {
        if (m_entrySupported[row]) continue;
        const UsedFormEntry& entry = kEntries[row];
        bool supported;
        if (key == entry.trigger)
            supported = isEntryFeatureSupported(row, false);
        else if (key == entry.dataFeature)
            supported = true;
        else
            supported = isEntryFeatureSupported(row, true);
        if (!supported) continue;
        ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
        capabilities.AddSupportedFeature(atJob(FeatureIds::kZdrvJob), feature(entry.mruFeature), true);
        capabilities.AddUserDefinableFeature(atJob(FeatureIds::kZdrvJob), feature(entry.mruFeature), true);
        m_entrySupported[row] = 1;
    }
}

bool UIUsedBGFSettingsHandler::isEntryFeatureSupported(int row, bool unrelated) {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const FeatureId data = feature(kEntries[row].dataFeature);
    if (unrelated) {
        if (m_jobFeatures.IsEmpty()) m_jobFeatures = capabilities.GetSupportedFeatures(atJob(FeatureIds::kZdrvJob));
        return m_jobFeatures.IsFeatureIdInSet(data);
    }
    return capabilities.GetSupportedFeatures(atJob(kEntries[row].trigger)).IsFeatureIdInSet(data);
}

void UIUsedBGFSettingsHandler::declareApplyFormPages() {
    if (m_applyFormPagesDeclared || !m_pIntegrators) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    capabilities.AddSupportedFeatures(atJob(FeatureIds::kZdrvJob), {feature(FeatureIds::kZdrvApplyFormPages)}, true);
    capabilities.SetSupportedValues(
        atJob(FeatureIds::kZdrvApplyFormPages),
        {value(ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob), value(ValueIds::kZdrvApplyFormPages_ApplyOnce),
         value(ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat)},
        false);
    m_pIntegrators->GetDefaultSettings()
        .GetOptionFeature(feature(FeatureIds::kZdrvApplyFormPages))
        .SetValue(value(ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob));
}
