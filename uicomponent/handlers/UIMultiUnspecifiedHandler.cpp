#include "uicomponent/handlers/UIMultiUnspecifiedHandler.h"

#include <memory>
#include <string>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace multiunspecified {
enum : int {
    kJobNameText = 318,
    kDefaultLocationText = 11000,
    kEventPriority = 26022,
};

FeatureId Fid(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
FeatureIdWithContext AtJob(int n) { return FeatureIdWithContext(Fid(n)); }

// context / list / collection (item 0 when itemised) / member.
FeatureIdWithContext SavePath(const FeatureIdWithContext* context, int list, int collection, int member, bool item) {
    FeatureIdWithContext path = context ? *context : FeatureIdWithContext();
    path.PushFeature(Fid(list));
    if (item)
        path.PushFeature(Fid(collection), ListOfValuesItemId(0));
    else
        path.PushFeature(Fid(collection));
    path.PushFeature(Fid(member));
    return path;
}

CZString Decimal(int number) {
    const std::string narrow = std::to_string(number);
    std::u16string wide(narrow.begin(), narrow.end());
    return CZString(wide.c_str());
}

// Optional sign and leading digits; 0 when the text does not start with a number.
int LeadingInteger(const CZString& text) {
    const char16_t* p = text.c_str();
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + (*p - u'0');
        if (value > 2147483647LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return static_cast<int>(value);
}
}  // namespace multiunspecified
}  // namespace

using namespace multiunspecified;

UIMultiUnspecifiedHandler::UIMultiUnspecifiedHandler(FeatureServices& services) : m_featureServices(services) {
    const FeatureIdWithContext watched[] = {
        SavePath(nullptr, FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo, FeatureIds::kSaveName, true),
        SavePath(nullptr, FeatureIds::kFormSave, FeatureIds::kFormSaveInfo, FeatureIds::kFormSaveName, true),
        SavePath(nullptr, FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo, FeatureIds::kSaveLocation, true),
        SavePath(nullptr, FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo,
                 FeatureIds::kSaveLocationMailboxNumber, true)};
    for (const FeatureIdWithContext& setting : watched)
        services.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), setting, OBSERVER_PRIORITY_FEATURE_SYNC);
    services.RegisterObserver(*this, EventId(EVENT_DRIVER_UI_USE_JOB_NAME), kEventPriority);
}

UIMultiUnspecifiedHandler::~UIMultiUnspecifiedHandler() = default;

void UIMultiUnspecifiedHandler::registerForUIFeatures() {
    for (int feature : {FeatureIds::kZdrvUiSaveName, FeatureIds::kZdrvUiFormSaveName, FeatureIds::kZdrvUiSaveLocation})
        m_featureServices.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), AtJob(feature),
                                           OBSERVER_PRIORITY_FEATURE_SYNC);
    m_registeredForUI = true;
}

void UIMultiUnspecifiedHandler::ProcessNotification(const INotification& notification, unsigned) {
    if (const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == EVENT_DRIVER_UI_USE_JOB_NAME) useJobName(event->GetFeatureIdWithContext());
        return;
    }
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change || change->GetSettingsInstanceId().GetSettingsEnum() != SETTINGS_CURRENT) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        const int feature = setting->GetFeatureId().GetFeatureEnum();
        if (feature == FeatureIds::kZdrvUiSaveName || feature == FeatureIds::kZdrvUiSaveLocation ||
            feature == FeatureIds::kZdrvUiFormSaveName)
            copyUIValueToJob(*setting);
        else
            copyJobValueToUI(*setting);
    }
}

