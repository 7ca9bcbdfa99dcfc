#include "uicomponent/UITrayHandler.h"

#include <memory>
#include "uicomponent/UIData.h"
#include "uicomponent/UIEventProcessor.h"
#include "datamodel/datamodeldll/CapabilitiesNode.h"
#include "datamodel/datamodeldll/EventNotification.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/ListOfValuesRef.h"
#include "datamodel/datamodeldll/MediaHandler.h"
#include "datamodel/datamodeldll/OptionCapability.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/SettingsInstanceId.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "environment/ProductData.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

using namespace DataModelIds;

namespace {
constexpr int kThJob = 2;
constexpr int kThInputTraysCol = 192;
constexpr int kThInputTray = 193;
constexpr int kThCoverFront = 197;
constexpr int kThCoverBack = 198;
constexpr int kThMediaCol = 210;
constexpr int kThCoverOptions = 272;
constexpr int kThVantraSeparator = 418;
constexpr int kThTransparencySeparator = 419;
constexpr int kThSeparatorCol = 420;
constexpr int kThDeviceConnection = 421;
constexpr int kThTrayName = 710;
constexpr int kThTrayFeed = 711;
constexpr int kThTrayFeedAllowable = 854;
constexpr int kThUITray = 2087;
constexpr int kThTempString = 2215;

constexpr int kThUnspecified = 5001;
constexpr int kThTrayNameTwo = 7121;
constexpr int kThTrayNameThree = 7122;
constexpr int kThBypassTray = 7151;
constexpr int kThTray1 = 7153;
constexpr int kThTray9 = 7161;
constexpr int kThAutomatic = 7165;
constexpr int kThCoverFrontOnly = 7761;
constexpr int kThCoverBackOnly = 7762;
constexpr int kThCoverBothSame = 7763;
constexpr int kThCoverBothDifferent = 7764;
constexpr int kThTrayNameManual = 9163;
constexpr int kThConnectedWithData = 8202;
constexpr int kThFeedManual = 9605;
constexpr int kThFeedStack = 9606;
constexpr int kThFeedManualCheck = 9607;
constexpr int kThUITray1 = 20150;
constexpr int kThUITray1Manual = 20159;
constexpr int kThUITray9Manual = 20167;
constexpr int kThUIBypass = 20168;
constexpr int kThUITray1Bypass = 20169;
constexpr int kThUITray4Bypass = 20170;
constexpr int kThUIBypassTray5 = 20171;

constexpr int kThFennic = 8433;
constexpr int kThCaldris = 8434;
constexpr int kThOstrel = 8431;

constexpr int kThCheckTrayInUse = 21116;
constexpr unsigned kThEventPriority = 26022;
constexpr int kThTrayInUseDialog = 236;

FeatureId ThFeature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
ValueId ThValue(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

FeatureIdWithContext ThIn(const FeatureIdWithContext& context, std::initializer_list<int> features) {
    FeatureIdWithContext path(context);
    for (int feature : features) path.PushFeature(ThFeature(feature));
    return path;
}

FeatureIdWithContext ThRoot(int feature) { return ThIn(FeatureIdWithContext(), {feature}); }

// The context a list of features stands for: the job's list is the root.
FeatureIdWithContext ThContextOfList(const ListOfFeaturesRef& features) {
    const FeatureIdWithContext& path = features.GetFeatureIdWithContextRef();
    if (path.GetFeatureId().GetFeatureEnum() == kThJob) return FeatureIdWithContext();
    return path;
}

FeatureIdWithContext ThParentOf(const FeatureIdWithContext& path) {
    std::unique_ptr<FeatureIdWithContext> parent = path.GetContext();
    return parent ? *parent : FeatureIdWithContext();
}

bool ThIsEmptyPath(const FeatureIdWithContext& path) { return path == FeatureIdWithContext(); }

// The settings context of a changed tray feature: its parent, above
// "media-col".
FeatureIdWithContext ThContextOfSetting(const FeatureIdWithContext& setting) {
    FeatureIdWithContext context = ThParentOf(setting);
    if (!ThIsEmptyPath(context) && context.GetFeatureId().GetFeatureEnum() == kThMediaCol) context = ThParentOf(context);
    return context;
}

bool ThIsSeparatorContext(const FeatureIdWithContext& context) { return context == ThRoot(kThSeparatorCol); }

int ThTrayNameText(int uiTray, const CZString& product) {
    if (uiTray >= kThUITray1 && uiTray < kThUITray1Manual) return 10349 + (uiTray - kThUITray1);
    if (uiTray >= kThUITray1Manual && uiTray <= kThUITray9Manual) return 10349 + (uiTray - kThUITray1Manual);
    switch (uiTray) {
        case kThUIBypass: return product.Compare(u"PRZK") == 0 ? 388 : 387;
        case kThUITray1Bypass: return 10523;
        case kThUITray4Bypass: return 10524;
        case kThUIBypassTray5: return 388;
        default: return 0;
    }
}
}  // namespace

UITrayHandler::UITrayHandler(ProductData& productData)
    : m_productData(productData), m_controllerFamily(productData.GetControllerFamily()) {}

UITrayHandler::~UITrayHandler() = default;

int UITrayHandler::option(const FeatureIdWithContext& path) const {
    return static_cast<int>(m_services->GetOptionFeature(path).GetValue().GetValueEnum());
}

void UITrayHandler::setOption(const FeatureIdWithContext& path, int value) {
    m_services->GetOptionFeature(path).SetValue(ThValue(value), true, false);
}

bool UITrayHandler::supported(const FeatureIdWithContext& path) const {
    return m_services->IsFeatureSupported(path, true);
}

bool UITrayHandler::isManualFeedUITrayValue(int uiTray) { return uiTray >= kThUITray1Manual && uiTray <= kThUITray9Manual; }

int UITrayHandler::getUITrayValue(int tray, bool manualFeed) const {
    const bool numbered = tray >= kThTray1 && tray <= kThTray9;
    if (manualFeed) return numbered ? kThUITray1Manual + (tray - kThTray1) : kThUnspecified;
    if (numbered) return kThUITray1 + (tray - kThTray1);
    if (tray != kThBypassTray) return kThUnspecified;
    if (m_controllerFamily == kThFennic) return kThUIBypassTray5;
    if (m_controllerFamily == kThCaldris || m_controllerFamily == kThOstrel) {
        const CZString product = m_productData.GetPrinterProductUniqueId();
        if (m_controllerFamily == kThCaldris) {
            if (product.Compare(u"VBUZ") == 0 || product.Compare(u"BUFV") == 0) return kThUITray1Bypass;
            if (product.Compare(u"DQ83") == 0) return kThUITray4Bypass;
        } else if (product.Compare(u"DRUE") == 0) {
            return kThUITray1Bypass;
        }
    }
    return kThUIBypass;
}

void UITrayHandler::setSourceDataIntegratorInterfaces(SourceDataIntegratorInterfaces& integrators) {
    m_integrators = &integrators;
    updateUITrayOptions(true);
    const std::vector<FeatureIdWithContext> waiting = std::move(m_waitingForIntegrators);
    m_waitingForIntegrators.clear();
    for (const FeatureIdWithContext& context : waiting) prepareDefaults(context);
}

void UITrayHandler::updateUITrayOptions(bool topLevelOnly) {
    if (!m_integrators) return;
    ICapabilitiesIntegrator& capabilities = m_integrators->GetCapabilitiesIntegrator();
    std::vector<ValueId> values;
    const auto add = [&](int tray, bool manual) {
        const int uiTray = getUITrayValue(tray, manual);
        if (uiTray != kThUnspecified) values.push_back(ThValue(uiTray));
    };
    bool fromDevice = false;
    if (m_services && option(ThRoot(kThDeviceConnection)) == kThConnectedWithData) {
        ListOfValuesRef trays = m_services->GetListOfValues(ThRoot(kThInputTraysCol));
        const unsigned count = trays.GetNumItems();
        for (unsigned item = 0; item < count; ++item) {
            const int name =
                static_cast<int>(trays.GetListOfFeatures(item).GetOptionFeature(ThFeature(kThTrayName)).GetValue().GetValueEnum());
            if (name != kThUnspecified) add(name, false);
        }
        fromDevice = count > 0;
    }
    if (!fromDevice) {
        std::vector<ValueId> offered;
        capabilities.GetSupportedValues(ThIn(FeatureIdWithContext(), {kThMediaCol, kThInputTray}), offered);
        for (const ValueId& tray : offered) add(static_cast<int>(tray.GetValueEnum()), false);
    }
    ListOfValuesRef defaults = m_integrators->GetDefaultSettings().GetListOfValues(ThFeature(kThInputTraysCol));
    const unsigned defaultCount = defaults.GetNumItems();
    for (unsigned item = 0; item < defaultCount; ++item) {
        ListOfFeaturesRef tray = defaults.GetListOfFeatures(item);
        const int name = static_cast<int>(tray.GetOptionFeature(ThFeature(kThTrayName)).GetValue().GetValueEnum());
        const int feed = static_cast<int>(tray.GetOptionFeature(ThFeature(kThTrayFeedAllowable)).GetValue().GetValueEnum());
        if (name == kThTrayNameTwo || name == kThTrayNameThree || name == kThTrayNameManual || feed == kThFeedManual ||
            feed == kThFeedManualCheck)
            add(name, true);
    }
    capabilities.SetSupportedValues(ThRoot(kThUITray), values, false);
    if (topLevelOnly || !m_services) return;
    for (int context : {kThCoverFront, kThCoverBack, kThSeparatorCol}) {
        const FeatureIdWithContext uiTray = ThIn(ThRoot(context), {kThUITray});
        if (supported(uiTray)) capabilities.SetSupportedValues(uiTray, values, false);
    }
}

void UITrayHandler::initializeContext(ListOfFeaturesRef features, FeatureServices* featureServices) {
    m_services = featureServices;
    const FeatureIdWithContext context = ThContextOfList(features);
    const bool job = ThIsEmptyPath(context);
    if (!supported(ThIn(context, {kThMediaCol, kThInputTray}))) return;

    // The first-generation rules on input trays hold for the UI trays too.
    for (const FeatureIdWithContext& block : {ThRoot(FEATURE_ANY), ThRoot(kThSeparatorCol)}) {
        const FeatureIdWithContext inputTray = ThIn(block, {kThMediaCol, kThInputTray});
        const FeatureIdWithContext uiTray = ThIn(block, {kThUITray});
        const bool separator = block == ThRoot(kThSeparatorCol);
        m_services->AddOptionConstrAlias(inputTray, ThValue(separator ? kThUnspecified : kThAutomatic), uiTray,
                                         ThValue(kThUnspecified));
        for (int n = 0; n < 9; ++n) m_services->AddOptionConstrAlias(inputTray, ThValue(kThTray1 + n), uiTray, ThValue(kThUITray1 + n));
        for (int n = 0; n < 9; ++n)
            m_services->AddOptionConstrAlias(inputTray, ThValue(kThTray1 + n), uiTray, ThValue(kThUITray1Manual + n));
        for (int uiBypass = kThUIBypass; uiBypass <= kThUIBypassTray5; ++uiBypass)
            m_services->AddOptionConstrAlias(inputTray, ThValue(kThBypassTray), uiTray, ThValue(uiBypass));
    }

    syncUITrayFromInputTray(context);

    m_services->RegisterObserver(*this, SettingsInstanceId(SETTINGS_ANY), ThIn(context, {kThMediaCol, kThInputTray}),
                                 OBSERVER_PRIORITY_FEATURE_SYNC);
    for (const FeatureIdWithContext& path :
         {ThIn(context, {kThUITray}), ThIn(context, {kThMediaCol, kThTrayFeed}), ThIn(context, {kThInputTraysCol})})
        m_services->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), path, OBSERVER_PRIORITY_FEATURE_SYNC);

    if (job) {
        if (supported(ThIn(ThRoot(kThSeparatorCol), {kThVantraSeparator})))
            m_services->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT),
                                         ThIn(ThRoot(kThSeparatorCol), {kThVantraSeparator}), OBSERVER_PRIORITY_FEATURE_SYNC);
        else if (supported(ThIn(ThRoot(kThSeparatorCol), {kThTransparencySeparator})))
            m_separatorFeature = kThTransparencySeparator;
        if (supported(ThIn(ThRoot(kThCoverFront), {kThMediaCol, kThInputTray})))
            m_services->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), ThRoot(kThCoverOptions),
                                         OBSERVER_PRIORITY_FEATURE_SYNC);
    }

    if (m_defaultUITray == kThUnspecified) {
        std::unique_ptr<const OptionCapability> offered =
            m_services->GetOptionFeature(ThIn(FeatureIdWithContext(), {kThMediaCol, kThInputTray})).GetOptionCapabilities();
        if (offered) {
            for (int i = 0; i < offered->GetNumberOfValues(); ++i)
                if (static_cast<int>(offered->GetOptionWithState(i).GetValueId().GetValueEnum()) == kThTray1)
                    m_defaultUITray = kThUITray1;
        }
    }

    if (!job) {
        if (m_integrators)
            prepareDefaults(context);
        else
            m_waitingForIntegrators.push_back(context);
    }

    if (!m_eventRegistered) {
        m_services->RegisterObserver(*this, EventId(static_cast<EventEnum>(kThCheckTrayInUse)), kThEventPriority);
        m_eventRegistered = true;
    }
}

