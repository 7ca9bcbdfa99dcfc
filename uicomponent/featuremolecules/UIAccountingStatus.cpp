#include "uicomponent/featuremolecules/UIAccountingStatus.h"

#include "uicomponent/framework/UIMoleculeNotices.h"
#include "uicomponent/molecules/UIStandardMoleculeSupport.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kAccountingOrderKey = 26017;
constexpr int kAskedWhenPrintingText = 36019;
constexpr int kRequiredNowText = 36020;
}  // namespace

namespace UIAccountingStatus {

FeatureIdWithContext TopLevel(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

int OptionValue(FeatureServices& services, int feature) {
    ValueId value;
    services.GetOptionFeature(TopLevel(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value.GetValueEnum();
}

bool PromptIsNever(FeatureServices& services) {
    return OptionValue(services, FeatureIds::kZdrvDevAccountingPromptOption) ==
           ValueIds::kZdrvDevAccountingPromptOption_Never;
}

bool IsRequired(FeatureServices& services, int feature) {
    switch (feature) {
        case FeatureIds::kZdrvJobAccountingUserId: return PromptIsNever(services);
        case FeatureIds::kZdrvJobAccountId:
            if (OptionValue(services, FeatureIds::kJobAccountingSystem) == ValueIds::kJobAccountingSystem_Standard) {
                return PromptIsNever(services) && OptionValue(services, FeatureIds::kJobAccountType) !=
                                                      ValueIds::kJobAccountType_DefaultGroupAccount;
            }
            return PromptIsNever(services);
        default:
            return false;
    }
}

bool AcceptsPromptedEntry(FeatureServices& services, const FeatureIdWithContext& bound, const CZString& text) {
    if (text.IsEmpty() || !text.IsBlank()) return true;
    std::unique_ptr<CapabilitiesNode> node = UIStandardMolecules::CapabilitiesOf(services, bound);
    return node && node->GetInterpretedState().IsDisabled();
}

UITextControl* MakeStatusLabel(HWND dialog, int id, UIServices& services, HFONT font, HFONT boldFont, int x, int y,
                               int width) {
    return new UITextControl(dialog, id, services, font, boldFont, POINT{x + width - 80, y}, SIZE{80, 8}, true,
                             SS_RIGHT);
}

void SetStatusText(UITextControl* label, bool required) {
    if (label == nullptr) return;
    label->ITextControl::setText(TextResourceLoader::LoadStringW(required ? kRequiredNowText : kAskedWhenPrintingText));
}

void Watch(FeatureServices& services, IObserver& observer, std::initializer_list<int> features, bool watch) {
    for (int feature : features) {
        if (watch) {
            services.RegisterObserver(observer, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), TopLevel(feature),
                                      kAccountingOrderKey);
        } else {
            services.UnregisterObserver(observer, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                        TopLevel(feature), kAccountingOrderKey);
        }
    }
}

int CountChanges(const INotification& notification, std::initializer_list<int> features) {
    int count = 0;
    UIMoleculeNotices::ForEachFeatureChange(notification, [&](const FeatureChangeNotification& change) {
        if (!UIMoleculeNotices::IsChange(change, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY)) return;
        for (int feature : features) {
            if (change.GetSettingIdWithContext() == TopLevel(feature)) ++count;
        }
    });
    return count;
}

}  // namespace UIAccountingStatus
