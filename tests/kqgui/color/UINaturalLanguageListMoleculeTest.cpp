// The natural-language colour page (page 253 of tabbed popup 256, from
// tests/fixtures/pages/nl-colour.txt) over a data model populated with the
// UI sources, played by the scripted user: the list molecule (type 77)
// composing, storing, selecting, rewriting, moving and deleting adjustments,
// the composite of the three choices, the colour-adjustments summary and the
// preview that read the stored phrases.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "environment/User.h"
#include "tests/kqgui/NaturalLanguageTestSupport.h"
#include "tests/support/DibWriter.h"
#include "uicomponent/featuremolecules/UIColorAdjustmentImageControl.h"
#include "uicomponent/ground/UIConstants.h"
#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"
#include "uicomponent/colorlibrary/cp_natlang.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMenu.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinResource.h"

namespace ui_natural_language_list_molecule_test {

namespace {

using namespace DataModelIds;
using namespace kqguitest;

constexpr DWORD kWait = 5000;
// The option value that stands for no choice: a phrase with an empty modifier and a page after
// deletion both read back as this.
constexpr int kNone = 5001;
// These numbers serve twice: as the option values the features hold, and as the row ids from which
// the expected texts are loaded.
constexpr int kLight = 20229, kRed = 20253, kBlue = 20249, kALotMore = 20262, kMore = 20265, kWarm = 20282;
constexpr int kCool = 20293;

// Builds the expected text from the same text table the page uses, so no test spells out a
// translated sentence. Texts left out are empty, which is also how a missing part of a phrase is
// shown.
std::u16string Formatted(UINT pattern, const CZString& a, const CZString& b = CZString(), const CZString& c = CZString()) {
    CZString text;
    text.Format(TextResourceLoader::LoadStringW(pattern).c_str(), a.c_str(), b.c_str(), c.c_str());
    return std::u16string(text.c_str());
}

// The sentence of a stored row: colour, magnitude and adjustment row texts.
std::u16string Sentence(int colour, int modifier, int magnitude, int adjustment, bool last) {
    // The last row of the list has a pattern of its own, 11351; rows with another one below them
    // use 11352. A row can therefore change its text when its neighbours change.
    return Formatted(last ? 11351 : 11352, LoadColorRowText(colour, modifier),
                     LoadPhraseRowText(UIConstants::kAmountWords, magnitude),
                     LoadPhraseRowText(UIConstants::kAdjectiveWords, adjustment));
}

// The phrases the preview hands the colour library, each call.
std::vector<std::vector<std::string>> g_previewPhrases;
// Set by the preview test before a sheet opens, because RecordingTransform calls through it
// without a check.
ColorPreviewTransform g_realTransform = nullptr;
// Stands in for the preview's transform with the same signature. It copies the phrases up to the
// null that ends the array, since the pointers are the caller's; a null array is recorded as an
// empty list. The call is then passed on unchanged, so the preview is still drawn.
void RecordingTransform(const unsigned char* const source[3], unsigned char* const destination[3], int step,
                        int count, int width, int padding, const float* table, const float* sliders,
                        const char* const* phrases) {
    std::vector<std::string> seen;
    for (const char* const* at = phrases; at != nullptr && *at != nullptr; ++at) seen.emplace_back(*at);
    g_previewPhrases.push_back(seen);
    g_realTransform(source, destination, step, count, width, padding, table, sliders, phrases);
}

// A test calls Populate first and Play after it, because Play opens the sheet through the frame
// that Populate makes. What the sheet stored is read back with Stored once Play has returned.
class NaturalLanguagePageTest : public ::testing::Test {
protected:
    // The user's view of page 253; every call from the user thread.
    struct Page {
        HWND sheet = nullptr;
        HWND page = nullptr;
        // Null when the page shows no list, as in Japanese; the calls that use rows need it set.
        HWND list = nullptr;
        HWND Button(const char16_t* caption) const {
            return PlatformWaitForWindow(page, u"Button", caption, -1, kWait);
        }
        void Settle() const { PlatformWaitForIdle(sheet, kWait); }
        // Settles after the click, so the next step sees the page with the click's effects done.
        // The caption is narrowed for the failure message, which is enough for the plain English
        // captions used here.
        void Click(const char16_t* caption) const {
            HWND button = Button(caption);
            EXPECT_NE(button, nullptr) << std::string(caption, caption + std::char_traits<char16_t>::length(caption));
            PlatformClickButton(button);
            Settle();
        }
        // Opens the menu of the button and picks the item of that text.
        void Choose(const char16_t* menuButton, const char16_t* item) const {
            // The pick is queued before the click, so that it is already waiting when the click
            // opens the menu.
            PlatformQueueMenuPickText(item);
            Click(menuButton);
        }
        // Takes a row counted from 0 and chooses it as a user would, so that the page reacts;
        // setting the selection by message would not notify it.
        void Select(int row) const {
            EXPECT_TRUE(PlatformChooseItem(list, row)) << row;
            Settle();
        }
        std::vector<std::u16string> Rows() const { return ListRows(list); }
        // LB_GETCURSEL gives -1 when no row is selected.
        int Selection() const { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }
        // The script runs on the user's thread. Data model reads and events sent while the sheet
        // is open go through here, so they run on the thread that owns the page.
        void OnUI(const std::function<void()>& work) const { UIThreadRunner::Run(page, work); }
    };