void UITrayHandler::prepareDefaults(const FeatureIdWithContext& context) {
    m_integrators->GetCapabilitiesIntegrator().AddRequiredFeature(context, ThFeature(kThUITray), true);
    ListOfFeaturesRef supplemental = m_integrators->GetSupplementalDefaultSettings();
    const FeatureIdWithContext uiTray = ThIn(context, {kThUITray});
    std::unique_ptr<FeatureIdWithContext> place = supplemental.GetAppropriateFeatureForDefaults(uiTray);
    supplemental.GetOptionFeature(place ? *place : uiTray).SetValue(ThValue(m_defaultUITray), true, false);
}

void UITrayHandler::syncUITrayFromInputTray(const FeatureIdWithContext& context) {
    ValueId trayValue;
    bool specified = m_services->GetOptionFeature(ThIn(context, {kThMediaCol, kThInputTray}))
                         .GetValue(trayValue, FeatureRef::UFAE_NO_ASSERT);
    const int tray = static_cast<int>(trayValue.GetValueEnum());
    int uiTray = kThUnspecified;
    if (tray == kThUnspecified || tray == kThAutomatic || m_services->GetMediaHandlerRef().IsTrayMediaType(trayValue)) {
        specified = false;
    } else {
        const FeatureIdWithContext feedPath = ThIn(context, {kThMediaCol, kThTrayFeed});
        bool manual = false;
        if (supported(feedPath)) {
            ValueId feed;
            manual = m_services->GetOptionFeature(feedPath).GetValue(feed, FeatureRef::UFAE_NO_ASSERT) &&
                     static_cast<int>(feed.GetValueEnum()) == kThFeedManual;
        }
        uiTray = getUITrayValue(tray, manual);
    }
    const FeatureIdWithContext uiPath = ThIn(context, {kThUITray});
    bool set = false;
    if (uiTray != kThUnspecified) {
        setOption(uiPath, uiTray);
        set = true;
    }
    if (!specified || !set) m_services->GetOptionFeature(uiPath).SetIsSpecified(specified);
}