void UIMultiUnspecifiedHandler::copyJobValueToUI(const FeatureIdWithContext& setting) {
    if (m_registeredForUI) return;
    const int jobType = m_featureServices.GetOptionFeature(AtJob(FeatureIds::kZdrvJobType)).GetValue().GetValueEnum();
    auto show = [this](int feature, const CZString& text) {
        m_featureServices.GetOptionFeature(AtJob(feature)).SetValue(text, true);
    };
    switch (static_cast<int>(setting.GetFeatureId().GetFeatureEnum())) {
        case FeatureIds::kSaveName:
        case FeatureIds::kFormSaveName: {
            const bool form = setting.GetFeatureId().GetFeatureEnum() == FeatureIds::kFormSaveName;
            StringFeatureRef name = m_featureServices.GetStringFeature(setting);
            CZString text;
            if (name.IsSpecified() && name.GetValue(text)) {
                show(form ? FeatureIds::kZdrvUiFormSaveName : FeatureIds::kZdrvUiSaveName, text);
            } else if (form ? jobType == ValueIds::kZdrvJobType_CreateBackgroundForm
                            : jobType == ValueIds::kZdrvJobType_Save ||
                                  jobType == ValueIds::kZdrvJobType_PersonalSavedPrint ||
                                  jobType == ValueIds::kZdrvJobType_SavedPrint) {
                show(form ? FeatureIds::kZdrvUiFormSaveName : FeatureIds::kZdrvUiSaveName,
                     TextResourceLoader::LoadStringW(kJobNameText));
            }
            break;
        }
        case FeatureIds::kSaveLocation: {
            OptionFeatureRef location = m_featureServices.GetOptionFeature(setting);
            if (location.IsSpecified()) show(FeatureIds::kZdrvUiSaveLocation, location.GetValue().GetDisplayString());
            break;
        }
        case FeatureIds::kSaveLocationMailboxNumber: {
            IntegerFeatureRef mailbox = m_featureServices.GetIntegerFeature(setting);
            int number = 0;
            if (mailbox.IsSpecified() && mailbox.GetValue(number))
                show(FeatureIds::kZdrvUiSaveLocation, Decimal(number));
            break;
        }
    default:
        break;
    }
}

void UIMultiUnspecifiedHandler::copyUIValueToJob(const FeatureIdWithContext& setting) {
    const std::unique_ptr<FeatureIdWithContext> context = setting.GetContext();
    const int feature = setting.GetFeatureId().GetFeatureEnum();
    const ValueId value = m_featureServices.GetOptionFeature(setting).GetValue();
    const CZString shown = value.GetValueEnum() != ValueIds::kAny_Unspecified ? value.GetDisplayString() : CZString();
    if (feature == FeatureIds::kZdrvUiSaveName || feature == FeatureIds::kZdrvUiFormSaveName) {
        const FeatureIdWithContext target = feature == FeatureIds::kZdrvUiSaveName
                                                ? SavePath(context.get(), FeatureIds::kJobSaveDisposition,
                                                           FeatureIds::kSaveInfo, FeatureIds::kSaveName, false)
                                                : SavePath(context.get(), FeatureIds::kFormSave,
                                                           FeatureIds::kFormSaveInfo, FeatureIds::kFormSaveName, false);
        if (!m_featureServices.IsFeatureSupported(target, true)) return;
        const CZString placeholder = TextResourceLoader::LoadStringW(kJobNameText);
        StringFeatureRef name = m_featureServices.GetStringFeature(target);
        if (value.GetValueEnum() != ValueIds::kAny_Unspecified && !(shown == placeholder)) {
            name.SetValue(shown);
            name.SetIsSpecified(true);
        } else {
            name.SetValue(shown == placeholder ? placeholder : CZString());
            name.SetIsSpecified(false);
        }
    } else if (feature == FeatureIds::kZdrvUiSaveLocation) {
        const FeatureIdWithContext location = SavePath(context.get(), FeatureIds::kJobSaveDisposition,
                                                       FeatureIds::kSaveInfo, FeatureIds::kSaveLocation, true);
        const bool named = m_featureServices.IsFeatureSupported(location, true);
        const FeatureIdWithContext target =
            named ? location
                  : SavePath(context.get(), FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo,
                             FeatureIds::kSaveLocationMailboxNumber, true);
        if (value.GetValueEnum() == ValueIds::kAny_Unspecified ||
            shown == TextResourceLoader::LoadStringW(kDefaultLocationText)) {
            m_featureServices.GetFeature(target)->SetIsSpecified(false);
        } else if (!named) {
            m_featureServices.GetIntegerFeature(target).SetValue(LeadingInteger(shown));
        } else {
            m_featureServices.GetOptionFeature(target).SetValue(shown, true);
        }
    }
}

void UIMultiUnspecifiedHandler::useJobName(const FeatureIdWithContext& feature) {
    const int number = feature.GetFeatureId().GetFeatureEnum();
    if (number != FeatureIds::kZdrvUiSaveName && number != FeatureIds::kZdrvUiFormSaveName) return;
    m_featureServices
        .GetOptionFeature(AtJob(number == FeatureIds::kZdrvUiSaveName ? FeatureIds::kZdrvPrivMruSaveName
                                                                      : FeatureIds::kZdrvPrivMruBgForm))
        .SetValue(ValueId(ValueIds::kAny_Unspecified), true, false);
    m_featureServices.GetOptionFeature(feature).SetValue(TextResourceLoader::LoadStringW(kJobNameText), true);
}
