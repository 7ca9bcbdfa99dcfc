/*
 * Moves values between UI-private colour features and printed ones in phases. While capabilities
 * are integrated, onFeatureChange reacts to newly supported printed features by declaring or
 * enabling their UI partners. Watches on the current settings then carry printed values into the
 * UI copies, and UnregisterForCurrentSettingsChanges adds the watch that carries the highlight
 * components back. The table kColorComponents drives both directions, and
 * m_customHighlightColorDeclared decides whether the highlight watches are made. ColorContextOf
 * and findUIColorContext keep each write in the page context of the change that caused it.
 */
#include "uicomponent/handlers/UIColorHandler.h"
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace color {
constexpr int kCustomMappingColor = 2174;
constexpr int kCustomPrintingColor = 2175;
constexpr int kMoreColorAdjustments = 2319;
constexpr int kUseGlobalAdjustments = 20312;
constexpr int kUseMoreAdjustments = 20313;
constexpr int kSameRendering = 2320;

// The custom highlight colour's UI components with their real partners
// (under "highlight-map-color-custom-col"), scale and range.
struct ColorComponent {
    // Feature number of the UI component; ComponentByUI searches by it, so it must be unique in
    // the table.
    int ui;
    const char16_t* keyword;
    int collection;
    // Feature number of the printed component inside the collection; ComponentByReal searches by
    // it, so it must be unique too.
    int real;
    // Real units for one UI unit: the real value is the UI value times this, and the way back is
    // an integer division.
    int scale;
    // Upper end of the UI range, in UI units; the lower end is 0 for each component.
    int highest;
};
// The scale and the highest value together give the top of the real range: 255 * 257 = 65535 for
// red, 360 * 100 = 36000 for hue and 100 * 100 = 10000 for saturation.
const ColorComponent kColorComponents[] = {
    {2179, u"zdrv-priv-ui-custom-highlight-color-red", FeatureIds::kColorSrgbCol, 105, 257, 255},
    {2180, u"zdrv-priv-ui-custom-highlight-color-green", FeatureIds::kColorSrgbCol, 106, 257, 255},
    {2181, u"zdrv-priv-ui-custom-highlight-color-blue", FeatureIds::kColorSrgbCol, 107, 257, 255},
    {2182, u"zdrv-priv-ui-custom-highlight-color-hue", FeatureIds::kColorHsvCol, 108, 100, 360},
    {2183, u"zdrv-priv-ui-custom-highlight-color-sat", FeatureIds::kColorHsvCol, 109, 100, 100},
    {2279, u"zdrv-priv-ui-custom-highlight-color-val", FeatureIds::kColorHsvCol, 110, 100, 100},
};

// The null result doubles as the test for "not a UI component" in onFeatureChange.
const ColorComponent* ComponentByUI(int ui) {
    for (const ColorComponent& c : kColorComponents)
        if (c.ui == ui) return &c;
    return nullptr;
}

const ColorComponent* ComponentByReal(int real) {
    for (const ColorComponent& c : kColorComponents)
        if (c.real == real) return &c;
    return nullptr;
}

// Gives the path that encloses the setting, to be used for reaching its siblings. A setting with
// no enclosing path yields an empty one, which the callers use as the job level.
FeatureIdWithContext ColorContextOf(const FeatureIdWithContext& setting) {
    std::unique_ptr<FeatureIdWithContext> context = setting.GetContext();
    return context ? *context : FeatureIdWithContext();
}

bool PathHolds(const FeatureIdWithContext& path, int feature) {
    std::vector<FeatureIdWithContext> components;
    path.GetComponents(components);
    for (const FeatureIdWithContext& component : components)
        if (component.GetFeatureId().GetFeatureEnum() == feature) return true;
    return false;
}

// Both ends are included; the list is empty when last is below first.
std::vector<int> ColorRange(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// This range has to cover the numbers in the table's real column: a component outside it would get
// no watch, and its changes would not reach the UI copy.
std::vector<int> RealComponents() { return ColorRange(FeatureIds::kColorSrgbRed, FeatureIds::kColorHsvValue); }
}  // namespace color
}  // namespace

using namespace color;

UIColorHandler::~UIColorHandler() = default;

