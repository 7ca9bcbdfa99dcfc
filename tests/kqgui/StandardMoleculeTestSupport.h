/*
 * Puts a fixture page's molecules in a live dialog and lets a test steer the data model they read.
 * A test sets states and policies on MoleculeFeatureServices, whose accessors hand out its own
 * public members, so the next query sees the change; AnnounceState is the push for subscribers.
 * MoleculePage gives those services to the container it builds, then Run holds the calling thread
 * in the modal loop while a second thread plays the user. Work on the popup or the model from that
 * second thread goes through OnUIThread, which blocks until the dialog's thread has done it.
 */
#pragma once
// What the standard-molecule tests share: a data model whose features a
// test makes supported, read-only, required, disabled, cleared or hidden
// (and tells the molecules so), and the molecules of one page of a fixture
// page file made by the real factory on a modal popup of template 101,
// laid out as a page lays them out, whose user a test plays from a second
// thread.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "uicomponent/framework/UIDialogProcedures.h"
#include "uicomponent/framework/UILayoutManager.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"

namespace kqguitest {

// Interpreted states by feature number; unconstrained for the others.
class StatesByFeature : public IStateInfoManager {
public:
    // The lookup uses the feature number alone, so a feature has the same state under whatever
    // parent it is asked for. The caller gets a fresh copy: a state already handed out does not
    // follow a later SetState.
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext& feature) const override {
        auto found = states.find(feature.GetFeatureId().GetFeatureEnum());
        return std::make_shared<InterpretedState>(found != states.end() ? found->second
                                                                        : InterpretedState(false, CZString(), CZString()));
    }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return nullptr;
    }
    // Every option unconstrained.
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>& values,
                                   std::vector<InterpretedState>& found, bool, CZString*, CZString*) const override {
        // assign drops what the vector held and sizes it to the values, so entry i answers for
        // value i; no values give an empty vector. The two text pointers are left unwritten.
        found.assign(values.size(), InterpretedState(false, CZString(), CZString()));
        return InterpretedState::NOT_CONSTRAINED_PRIORITY;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}
    std::map<int, InterpretedState> states;
};

// Matches on the feature number without its context and ignores the bool. Both sets start empty,
// so nothing is required or read-only until a test inserts a number.
class ChosenPolicies : public kqcoretest::NoCapabilityPolicies {
public:
    bool IsRequired(const FeatureIdWithContext& feature, bool) const override {
        return required.count(feature.GetFeatureId().GetFeatureEnum()) != 0;
    }
    bool IsReadOnly(const FeatureIdWithContext& feature, bool) const override {
        return readOnly.count(feature.GetFeatureId().GetFeatureEnum()) != 0;
    }
    std::set<int> required;
    std::set<int> readOnly;
};