void UITrayHandler::ProcessNotification(const INotification& notification, unsigned) {
    if (const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == kThCheckTrayInUse)
            checkTrayInUse(event->GetFeatureIdWithContext(), static_cast<HWND>(event->GetParam()));
        return;
    }
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle || !m_services) return;
    bool covers = false;
    bool separator = false;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == SETTINGS_CAPABILITIES) {
            if (change->GetFeatureChangeId().GetFeatureChangeEnum() == FEAT_CHANGE_VALUE_CHANGED)
                updateUITrayOptions(false);
            continue;
        }
        if (instance != SETTINGS_CURRENT) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        switch (static_cast<int>(setting->GetFeatureId().GetFeatureEnum())) {
            case kThInputTraysCol: updateUITrayOptions(false); break;
            case kThInputTray: processInputTrayChange(*setting); break;
            case kThCoverOptions: covers = true; break;
            case kThVantraSeparator: separator = true; break;
            case kThTrayFeed: processTrayFeedChange(*setting); break;
            case kThUITray: processUITrayChange(*setting); break;
            default: break;
        }
    }
    if (covers) processCoverOptionsChange();
    if (separator) processSeparatorChange();
}

bool UITrayHandler::followTray(const FeatureIdWithContext& context, int uiTray) {
    const FeatureIdWithContext uiPath = ThIn(context, {kThUITray});
    if (option(uiPath) == uiTray) return false;
    if (uiTray != kThUnspecified || !ThIsSeparatorContext(context)) {
        setOption(uiPath, uiTray);
        // Its echo would turn a tray without a UI tray into "automatic".
        m_skipNextUITrayChange = true;
    }
    return true;
}