// These watches only wait for printed features to become supported. The custom colour adjustment
// collection is watched in any context because it can turn up in more than one place, and each
// gets its own option.
void UIColorHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (const FeatureIdWithContext& watched :
         {atJob(FeatureIds::kHighlightMapColorCustomCol), anywhere(FeatureIds::kAdjustCustomColorCol),
          atJob(FeatureIds::kColorDestinationProfileFront)})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, watched,
                                            FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                            OBSERVER_PRIORITY_FEATURE_SYNC);
}

// Declares the two features without making them supported. That follows in
// onCustomColorAdjustmentSupported and onDestinationProfileSupported, so a printer lacking the
// printed features does not get these. The custom highlight features are declared later still, on
// demand.
void UIColorHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    UIRuleHandler::IntegrateSourceData(integrators);
    const FeatureId more = declarePrivateFeature(u"zdrv-priv-more-color-adjustments", kMoreColorAdjustments,
                                                 AttributeValue::AVTE_OPTION, DDSE_DRIVER_DEFAULTS_AFFECTS);
    declarePrivateValue(more, u"zdrv-use-global-adjustments", kUseGlobalAdjustments);
    declarePrivateValue(more, u"zdrv-use-more-adjustments", kUseMoreAdjustments);
    declarePrivateFeature(u"zdrv-priv-ui-output-color-same-rendering", kSameRendering, AttributeValue::AVTE_BOOLEAN,
                          DDSE_DRIVER_DEFAULTS_IGNORES);
}

void UIColorHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    // Ends two of the three capability watches. The one on the custom colour adjustment collection
    // stays, so a collection that becomes supported later is still handled.
    for (const FeatureIdWithContext& ended :
         {atJob(FeatureIds::kHighlightMapColorCustomCol), atJob(FeatureIds::kColorDestinationProfileFront)})
        observerInterfaces.UnregisterObserver(*this, SETTINGS_CAPABILITIES, ended,
                                              FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                              OBSERVER_PRIORITY_FEATURE_SYNC);
    for (int adjustment : ColorRange(FeatureIds::kAdjustCyanRed, FeatureIds::kAdjustYellowBlue))
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, atJob(adjustment), OBSERVER_PRIORITY_FEATURE_SYNC);
    for (int intent :
         {FeatureIds::kRenderingIntentText, FeatureIds::kRenderingIntentGraphics, FeatureIds::kRenderingIntentImages})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(intent), OBSERVER_PRIORITY_FEATURE_SYNC);
    // Without the custom highlight colour its UI partners were not declared, so there would be
    // nothing for the watches below to write to.
    if (!m_customHighlightColorDeclared) return;
    observerInterfaces.RegisterObserver(*this, EventId(EVENT_UPDATE_ZELOR_CUSTOM_COLOR), 26022);
    for (int real : RealComponents())
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(real), OBSERVER_PRIORITY_FEATURE_SYNC);
    // A second watch on the same components, this time for their state in the capabilities; it
    // feeds updateUIColorComponentState, while the watch above feeds updateUIColorComponent.
    for (int real : RealComponents())
        observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(real),
                                            FeatureChangeId(FEAT_CHANGE_STATE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    for (int watched : {FeatureIds::kHighlightMapColor, FeatureIds::kHighlightColorant, FeatureIds::kColorSrgbCol,
                        FeatureIds::kColorHsvCol})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(watched), OBSERVER_PRIORITY_FEATURE_SYNC);
}

// Checks the rendering intents once for the job and once for each page override, so differences
// already present count without a change notification. The checks read through m_pFeatureServices
// and not through the parameter, so that member must be set by then.
void UIColorHandler::UpdateCurrentSettings(FeatureServices& featureServices) {
    UIRuleHandler::UpdateCurrentSettings(featureServices);
    if (!featureServices.IsFeatureSupported(atJob(kSameRendering), true)) return;
    onRenderingIntentChanged(FeatureIdWithContext());
    // With no page overrides the loop does nothing. Item 2, for example, is checked with its own
    // three intents and sets only its own flag.
    for (unsigned item = 0; item < featureServices.GetListOfValues(atJob(FeatureIds::kPageOverrides)).GetNumItems();
         ++item)
        onRenderingIntentChanged(FeatureIdWithContext(feature(FeatureIds::kPageOverrides), ListOfValuesItemId(item)));
}

