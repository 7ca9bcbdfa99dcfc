// The lists of catalogue popups on queues made from the shipped product
// data alone, each popup opened by its key as the catalogue tours open it:
// no shown combo box lists nothing or stands without a choice, a name the
// user types stands in a box beside its recently-used menu button, and a
// list of entries the user adds is a list box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinEdit.h"
#include "datamodel/ground/FeatureIds.h"

namespace catalogue_lists_test {

namespace {

using kqguitest::Narrow;

struct Family {
    const char* queue;
    int root;      // the controller family that chooses the printer root
    int document;  // and the document root, whose main catalogue all five share
};

// The test frame keeps the Caldris document root's slot for page records
// of its own, so Caldris's queue meets the shared main catalogue through
// the Ostrel root.
constexpr Family kFamilies[] = {
    {"OBYC", 8430, 8430}, {"DG48", 8431, 8431}, {"XALU", 8432, 8432}, {"PUKL", 8433, 8433}, {"VSJG", 8434, 8431}};

FeatureIdWithContext PathOf(std::initializer_list<const char16_t*> keywords) {
    FeatureIdWithContext path;
    for (const char16_t* keyword : keywords) path.PushFeature(FeatureId(CZString(keyword)));
    return path;
}

// The family's shipped queue and its root's catalogue, as the catalogue
// tours open them.
struct ShippedQueue {
    ShippedQueue(const Family& family, UIMode mode)
        : name(family.queue),
          queue((kqguitest::RegisterPrivateFeatures(), family.queue), nullptr, nullptr, 0, family.queue,
                kqrules::kFamilyProduct, mode),
          frame(queue.Queue().Model(), mode, mode == UI_MODE_PRINTER ? family.root : family.document, 1,
                &queue.Queue().Strings()) {}
    FeatureServices& Model() { return queue.Queue().Model(); }
    // Popup key opened by its key; look runs on the popup as shown, which
    // leaves its picture. False when the catalogue has no such popup.
    bool Open(DialogId key, const std::function<void(HWND)>& look) {
        const std::unique_ptr<UIContainerData> shown(frame.model.findPopupContainer(key));
        if (!shown) return false;
        const std::u16string title = shown->getTitle().c_str();
        frame.play(key, Model().GetFeatures(), title.c_str(), [&](HWND popup) {
            kqguitest::CaptureState(popup, name + "-" + std::to_string(key));
            look(popup);
        });
        return true;
    }
    std::string name;
    kqguitest::UIRuleQueue queue;
    kqguitest::Frame frame;
};

// The shown button captioned caption right of box, on its row, or null.
HWND ButtonBeside(HWND popup, HWND box, const char16_t* caption) {
    RECT edit{};
    GetWindowRect(box, &edit);
    for (HWND button : kqguitest::DescendantsOfClass(popup, u"Button")) {
        RECT at{};
        GetWindowRect(button, &at);
        if (IsWindowVisible(button) && kqguitest::WindowText(button) == caption && at.left >= edit.right &&
            at.top == edit.top)
            return button;
    }
    return nullptr;
}

}  // namespace

// The popups of a name the user types (a custom paper colour or type, a
// job, saved-job, form or ordered-stock name) on every family the main
// catalogue serves: no blank combo box; where the printer takes the name,
// the box shows it (or its placeholder, never a keyword) with the "..."
// button of its recently-used list beside it.
TEST(CatalogueLists, ANameIsTypedInABoxBesideItsRecentlyUsedList) {
    const struct {
        DialogId key;
        const char16_t* label;
        std::vector<DataModelIds::tagFeatureEnum> name;  // the feature the box holds
        const char16_t* placeholder;                     // its cue while no name is chosen
    } popups[] = {
        {57, u"Paper color", {FeatureIds::kMediaColor}, u"Not specified"},
        {58, u"Paper type", {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}, u"Not specified"},
        {67, u"Job name", {FeatureIds::kZdrvPrivUiJobName}, u"Document name"},
        {72, u"Name", {FeatureIds::kZdrvUiSaveName}, u"Document name"},
        {83, u"Name", {FeatureIds::kZdrvUiSaveName}, u"Document name"},
        {86, u"Form name", {FeatureIds::kZdrvUiFormSaveName}, u"Document name"},
        {124, u"Ordered stock", {FeatureIds::kZdrvPrivUiOrderedStock}, u"Not specified"},
    };
    int boxes = 0;
    for (const Family& family : kFamilies) {
        ShippedQueue queue(family, UI_MODE_DOCUMENT);
        for (const auto& popup : popups) {
            SCOPED_TRACE(std::string(family.queue) + " popup " + std::to_string(popup.key));
            FeatureIdWithContext name;
            for (const DataModelIds::tagFeatureEnum feature : popup.name) name.PushFeature(FeatureId(feature));
            const bool taken = queue.Model().IsFeatureSupported(name, true);
            std::string blank = "not shown";
            HWND box = nullptr;
            std::u16string shown;
            bool beside = false;
            ASSERT_TRUE(queue.Open(popup.key, [&](HWND window) {
                blank = kqguitest::BlankCombos(window);
                box = kqguitest::ControlBelow(window, popup.label, u"Edit");
                if (box != nullptr) {
                    shown = kqguitest::WindowText(box);
                    WCHAR cue[64] = {};
                    if (shown.empty() && SendMessageW(box, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 64))
                        shown = cue;
                    beside = ButtonBeside(window, box, u"...") != nullptr;
                }
            }));
            EXPECT_EQ(blank, "");
            if (!taken) continue;
            ++boxes;
            ASSERT_NE(box, nullptr) << "no box below " << Narrow(popup.label);
            EXPECT_EQ(Narrow(shown), Narrow(popup.placeholder));
            EXPECT_TRUE(beside) << "no recently-used button beside the box";
        }
    }
    EXPECT_GE(boxes, 25) << "the names the families' printers take";
}

// A job name typed into the box of the Job Name popup and confirmed with
// OK is the job's name, as the box shows it when the popup opens again.
TEST(CatalogueLists, AJobNameTypedInItsBoxIsKeptAfterOk) {
    ShippedQueue queue(kFamilies[0], UI_MODE_DOCUMENT);
    std::u16string reopened = u"not shown";
    ASSERT_TRUE(queue.Open(67, [&](HWND window) {
        HWND box = kqguitest::ControlBelow(window, u"Job name", u"Edit");
        ASSERT_NE(box, nullptr);
        PlatformClick(box);
        PlatformType(box, u"Quarterly");
        PlatformWaitForIdle(window, kqguitest::kUserWait);
        for (HWND button : kqguitest::DescendantsOfClass(window, u"Button"))
            if (IsWindowVisible(button) && kqguitest::WindowText(button) == u"OK") PlatformClick(button);
    }));
    const OptionFeatureRef name = queue.Model().GetOptionFeature(FeatureIdWithContext(FeatureId(FeatureIds::kZdrvPrivUiJobName)));
    EXPECT_EQ(Narrow(std::u16string(name.GetValue().GetDisplayString().c_str())), "Quarterly");
    ASSERT_TRUE(queue.Open(67, [&](HWND window) {
        if (HWND box = kqguitest::ControlBelow(window, u"Job name", u"Edit")) reopened = kqguitest::WindowText(box);
    }));
    EXPECT_EQ(Narrow(reopened), "Quarterly");
}

// The printer catalogue's special-features popup on every family: the
// active special features stand in a list box (empty until a code turns
// one on), not in a combo box that lists nothing.
TEST(CatalogueLists, TheActiveSpecialFeaturesStandInAListBox) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.queue);
        ShippedQueue queue(family, UI_MODE_PRINTER);
        std::string blank = "not shown";
        HWND list = nullptr;
        ASSERT_TRUE(queue.Open(163, [&](HWND window) {
            blank = kqguitest::BlankCombos(window);
            list = kqguitest::ControlBelow(window, u"Special features", u"ListBox");
        }));
        EXPECT_EQ(blank, "");
        EXPECT_NE(list, nullptr) << "no list of the active special features";
    }
}