void UITrayHandler::processInputTrayChange(const FeatureIdWithContext& setting) {
    if (m_skipNextInputTrayChange) {
        m_skipNextInputTrayChange = false;
        return;
    }
    const FeatureIdWithContext context = ThContextOfSetting(setting);
    const int uiTray = getUITrayValue(option(setting), false);
    if (!followTray(context, uiTray)) return;
    const FeatureIdWithContext feed = ThIn(context, {kThMediaCol, kThTrayFeed});
    if (supported(feed)) setOption(feed, kThFeedStack);
}

void UITrayHandler::processTrayFeedChange(const FeatureIdWithContext& setting) {
    if (m_skipNextTrayFeedChange) {
        m_skipNextTrayFeedChange = false;
        return;
    }
    const FeatureIdWithContext context = ThContextOfSetting(setting);
    const bool manual = option(setting) == kThFeedManual;
    followTray(context, getUITrayValue(option(ThIn(context, {kThMediaCol, kThInputTray})), manual));
}

void UITrayHandler::processUITrayChange(const FeatureIdWithContext& setting) {
    if (m_skipNextUITrayChange) {
        m_skipNextUITrayChange = false;
        return;
    }
    const FeatureIdWithContext context = ThContextOfSetting(setting);
    const int uiTray = option(setting);
    int tray = UIData::MapUITrayValueToTrayValue(uiTray);
    const FeatureIdWithContext inputTray = ThIn(context, {kThMediaCol, kThInputTray});
    if (tray == kThUnspecified) {
        if (ThIsEmptyPath(context)) {
            tray = kThAutomatic;
        } else {
            std::unique_ptr<CapabilitiesNode> node = m_services->GetOptionFeature(inputTray).GetCapabilities();
            if (node && node->IsRequired()) return;
        }
    }
    if (option(inputTray) != tray) {
        setOption(inputTray, tray);
        m_skipNextInputTrayChange = true;
    }
    const FeatureIdWithContext feedPath = ThIn(context, {kThMediaCol, kThTrayFeed});
    if (!supported(feedPath)) return;
    const int feed = uiTray == kThUnspecified ? kThUnspecified : isManualFeedUITrayValue(uiTray) ? kThFeedManual : kThFeedStack;
    if (option(feedPath) != feed) {
        setOption(feedPath, feed);
        m_skipNextTrayFeedChange = true;
    }
}

