// The per-object colour adjustment items over a data model
// populated with the UI sources: the item each popup finds or adds, what a
// confirmation with the global choice removes, and the popup launcher
// running popups 188 and 190 of tests/fixtures/pages/nl-colour.txt on their
// item, played by the scripted user.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "tests/kqgui/NaturalLanguageTestSupport.h"
#include "uicomponent/color/UIMoreColorAdjustmentsHandler.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinDialog.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_more_color_adjustments_handler_test {

namespace {

using namespace DataModelIds;
using namespace kqguitest;

// Stores a list of adjustment items in a populated data model, lets a popup's handler work on it
// and compares the list read back with the expected one. Item is the plain form used in both
// directions: Populate writes it into the model and ItemsOf reads it out again. The first tests
// call the handler directly, and the later ones run the whole popup through the launcher while a
// scripted user acts on it. Populate has to come first, because it also starts the transaction
// recording that cancelling and undoing depend on.
constexpr DWORD kWait = 5000;
constexpr int kGlobal = 20312, kMore = 20313;

// An item: object type, spot emulation, source spaces, choice (0: none set).
struct Item {
    int objectType;
    int spotEmulation;
    std::vector<int> sourceSpaces;
    int choice;
    // The source spaces are compared in order, so an item holding the same spaces in another order
    // is a different item. This pins the order in which a spot popup fills in its four spaces.
    bool operator==(const Item& other) const {
        return objectType == other.objectType && spotEmulation == other.spotEmulation &&
               sourceSpaces == other.sourceSpaces && choice == other.choice;
    }
};

// The test library finds this operator through the namespace of Item and uses it to print the
// lists when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Item& item) {
    out << "{" << item.objectType << ", " << item.spotEmulation << ", [";
    for (int space : item.sourceSpaces) out << space << " ";
    return out << "], " << item.choice << "}";
}

// A member may be without a value, as Populate leaves the choice unset for 0. The read therefore
// asks for no assertion, and the number is taken from value whether or not GetValue found
// something.
int OptionOf(const ListOfFeaturesRef& item, int member) {
    ValueId value;
    item.GetOptionFeature(UIRuleRig::F(member)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value.GetValueEnum();
}

Item ItemOf(const ListOfFeaturesRef& item) {
    Item read{OptionOf(item, FeatureIds::kCustomObjectType),
              OptionOf(item, FeatureIds::kCustomSpotEmulation),
              {},
              OptionOf(item, kMoreAdjustments)};
    // The source spaces are a list inside the item, unlike the three single options above, so they
    // are appended one by one in the model's order.
    const ListOfValuesRef spaces = item.GetListOfValues(UIRuleRig::F(FeatureIds::kCustomSourceSpace));
    for (unsigned i = 0; i < spaces.GetNumItems(); ++i)
        read.sourceSpaces.push_back(spaces.GetOptionFeature(i).GetValue().GetValueEnum());
    return read;
}

// The colour printer, its stored items ("adjust-custom-color-col" marked
// specified or not: an unspecified list shows its default item), the model
// populated.
void Populate(UIRuleRig& rig, const std::vector<Item>& items, bool specified = true) {
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) { DeclareColourPrinter(caps); };
    // The items are captured by value because the callback stays in rig.printer after this
    // function has returned, when the caller's list may be gone.
    rig.printer.store = [items, specified](FeatureServices& services) {
        ListOfValuesRef list = services.GetListOfValues(UIRuleRig::Job(kCustomAdjustments));
        // Whatever the list held before is dropped, so the index of a stored item in the model
        // equals its index in items. The tests rely on this when they expect a popup to find item
        // 0, 1 or 2.
        list.DeleteAllItems();
        for (const Item& wanted : items) {
            ListOfFeaturesRef item = list.CreateListOfFeatures();
            item.GetListOfValues(UIRuleRig::F(FeatureIds::kCustomObjectType))
                .CreateOptionFeature()
                .SetValue(UIRuleRig::V(wanted.objectType));
            item.GetOptionFeature(UIRuleRig::F(FeatureIds::kCustomSpotEmulation))
                .SetValue(UIRuleRig::V(wanted.spotEmulation));
            ListOfValuesRef spaces = item.GetListOfValues(UIRuleRig::F(FeatureIds::kCustomSourceSpace));
            for (int space : wanted.sourceSpaces) spaces.CreateOptionFeature().SetValue(UIRuleRig::V(space));
            if (wanted.choice != 0) item.GetOptionFeature(UIRuleRig::F(kMoreAdjustments)).SetValue(UIRuleRig::V(wanted.choice));
        }
        // An empty list is marked specified whatever the caller passes, so specified = false has
        // an effect only together with at least one item.
        list.SetIsSpecified(specified || items.empty());
    };
    rig.Populate();
    // As the UI manager does before it shows anything: popups can be undone.
    rig.Services().RecordTransactions();
}