// The accounting popups of the printer catalogue on the families whose
// printers offer job accounting: the accounting system's list shows the
// family's choices with the printer's default, "None", chosen.
TEST(CatalogueLists, TheAccountingPopupsShowTheFamiliesAccountingSystemChosen) {
    for (const Family& family : kFamilies) {
        ShippedQueue queue(family, UI_MODE_PRINTER);
        const bool offered = queue.Model().IsFeatureSupported(PathOf({u"job-accounting-system"}), true);
        for (const DialogId key : {158, 159, 160}) {
            SCOPED_TRACE(std::string(family.queue) + " popup " + std::to_string(key));
            std::string blank = "not shown";
            std::u16string chosen;
            int count = 0;
            ASSERT_TRUE(queue.Open(key, [&](HWND window) {
                blank = kqguitest::BlankCombos(window);
                if (HWND system = kqguitest::ControlBelow(window, u"Accounting system:", u"ComboBox")) {
                    chosen = kqguitest::ComboShown(system);
                    count = static_cast<int>(SendMessageW(system, CB_GETCOUNT, 0, 0));
                }
            }));
            EXPECT_EQ(blank, "");
            if (!offered) continue;
            EXPECT_EQ(Narrow(chosen), "None");
            EXPECT_GE(count, 2);
        }
    }
}