void UITrayHandler::fillCoverOrSeparator(const FeatureIdWithContext& context) {
    const FeatureIdWithContext uiPath = ThIn(context, {kThUITray});
    if (option(uiPath) != kThUnspecified) return;
    setOption(uiPath, m_defaultUITray);
    setOption(ThIn(context, {kThMediaCol, kThInputTray}), UIData::MapUITrayValueToTrayValue(m_defaultUITray));
}

void UITrayHandler::processCoverOptionsChange() {
    const int covers = option(ThRoot(kThCoverOptions));
    if (covers == kThCoverFrontOnly || covers == kThCoverBothSame || covers == kThCoverBothDifferent)
        fillCoverOrSeparator(ThRoot(kThCoverFront));
    if (covers == kThCoverBackOnly || covers == kThCoverBothSame || covers == kThCoverBothDifferent)
        fillCoverOrSeparator(ThRoot(kThCoverBack));
}

bool UITrayHandler::separatorOn() const { return option(ThIn(ThRoot(kThSeparatorCol), {m_separatorFeature})) != kThUnspecified; }

void UITrayHandler::processSeparatorChange() {
    if (separatorOn()) fillCoverOrSeparator(ThRoot(kThSeparatorCol));
}

void UITrayHandler::checkTrayInUse(const FeatureIdWithContext& feature, HWND window) {
    if (!m_services) return;
    const int number = static_cast<int>(feature.GetFeatureId().GetFeatureEnum());
    FeatureIdWithContext context = ThParentOf(feature);
    if (number == kThCoverOptions) context = ThRoot(kThCoverFront);
    if (number == kThVantraSeparator || number == kThTransparencySeparator) context = ThRoot(kThSeparatorCol);

    const FeatureIdWithContext job;
    const FeatureIdWithContext front = ThRoot(kThCoverFront), back = ThRoot(kThCoverBack), separator = ThRoot(kThSeparatorCol);
    std::vector<FeatureIdWithContext> others;
    if (context == job)
        others = {front, back, separator};
    else if (context == front || context == back)
        others = {job, separator};
    else if (context == separator)
        others = {front, back, job};
    else
        return;
    const int uiTray = option(ThIn(context, {kThUITray}));
    if (uiTray == kThUnspecified) return;
    const FeatureIdWithContext* other = nullptr;
    for (const FeatureIdWithContext& candidate : others) {
        if (candidate == separator && !separatorOn()) continue;
        if (option(ThIn(candidate, {kThUITray})) == uiTray) {
            other = &candidate;
            break;
        }
    }
    if (!other) return;

    const auto nameOf = [&](const FeatureIdWithContext& c) {
        return TextResourceLoader::LoadStringW(c == job ? 11059 : c == separator ? 10281 : 10280);
    };
    const CZString trayName =
        TextResourceLoader::LoadStringW(ThTrayNameText(uiTray, m_productData.GetPrinterProductUniqueId()));
    const CZString otherName = nameOf(*other);
    const CZString thisName = nameOf(context);
    CZString message;
    message.Format(TextResourceLoader::LoadStringW(11058).c_str(), trayName.c_str(), otherName.c_str(),
                   trayName.c_str(), thisName.c_str());
    m_services->GetStringFeature(ThRoot(kThTempString)).SetValue(message);
    if (m_eventProcessor) m_eventProcessor->displayDialog(kThTrayInUseDialog, m_services->GetFeatures(), window);
}