ListOfValuesRef ListOf(UIRuleRig& rig) { return rig.Services().GetListOfValues(UIRuleRig::Job(kCustomAdjustments)); }

std::vector<Item> ItemsOf(UIRuleRig& rig) {
    std::vector<Item> items;
    const ListOfValuesRef list = ListOf(rig);
    for (unsigned i = 0; i < list.GetNumItems(); ++i) items.push_back(ItemOf(list.GetListOfFeatures(i)));
    return items;
}

class MoreColorAdjustmentsTest : public ::testing::Test {
protected:
    // The member hides the free function of the same name, so the call has to be qualified with
    // the namespace. Without it the name would resolve to this member.
    void Populate(const std::vector<Item>& items = {}, bool specified = true) { ui_more_color_adjustments_handler_test::Populate(rig, items, specified); }
    ListOfValuesRef List() { return ListOf(rig); }
    std::vector<Item> Items() { return ItemsOf(rig); }

    UIRuleRig rig;
};

// ---- The items the popups find and add ----

TEST_F(MoreColorAdjustmentsTest, EachPopupFindsTheFirstItemOfItsCombinationOrAddsOne) {
    const Item textRgb{ValueIds::kCustomObjectType_TextAndGraphics,
                       ValueIds::kCustomSpotEmulation_No,
                       {ValueIds::kCustomSourceSpace_Rgb},
                       kGlobal};
    const Item textSpotCie{ValueIds::kCustomObjectType_TextAndGraphics,
                           ValueIds::kCustomSpotEmulation_Yes,
                           {ValueIds::kCustomSourceSpace_Cie},
                           kGlobal};
    const Item imagesCmyk{ValueIds::kCustomObjectType_Images,
                          ValueIds::kCustomSpotEmulation_No,
                          {ValueIds::kCustomSourceSpace_Cmyk},
                          kGlobal};
    struct Case {
        DialogId popup;
        std::vector<Item> before;
        int found;  // -1: a new item, appended
        // What the item must look like after getAdjustmentItem. A found item is switched to kMore,
        // while a new one starts with kGlobal: popup 195 finds textRgb at index 0 and its choice
        // goes from kGlobal to kMore.
        Item edited;
    };
    // Three different combinations at indexes 0, 1 and 2, so the index a row expects tells which
    // of them was matched.
    const std::vector<Item> all{textRgb, textSpotCie, imagesCmyk};
    // The spot popups 190, 191, 199 and 200 match without regard to the source space, and a new
    // spot item gets all four spaces; the others use exactly one. Popup 199 starts from imagesCmyk
    // alone, because textSpotCie in the full list would already match it and nothing would be
    // added.
    const Case cases[] = {
        {188,
         {},
         -1,
         {ValueIds::kCustomObjectType_TextAndGraphics,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Rgb},
          kGlobal}},
        {195,
         all,
         0,
         {ValueIds::kCustomObjectType_TextAndGraphics,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Rgb},
          kMore}},
        {192,
         all,
         -1,
         {ValueIds::kCustomObjectType_TextAndGraphics,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Cmyk},
          kGlobal}},
        {197,
         all,
         -1,
         {ValueIds::kCustomObjectType_TextAndGraphics,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Cmyk},
          kGlobal}},
        {190,
         all,
         1,
         {ValueIds::kCustomObjectType_TextAndGraphics,
          ValueIds::kCustomSpotEmulation_Yes,
          {ValueIds::kCustomSourceSpace_Cie},
          kMore}},
        {199,
         {imagesCmyk},
         -1,
         {ValueIds::kCustomObjectType_TextAndGraphics,
          ValueIds::kCustomSpotEmulation_Yes,
          {ValueIds::kCustomSourceSpace_Monochrome, ValueIds::kCustomSourceSpace_Rgb, ValueIds::kCustomSourceSpace_Cmyk,
           ValueIds::kCustomSourceSpace_Cie},
          kGlobal}},
        {191,
         all,
         -1,
         {ValueIds::kCustomObjectType_Images,
          ValueIds::kCustomSpotEmulation_Yes,
          {ValueIds::kCustomSourceSpace_Monochrome, ValueIds::kCustomSourceSpace_Rgb, ValueIds::kCustomSourceSpace_Cmyk,
           ValueIds::kCustomSourceSpace_Cie},
          kGlobal}},
        {193,
         all,
         2,
         {ValueIds::kCustomObjectType_Images,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Cmyk},
          kMore}},
        {198,
         all,
         2,
         {ValueIds::kCustomObjectType_Images,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Cmyk},
          kMore}},
        {189,
         all,
         -1,
         {ValueIds::kCustomObjectType_Images,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Rgb},
          kGlobal}},
        {196,
         all,
         -1,
         {ValueIds::kCustomObjectType_Images,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Rgb},
          kGlobal}},
        {200,
         all,
         -1,
         {ValueIds::kCustomObjectType_Images,
          ValueIds::kCustomSpotEmulation_Yes,
          {ValueIds::kCustomSourceSpace_Monochrome, ValueIds::kCustomSourceSpace_Rgb, ValueIds::kCustomSourceSpace_Cmyk,
           ValueIds::kCustomSourceSpace_Cie},
          kGlobal}},
        {201,
         all,
         -1,
         {ValueIds::kCustomObjectType_TextAndGraphics,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Cie},
          kGlobal}},
        {202,
         all,
         -1,
         {ValueIds::kCustomObjectType_Images,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Cie},
          kGlobal}},
        {203,
         all,
         -1,
         {ValueIds::kCustomObjectType_TextAndGraphics,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Monochrome},
          kGlobal}},
        {204,
         all,
         -1,
         {ValueIds::kCustomObjectType_Images,
          ValueIds::kCustomSpotEmulation_No,
          {ValueIds::kCustomSourceSpace_Monochrome},
          kGlobal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        // Each row gets its own model, so an item added for one popup cannot be found by the next.
        UIRuleRig one;
        ui_more_color_adjustments_handler_test::Populate(one, c.before);
        // The transaction is opened before the handler exists, so that everything the handler
        // changes falls inside it and can be undone at the end of the row.
        std::unique_ptr<TransactionRef> transaction = one.Model().GetOpenGroupTransactionRef();
        UIMoreColorAdjustmentsHandler handler(c.popup, one.Services(), one.Services().GetFeatures());
        const ListOfFeaturesRef item = handler.getAdjustmentItem();
        // The expected list is derived from the stored one: a found item is replaced in place and
        // a new one goes to the end. All other items must stay as they were.
        std::vector<Item> after = c.before;
        if (c.found >= 0) {
            after[static_cast<size_t>(c.found)] = c.edited;
        } else {
            after.push_back(c.edited);
        }
        EXPECT_EQ(ItemsOf(one), after);
        EXPECT_EQ(ItemOf(item), c.edited);
        // A new item stands right behind the stored ones: popup 192 starts with three items, so
        // its own is at index 3.
        const int index = c.found >= 0 ? c.found : static_cast<int>(c.before.size());
        // Equal contents would not prove that the returned reference belongs to the list, so the
        // identity with its context is compared as well.
        EXPECT_EQ(item.GetFeatureIdWithContextRef(), ListOf(one).GetListOfFeatures(static_cast<unsigned>(index))
                                                         .GetFeatureIdWithContextRef());
        // The global choice removes the popup's item, the added one too.
        handler.removeItemIfGlobalAdjustments();
        std::vector<Item> kept = after;
        // In this table the found items have become kMore and the new ones are kGlobal, so removal
        // takes out exactly the added items and leaves the found ones alone.
        if (c.edited.choice == kGlobal) kept.erase(kept.begin() + index);
        EXPECT_EQ(ItemsOf(one), kept);
        // Closing with false rolls back the edit as well as the removal, so the stored list must
        // come back in both kinds of row.
        transaction->Close(false);
        EXPECT_EQ(ItemsOf(one), c.before) << "undone with the popup's transaction";
    }
}

