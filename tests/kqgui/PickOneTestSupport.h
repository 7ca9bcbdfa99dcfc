#pragma once
// What the pick-one molecules' tests share: a data model whose interpreted
// states a test sets (the feature's, its unspecified choice's, each
// option's), popups of tests/fixtures/pages/pick-one.txt run modally while
// a scripted user plays them, work run on the popup's thread through the
// frame molecule that ends each popup, and molecules made straight from a
// popup's definitions.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace kqguitest {

// Interpreted states by value; everything not set is enabled and shown.
class PickOneStates : public IStateInfoManager {
public:
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext&) const override {
        return std::make_shared<InterpretedState>(feature);
    }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return std::make_shared<InterpretedState>(unspecified);
    }
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>& values,
                                   std::vector<InterpretedState>& states, bool, CZString* infoText,
                                   CZString* cbrText) const override {
        for (const ValueId& value : values) {
            auto found = options.find(value.GetValueEnum());
            states.push_back(found != options.end() ? found->second : Enabled());
            if (found == options.end()) continue;
            if (infoText != nullptr && found->second.HasInfoBtnMsg()) *infoText += found->second.GetInfoBtnMsg();
            if (cbrText != nullptr && found->second.HasCbrBtnMsg()) *cbrText += found->second.GetCbrBtnMsg();
        }
        return 0;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}

    static InterpretedState Enabled() { return InterpretedState(false, CZString(), CZString()); }
    static InterpretedState Disabled() { return InterpretedState(true, CZString(), CZString()); }
    static InterpretedState Messages(const char16_t* info, const char16_t* restriction, bool disabled = false) {
        return InterpretedState(disabled, CZString(info), CZString(restriction));
    }
    static InterpretedState Hidden() {
        return InterpretedState(false, false, true, CZString(), CZString(), 0);
    }

    InterpretedState feature = Enabled();
    InterpretedState unspecified = Enabled();
    std::map<int, InterpretedState> options;
};

class PickOneFeatures : public FrameFeatureServices {
public:
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &states; }
    // Supports the feature with these values offered.
    void Offer(int feature, std::initializer_list<int> values) {
        Support(feature);
        GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), Numbered(feature).GetFeatureId(), true);
        std::vector<ValueId> offered;
        for (int value : values) offered.push_back(ValueId(static_cast<DataModelIds::tagValueEnum>(value)));
        GetCapabilitiesRef().SetSupportedValues(Numbered(feature), offered, false);
    }
    void Set(int feature, int value) {
        GetOptionFeature(Numbered(feature)).SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(value)));
    }
    int Get(int feature) {
        ValueId value;
        GetOptionFeature(Numbered(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return value.GetValueEnum();
    }
    PickOneStates states;
};

// The texts of a combo or list box's entries, read as the user sees them.
inline std::vector<std::string> EntriesOf(HWND list) {
    WCHAR name[16] = {};
    GetClassNameW(list, name, 16);
    const bool combo = CZString(name).CompareNoCase(u"ComboBox") == 0;
    std::vector<std::string> out;
    const int count = static_cast<int>(SendMessageW(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        WCHAR text[128] = {};
        SendMessageW(list, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(Narrow(std::u16string(text)));
    }
    return out;
}

// The index of the combo box's entry standing for value, -1 when none.
inline int EntryOfValue(HWND combo, int value) {
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto* item = reinterpret_cast<const UIComboListItem*>(SendMessageW(combo, CB_GETITEMDATA, i, 0));
        if (item != nullptr && item->value == value) return i;
    }
    return -1;
}

inline int SelectionOf(HWND list) {
    WCHAR name[16] = {};
    GetClassNameW(list, name, 16);
    const bool combo = CZString(name).CompareNoCase(u"ComboBox") == 0;
    return static_cast<int>(SendMessageW(list, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

class PickOneTest : public ::testing::Test {
protected:
    static constexpr DWORD kWait = 5000;
    static constexpr int kSides = FeatureIds::kSides;
    static constexpr int kOneSided = ValueIds::kSides_OneSided,
                         kLongEdge = ValueIds::kSides_TwoSidedLongEdge,
                         kShortEdge = ValueIds::kSides_TwoSidedShortEdge;

    // The popup's definitions.
    std::unique_ptr<UIContainerData> Definitions(DialogId id) { return root.makePopup(id); }

    // Runs popup id while play acts on it from the user thread; then OK.
    void Play(DialogId id, const std::function<void(HWND popup)>& play, bool confirm = true) {
        std::unique_ptr<UIContainerData> popup = Definitions(id);
        ASSERT_TRUE(popup);
        FrameBehaviourOf(*popup->getColumns().at(0)->getMolecules().back()).onInitialize =
            [this](FrameMolecule& molecule) { m_frame = &molecule; };
        PlatformScriptedUser user([&] {
            CZString title;
            title.Format(u"Popup %d", id);
            HWND window = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kWait);
            ASSERT_NE(window, nullptr) << id;
            ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
            play(window);
            PlatformWaitForIdle(window, kWait);
            PostMessageW(window, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
        });
        frame.launcher.launchDialog(id, features.GetFeatures(), nullptr, false);
        EXPECT_EQ(user.Finish(), "");
    }
    // From the user thread: work on the popup's thread.
    void OnUIThread(HWND popup, const std::function<void()>& work) { FrameMolecule::OnUIThread(popup, work); }
    // The popup's molecule at index (its frame molecule's container).
    template <class Molecule>
    Molecule* MoleculeOf(size_t index) {
        return m_frame != nullptr ? dynamic_cast<Molecule*>(m_frame->container()->getMolecules().at(index)) : nullptr;
    }
    static HWND Find(HWND popup, const char16_t* className, int skip = 0) {
        HWND found = nullptr;
        do {
            found = FindWindowExW(popup, found, className, nullptr);
        } while (found != nullptr && skip-- > 0);
        return found;
    }
    // A molecule made from the popup's molecule definition at index, outside
    // any window, as the factory makes it.
    template <class Molecule>
    std::unique_ptr<Molecule> Make(UIContainerData& popup, size_t index) {
        _UIMoleculeInitStruct init{popup.getColumns().at(0)->getMolecules().at(index),
                                   &allocator,
                                   &frame.events,
                                   &frame.services,
                                   &updater,
                                   &features,
                                   &frame.strings,
                                   &frame.product,
                                   features.GetFeatures(),
                                   nullptr};
        return std::make_unique<Molecule>(init);
    }

    ScopedFrameCreator creator;
    RecordingFixtureRoot root{"pick-one"};
    PickOneFeatures features;
    Frame frame{features};
    IDataUpdater updater{features};
    UIControlIdAllocator allocator{500};
    FrameMolecule* m_frame = nullptr;
};

}  // namespace kqguitest