// The adjustment and intent watches end here, with the same arguments they were made with. From
// now on a change to an adjustment no longer clears the printer defaults flag, and differing
// intents no longer clear the same rendering flag.
void UIColorHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (int adjustment : ColorRange(FeatureIds::kAdjustCyanRed, FeatureIds::kAdjustYellowBlue))
        observerInterfaces.UnregisterObserver(*this, SETTINGS_CURRENT, atJob(adjustment),
                                              OBSERVER_PRIORITY_FEATURE_SYNC);
    for (int intent :
         {FeatureIds::kRenderingIntentText, FeatureIds::kRenderingIntentGraphics, FeatureIds::kRenderingIntentImages})
        observerInterfaces.UnregisterObserver(*this, SETTINGS_CURRENT, anywhere(intent),
                                              OBSERVER_PRIORITY_FEATURE_SYNC);
    // Only now are the UI components watched, so updateRealColorComponent does not run while the
    // printed values are first being copied into the UI. The watches on the real components are
    // left in place, which keeps both directions working from here.
    if (!m_customHighlightColorDeclared) return;
    for (const ColorComponent& component : kColorComponents)
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(component.ui),
                                            OBSERVER_PRIORITY_FEATURE_SYNC);
}

// Catches the custom colour event for the two number features and hands every notification on to
// the base class, the caught ones included, because the base class does the dispatch that leads to
// onFeatureChange.
void UIColorHandler::ProcessNotification(const INotification& notification, unsigned priority) {
    if (const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        const int number = event->GetFeatureEnum();
        if (m_pFeatureServices && event->GetEventId().GetEventEnum() == EVENT_UPDATE_ZELOR_CUSTOM_COLOR &&
            (number == kCustomMappingColor || number == kCustomPrintingColor)) {
            // The parameter is a flag carried in a pointer and is not followed. Nonzero writes the
            // chosen number into the matching colour option; zero only marks the number as
            // specified and leaves the option alone.
            if (reinterpret_cast<std::intptr_t>(event->GetParam()) != 0)
                selectCustomColorValue(event->GetFeatureIdWithContext());
            else
                m_pFeatureServices->GetIntegerFeature(event->GetFeatureIdWithContext()).SetIsSpecified(true);
        }
    }
    UIRuleHandler::ProcessNotification(notification, priority);
}

void UIColorHandler::onFeatureChange(int instance, int change, int featureNumber,
                                     const FeatureIdWithContext& setting) {
    if (instance == SETTINGS_CAPABILITIES) {
        // Supported changes build up the UI features and need the integrators; state changes act
        // on live settings and need the feature services. Each branch checks the pointer its
        // helpers use without checking.
        if (change == FEAT_CHANGE_SUPPORTED_CHANGED) {
            if (!m_pIntegrators) return;
            // The branch is chosen by the setting the watch was made for; the reported feature
            // number serves only when the dispatcher has none. The collection handler still gets
            // the reported setting, since it must act in that context.
            const SettingIdWithContext* registered = m_pDispatching->GetOriginallyRegisteredSetting();
            const int watched = registered ? registered->GetSetting().GetFeatureEnum() : featureNumber;
            if (watched == FeatureIds::kHighlightMapColorCustomCol && !m_customHighlightColorDeclared) {
                declareCustomHighlightColor();
                m_customHighlightColorDeclared = true;
            } else if (watched == FeatureIds::kAdjustCustomColorCol) {
                onCustomColorAdjustmentSupported(setting);
            } else if (watched == FeatureIds::kColorDestinationProfileFront) {
                onDestinationProfileSupported();
            }
        } else if (change == FEAT_CHANGE_STATE_CHANGED && ComponentByReal(featureNumber) && m_pFeatureServices) {
            updateUIColorComponentState(setting);
        }
        return;
    }
    if (instance != SETTINGS_CURRENT) return;
    // The component tests come first because the two update methods dereference their table lookup
    // without a null check. The adjustments and intents are matched by number range, so
    // kRenderingIntentText is routed only if its number lies between those of images and graphics.
    if (ComponentByUI(featureNumber))
        updateRealColorComponent(setting);
    else if (ComponentByReal(featureNumber))
        updateUIColorComponent(setting);
    else if (featureNumber == FeatureIds::kHighlightColorant || featureNumber == FeatureIds::kHighlightMapColor)
        updateCustomColorNumber(setting);
    else if (featureNumber >= FeatureIds::kAdjustCyanRed && featureNumber <= FeatureIds::kAdjustYellowBlue)
        onColorAdjustmentChanged(setting);
    else if (featureNumber == FeatureIds::kColorSrgbCol || featureNumber == FeatureIds::kColorHsvCol)
        updateColorType(setting);
    else if (featureNumber >= FeatureIds::kRenderingIntentImages &&
             featureNumber <= FeatureIds::kRenderingIntentGraphics)
        onRenderingIntentChanged(ColorContextOf(setting));
}