TEST_F(MoreColorAdjustmentsTest, OfTwoMatchingItemsTheFirstIsEditedAndDeleted) {
    const Item first{ValueIds::kCustomObjectType_TextAndGraphics,
                     ValueIds::kCustomSpotEmulation_No,
                     {ValueIds::kCustomSourceSpace_Rgb},
                     kGlobal};
    // The second item differs from the first in its choice only. The choice takes no part in the
    // match, so position alone decides which one is used.
    const Item second{ValueIds::kCustomObjectType_TextAndGraphics,
                      ValueIds::kCustomSpotEmulation_No,
                      {ValueIds::kCustomSourceSpace_Rgb},
                      kMore};
    Populate({first, second});
    UIMoreColorAdjustmentsHandler handler(188, rig.Services(), rig.Services().GetFeatures());
    // The three variables are filled in by the call with the popup's combination. They start at a
    // number that none of the expected values has to equal by accident of initialisation.
    int objectType = 5001, spot = 5001, space = 5001;
    EXPECT_EQ(handler.findAdjustmentItem(objectType, spot, space), 0);
    EXPECT_EQ(std::vector<int>({objectType, spot, space}),
              std::vector<int>({ValueIds::kCustomObjectType_TextAndGraphics, ValueIds::kCustomSpotEmulation_No,
                                ValueIds::kCustomSourceSpace_Rgb}));
    // This turns the first item to kMore, which makes the two items equal in content for the
    // moment.
    handler.getAdjustmentItem();
    EXPECT_EQ(Items(), (std::vector<Item>{{ValueIds::kCustomObjectType_TextAndGraphics,
                                           ValueIds::kCustomSpotEmulation_No,
                                           {ValueIds::kCustomSourceSpace_Rgb},
                                           kMore},
                                          second}));
    // The user chooses the global adjustments in the popup.
    List().GetListOfFeatures(0).GetOptionFeature(UIRuleRig::F(kMoreAdjustments)).SetValue(UIRuleRig::V(kGlobal));
    handler.removeItemIfGlobalAdjustments();
    EXPECT_EQ(Items(), (std::vector<Item>{second}));
}

