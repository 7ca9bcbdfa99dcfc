#pragma once
// What the tests of the edit, editable-list and image molecules share: a
// test data model whose features' states a test sets, popups of a fixture
// page file opened through the event processor with a scripted user, the
// popup's molecules reached on the UI thread through the frame molecule
// (type 16) each popup holds first, and window texts and rectangles.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "uicomponent/ground/UIDllMain.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/DibWriter.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinResource.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinUser.h"

namespace kqguitest {

// Every feature enabled unless a test gives it a state.
class MoleculeStates : public IStateInfoManager {
public:
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext& feature) const override {
        const auto found = states.find(feature.GetFeatureId().GetFeatureEnum());
        return std::make_shared<InterpretedState>(found != states.end() ? found->second
                                                                        : InterpretedState(false, CZString(), CZString()));
    }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return nullptr;
    }
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>&,
                                   std::vector<InterpretedState>&, bool, CZString*, CZString*) const override {
        return InterpretedState::NOT_CONSTRAINED_PRIORITY;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}
    void Set(const char16_t* feature, bool disabled, bool cleared, bool hidden) {
        states.erase(FeatureId(CZString(feature)).GetFeatureEnum());
        states.emplace(FeatureId(CZString(feature)).GetFeatureEnum(),
                       InterpretedState(disabled, cleared, hidden, CZString(), CZString(),
                                        InterpretedState::NOT_CONSTRAINED_PRIORITY));
    }
    std::map<DataModelIds::tagFeatureEnum, InterpretedState> states;
};

class StatefulFrameFeatureServices : public FrameFeatureServices {
public:
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &states; }
    MoleculeStates states;
};

// A plain picture of one colour (0xRRGGBB) as the library's resource id: a
// picture file ("BINARY", image types 0 and 100 to 102), or a bitmap of
// RT_BITMAP for bitmap buttons.
inline void RegisterPicture(int id, unsigned rgb, int width, int height, bool bitmapResource = false) {
    kqtest::DibShape shape;
    shape.width = width;
    shape.height = height;
    shape.pixels.assign(static_cast<size_t>(width) * height, rgb);
    // The platform keeps the bytes, not a copy.
    static std::map<int, std::vector<BYTE>> kept;
    std::vector<BYTE>& bmp = kept[id];
    bmp = bitmapResource ? kqtest::Dib(shape) : kqtest::BmpFile(shape);
    PlatformRegisterResource(GetUIDllModuleHandle(), MAKEINTRESOURCEW(id), bitmapResource ? RT_BITMAP : u"BINARY", bmp.data(),
                             static_cast<DWORD>(bmp.size()));
}

// The window's rectangle in its parent's client pixels.
inline RECT RectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Popups of a fixture file, opened by the event processor over the test
// data model while a scripted user plays.
class MoleculePopups {
public:
    static constexpr DWORD kWait = 5000;
    explicit MoleculePopups(const char* fixture) : root(fixture) {}

    // Opens popup id (titled "<prefix> <id>"); the user runs act on it and
    // then confirms (OK) or cancels unless act closed it. True when confirmed.
    bool Play(const char16_t* prefix, DialogId id, bool confirm, const std::function<void(HWND)>& act) {
        root.popupBehaviour(id).onInitialize = [this](FrameMolecule& molecule) {
            container = molecule.container();
            if (beforeInitialize) beforeInitialize();
        };
        PlatformScriptedUser user([&] {
            CZString title;
            title.Format(u"%s %d", prefix, id);
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kWait);
            ASSERT_NE(popup, nullptr) << id;
            PlatformWaitForIdle(popup, kWait);
            current = popup;
            if (act) act(popup);
            if (IsWindow(popup)) PostMessageW(popup, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
        });
        const bool answer = frame.events.displayDialog(id, features.GetFeatures(), nullptr);
        EXPECT_EQ(user.Finish(), "");
        container = nullptr;
        return answer;
    }
    // Runs work on the UI thread of the popup now open.
    void OnUI(const std::function<void()>& work) const {
        FrameMolecule::OnUIThread(current, work);
        PlatformWaitForIdle(current, kWait);
    }
    // Molecule index of the popup (0 is the frame molecule), on the UI thread.
    template <class Molecule>
    Molecule& At(size_t index) const {
        return dynamic_cast<Molecule&>(*container->getMolecules().at(index));
    }
    static HWND Control(HWND popup, int id) { return PlatformWaitForWindow(popup, nullptr, nullptr, id, kWait); }

    ScopedFrameCreator creator;
    RecordingFixtureRoot root;
    StatefulFrameFeatureServices features;
    Frame frame{features};
    UIMoleculeContainer* container = nullptr;
    HWND current = nullptr;
    // Runs on the UI thread before the popup's other molecules make their
    // controls (the frame molecule is initialised first).
    std::function<void()> beforeInitialize;
};

}  // namespace kqguitest