// Must run once only, which the caller ensures with m_customHighlightColorDeclared. The eight
// features are declared first, since support, ranges and defaults all refer to them, and are then
// supported for the job and for page overrides alike.
void UIColorHandler::declareCustomHighlightColor() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    std::vector<FeatureId> features;
    for (const ColorComponent& component : kColorComponents)
        features.push_back(declarePrivateFeature(component.keyword, component.ui, AttributeValue::AVTE_INTEGER,
                                                 DDSE_DRIVER_DEFAULTS_IGNORES));
    features.push_back(declarePrivateFeature(u"zdrv-priv-ui-custom-mapping-color", kCustomMappingColor,
                                             AttributeValue::AVTE_INTEGER, DDSE_DRIVER_DEFAULTS_IGNORES));
    features.push_back(declarePrivateFeature(u"zdrv-priv-ui-custom-printing-color", kCustomPrintingColor,
                                             AttributeValue::AVTE_INTEGER, DDSE_DRIVER_DEFAULTS_IGNORES));
    capabilities.AddSupportedFeatures(FeatureIdWithContext(), features, true);
    capabilities.AddSupportedFeatures(atJob(FeatureIds::kPageOverrides), features, true);
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    // Ranges are in UI units, so hue runs from 0 to 360 here although its printed value goes up to
    // 36000. The default 0 lies in each range.
    for (const ColorComponent& component : kColorComponents) {
        capabilities.SetIntRange(atJob(component.ui), 0, component.highest);
        defaults.GetIntegerFeature(feature(component.ui)).SetValue(0);
    }
    // The lowest number allowed is also the default, as 0 would fall outside the range.
    for (int number : {kCustomMappingColor, kCustomPrintingColor}) {
        capabilities.SetIntRange(atJob(number), 12, 254);
        defaults.GetIntegerFeature(feature(number)).SetValue(12);
    }
}

// The option is supported and required in the collection that was reported, so each such
// collection has a choice. The default is the global adjustments, so the extra ones apply only
// after a change.
void UIColorHandler::onCustomColorAdjustmentSupported(const FeatureIdWithContext& collection) {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    capabilities.AddSupportedFeature(collection, feature(kMoreColorAdjustments), true);
    capabilities.AddRequiredFeature(collection, feature(kMoreColorAdjustments), true);
    capabilities.SetSupportedValues(inside(atJob(FeatureIds::kAdjustCustomColorCol), kMoreColorAdjustments),
                                    {value(kUseGlobalAdjustments), value(kUseMoreAdjustments)}, true);
    m_pIntegrators->GetDefaultSettings()
        .GetListOfFeatures(feature(FeatureIds::kAdjustCustomColorCol))
        .GetOptionFeature(feature(kMoreColorAdjustments))
        .SetValue(value(kUseGlobalAdjustments));
}