TEST_F(MoreColorAdjustmentsTest, ASpotPopupLeavesTheSourceSpaceAsGiven) {
    Populate();
    UIMoreColorAdjustmentsHandler spot(190, rig.Services(), rig.Services().GetFeatures());
    // The list is empty, so nothing is found, yet the object type and the emulation are still
    // filled in. The 1234 must survive, which shows that a spot popup does not write a source
    // space.
    int objectType = 0, emulation = 0, space = 1234;
    EXPECT_EQ(spot.findAdjustmentItem(objectType, emulation, space), -1);
    EXPECT_EQ(
        std::vector<int>({objectType, emulation, space}),
        std::vector<int>({ValueIds::kCustomObjectType_TextAndGraphics, ValueIds::kCustomSpotEmulation_Yes, 1234}));
    // 194 and the ids around the table have no combination and touch nothing.
    for (DialogId id : {187, 194, 205}) {
        EXPECT_FALSE(UIMoreColorAdjustmentsHandler::HasCombination(id)) << id;
        UIMoreColorAdjustmentsHandler none(id, rig.Services(), rig.Services().GetFeatures());
        // All three start at 7, so their sum of 21 moves if the call overwrites one of them with
        // another value.
        objectType = emulation = space = 7;
        EXPECT_EQ(none.findAdjustmentItem(objectType, emulation, space), -1);
        EXPECT_EQ(objectType + emulation + space, 21) << id;
    }
    for (DialogId id : {188, 189, 190, 191, 192, 193, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204})
        EXPECT_TRUE(UIMoreColorAdjustmentsHandler::HasCombination(id)) << id;
}

