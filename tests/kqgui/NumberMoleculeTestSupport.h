#pragma once
// What the tests of the number molecules share: a data model whose
// interpreted state a test sets, the popups of
// tests/fixtures/pages/numbers.txt opened by the launcher and played by the
// scripted user, and the container of the open popup, reached on its UI
// thread through the one-unit frame molecule each popup ends with.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinInput.h"

namespace kqguitest {

// Every feature in one interpreted state.
class OneStateInfo : public IStateInfoManager {
public:
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext&) const override {
        return std::make_shared<InterpretedState>(state);
    }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return nullptr;
    }
    // Every option enabled.
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>& values,
                                   std::vector<InterpretedState>& states, bool, CZString*, CZString*) const override {
        for (size_t i = 0; i < values.size(); ++i) states.emplace_back(false, CZString(), CZString());
        return 0;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}
    InterpretedState state{false, CZString(), CZString()};
};

class NumberFeatureServices : public FrameFeatureServices {
public:
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &states; }
    OneStateInfo states;
};

// A creator in the factory row of type for the scope's length (a molecule
// the fixtures need under a free type code).
class ScopedCreator {
public:
    ScopedCreator(int type, UIMoleculeCreator creator)
        : m_type(type), m_previous(UIMoleculeContainer::replaceCreator(type, creator)) {}
    ~ScopedCreator() { UIMoleculeContainer::replaceCreator(m_type, m_previous); }
    ScopedCreator(const ScopedCreator&) = delete;
    ScopedCreator& operator=(const ScopedCreator&) = delete;

private:
    int m_type;
    UIMoleculeCreator m_previous;
};

// The text of box replaced by text, typed; returns once the dialog is idle.
inline void Retype(HWND box, const char16_t* text) {
    PlatformClick(box);
    PlatformPressKey(box, VK_END);
    for (int i = 0; i < 12; ++i) PlatformPressKey(box, VK_BACK);
    if (*text != 0) PlatformType(box, text);
    PlatformWaitForIdle(GetParent(box), 5000);
}

class NumberPopupTest : public ::testing::Test {
protected:
    static constexpr DWORD kWait = 5000;

    NumberPopupTest() : NumberPopupTest("numbers") {}
    // The popups of another page file, captioned "Numbers <id>" as well.
    explicit NumberPopupTest(const char* pages) : root{pages} {}

    IntegerFeatureRef Integer(const char16_t* name) { return features.GetIntegerFeature(Path({name})); }
    int Stored(const char16_t* name) {
        int value = 0;
        Integer(name).GetValue(value);
        return value;
    }
    // Opens popup id ("Numbers <id>") with a user who does act on it and
    // then confirms.
    void Play(DialogId id, const std::function<void(HWND)>& act) {
        std::unique_ptr<UIContainerData> popup = root.UIRecordRoot::makePopup(id);
        ASSERT_TRUE(popup) << id;
        FrameBehaviourOf(*popup->getColumns().at(0)->getMolecules().back()).onInitialize =
            [this](FrameMolecule& frameMolecule) { container = frameMolecule.container(); };
        PlatformScriptedUser user([&] {
            CZString title;
            title.Format(u"Numbers %d", id);
            HWND window = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kWait);
            ASSERT_NE(window, nullptr) << id;
            PlatformWaitForIdle(window, kWait);
            act(window);
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(frame.launcher.launchDialog(id, features.GetFeatures(), nullptr, false));
        EXPECT_EQ(user.Finish(), "");
        container = nullptr;
    }
    // Runs work on the popup's UI thread.
    static void OnUI(HWND popup, const std::function<void()>& work) { FrameMolecule::OnUIThread(popup, work); }
    // The open popup's molecule index as a T (on the UI thread); a failure
    // of the test when it is none (what the UI thread throws is only shown).
    template <class T>
    T& MoleculeOf(size_t index) {
        T* molecule = container != nullptr && index < container->getMolecules().size()
                          ? dynamic_cast<T*>(container->getMolecules()[index])
                          : nullptr;
        if (molecule == nullptr) {
            ADD_FAILURE() << "the popup has no such molecule at " << index;
            throw std::logic_error("no such molecule");
        }
        return *molecule;
    }

    ScopedFrameCreator creator;
    RecordingFixtureRoot root;
    NumberFeatureServices features;
    Frame frame{features};
    EventRecorder validations{features, {DataModelIds::EVENT_DRIVER_UI_VALIDATE}};
    UIMoleculeContainer* container = nullptr;
};

}  // namespace kqguitest