// The flag starts as true at both levels. That matters because onRenderingIntentChanged only ever
// sets it to false: true has to be there beforehand.
void UIColorHandler::onDestinationProfileSupported() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    for (const FeatureIdWithContext& context : {FeatureIdWithContext(), atJob(FeatureIds::kPageOverrides)}) {
        capabilities.AddSupportedFeature(context, feature(kSameRendering), true);
        capabilities.AddRequiredFeature(context, feature(kSameRendering), true);
    }
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    defaults.GetBooleanFeature(feature(kSameRendering)).SetValue(true);
    // A page override is a list item, so the default needs a path with an item index; the flag is
    // pushed below item 0.
    FeatureIdWithContext inPageOverride(feature(FeatureIds::kPageOverrides), ListOfValuesItemId(0));
    inPageOverride.PushFeature(feature(kSameRendering));
    defaults.GetBooleanFeature(inPageOverride).SetValue(true);
}

// The caller must have matched the component in the table. The target path is rebuilt from the
// context down: context, custom highlight collection, sRGB or HSV collection, component. Red 128
// is stored as 128 * 257 = 32896, hue 200 as 200 * 100 = 20000.
void UIColorHandler::updateRealColorComponent(const FeatureIdWithContext& component) {
    const ColorComponent& c = *ComponentByUI(component.GetFeatureId().GetFeatureEnum());
    int number = 0;
    if (!m_pFeatureServices->GetIntegerFeature(component).GetValue(number)) return;
    const FeatureIdWithContext real = inside(
        inside(inside(ColorContextOf(component), FeatureIds::kHighlightMapColorCustomCol), c.collection), c.real);
    m_pFeatureServices->GetIntegerFeature(real).SetValue(number * c.scale);
}

// The inverse of updateRealColorComponent, with the same precondition. A number written by that
// method divides back exactly, 32896 / 257 = 128, so the two directions agree. A value between two
// steps is rounded down: 40000 / 257 gives 155.
void UIColorHandler::updateUIColorComponent(const FeatureIdWithContext& component) {
    const ColorComponent& c = *ComponentByReal(component.GetFeatureId().GetFeatureEnum());
    int number = 0;
    if (!m_pFeatureServices->GetIntegerFeature(component).GetValue(number)) return;
    m_pFeatureServices->GetIntegerFeature(findUIColorContext(component, c.ui)).SetValue(number / c.scale);
}

// An empty context stands for the job; otherwise it is a page override or another enclosing path.
// The three intents are read beside each other in that context and compared by value number.
void UIColorHandler::onRenderingIntentChanged(const FeatureIdWithContext& context) {
    const int text = m_pFeatureServices->GetOptionFeature(inside(context, FeatureIds::kRenderingIntentText))
                         .GetValue()
                         .GetValueEnum();
    const int graphics = m_pFeatureServices->GetOptionFeature(inside(context, FeatureIds::kRenderingIntentGraphics))
                             .GetValue()
                             .GetValueEnum();
    const int images = m_pFeatureServices->GetOptionFeature(inside(context, FeatureIds::kRenderingIntentImages))
                           .GetValue()
                           .GetValueEnum();
    // Two comparisons cover all three pairs. Equal intents leave the flag untouched, so a false
    // set earlier is not undone here.
    if (text != graphics || graphics != images)
        m_pFeatureServices->GetBooleanFeature(inside(context, kSameRendering)).SetValue(false);
}

// Takes the number from the end of the option's display string: in "zelor-custom-color-12" the
// last dash is at index 18, so the text from index 19 on, "12", is used. Text that gives no number
// above zero leaves the number feature as it was.
void UIColorHandler::updateCustomColorNumber(const FeatureIdWithContext& option) {
    const CZString text = m_pFeatureServices->GetOptionFeature(option).GetValue().GetDisplayString();
    const int dash = text.ReverseFind(u'-');
    if (dash <= 0) return;
    const int number = Number(text.Mid(dash + 1)).GetIntValue(0.499999);
    if (number <= 0) return;
    // Only two options are routed here, so whatever is not the mapping colour is the printing
    // colour. selectCustomColorValue uses the same pairing in reverse, and the two must stay
    // matched.
    const int target = option.GetFeatureId().GetFeatureEnum() == FeatureIds::kHighlightMapColor ? kCustomMappingColor
                                                                                                : kCustomPrintingColor;
    m_pFeatureServices->GetIntegerFeature(inside(ColorContextOf(option), target)).SetValue(number);
}