TEST_F(MoreColorAdjustmentsTest, AListNotMarkedSpecifiedBecomesSpecifiedWhenAPopupOpens) {
    Populate({{ValueIds::kCustomObjectType_Images,
               ValueIds::kCustomSpotEmulation_No,
               {ValueIds::kCustomSourceSpace_Cmyk},
               kGlobal}},
             false);
    ASSERT_FALSE(List().IsSpecified());
    // Popup 203 looks for text and graphics in monochrome, which the stored CMYK image item does
    // not match. The search alone marks the list as specified, even though it returns -1 and adds
    // nothing.
    UIMoreColorAdjustmentsHandler handler(203, rig.Services(), rig.Services().GetFeatures());
    int objectType = 5001, spot = 5001, space = 5001;
    EXPECT_EQ(handler.findAdjustmentItem(objectType, spot, space), -1);
    EXPECT_TRUE(List().IsSpecified());
}

// ---- Popups 188 and 190 run by the launcher ----

class MoreColorPopupTest : public MoreColorAdjustmentsTest {
protected:
    // This hides the base version and also builds the frame. The frame is created from the rig's
    // services, so that must wait until the model is populated.
    void Populate(const std::vector<Item>& items = {}) {
        MoreColorAdjustmentsTest::Populate(items);
        frame = std::make_unique<ModelFrame>(rig.Services());
    }
    // Runs popup id; act plays the user on it, then OK or Cancel.
    bool Run(DialogId id, const std::u16string& caption, bool confirm, const std::function<void(HWND)>& act) {
        // The user has to be started before launchDialog, because that call does not return until
        // the popup is closed. The script finds its popup by the dialog class and the caption, so
        // a wrong caption ends in the assertion below.
        PlatformScriptedUser user([&] {
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", caption.c_str(), -1, kWait);
            ASSERT_NE(popup, nullptr);
            PlatformWaitForIdle(popup, kWait);
            if (act) act(popup);
            // The command is posted, not sent, so the script does not have to wait while the
            // dialog handles its own closing.
            PostMessageW(popup, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
        });
        // The answer is expected to be true after OK and false after Cancel, and the tests use it
        // to confirm how the popup ended.
        const bool answer = frame->launcher.launchDialog(id, rig.Services().GetFeatures(), nullptr, false);
        EXPECT_EQ(user.Finish(), "");
        return answer;
    }
    // The assertion macros return from the function they stand in, which is why this one returns
    // nothing. When one fails, control goes back to the script in Run, which still posts the
    // closing command.
    static void ChooseMoreAdjustments(HWND popup) {
        HWND combo = PlatformWaitForWindow(popup, u"ComboBox", nullptr, -1, kWait);
        ASSERT_NE(combo, nullptr);
        // The entries count from zero, so this picks the second one, the choice stored as kMore.
        ASSERT_TRUE(PlatformChooseItem(combo, 1));
        PlatformWaitForIdle(popup, kWait);
    }
    // As a member of the derived fixture it is destroyed before rig, whose services it was built
    // on.
    std::unique_ptr<ModelFrame> frame;
};

TEST_F(MoreColorPopupTest, Popup188AddsItsItemAndKeepsItOnlyWithTheUsersOwnAdjustments) {
    // The four runs below share one model and one frame, so each starts from the list the previous
    // one left: empty, empty, empty, then one item.
    Populate();
    const Item added{ValueIds::kCustomObjectType_TextAndGraphics,
                     ValueIds::kCustomSpotEmulation_No,
                     {ValueIds::kCustomSourceSpace_Rgb},
                     kGlobal};
    const std::u16string caption = u"Text and graphics, RGB";
    // Cancelled: the added item goes with the transaction.
    EXPECT_FALSE(Run(188, caption, false, [&](HWND popup) {
        // The script does not run on the popup's thread, so the model and the launcher are read
        // through UIThreadRunner while the popup is open.
        UIThreadRunner::Run(popup, [&] {
            EXPECT_EQ(Items(), (std::vector<Item>{added}));
            // The launcher holds a handler only while such a popup is running; after the run the
            // same getter must give null.
            EXPECT_NE(frame->launcher.getColorAdjustmentsHandler(), nullptr);
        });
        CaptureState(popup, "global");
    }));
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(frame->launcher.getColorAdjustmentsHandler(), nullptr);
    // Confirmed with the global choice: removed.
    EXPECT_TRUE(Run(188, caption, true, nullptr));
    EXPECT_TRUE(Items().empty());
    // Confirmed with the popup's own adjustments: kept.
    EXPECT_TRUE(Run(188, caption, true, [&](HWND popup) {
        ChooseMoreAdjustments(popup);
        CaptureState(popup, "more");
    }));
    EXPECT_EQ(Items(), (std::vector<Item>{{ValueIds::kCustomObjectType_TextAndGraphics,
                                           ValueIds::kCustomSpotEmulation_No,
                                           {ValueIds::kCustomSourceSpace_Rgb},
                                           kMore}}));
    // Opened again, it starts on the item's own adjustments.
    EXPECT_TRUE(Run(188, caption, true, [&](HWND popup) {
        HWND combo = PlatformWaitForWindow(popup, u"ComboBox", nullptr, -1, kWait);
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    }));
    // Still one item: the reopened popup found the stored one and did not append a second.
    EXPECT_EQ(Items().size(), 1u);
}

TEST_F(MoreColorPopupTest, Popup190FindsItsSpotItemWhateverItsSourceSpace) {
    // The matching item stands second, behind an image item that must be passed over. Its choice
    // is already kMore, so neither opening the popup nor confirming it changes the list.
    Populate({{ValueIds::kCustomObjectType_Images,
               ValueIds::kCustomSpotEmulation_No,
               {ValueIds::kCustomSourceSpace_Cmyk},
               kGlobal},
              {ValueIds::kCustomObjectType_TextAndGraphics,
               ValueIds::kCustomSpotEmulation_Yes,
               {ValueIds::kCustomSourceSpace_Cie},
               kMore}});
    EXPECT_TRUE(Run(190, u"Text and graphics, spot colours", true, [&](HWND popup) {
        // Two items while the popup is open show that none was added, which a comparison after
        // closing could not tell from an item added and removed again.
        UIThreadRunner::Run(popup, [&] { EXPECT_EQ(Items().size(), 2u); });
        CaptureState(popup, "found");
    }));
    EXPECT_EQ(Items(), (std::vector<Item>{{ValueIds::kCustomObjectType_Images,
                                           ValueIds::kCustomSpotEmulation_No,
                                           {ValueIds::kCustomSourceSpace_Cmyk},
                                           kGlobal},
                                          {ValueIds::kCustomObjectType_TextAndGraphics,
                                           ValueIds::kCustomSpotEmulation_Yes,
                                           {ValueIds::kCustomSourceSpace_Cie},
                                           kMore}}));
}

TEST_F(MoreColorPopupTest, Popup194IsAPlainPopup) {
    Populate();
    EXPECT_TRUE(Run(194, u"Popup 194", true, [&](HWND popup) {
        // Popup 194 has no combination, so the launcher has no handler for it even while it is
        // open, and confirming adds nothing to the list.
        UIThreadRunner::Run(popup, [&] { EXPECT_EQ(frame->launcher.getColorAdjustmentsHandler(), nullptr); });
    }));
    EXPECT_TRUE(Items().empty());
}

}  // namespace

}  // namespace ui_more_color_adjustments_handler_test