    // Phrases to store are written modifier:colour:magnitude:adjustment, with nothing before the
    // first colon when there is no modifier. With none given the collection is not touched.
    void Populate(const std::string& language = "en-us", std::vector<std::u16string> stored = {}) {
        UseTextTable(language, "");
        // The user's UI automation preference: menus of plain text items,
        // which the scripted user picks by their texts.
        User(CZString(u"PrinterDriver"))
            .StoreUserDataLongInRegistry(CZString(u"UserPreferenceVerticalFeature"), CZString(u"Automation"), false, 1,
                                         true);
        // Both printer hooks have to be set before rig.Populate, which is what runs them.
        rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            DeclareColourPrinter(caps);
        };
        // The hook stays in the rig after this function has returned, so it holds a copy of the
        // phrases and not a reference.
        rig.printer.store = [stored](FeatureServices& services) {
            if (!stored.empty()) StorePhrases(services, stored);
        };
        rig.Populate();
        // As the UI manager does before it shows anything: the sheet can be undone.
        rig.Services().RecordTransactions();
        // Made last, over services that are already populated.
        frame = std::make_unique<ModelFrame>(rig.Services());
    }
    // Opens tabbed popup 256 and plays the user on its page 253, then
    // confirms or cancels the sheet; false when the page shows no list.
    bool Play(const std::function<void(const Page&)>& play, bool confirm = true) {
        bool listed = false;
        // The user is started before the launch below, so it is waiting when the sheet appears. It
        // plays on its own thread while this one is busy showing the sheet.
        PlatformScriptedUser user([&] {
            Page page;
            page.sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Colour adjustments", -1, kWait);
            ASSERT_NE(page.sheet, nullptr);
            // The sheet has to finish opening before it is asked for its current page.
            page.Settle();
            page.page = reinterpret_cast<HWND>(SendMessageW(page.sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            ASSERT_NE(page.page, nullptr);
            // A much shorter wait than kWait, because a missing list is a result here and not a
            // failure: the Japanese test relies on it.
            page.list = PlatformWaitForWindow(page.page, u"ListBox", nullptr, -1, 500);
            listed = page.list != nullptr;
            play(page);
            // The one place where the sheet is closed, so a play function must leave it open.
            PlatformClickButton(GetDlgItem(page.sheet, confirm ? IDOK : IDCANCEL));
        });
        frame->launcher.launchPropertySheet(256, rig.Services().GetFeatures(), nullptr, nullptr);
        // An empty string means the script ran to its end without complaint. Finish also has to
        // come before the return, because the script writes listed through a reference.
        EXPECT_EQ(user.Finish(), "");
        return listed;
    }
    int Option(int feature) { return rig.Services().GetOptionFeature(UIRuleRig::Job(feature)).GetValue().GetValueEnum(); }
    // Starts as false, so a feature that gives no value reads as not enabled.
    bool Boolean(int feature) {
        bool value = false;
        rig.Services().GetBooleanFeature(UIRuleRig::Job(feature)).GetValue(value);
        return value;
    }
    std::vector<std::string> Stored() { return StoredPhrases(rig.Services()); }

    // A colour printer: the colour preview and summary are its.
    static RuleRigOptions ColourOptions(TestMachine& machine) {
        RuleRigOptions options;
        options.product = &machine.Product();
        return options;
    }
    // The order of these members matters. The rig's options hold a pointer to the machine's
    // product, and the frame uses the rig's services, so each is made after what it needs and
    // destroyed before it.
    TestMachine machine{true};
    UIRuleRig rig{ColourOptions(machine)};
    std::unique_ptr<ModelFrame> frame;
};

// ---- Composing and storing ----

TEST_F(NaturalLanguagePageTest, RedALotMoreWarmStoresAnEmptyModifierAndTheVersion) {
    Populate();
    std::vector<std::u16string> composing;
    std::vector<std::u16string> stored;
    EXPECT_TRUE(Play([&](const Page& page) {
        CaptureState(page.sheet, "stage-1");
        page.Choose(u"Colours...", u"red colors");
        // With a colour and an amount the row is still being composed; the effect chosen next
        // completes it, and only then is a phrase stored.
        page.Choose(u"Amount...", u"a lot more");
        composing = page.Rows();
        CaptureState(page.sheet, "stage-3");
        page.Choose(u"Effect...", u"warm");
        stored = page.Rows();
        CaptureState(page.sheet, "stage-5");
        // The finished row stays selected, so a further choice would edit it and not begin a new
        // one.
        EXPECT_EQ(page.Selection(), 0);
    }));
    ASSERT_EQ(composing.size(), 1u);
    // Pattern 11350 shows a row with a colour and a magnitude but no adjustment yet.
    EXPECT_EQ(composing[0], Formatted(11350, LoadColorRowText(kRed, kNone),
                                      LoadPhraseRowText(UIConstants::kAmountWords, kALotMore)));
    EXPECT_EQ(stored, (std::vector<std::u16string>{Sentence(kRed, kNone, kALotMore, kWarm, true)}));
    // No modifier was picked, so the phrase begins with the colon; the value for no choice is not
    // written as a word.
    EXPECT_EQ(Stored(), (std::vector<std::string>{":red colors:a lot more:warm"}));
    ValueId version = rig.Services().GetOptionFeature(UIRuleRig::Path({kNlCollection, kNlVersion})).GetValue();
    EXPECT_EQ(version.GetDisplayString(), CZString(u"1.0"));
    EXPECT_TRUE(rig.Services().GetFeature(UIRuleRig::Job(kNlCollection))->IsSpecified());
    // The colour library reads the empty modifier as "all".
    nl_mutation* mutation = nl_new_mutation();
    // The parser returns 0 on success. Running the stored text through it shows that the page
    // writes what the colour library can read.
    ASSERT_EQ(nl_parse_phrase(mutation, Stored()[0].c_str()), 0);
    ASSERT_NE(mutation->first, nullptr);
    EXPECT_STREQ(mutation->first->adjective, "all");
    EXPECT_STREQ(mutation->first->color, "red colors");
    // Released after the checks, because the strings they read belong to the mutation.
    nl_release_mutation(mutation);
}

TEST_F(NaturalLanguagePageTest, AModifierChosenAfterTheColoursLeadsThePhrase) {
    Populate();
    Play([&](const Page& page) {
        page.Choose(u"Colours...", u"red colors");
        // The modifier is picked from the same menu as the colour, on a second visit. It is added
        // to the colour already chosen and does not replace it.
        page.Choose(u"Colours...", u"light");
        page.Choose(u"Amount...", u"a lot more");
        page.Choose(u"Effect...", u"warm");
    });
    EXPECT_EQ(Stored(), (std::vector<std::string>{"light:red colors:a lot more:warm"}));
}

TEST_F(NaturalLanguagePageTest, ANewRowShowsItsPatternsAndTheStoredRowBeforeItTurnsToTheOtherPattern) {
    Populate("en-us", {u"light:blue colors:more:cool", u":red colors:a lot more:warm"});
    std::vector<std::u16string> before, colour, magnitude;
    Play([&](const Page& page) {
        before = page.Rows();
        page.Choose(u"Colours...", u"red colors");
        colour = page.Rows();
        page.Choose(u"Amount...", u"a lot more");
        magnitude = page.Rows();
    }, false);
    const std::u16string first = Sentence(kBlue, kLight, kMore, kCool, false);
    // Asserted and not just expected, because the rows are indexed next.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0], first);
    EXPECT_EQ(before[1], Sentence(kRed, kNone, kALotMore, kWarm, true));  // pattern 11351
    // The new row is appended; the rows are written again with its magnitude.
    ASSERT_EQ(colour.size(), 3u);
    // Adding the new row leaves the row above as it was: it still has the last row's pattern
    // though it is no longer last. It changes only when the amount is chosen.
    EXPECT_EQ(colour[1], before[1]);
    // Pattern 11349 shows a row that has only its colour so far.
    EXPECT_EQ(colour[2], Formatted(11349, LoadColorRowText(kRed, kNone)));
    ASSERT_EQ(magnitude.size(), 3u);
    EXPECT_EQ(magnitude[1], Sentence(kRed, kNone, kALotMore, kWarm, false));  // now 11352
    EXPECT_EQ(magnitude[2], Formatted(11350, LoadColorRowText(kRed, kNone),
                                      LoadPhraseRowText(UIConstants::kAmountWords, kALotMore)));
    // Cancelled: nothing was stored.
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(NaturalLanguagePageTest, APendingRowMovedUpIsStoredAtItsNewPlace) {
    Populate("en-us", {u"light:blue colors:more:cool", u":red colors:a lot more:warm"});
    std::vector<std::u16string> moved;
    Play([&](const Page& page) {
        page.Choose(u"Colours...", u"red colors");
        page.Choose(u"Amount...", u"a lot more");
        // The new row is third and not yet stored. Moving it swaps it with the stored warm row
        // above, so it goes from index 2 to 1.
        page.Click(u"Move up");
        moved = page.Rows();
        // The selection moves with the row, so the effect chosen next completes the same row.
        EXPECT_EQ(page.Selection(), 1);
        page.Choose(u"Effect...", u"cool");
    });
    ASSERT_EQ(moved.size(), 3u);
    // The warm row is now at the bottom and has the last row's pattern again.
    EXPECT_EQ(moved[2], Sentence(kRed, kNone, kALotMore, kWarm, true));
    // The finished phrase is inserted between the two stored ones and not appended, so the stored
    // order matches the list.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"light:blue colors:more:cool", ":red colors:a lot more:cool",
                                                  ":red colors:a lot more:warm"}));
}

// ---- Selecting and editing ----

TEST_F(NaturalLanguagePageTest, SelectingAStoredRowDropsAHalfComposedOneAndLoadsItsWords) {
    Populate("en-us", {u"light:blue colors:more:cool"});
    std::vector<std::u16string> rows;
    Play([&](const Page& page) {
        page.Choose(u"Colours...", u"red colors");
        EXPECT_EQ(page.Rows().size(), 2u);
        // Selecting a stored row gives up the one being composed, which has only a colour, and the
        // list shrinks from two rows to one.
        page.Select(0);
        rows = page.Rows();
        page.OnUI([&] {
            // The four words of the phrase are turned back into option values, so the menus start
            // from what the row says.
            EXPECT_EQ(Option(kNlModifier), kLight);
            EXPECT_EQ(Option(kNlColors), kBlue);
            EXPECT_EQ(Option(kNlMagnitude), kMore);
            EXPECT_EQ(Option(kNlAdjustment), kCool);
            EXPECT_TRUE(Boolean(kNlDeleteEnabled));
            // The only row is both first and last, so it can be deleted but moved neither way.
            EXPECT_FALSE(Boolean(kNlMoveUpEnabled));
            EXPECT_FALSE(Boolean(kNlMoveDownEnabled));
        });
    }, false);
    EXPECT_EQ(rows, (std::vector<std::u16string>{Sentence(kBlue, kLight, kMore, kCool, true)}));
}

TEST_F(NaturalLanguagePageTest, ChangingTheColourOfASelectedRowClearsItsModifierAndRewritesItInPlace) {
    Populate("en-us", {u"light:blue colors:more:cool", u":red colors:a lot more:warm"});
    Play([&](const Page& page) {
        page.Select(0);
        // With a stored row selected, a choice edits that row and adds none.
        page.Choose(u"Colours...", u"red colors");
        EXPECT_EQ(page.Selection(), 0);
        // A modifier goes with its colour, so "light" is dropped when blue becomes red.
        page.OnUI([&] { EXPECT_EQ(Option(kNlModifier), kNone); });
    });
    // Only the colour part changes, from "light:blue colors" to ":red colors". The magnitude and
    // adjustment are kept, and so is the row's place.
    EXPECT_EQ(Stored(), (std::vector<std::string>{":red colors:more:cool", ":red colors:a lot more:warm"}));
}

TEST_F(NaturalLanguagePageTest, DeletingTheOnlyRowMarksTheCollectionUnspecifiedAndStartsAgain) {
    Populate("en-us", {u"light:blue colors:more:cool"});
    Play([&](const Page& page) {
        page.Select(0);
        page.Click(u"Delete");
        EXPECT_TRUE(page.Rows().empty());
        page.OnUI([&] {
            // With its last phrase gone the collection does not stay specified and empty; it goes
            // back to unspecified.
            EXPECT_FALSE(rig.Services().GetFeature(UIRuleRig::Job(kNlCollection))->IsSpecified());
            EXPECT_EQ(Option(kNlColors), kNone);
            EXPECT_FALSE(Boolean(kNlDeleteEnabled));
        });
        // Stage 1 again: a colour starts a new row.
        page.Choose(u"Colours...", u"red colors");
        // The row has only its colour, so the deleted row's "more" and "cool" are not carried over
        // into the new one.
        EXPECT_EQ(page.Rows(), (std::vector<std::u16string>{Formatted(11349, LoadColorRowText(kRed, kNone))}));
    }, false);
}

TEST_F(NaturalLanguagePageTest, UnknownWordsAndMissingPartsAreEmpty) {
    // The first phrase has a colour that is not in the table; the second ends after its colour.
    Populate("en-us", {u"light:mauve colors:more:cool", u"light:red colors"});
    std::vector<std::u16string> rows;
    Play([&](const Page& page) {
        rows = page.Rows();
        page.Select(0);
        page.OnUI([&] {
            // An unknown word loads as no choice, while the words around it are still loaded.
            EXPECT_EQ(Option(kNlColors), kNone);
            EXPECT_EQ(Option(kNlModifier), kLight);
            // Loading the words into the choices rewrites nothing.
            EXPECT_EQ(Stored(), (std::vector<std::string>{"light:mauve colors:more:cool", "light:red colors"}));
        });
    }, false);
    ASSERT_EQ(rows.size(), 2u);
    // The colour text is empty as a whole: without a known colour the modifier "light" is not
    // shown either, though it loads into its option.
    EXPECT_EQ(rows[0], Formatted(11352, CZString(), LoadPhraseRowText(UIConstants::kAmountWords, kMore),
                                 LoadPhraseRowText(UIConstants::kAdjectiveWords, kCool)));
    // The short phrase still gets the full sentence pattern, with empty texts for its magnitude
    // and adjustment.
    EXPECT_EQ(rows[1], Formatted(11351, LoadColorRowText(kRed, kLight)));
}

TEST_F(NaturalLanguagePageTest, MovingPastTheEndsDoesNothingAndTheFlagsSaySo) {
    Populate("en-us", {u"light:blue colors:more:cool", u":red colors:a lot more:warm"});
    Play([&](const Page& page) {
        page.Select(0);
        page.OnUI([&] {
            EXPECT_FALSE(Boolean(kNlMoveUpEnabled));
            EXPECT_TRUE(Boolean(kNlMoveDownEnabled));
            // Sent straight to the data model and not through the button, so the list's own
            // handling of a move above the first row is tested, whatever state the button is in.
            frame->events.notifyDataModel(EVENT_DRIVER_UI_MOVE_UP, nullptr);
        });
        EXPECT_EQ(page.Selection(), 0);
        page.Select(1);
        page.OnUI([&] {
            EXPECT_TRUE(Boolean(kNlMoveUpEnabled));
            EXPECT_FALSE(Boolean(kNlMoveDownEnabled));
            // The same at the other end: row 1 is the last of two, and the event must leave it
            // there.
            frame->events.notifyDataModel(EVENT_DRIVER_UI_MOVE_DOWN, nullptr);
        });
        EXPECT_EQ(page.Selection(), 1);
        // One move that is allowed, to show that the two ignored events left the list working. It
        // is also the only one that changes the stored order.
        page.Click(u"Move up");
        EXPECT_EQ(page.Selection(), 0);
    });
    EXPECT_EQ(Stored(), (std::vector<std::string>{":red colors:a lot more:warm", "light:blue colors:more:cool"}));
}

TEST_F(NaturalLanguagePageTest, AfterThePopupSheetsCancelEventNothingReacts) {
    Populate("en-us", {u"light:blue colors:more:cool"});
    Play([&](const Page& page) {
        page.OnUI([&] {
            // Sends the cancel event while the sheet stays open, so the page can still be clicked
            // afterwards.
            rig.Services().ProcessEvent(EventNotification(EventId(EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL), nullptr));
        });
        page.Choose(u"Colours...", u"red colors");
        // Choosing a colour would otherwise have added a second row for the new adjustment.
        EXPECT_EQ(page.Rows().size(), 1u);
    }, false);
}

TEST_F(NaturalLanguagePageTest, InJapaneseThePageIsNotAvailable) {
    Populate("ja");
    // Neither the list nor the composite's summaries are made.
    EXPECT_FALSE(Play([](const Page& page) {
        EXPECT_EQ(PlatformWaitForWindow(page.page, u"Edit", LoadColorPhraseText(kNone, kNone).c_str(), -1, 200),
                  nullptr);
    }, false));
}

// ---- What reads the stored phrases ----

TEST_F(NaturalLanguagePageTest, TheColourSummaryAndThePreviewShowTheStoredPhrases) {
    // The transform is static and so shared by the whole process. It is replaced before the sheet
    // opens, and the old one is kept to be put back after Play, so that later tests do not record.
    g_realTransform = UIColorAdjustmentImageControl::setPreviewTransform(&RecordingTransform);
    kqtest::DibShape shape;
    shape.width = 60;
    shape.height = 40;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x)
            shape.pixels.push_back(static_cast<unsigned>((x * 4) << 16 | (y * 6) << 8 | (x + y) * 2));
    const std::vector<BYTE> picture = kqtest::Dib(shape);
    // Registered before the sheet opens, so that a load of bitmap 1511 from the UI module finds
    // this gradient.
    PlatformRegisterResource(GetUIDllModuleHandle(), MAKEINTRESOURCEW(1511), RT_BITMAP, picture.data(),
                             static_cast<DWORD>(picture.size()));
    Populate("en-us", {u"light:blue colors:more:cool"});
    std::u16string summary;
    Play([&](const Page& page) {
        // Adds a second phrase to the stored one, so the summary has to show both row patterns and
        // the preview has to take both phrases.
        page.Choose(u"Colours...", u"red colors");
        page.Choose(u"Amount...", u"a lot more");
        page.Choose(u"Effect...", u"warm");
        HWND box = nullptr;
        for (HWND child = GetWindow(page.page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            WCHAR name[32] = {};
            GetClassNameW(child, name, 32);
            // The class name alone is not enough, as the page can have other edit boxes. The
            // summary is the multiline one whose text has a line break; if several match, the last
            // one is taken.
            if (std::u16string(name) == u"Edit" && (GetWindowLongW(child, GWL_STYLE) & ES_MULTILINE) != 0 &&
                WindowText(child).find(u"\r\n") != std::u16string::npos)
                box = child;
        }
        ASSERT_NE(box, nullptr);
        summary = WindowText(box);
        CaptureState(page.sheet, "summary-and-preview");
    });
    UIColorAdjustmentImageControl::setPreviewTransform(g_realTransform);
    // Each sentence ends with a line break, the last one too. The first has a row below it and
    // takes pattern 11352, the second 11351, just as in the list.
    const std::u16string lines = Sentence(kBlue, kLight, kMore, kCool, false) + u"\r\n" +
                                 Sentence(kRed, kNone, kALotMore, kWarm, true) + u"\r\n";
    // Only the start of the text is compared, so the box may hold more after the phrases.
    EXPECT_EQ(summary.substr(0, lines.size()), lines);
    ASSERT_FALSE(g_previewPhrases.empty());
    // The preview can be drawn several times as the row is composed, so only the last call has to
    // carry both phrases. They arrive as stored, not as the sentences shown in the list.
    EXPECT_EQ(g_previewPhrases.back(),
              (std::vector<std::string>{"light:blue colors:more:cool", ":red colors:a lot more:warm"}));
}

}  // namespace

}  // namespace ui_natural_language_list_molecule_test