// The paper and covers dialogs each family's paper menu opens, on its
// shipped queue: no blank list; the paper colour lists the printer's
// colours after "Not specified", shown while none is chosen; the weight
// shows the printer's default among the weights it lists; with no cover,
// Quenta's disabled cover tray shows "Not specified".
TEST(CatalogueLists, ThePaperAndCoverDialogsShowTheFamilysChoices) {
    const struct {
        size_t family;  // in kFamilies
        DialogId paper;
        DialogId covers;  // 0: none
    } cases[] = {{0, 0, 143}, {1, 44, 145}, {2, 47, 0}, {3, 46, 147}, {4, 44, 145}};
    for (const auto& c : cases) {
        ShippedQueue queue(kFamilies[c.family], UI_MODE_DOCUMENT);
        SCOPED_TRACE(queue.name);
        if (c.paper != 0) {
            std::unique_ptr<const OptionCapability> colours =
                queue.Model().GetOptionFeature(PathOf({u"media-col", u"media-color"})).GetOptionCapabilities();
            ASSERT_NE(colours, nullptr);
            std::string blank = "not shown";
            std::u16string colour, weight;
            int count = 0, weights = 0;
            ASSERT_TRUE(queue.Open(c.paper, [&](HWND window) {
                blank = kqguitest::BlankCombos(window);
                if (HWND list = kqguitest::ControlBelow(window, u"Paper color", u"ComboBox")) {
                    colour = kqguitest::ComboShown(list);
                    count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
                }
                if (HWND list = kqguitest::ControlBelow(window, u"Paper weight", u"ComboBox")) {
                    weight = kqguitest::ComboShown(list);
                    weights = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
                }
            }));
            EXPECT_EQ(blank, "");
            EXPECT_EQ(Narrow(colour), "Not specified");
            EXPECT_GE(colours->GetNumberOfValues(), 2);
            EXPECT_EQ(count, colours->GetNumberOfValues() + 1);
            if (c.paper == 47) {
                EXPECT_TRUE(weight == u"75 g/m\u00b2") << Narrow(weight);
                EXPECT_GE(weights, 2);
            }
        }
        if (c.covers == 0) continue;
        std::string blank = "not shown";
        std::u16string cover, tray = u"not shown";
        bool trayEnabled = true;
        ASSERT_TRUE(queue.Open(c.covers, [&](HWND window) {
            blank = kqguitest::BlankCombos(window);
            if (HWND list = kqguitest::ControlBelow(window, u"Cover options", u"ComboBox"))
                cover = kqguitest::ComboShown(list);
            if (HWND list = kqguitest::ControlBelow(window, u"Paper tray", u"ComboBox")) {
                tray = kqguitest::ComboShown(list);
                trayEnabled = IsWindowEnabled(list) != FALSE;
            }
        }));
        EXPECT_EQ(blank, "");
        EXPECT_EQ(Narrow(cover), "No cover");
        if (c.covers == 143) {
            EXPECT_FALSE(trayEnabled);
            EXPECT_EQ(Narrow(tray), "Not specified");
        }
    }
}

}  // namespace catalogue_lists_test