class MoleculeFeatureServices : public FrameFeatureServices {
public:
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &states; }
    const FeaturePolicies& GetFeaturePoliciesRef() const override { return chosen; }
    // Changes the stored state without telling anyone. Subscribers hear of it only when
    // AnnounceState follows, in that order, since the notification carries the feature and a
    // change id but not the new state.
    void SetState(int feature, bool disabled, bool cleared = false, bool hidden = false,
                  const CZString& info = CZString()) {
        // emplace leaves an existing entry as it is, so without this erase a second SetState for
        // the same feature would have no effect.
        states.states.erase(feature);
        states.states.emplace(feature, InterpretedState(disabled, cleared, hidden, info, CZString(),
                                                        InterpretedState::NOT_CONSTRAINED_PRIORITY));
    }
    // Tells the subscribers that the feature's state changed.
    void AnnounceState(int feature) {
        FeatureChangeObserverManager::SettingPtr setting(Numbered(feature).Clone().release());
        // Adding only queues the notification; NotifyObservers below delivers it.
        changes.AddNotification(SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES), setting,
                                FeatureChangeId(DataModelIds::FEAT_CHANGE_STATE_CHANGED));
        changes.NotifyObservers();
    }
    void Offer(int feature, std::initializer_list<int> values) {
        std::vector<ValueId> offered;
        for (int value : values) offered.push_back(ValueId(static_cast<DataModelIds::tagValueEnum>(value)));
        Support(feature);
        // The empty context makes the feature supported at the top level, and this comes before
        // its values are attached to it.
        GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), Numbered(feature).GetFeatureId(), true);
        GetCapabilitiesRef().SetSupportedValues(Numbered(feature), offered, false);
    }
    int Option(int feature) {
        ValueId value;
        // The success flag is dropped here, so a caller cannot tell an unset option from the
        // returned number alone; BooleanState keeps the flag and answers -1.
        GetOptionFeature(Numbered(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return static_cast<int>(value.GetValueEnum());
    }
    void SetOption(int feature, int value) {
        GetOptionFeature(Numbered(feature)).SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(value)));
    }
    // -1 without a value, else 0 or 1.
    int BooleanState(int feature) {
        bool value = false;
        if (!GetBooleanFeature(Numbered(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return -1;
        return value ? 1 : 0;
    }

    StatesByFeature states;
    ChosenPolicies chosen;
};

// The molecules of one fixture page on a modal popup: made by the factory,
// laid out from (0, 0), initialised and registered at WM_INITDIALOG; every
// later message is offered to them in order.
class MoleculePage : public UIMessageHandler {
public:
    // The lParam of this message is a pointer to a std::function, so it must be sent and never
    // posted: the function has to live until the handler has run it.
    static constexpr UINT kRunOnUIThread = WM_APP + 63;
    static constexpr DWORD kWait = 5000;

    MoleculePage(FeatureServices& features, const char* fixture, int page, std::u16string caption)
        : m_features(features), m_frame(features), m_root(FixturePages(fixture), 1), m_caption(std::move(caption)) {
        m_pages = m_root.makePages();
        for (auto& made : m_pages) {
            // m_page only points into m_pages, which owns the page, so m_pages must not change
            // afterwards.
            if (made->getId() == page) m_page = made.get();
        }
        if (m_page == nullptr) throw std::invalid_argument("no page " + std::to_string(page));
        m_manager.registerDialogHandler(this);
    }
    // The container is declared first and would otherwise be destroyed last, after the frame whose
    // strings, events, services and product it was given pointers to.
    ~MoleculePage() override { container.reset(); }

    // Builds the molecules (the factory asks each for its availability).
    UIMoleculeContainer& Build() {
        // A test may call Build itself to inspect the molecules without a popup; Run then uses
        // that container and builds one only if there is none.
        container = std::make_unique<UIMoleculeContainer>(&m_features, &m_frame.strings, &m_frame.events,
                                                          &m_frame.services, m_features.GetFeatures(),
                                                          &m_frame.product, 0);
        BuildFrom(*container, *m_page);
        UILayoutManager().layout(*container, false, 0, 0);
        return *container;
    }
    // Shows the popup until the user thread closes it; play runs on the user
    // thread with the popup settled.
    void Run(const std::function<void(HWND)>& play) {
        if (!container) Build();
        PlatformScriptedUser user([&] {
            // The popup is found by its caption, which handleMessage sets at WM_INITDIALOG, so the
            // caption should differ from that of other open dialogs.
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", m_caption.c_str(), -1, kWait);
            ASSERT_NE(popup, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
            play(popup);
            // EndDialog runs on the dialog's own thread. It is reached even when an ASSERT inside
            // play fails, because that returns from play only.
            OnUIThread(popup, [popup] { EndDialog(popup, IDOK); });
        });
        // Blocks until EndDialog. The routing block travels as the creation parameter, which ties
        // the dialog's messages to this object's manager.
        DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &DialogProcedure,
                        reinterpret_cast<LPARAM>(&m_block));
        EXPECT_EQ(user.Finish(), "");
    }
    static void OnUIThread(HWND popup, const std::function<void()>& work) {
        // SendMessageW returns only after the work has run, which keeps the reference valid and
        // lets the caller read results straight away.
        SendMessageW(popup, kRunOnUIThread, 0, reinterpret_cast<LPARAM>(&work));
    }
    // Returning true ends the handling of a message, so a molecule that takes it hides it from
    // those after it. WM_INITDIALOG uses the container unchecked because Run has built it before
    // the dialog opens.
    bool handleMessage(const _UIWindowsMessage& message) override {
        if (message.message == WM_INITDIALOG) {
            SetWindowTextW(message.hwnd, m_caption.c_str());
            m_frame.services.getDialogConversion().initDialogConversions(message.hwnd);
            // The page's size is in dialog units, and MapDialogRect turns it into pixels for this
            // dialog's font before the window is resized.
            RECT size{0, 0, m_page->getSize().first, m_page->getSize().second};
            MapDialogRect(message.hwnd, &size);
            SetWindowPos(message.hwnd, nullptr, 0, 0, size.right, size.bottom, SWP_NOMOVE | SWP_NOZORDER);
            container->initDialog(message, 0);
            container->registerMolecules();
            // Leaves before the loop below, since the molecules have already had this message
            // through initDialog.
            return false;
        }
        if (message.message == kRunOnUIThread) {
            (*reinterpret_cast<const std::function<void()>*>(message.lParam))();
            message.result = 1;
            return true;
        }
        // Unregisters the molecules but does not return, so they are still offered WM_DESTROY
        // itself.
        if (message.message == WM_DESTROY && container) container->unregisterMolecules();
        if (!container) return false;
        for (UIMolecule* molecule : container->getMolecules()) {
            if (molecule->handleMessage(message)) return true;
        }
        return false;
    }
    Frame& frame() { return m_frame; }

    std::unique_ptr<UIMoleculeContainer> container;

private:
    FeatureServices& m_features;
    Frame m_frame;
    UIRecordRoot m_root;
    std::vector<std::unique_ptr<UIContainerData>> m_pages;
    UIContainerData* m_page = nullptr;
    std::u16string m_caption;
    UIMessageManager m_manager;
    UIRoutingBlock m_block{&m_manager, 1};
};

// A control's rectangle in its parent's client area, in dialog units.
inline RECT UnitsOf(HWND control) {
    RECT pixels{};
    GetWindowRect(control, &pixels);
    // A count of 2 converts the rectangle as two points, from screen to parent coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&pixels), 2);
    // Mapping 4 by 8 units yields the dialog's base units in pixels. If that gives 6 by 13, a left
    // edge at 60 pixels is 60 * 4 / 6 = 40 units and a top at 26 is 26 * 8 / 13 = 16. Integer
    // division drops fractions, so 61 pixels also gives 40.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(GetParent(control), &unit);
    return RECT{pixels.left * 4 / unit.right, pixels.top * 8 / unit.bottom, pixels.right * 4 / unit.right,
                pixels.bottom * 8 / unit.bottom};
}

}  // namespace kqguitest
