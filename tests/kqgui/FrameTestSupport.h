#pragma once
// What the tests of the event processor, the popups and the pages share: the
// UI-private features they read (registered in this thread's dictionary as
// the UI data source registers them), feature paths and values by name, the
// printer name, and a data model whose feature support a test decides.
#include <initializer_list>
#include <set>
#include <string>
#include "uicomponent/UIPrivateFeatureIds.h"
#include "datamodel/datamodeldll/DataModelDictionaries.h"
#include "datamodel/datamodeldll/FeatureRef.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace kqguitest {

// Registers the private features once per thread, each shaped like a
// data-model feature of the same syntax.
inline void RegisterPrivateFeatures() {
    static thread_local bool done = false;
    if (done) return;
    done = true;
    struct Row {
        int feature;
        const char16_t* name;
        int shapedLike;
    };
    const Row rows[] = {{UIPrivateFeatureIds::kOkToClose, u"zdrv-priv-ui-ok-to-close", 38},
                        {UIPrivateFeatureIds::kDoNotShowAgain, u"zdrv-priv-ui-do-not-show-again", 38},
                        {UIPrivateFeatureIds::kSavedSettingString, u"zdrv-priv-ui-saved-setting-string", 39},
                        {UIPrivateFeatureIds::kPrintWithPasscode, u"zdrv-priv-print-with-passcode", 638},
                        {UIPrivateFeatureIds::kTabMargin, u"zdrv-priv-ui-tab-margin", 36}};
    FeatureDictionaryInterface& dictionary = DataModelDictionaries::GetFeatureDictionaryForChange();
    for (const Row& row : rows) {
        const FeatureDictionaryRow* like =
            dictionary.FindFeature(static_cast<DataModelIds::tagFeatureEnum>(row.shapedLike));
        NewFeatureRow added;
        added.feature = static_cast<DataModelIds::tagFeatureEnum>(row.feature);
        added.syntax = like->GetSyntax();
        for (int p = 0; p < FeatureDictionaryRow::PROP_COUNT; ++p) {
            added.properties[p] = like->GetProperty(static_cast<FeatureDictionaryRow::PropertyEnum>(p));
        }
        added.cpssSyntax = like->GetCpssSyntax();
        added.name = CZString(row.name);
        added.displayString = added.name;
        dictionary.AddNewEntry(added);
    }
}

inline FeatureIdWithContext Path(std::initializer_list<const char16_t*> names) {
    FeatureIdWithContext path;
    for (const char16_t* name : names) path.PushFeature(FeatureId(CZString(name)));
    return path;
}

inline FeatureIdWithContext Numbered(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

inline ValueId Value(const char16_t* feature, const char16_t* keyword) {
    return ValueId(FeatureId(CZString(feature)), CZString(keyword));
}

// The test data model, with the features a test names counted as supported.
class FrameFeatureServices : public kqcoretest::TestFeatureServices {
public:
    FrameFeatureServices() { RegisterPrivateFeatures(); }
    bool IsFeatureSupported(const FeatureIdWithContext& feature, bool) override {
        return supported.count(feature.GetFeatureId().GetFeatureEnum()) != 0;
    }
    void Support(const char16_t* name) { supported.insert(FeatureId(CZString(name)).GetFeatureEnum()); }
    void Support(int feature) { supported.insert(static_cast<DataModelIds::tagFeatureEnum>(feature)); }
    void SetOption(const char16_t* feature, const char16_t* keyword) {
        GetOptionFeature(Path({feature})).SetValue(Value(feature, keyword));
    }
    void SetPrinterName(const char16_t* name) {
        GetOptionFeature(Path({u"zdrv-printer-name"})).SetValue(CZString(name));
    }
    bool Boolean(int feature) {
        bool value = false;
        GetBooleanFeature(Numbered(feature)).GetValue(value);
        return value;
    }

    std::set<DataModelIds::tagFeatureEnum> supported;
};

}  // namespace kqguitest
