#pragma once
// What the natural-language colour page's tests share: a printer that
// offers the natural-language adjustments, per-object colour adjustments and
// a colour correction, a UI frame (launcher, event processor, string
// generator) over a real populated data model with the page file
// tests/fixtures/pages/nl-colour.txt as its root, the summary molecule in
// its factory row (type 15, whose row the summary boxes fill), work run on
// the UI thread from the user's, and the page's stored phrases.
#include <functional>
#include <string>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "environment/ProductData.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/support/UIRuleRig.h"
#include "platform/controls/WinListBox.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/summaries/UISummaryMolecule.h"
#include "datamodel/ground/FeatureIds.h"

namespace kqguitest {

enum NaturalLanguageIds : int {
    kNlCollection = FeatureIds::kNaturalLanguageAdjustmentCol,
    kNlVersion = FeatureIds::kNaturalLanguageAdjustmentVersion,
    kNlPhrases = FeatureIds::kNaturalLanguageAdjustmentString,
    kNlModifier = 2257,
    kNlColors = 2258,
    kNlMagnitude = 2259,
    kNlAdjustment = 2260,
    kNlMoveUpEnabled = 2262,
    kNlMoveDownEnabled = 2264,
    kNlDeleteEnabled = 2266,
    kNlSelectionCount = 2271,
    kCustomAdjustments = FeatureIds::kAdjustCustomColorCol,
    kColorCorrection = FeatureIds::kZdrvColorOutputCorrection,
    kMoreAdjustments = 2319,
};

// The printer's colour capabilities: the natural-language adjustments, the
// per-object adjustment items (object type, spot emulation, source spaces,
// lightness) and the colour correction.
inline void DeclareColourPrinter(ICapabilitiesIntegrator& caps) {
    caps.AddSupportedFeatures(FeatureIdWithContext(),
                              {UIRuleRig::F(kNlCollection), UIRuleRig::F(kCustomAdjustments),
                               UIRuleRig::F(kColorCorrection), UIRuleRig::F(FeatureIds::kAdjustLightness)},
                              true);
    caps.AddSupportedFeatures(UIRuleRig::Job(kNlCollection), {UIRuleRig::F(kNlVersion), UIRuleRig::F(kNlPhrases)},
                              true);
    caps.SetSupportedValues(UIRuleRig::Job(kColorCorrection), {UIRuleRig::V(6012), UIRuleRig::V(6087)}, false);
    caps.SetIntRange(UIRuleRig::Job(FeatureIds::kAdjustLightness), -100, 100);
    const FeatureIdWithContext items = UIRuleRig::Job(kCustomAdjustments);
    caps.AddSupportedFeatures(
        items,
        {UIRuleRig::F(FeatureIds::kCustomObjectType), UIRuleRig::F(FeatureIds::kCustomSpotEmulation),
         UIRuleRig::F(FeatureIds::kCustomSourceSpace), UIRuleRig::F(FeatureIds::kAdjustLightness)},
        true);
    caps.SetSupportedValues(UIRuleRig::Path({kCustomAdjustments, FeatureIds::kCustomObjectType}),
                            {UIRuleRig::V(9635), UIRuleRig::V(9636)}, false);
    caps.SetSupportedValues(UIRuleRig::Path({kCustomAdjustments, FeatureIds::kCustomSpotEmulation}),
                            {UIRuleRig::V(9640), UIRuleRig::V(9641)}, false);
    caps.SetSupportedValues(UIRuleRig::Path({kCustomAdjustments, FeatureIds::kCustomSourceSpace}),
                            {UIRuleRig::V(9645), UIRuleRig::V(9646), UIRuleRig::V(9647), UIRuleRig::V(9648)}, false);
    caps.SetIntRange(UIRuleRig::Path({kCustomAdjustments, FeatureIds::kAdjustLightness}), -100, 100);
}

// Runs work sent from the user thread on the UI thread, for every page,
// sheet and popup of the frame's message manager.
class UIThreadRunner : public UIMessageHandler {
public:
    static constexpr UINT kRunOnUIThread = WM_APP + 71;
    bool handleMessage(const _UIWindowsMessage& message) override {
        if (message.message != kRunOnUIThread) return false;
        (*reinterpret_cast<const std::function<void()>*>(message.lParam))();
        message.result = 1;
        return true;
    }
    void dump() const override {}
    // From the user thread; window is a page or popup of the frame.
    static void Run(HWND window, const std::function<void()>& work) {
        SendMessageW(window, kRunOnUIThread, 0, reinterpret_cast<LPARAM>(&work));
    }
};

// A UI over a populated model: the page file "nl-colour" (or another)
// stands as the document root of the Caldris family.
struct ModelFrame {
    explicit ModelFrame(FeatureServices& features, const char* fixture = "nl-colour")
        : root(fixture),
          model(UI_MODE_DOCUMENT, 8434, 1),
          strings(features, nullptr, &product),
          launcher(&services, &messages, GetUIDllModuleHandle(), &features, &strings, &product, &model, nullptr,
                   UI_MODE_DOCUMENT),
          events(launcher, features, product, strings) {
        launcher.setEventProcessor(&events);
        messages.registerPageHandler(&runner);
        messages.registerDialogHandler(&runner);
    }
    ~ModelFrame() {
        messages.unregisterPageHandler(&runner);
        messages.unregisterDialogHandler(&runner);
    }
    ScopedFixtureRoot root;
    UIThreadRunner runner;
    UIData model;
    ProductData product;
    UIServices services;
    UIMessageManager messages;
    UIDataDrivenStringGenerator strings;
    UIPopupLauncher launcher;
    UIEventProcessor events;
};

inline FeatureIdWithContext PhrasesPath() { return UIRuleRig::Path({kNlCollection, kNlPhrases}); }

// The stored phrases, as UTF-8 text.
inline std::vector<std::string> StoredPhrases(FeatureServices& services) {
    std::vector<std::string> phrases;
    const ListOfValuesRef list = services.GetListOfValues(PhrasesPath());
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        CZString text;
        list.GetStringFeature(i).GetValue(text);
        std::string narrow;
        for (int c = 0; c < text.GetLength(); ++c) narrow.push_back(static_cast<char>(text[c]));
        phrases.push_back(narrow);
    }
    return phrases;
}

// Stores phrases as the list molecule would have (the collection marked).
inline void StorePhrases(FeatureServices& services, const std::vector<std::u16string>& phrases) {
    services.GetFeature(UIRuleRig::Job(kNlCollection))->SetIsSpecified(true);
    ListOfValuesRef list = services.GetListOfValues(PhrasesPath());
    for (const std::u16string& phrase : phrases) list.CreateStringFeature().SetValue(CZString(phrase.c_str()));
    list.SetIsSpecified(true);
}

// The list box's rows.
inline std::vector<std::u16string> ListRows(HWND list) {
    std::vector<std::u16string> rows;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        WCHAR text[512] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}

}  // namespace kqguitest