void UIColorHandler::selectCustomColorValue(const FeatureIdWithContext& number) {
    int n = 0;
    if (!m_pFeatureServices->GetIntegerFeature(number).GetValue(n)) return;
    // The prefix has 19 characters and an int needs at most 11, so with the terminator 31 of the
    // 40 bytes are enough.
    char keyword[40];
    std::snprintf(keyword, sizeof keyword, "zelor-custom-color-%d", n);
    const int option = number.GetFeatureId().GetFeatureEnum() == kCustomMappingColor ? FeatureIds::kHighlightMapColor
                                                                                     : FeatureIds::kHighlightColorant;
    // The option lies in the same context as the number, so a choice made in a page override stays
    // there.
    m_pFeatureServices->GetOptionFeature(inside(ColorContextOf(number), option)).SetValue(CZString(keyword));
}

// Zero means no adjustment and does not touch the flag; any other number, negative ones included,
// clears it.
void UIColorHandler::onColorAdjustmentChanged(const FeatureIdWithContext& adjustment) {
    int number = 0;
    if (!m_pFeatureServices->GetIntegerFeature(adjustment).GetValue(number) || number == 0) return;
    m_pFeatureServices
        ->GetBooleanFeature(inside(ColorContextOf(adjustment), FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef))
        .SetValue(false);
}

void UIColorHandler::updateColorType(const FeatureIdWithContext& collection) {
    // Page overrides do not steer the colour type. What is left is the job or a temporary page
    // exception, and findUIColorContext tells those two apart.
    if (PathHolds(collection, FeatureIds::kPageOverrides)) return;
    // A collection that is not specified says nothing about which colour model is in use, so it
    // must not switch the type.
    if (!m_pFeatureServices->GetListOfFeatures(collection).IsSpecified()) return;
    const int wanted = collection.GetFeatureId().GetFeatureEnum() == FeatureIds::kColorSrgbCol
                           ? ValueIds::kZdrvPrivUiColorType_ZdrvPrivUiColorTypeSrgb
                           : ValueIds::kZdrvPrivUiColorType_ZdrvPrivUiColorTypeHsv;
    OptionFeatureRef type =
        m_pFeatureServices->GetOptionFeature(findUIColorContext(collection, FeatureIds::kZdrvPrivUiColorType));
    // Writing only on a difference avoids a needless change of the type when several notifications
    // arrive for the same collection.
    if (type.GetValue().GetValueEnum() != wanted) type.SetValue(value(wanted));
}

// Mirrors the printed component's enabled state in whether the UI copy is specified; the value
// itself is not changed.
void UIColorHandler::updateUIColorComponentState(const FeatureIdWithContext& component) {
    const ColorComponent& c = *ComponentByReal(component.GetFeatureId().GetFeatureEnum());
    std::unique_ptr<FeatureRef> real = m_pFeatureServices->GetFeature(component);
    std::unique_ptr<CapabilitiesNode> node = real ? real->GetCapabilities() : nullptr;
    // A component without a capabilities node counts as enabled, so its UI copy becomes specified.
    const bool disabled = node && node->GetInterpretedState().IsDisabled();
    m_pFeatureServices->GetIntegerFeature(findUIColorContext(component, c.ui)).SetIsSpecified(!disabled);
}

// Needed because the printed components lie several collections deep, while their UI partners sit
// directly in the page context. The path is copied piece by piece up to the container, item index
// included, and the UI feature is put below it: page override 2 / highlight collection / sRGB
// collection / red becomes page override 2 / UI red.
FeatureIdWithContext UIColorHandler::findUIColorContext(const FeatureIdWithContext& setting, int uiFeature) {
    std::vector<FeatureIdWithContext> components;
    setting.GetComponents(components);
    // Page overrides are searched for along the whole path before the temporary collection is
    // tried, and each attempt starts again from an empty path.
    for (int container : {FeatureIds::kPageOverrides, FeatureIds::kZdrvUiPageOverridesTempCol}) {
        FeatureIdWithContext path;
        for (const FeatureIdWithContext& component : components) {
            path.PushSettingIdWithContext(component);
            if (component.GetFeatureId().GetFeatureEnum() == container) return inside(path, uiFeature);
        }
    }
    return atJob(uiFeature);
}
