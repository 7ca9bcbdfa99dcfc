// The watermark editor in popups 240 (print) and 241 (LAN fax) of
// tests/fixtures/pages/watermark.txt, opened for a new watermark or on the
// selected one: name and text following each other, the type switches, the
// position rules, the colour dialog's remembered colour, the picture named
// after its file, the preview's colours and dragging, and OK saving into
// the user's store, selecting by the saved kind's name and telling the
// watermark list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/watermark/UIWatermarkMolecule.h"
#include "uicomponent/watermark/UIWatermarkPreviewImageControl.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/files/UTF8Ini.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/kqgui/ControlDialogTestSupport.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/DibWriter.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/dialogs/WinChooseDialogs.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinInput.h"
#include "platform/system/WinLocale.h"
#include "platform/gdi/WinPaint.h"

namespace ui_watermark_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Path;

// One limit for both kinds of wait: for the popup's window to appear and for it to settle after
// each piece of work.
constexpr DWORD kWait = 5000;
// Rows of number, tab and text. Row 40586 carries the language tag that is also passed to
// UseTextTable, and row 114 is the name the time stamp test expects for the date and time layout.
const char kTexts[] =
    "40586\tENU\n10235\t,\n114\tDate and time\n125\tDate\n120\tWeekday, date, time and time zone\n"
    "109\tEnter a name for the watermark.\n110\tEnter the text of the watermark.\n";
const char16_t kPictureFolder[] = u"C:\\wmpictures";

// The editor's UI-private features and the values of its options, as the
// UI data source declares them.
void RegisterEditorFeatures() {
    // The ids tie this table to the value rows below: options 20213 to 20215 belong to feature
    // 2237, the print editor's type switch. Id 2280, the print mode flag, is also read back by
    // number in the first test.
    kqguitest::RegisterFeatureRows(
        {{2236, u"zdrv-priv-ui-watermark-name", 78},          {2238, u"zdrv-priv-ui-watermark-text", 78},
         {2248, u"zdrv-priv-ui-lanfax-watermark-text", 78},   {2240, u"zdrv-priv-ui-watermark-edit-choosefile", 78},
         {2281, u"zdrv-priv-ui-lanfax-watermark-edit-choosefile", 78}, {2246, u"zdrv-priv-ui-watermark-preview", 78},
         {2237, u"zdrv-priv-ui-watermark-type-options", 36},  {2247, u"zdrv-priv-ui-lanfax-watermark-type-options", 36},
         {2239, u"zdrv-priv-ui-watermark-timestamp-options", 36}, {2245, u"zdrv-priv-ui-watermark-color-options", 36},
         {2256, u"zdrv-priv-ui-watermark-orientation", 36},   {2280, u"zdrv-priv-ui-wm", 38},
         {2241, u"zdrv-priv-ui-watermark-edit-angle", 741},   {2282, u"zdrv-priv-ui-lanfax-watermark-edit-angle", 741},
         {2244, u"zdrv-priv-ui-watermark-scale-density", 741}, {2305, u"zdrv-priv-ui-watermark-angle", 741},
         {2306, u"zdrv-priv-ui-watermark-scale", 741},         {2307, u"zdrv-priv-ui-watermark-density", 741},
         {2308, u"zdrv-priv-ui-watermark-horizontal-milli", 741}, {2309, u"zdrv-priv-ui-watermark-vertical-milli", 741},
         {2312, u"zdrv-priv-ui-lanfax-watermark-scale", 741}, {2314, u"zdrv-priv-ui-lanfax-watermark-angle", 741},
         {2310, u"zdrv-priv-ui-watermark-horizontal", 95},    {2311, u"zdrv-priv-ui-watermark-vertical", 95}});
    const struct {
        int value;
        int feature;
        const char16_t* keyword;
    } values[] = {{20213, 2237, u"zdrv-priv-ui-watermark-type-text"},
                  {20214, 2237, u"zdrv-priv-ui-watermark-type-timestamp"},
                  {20215, 2237, u"zdrv-priv-ui-watermark-type-picture"},
                  {20216, 2239, u"zdrv-priv-ui-watermark-datetime"},
                  {20217, 2239, u"zdrv-priv-ui-watermark-date"},
                  {20218, 2239, u"zdrv-priv-ui-watermark-time"},
                  {20219, 2239, u"zdrv-priv-ui-watermark-weekday-datetime"},
                  {20220, 2239, u"zdrv-priv-ui-watermark-weekday-date"},
                  {20221, 2239, u"zdrv-priv-ui-watermark-weekday-datetime-timezone"},
                  {20222, 2239, u"zdrv-priv-ui-watermark-datetime-timezone"},
                  {20223, 2239, u"zdrv-priv-ui-watermark-time-timezone"},
                  {20224, 2245, u"zdrv-priv-ui-watermark-color"},
                  {20225, 2245, u"zdrv-priv-ui-watermark-blackandwhite"},
                  {20226, 2247, u"zdrv-priv-ui-lanfax-watermark-type-text"},
                  {20227, 2247, u"zdrv-priv-ui-lanfax-watermark-type-picture"}};
    ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
    for (const auto& v : values) {
        // The fixture's constructor comes here for every test, while entries added by an earlier
        // test in the same process may still be there. Skipping known ids keeps a value from being
        // entered twice.
        if (dictionary.FindValue(static_cast<tagValueEnum>(v.value)) != nullptr) continue;
        dictionary.AddNewEntry(static_cast<tagValueEnum>(v.value), FeatureIdList(static_cast<tagFeatureEnum>(v.feature)),
                               AttributeValue::AVTE_OPTION, CZString(v.keyword), CZString(v.keyword));
    }
}

// Each test starts with no stores, a fixed clock and US units, then calls Play, which opens a
// popup, hands it to the test's act and confirms it with OK. Act runs beside the dialog, not on
// its thread, so it reaches the editor and the features through OnUI. What OK saved can be checked
// once Play has returned.
class UIWatermarkMoleculeTest : public ::testing::Test {
protected:
    UIWatermarkMoleculeTest() {
        RegisterEditorFeatures();
        kqguitest::UseTextTable("ENU", kTexts);
        // Country 1 with measure 1 is the US setting, so a new watermark starts in inches. The
        // metric test overrides it with 49 and 0 before it opens the popup.
        PlatformSetUserLocale(1, 1);
        folder = User(CZString(u"PrinterDriver")).GetUserApplicationDirectory() + u"\\Zelor";
        printPath = folder + u"\\ZlrWmV5.ini";
        faxPath = folder + u"\\ZlrFaxWmV5.ini";
        // An empty file beside the stores keeps the folder in place although both stores are
        // deleted next.
        kqtest::PutFile(std::u16string((folder + u"\\placeholder").c_str()), "");
        for (const CZString& path : {printPath, faxPath}) {
            // DeleteFileW refuses a read-only file, so the attribute is cleared first. When a
            // store does not exist both calls fail and the results are ignored, which is the state
            // wanted anyway.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
        // Queued answers and recorded dialogs would otherwise carry over from test to test; the
        // colour dialog test counts on finding exactly one record.
        PlatformResetMessageBoxes();
        PlatformResetFileDialogs();
        PlatformResetColorDialogs();
        // The third field of SYSTEMTIME is the day of the week, so 4 is Thursday and the 12 after
        // it is the day of the month. A fixed clock keeps time stamps independent of when the test
        // runs.
        SYSTEMTIME noon{2026, 3, 4, 12, 12, 0, 0, 0};
        UIWatermarkMolecule::SetTimeStampClock(&noon);
        features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(&host);
        CapabilitiesManager& caps = features.GetCapabilitiesRef();
        for (const char16_t* name :
             {u"zdrv-priv-ui-watermark-name", u"zdrv-priv-ui-watermark-text", u"zdrv-priv-ui-lanfax-watermark-text",
              u"zdrv-priv-ui-watermark-type-options", u"zdrv-priv-ui-lanfax-watermark-type-options",
              u"zdrv-priv-ui-watermark-timestamp-options", u"zdrv-watermark", u"zdrv-priv-ui-wm"}) {
            // Support is declared twice, once in the feature services and once in the capabilities
            // under the empty context, which stands for the top level.
            features.Support(name);
            caps.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(name)), true);
        }
        // The page sizes of the print and cover-sheet watermarks.
        const auto support = [&caps](const FeatureIdWithContext& context, std::vector<const char16_t*> names) {
            std::vector<FeatureId> list;
            for (const char16_t* name : names) list.push_back(FeatureId(CZString(name)));
            caps.AddSupportedFeatures(context, list, true);
        };
        // Declared from the root downwards: the context is the parent and the names are its
        // children. The print page size is thus reached through zdrv-watermark-col, media-col and
        // zdrv-media-size-option, the cover sheet's through fax-out-col and its own collection.
        support(FeatureIdWithContext(), {u"zdrv-watermark-col", u"fax-out-col", u"zdrv-units", u"zdrv-ms-orientation"});
        support(Path({u"zdrv-watermark-col"}), {u"media-col"});
        support(Path({u"zdrv-watermark-col", u"media-col"}), {u"zdrv-media-size-option"});
        support(Path({u"fax-out-col"}), {u"zdrv-lanfax-coversheet-col"});
        support(Path({u"fax-out-col", u"zdrv-lanfax-coversheet-col"}),
                {u"zdrv-lanfax-coversheet-media-size", u"zdrv-lanfax-coversheet-watermark"});
        // The watermark list: value names are store ids, display strings
        // the watermarks' names.
        logo = ListValue(u"3", u"Logo");
        fresh = ListValue(u"5", u"Fresh");
        // Logo and Fresh are the whole list. The tests rely on it: saving under one of these names
        // can move the selection, while saving as "DRAFT copy" finds no value to select.
        caps.SetSupportedValues(Path({u"zdrv-watermark"}), {logo, fresh}, false);
    }
    // Undoes what outlives the fixture or its members. The media handler has to let go of host
    // here, because host is declared after features and so is destroyed before it.
    ~UIWatermarkMoleculeTest() override {
        UIWatermarkMolecule::SetTimeStampClock(nullptr);
        features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(nullptr);
        PlatformSetUserLocale(1, 1);
    }

    // Value ids persist beyond one test, so an id that is already known is looked up instead of
    // created again. In that case the name argument is not used: the value keeps the display name
    // it was first created with.
    static ValueId ListValue(const char16_t* id, const char16_t* name) {
        const FeatureId feature(CZString(u"zdrv-watermark"));
        if (ValueId::DoesValueIdExist(feature, CZString(id))) return ValueId::GetValueIdForStringValue(feature, CZString(id));
        return ValueId::CreateNewValue(feature, CZString(id), CZString(name), VALUE_ANY);
    }

    // Opens popup id (new: for a new watermark), lets act work on it, then
    // confirms with OK.
    void Play(DialogId id, bool isNew, const std::function<void(HWND)>& act) {
        std::unique_ptr<UIContainerData> popup = root.UIRecordRoot::makePopup(id);
        // ASSERT leaves Play only, not the test that called it, so the test's checks after Play
        // still run.
        ASSERT_TRUE(popup) << id;
        // The last molecule of the first column serves as a probe: when it is initialised it hands
        // over the container that Editor() searches. The hook must be in place before the launch
        // below.
        kqguitest::FrameBehaviourOf(*popup->getColumns().at(0)->getMolecules().back()).onInitialize =
            [this](kqguitest::FrameMolecule& frameMolecule) { container = frameMolecule.container(); };
        // The launch further down returns only when the popup has been closed, so the user's part
        // has to be started before it and wait for the window to appear.
        PlatformScriptedUser user([&] {
            CZString title;
            // The window is found by its title, "Watermark 240" or "Watermark 241", so the titles
            // in the fixture page must follow this pattern.
            title.Format(u"Watermark %d", id);
            HWND window = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kWait);
            ASSERT_NE(window, nullptr) << id;
            PlatformWaitForIdle(window, kWait);
            act(window);
            // Posted, not sent: the script can end without waiting for the saving and closing that
            // OK sets off on the dialog's thread.
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        });
        // The new-item launch opens an empty watermark whatever is selected; the other one opens
        // the editor on the selected watermark.
        const bool confirmed = isNew ? frame.launcher.launchNewItemDialog(id, features.GetFeatures(), nullptr)
                                     : frame.launcher.launchDialog(id, features.GetFeatures(), nullptr, false);
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(user.Finish(), "");
        // The container is of use only while the popup is open. With it null again, Editor() may
        // be called only from within act.
        container = nullptr;
    }
    // Runs work on the popup's own thread, then waits in the calling thread until the popup is
    // idle. A check that follows OnUI, such as a pixel count, therefore sees the repaint that the
    // work caused.
    static void OnUI(HWND popup, const std::function<void()>& work) {
        kqguitest::FrameMolecule::OnUIThread(popup, work);
        PlatformWaitForIdle(popup, kWait);
    }
    // Takes the first watermark molecule in the container. It throws if there is none, since it
    // returns a reference and has no null to give back.
    UIWatermarkMolecule& Editor() {
        for (UIMolecule* molecule : container->getMolecules())
            if (auto* editor = dynamic_cast<UIWatermarkMolecule*>(molecule)) return *editor;
        throw std::logic_error("no watermark molecule");
    }

    CZString String(const char16_t* name) {
        CZString value;
        features.GetStringFeature(Path({name})).GetValue(value);
        return value;
    }
    // Goes through the feature, not the editor, so the editor learns of the text from the change
    // notification, as it does for an edit in the popup.
    void SetString(const char16_t* name, const char16_t* value) {
        features.GetStringFeature(Path({name})).SetValue(CZString(value));
    }
    // Gives the value's keyword, such as drv-units-inches, not its display name.
    CZString Option(const char16_t* name) {
        return features.GetOptionFeature(Path({name})).GetValue().GetValueName();
    }
    int Integer(const char16_t* name) {
        int value = 0;
        features.GetIntegerFeature(Path({name})).GetValue(value);
        return value;
    }
    // Unit 10 counts in tenths of an inch: an offset of 4.2 inches reads as 42.
    double Tenths(const char16_t* name) {
        Dimension value;
        features.GetDimensionFeature(Path({name})).GetValue(value);
        return value.GetDoubleValue(static_cast<Dimension::UnitsEnum>(10));
    }
    // The flag is true for the print editor and false for the fax editor. Opening a new watermark
    // sets the mode from the popup, so tests preset the opposite value to see that happen.
    void SetPrintMode(bool print) { features.GetBooleanFeature(Path({u"zdrv-priv-ui-wm"})).SetValue(print); }
    // The default text tells a key that is missing from one that is present but empty. Values
    // longer than the buffer would be cut at 1023 characters.
    static CZString Read(const CZString& path, const WCHAR* section, const WCHAR* key) {
        WCHAR buffer[1024] = {0};
        UTF8Ini().GetPrivateProfileStringW(section, key, u"<absent>", buffer, 1024, path.c_str());
        return CZString(buffer);
    }
    void Put(const CZString& path, const char* text) {
        // A store left read-only could not be overwritten, so the attribute is cleared before the
        // new content is put.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        kqtest::PutFile(std::u16string(path.c_str()), text);
    }
    // The preview's pixels of colour, counted on its window.
    static int Pixels(HWND preview, COLORREF colour) {
        RECT client{};
        GetClientRect(preview, &client);
        // Reads what is on the window itself, so the preview must be visible and already
        // repainted. GetPixel gives CLR_INVALID outside the visible region, which matches no
        // colour asked for here.
        HDC dc = GetDC(preview);
        int count = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) count += GetPixel(dc, x, y) == colour ? 1 : 0;
        ReleaseDC(preview, dc);
        return count;
    }
    // A picture file in the pictures folder: width x height pixels of colour.
    static CZString Picture(const char16_t* name, int width, int height, unsigned colour) {
        kqtest::DibShape shape;
        shape.width = width;
        shape.height = height;
        // The colour is written as 0xRRGGBB: 0x2060C0 is red 32, green 96 and blue 192. The cast
        // makes the product a size_t before multiplying, so it cannot overflow an int.
        shape.pixels.assign(static_cast<size_t>(width) * height, colour);
        const std::vector<BYTE> file = kqtest::BmpFile(shape);
        CZString path(kPictureFolder);
        path += u"\\";
        path += name;
        kqtest::PutFile(std::u16string(path.c_str()), std::string(file.begin(), file.end()));
        return path;
    }

    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"watermark"};
    // The order of the members matters: frame is built on features, so features must come first
    // and is destroyed after it.
    kqguitest::NumberFeatureServices features;
    kqguitest::Frame frame{features};
    kqcoretest::MediaTestHost host;
    UIMoleculeContainer* container = nullptr;
    CZString folder, printPath, faxPath;
    ValueId logo, fresh;
};

// Starts from an empty store, so the first id handed out is 1. No colour support is declared for
// the printer, which is what makes it monochrome here.
TEST_F(UIWatermarkMoleculeTest, ANewTextOnAMonochromePrinterIsGreySavedBlackAndAnnouncedWithItsNewId) {
    SetPrintMode(false);
    // Logo is selected on purpose: a new watermark must neither open on it nor, after OK, replace
    // it.
    features.GetOptionFeature(Path({u"zdrv-watermark"})).SetValue(logo);
    // Both list events are recorded, so an update sent in place of, or along with, the expected
    // one would fail the comparison at the end.
    kqguitest::EventRecorder events(features, {EVENT_UPDATE_WATERMARK_LIST_NEW, EVENT_UPDATE_WATERMARK_LIST_UPDATE});
    HWND previewWindow = nullptr;
    Play(240, true, [&](HWND popup) {
        OnUI(popup, [&] {
            UIWatermarkMolecule& editor = Editor();
            // The flag was set to false above; opening popup 240 is what turned print mode on.
            EXPECT_TRUE(editor.printMode());
            EXPECT_FALSE(editor.editsExisting());
            EXPECT_EQ(Option(u"zdrv-units"), u"drv-units-inches");
            EXPECT_EQ(Option(u"zdrv-priv-ui-watermark-color-options"), u"zdrv-priv-ui-watermark-color");
            // The text names the watermark while the name is empty...
            SetString(u"zdrv-priv-ui-watermark-text", u"DRAFT");
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-name"), u"DRAFT");
            // ...and a longer name stops following it.
            SetString(u"zdrv-priv-ui-watermark-name", u"DRAFT copy");
            // Setting the text again must leave the name alone, since "DRAFT copy" is no longer
            // equal to the text.
            SetString(u"zdrv-priv-ui-watermark-text", u"DRAFT");
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-name"), u"DRAFT copy");
            EXPECT_FALSE(editor.definition().colourEnabled);
            // The handle is fetched on the dialog's thread and kept, because the measurements
            // below run in the script's thread.
            previewWindow = editor.previewControl()->getHwnd();
            const RECT fitted = editor.previewRect();
            // A letter page is 2159 by 2794 tenths of a millimetre, a ratio of about 0.773. The
            // tolerance allows for sides rounded to whole pixels.
            EXPECT_NEAR(static_cast<double>(fitted.right - fitted.left) / (fitted.bottom - fitted.top), 2159.0 / 2794, 0.02);
        });
        // Letter in a 250 x 300 control: narrower than high, centred.
        RECT preview{};
        GetWindowRect(previewWindow, &preview);
        EXPECT_LT(preview.right - preview.left, preview.bottom - preview.top);
        // Density 25 in grey: 255 - 25 x 255 / 100.
        EXPECT_GT(Pixels(previewWindow, RGB(192, 192, 192)), 100);
        // Blue is the colour of a watermark being dragged, so a preview at rest shows none of it.
        EXPECT_EQ(Pixels(previewWindow, RGB(0, 0, 255)), 0);
        kqguitest::CaptureSettled(popup, "text");
    });
    EXPECT_EQ(Read(printPath, u"1", u"NAME"), u"DRAFT copy");
    EXPECT_EQ(Read(printPath, u"1", u"Text"), u"DRAFT");
    // The stored colour is plain black; the grey in the preview comes from the density, not from
    // the saved colour.
    for (const WCHAR* key : {u"Red", u"Green", u"Blue"}) EXPECT_EQ(Read(printPath, u"1", key), u"0") << kqtest::N(key);
    // No value of that name yet: the selection stays; the list is told.
    EXPECT_EQ(features.GetOptionFeature(Path({u"zdrv-watermark"})).GetValue(), logo);
    // ASSERT, because the next line reads the first event's parameter, which carries the store id
    // of the new watermark.
    ASSERT_EQ(events.seen, std::vector<EventEnum>{EVENT_UPDATE_WATERMARK_LIST_NEW});
    EXPECT_EQ(reinterpret_cast<intptr_t>(events.params[0]), 1);
    // Closing the popup puts the mode flag back to the false it had before.
    EXPECT_FALSE(features.Boolean(2280));
}

TEST_F(UIWatermarkMoleculeTest, InAMetricCountryANewWatermarkIsInMillimetresAndThePositionRulesHold) {
    // Has to precede Play, since the units of a new watermark are chosen when the editor opens.
    // Measure 0 is the metric system.
    PlatformSetUserLocale(49, 0);
    Play(240, true, [&](HWND popup) {
        OnUI(popup, [&] {
            UIWatermarkMolecule& editor = Editor();
            EXPECT_EQ(Option(u"zdrv-units"), u"drv-units-millimeters");
            features.GetIntegerFeature(Path({u"zdrv-priv-ui-watermark-horizontal-milli"})).SetValue(30);
            // The definition keeps offsets in inches whatever unit is shown: 30 mm becomes about
            // 1.181.
            EXPECT_NEAR(editor.definition().offsetX, 30 / 25.4, 1e-4);
            // Beyond half of a portrait letter page (8.5 inches, 4.2 in tenths).
            features.GetIntegerFeature(Path({u"zdrv-priv-ui-watermark-horizontal-milli"})).SetValue(-200);
            EXPECT_FLOAT_EQ(editor.definition().offsetX, -4.2f);
            // The field is corrected along with the offset: 4.2 inches are 106.68 mm, shown as the
            // whole number 107 with its sign kept.
            EXPECT_EQ(Integer(u"zdrv-priv-ui-watermark-horizontal-milli"), -107);
            features.GetIntegerFeature(Path({u"zdrv-priv-ui-watermark-vertical-milli"})).SetValue(25);
            features.SetOption(u"zdrv-units", u"drv-units-inches");
            // The 25 mm set before the switch are 9.84 tenths of an inch, which the inch field
            // shows as 10.
            EXPECT_DOUBLE_EQ(Tenths(u"zdrv-priv-ui-watermark-vertical"), 10);
            features.GetDimensionFeature(Path({u"zdrv-priv-ui-watermark-horizontal"}))
                .SetValue(Dimension(60.0, static_cast<Dimension::UnitsEnum>(10)));
            // 60 tenths are 6 inches, past the same limit of 4.2, so both the offset and the field
            // are pulled back.
            EXPECT_FLOAT_EQ(editor.definition().offsetX, 4.2f);
            EXPECT_DOUBLE_EQ(Tenths(u"zdrv-priv-ui-watermark-horizontal"), 42);
            // Centring clears both axes. One is checked in the definition and the other in its
            // field, which shows that the fields follow too.
            features.ProcessEvent(EventNotification(EventId(EVENT_DRIVER_UI_CENTER)));
            EXPECT_FLOAT_EQ(editor.definition().offsetX, 0);
            EXPECT_DOUBLE_EQ(Tenths(u"zdrv-priv-ui-watermark-vertical"), 0);
            // Also fills the empty name, so the OK sent by Play finds a text and a name to save.
            SetString(u"zdrv-priv-ui-watermark-text", u"Placed");
        });
    });
}

TEST_F(UIWatermarkMoleculeTest, ATimeStampTakesItsLayoutsNameAndTextComesBackWithTheTextType) {
    Play(240, true, [&](HWND popup) {
        OnUI(popup, [&] {
            SetString(u"zdrv-priv-ui-watermark-text", u"Secret");
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-name"), u"Secret");
            // The layout is chosen before the type is switched, so the name can be taken from it
            // at the moment of the switch.
            features.SetOption(u"zdrv-priv-ui-watermark-timestamp-options", u"zdrv-priv-ui-watermark-datetime");
            features.SetOption(u"zdrv-priv-ui-watermark-type-options", u"zdrv-priv-ui-watermark-type-timestamp");
            // "Secret" had come from the text, not from the user, so the layout's name, row 114 of
            // the text table, replaces it.
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-name"), u"Date and time");
            features.SetOption(u"zdrv-priv-ui-watermark-timestamp-options",
                               u"zdrv-priv-ui-watermark-weekday-datetime-timezone");
            EXPECT_EQ(Editor().definition().timeStampFormat, 7);
        });
        kqguitest::CaptureSettled(popup, "time stamp");
        OnUI(popup, [&] {
            features.SetOption(u"zdrv-priv-ui-watermark-type-options", u"zdrv-priv-ui-watermark-type-text");
            // The text survived the time as a time stamp, and the name that followed it returns as
            // well.
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-name"), u"Secret");
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-text"), u"Secret");
            EXPECT_EQ(Editor().definition().kind, WatermarkKindText);
        });
    });
    EXPECT_EQ(Read(printPath, u"1", u"Text"), u"Secret");
}

TEST_F(UIWatermarkMoleculeTest, DraggingMovesTheOffsetsInBlueWithTheMouseHeldByThePreview) {
    Play(240, true, [&](HWND popup) {
        HWND preview = nullptr;
        OnUI(popup, [&] {
            SetString(u"zdrv-priv-ui-watermark-text", u"MOVE ME");
            preview = Editor().previewControl()->getHwnd();
        });
        // A separate call, so that the preview has settled with the new text before the mouse goes
        // down on it.
        OnUI(popup, [&] {
            SendMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 80));
            // The mouse goes 40 pixels right and 40 up. Both offsets turn positive, so the
            // vertical offset grows upwards although window coordinates grow downwards.
            SendMessageW(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 40));
            EXPECT_TRUE(Editor().dragging());
            // GetCapture answers only for the calling thread, so it has to be asked inside OnUI.
            EXPECT_EQ(GetCapture(), preview);
            EXPECT_GT(Editor().definition().offsetX, 0.5f);
            EXPECT_GT(Editor().definition().offsetY, 0.5f);
            EXPECT_GT(Tenths(u"zdrv-priv-ui-watermark-horizontal"), 4);
        });
        // Counted while the button is still down; the blue must be gone after the release below.
        EXPECT_GT(Pixels(preview, RGB(0, 0, 255)), 50);
        kqguitest::CaptureSettled(popup, "dragging");
        OnUI(popup, [&] {
            SendMessageW(preview, WM_LBUTTONUP, 0, MAKELPARAM(100, 40));
            EXPECT_FALSE(Editor().dragging());
            EXPECT_EQ(GetCapture(), nullptr);
        });
        EXPECT_EQ(Pixels(preview, RGB(0, 0, 255)), 0);
    });
    EXPECT_NE(Read(printPath, u"1", u"XOffset"), u"0");
}

// In a right-to-left dialog the surface's context is mirrored; the preview
// draws mirrored onto it, so the page still shows the watermark where it
// prints: here on the page's left.
TEST_F(UIWatermarkMoleculeTest, ThePreviewIsMirroredForRightToLeftReading) {
    // Grey pixels in the left and right halves of the preview, one pair for each reading
    // direction.
    std::vector<std::pair<int, int>> ink;
    for (const char* direction : {"ENU", "heb"}) {
        kqguitest::UseTextTable(direction, std::string("40586\t") + direction + "\n114\tDate and time\n");
        Play(240, true, [&](HWND popup) {
            HWND preview = nullptr;
            OnUI(popup, [&] {
                SetString(u"zdrv-priv-ui-watermark-text", u"LEFT");
                // 25 tenths to the left of the centre, that is 2.5 inches, enough to put the ink
                // clearly in the left half.
                features.GetDimensionFeature(Path({u"zdrv-priv-ui-watermark-horizontal"}))
                    .SetValue(Dimension(-25.0, static_cast<Dimension::UnitsEnum>(10)));
                preview = Editor().previewControl()->getHwnd();
                EXPECT_EQ(UIWatermarkPreviewImageControl::Mirrored(), direction[0] == 'h');
            });
            const std::string file = PlatformMachineRoot() + "/wmpreview.png";
            // Widens byte by byte, which gives the right path as long as it is plain ASCII.
            const std::u16string path(file.begin(), file.end());
            // A failed ASSERT leaves only this lambda, and OK is still sent. The pair is then
            // missing from ink, which the size check after the loop notices.
            ASSERT_TRUE(PlatformCaptureWindow(preview, path.c_str()));
            int width = 0, height = 0;
            std::vector<COLORREF> pixels;
            ASSERT_TRUE(PlatformGdiReadPng(path.c_str(), &width, &height, &pixels));
            int left = 0, right = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (pixels[static_cast<size_t>(y) * width + x] == RGB(192, 192, 192)) ++(x < width / 2 ? left : right);
            ink.emplace_back(left, right);
            if (direction[0] == 'h') kqguitest::CaptureState(popup, "mirrored");
        });
    }
    ASSERT_EQ(ink.size(), 2u);
    // The added 1 keeps the check meaningful when the right half is empty: the left then needs
    // more than 10 pixels. With 5 on the right it needs more than 60.
    for (const auto& sides : ink) EXPECT_GT(sides.first, 10 * (sides.second + 1)) << sides.first << " " << sides.second;
}

TEST_F(UIWatermarkMoleculeTest, APictureEditedIntoATextSelectsTheTextsName) {
    const CZString picture = Picture(u"logo.bmp", 800, 500, 0x2060C0);
    // Section 3 matches the value name "3" of logo, which is how the selection made below leads
    // the editor to this watermark.
    Put(printPath, ("[General]\r\nVersion=1\r\nNextID=6\r\n[3]\r\nWatermark Type=2\r\nNAME=Logo\r\nBmpFile=" +
                    kqtest::N(picture.c_str()) +
                    "\r\nScale=100\r\nDENSITY=100\r\nPaperX_in10thMm=2159\r\nPaperY_in10thMm=2794\r\nPORTRAIT=1\r\n")
                       .c_str());
    features.GetOptionFeature(Path({u"zdrv-watermark"})).SetValue(logo);
    kqguitest::EventRecorder events(features, {EVENT_UPDATE_WATERMARK_LIST_NEW, EVENT_UPDATE_WATERMARK_LIST_UPDATE});
    SetPrintMode(true);
    Play(240, false, [&](HWND popup) {
        OnUI(popup, [&] {
            UIWatermarkMolecule& editor = Editor();
            EXPECT_TRUE(editor.editsExisting());
            EXPECT_EQ(editor.definition().id, 3);
            EXPECT_EQ(editor.definition().kind, WatermarkKindPicture);
            EXPECT_TRUE(editor.picture().loaded());
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-name"), u"Logo");
            EXPECT_EQ(Option(u"zdrv-priv-ui-watermark-type-options"), u"zdrv-priv-ui-watermark-type-picture");
            editor.redrawForType();
        });
        // The picture (0x2060C0) at density 100 in grey, on a printer
        // without colour: (2 x 192 + 9 x 96 + 5 x 32) >> 4.
        EXPECT_GT(Pixels(Editor().previewControl()->getHwnd(), RGB(88, 88, 88)), 1000);
        kqguitest::CaptureSettled(popup, "picture");
        OnUI(popup, [&] {
            features.SetOption(u"zdrv-priv-ui-watermark-type-options", u"zdrv-priv-ui-watermark-type-text");
            // The name is set before the text and differs from it in case only, so the stored
            // "Fresh" shows that the later text did not overwrite it.
            SetString(u"zdrv-priv-ui-watermark-name", u"Fresh");
            SetString(u"zdrv-priv-ui-watermark-text", u"FRESH");
        });
    });
    EXPECT_EQ(Read(printPath, u"3", u"NAME"), u"Fresh");
    // Section 3 is reused, so NextID stays at 6, but the picture's key must not linger once the
    // watermark is a text.
    EXPECT_EQ(Read(printPath, u"3", u"BmpFile"), u"<absent>");
    EXPECT_EQ(Read(printPath, u"General", u"NextID"), u"6");
    // The selection is found by name: the watermark saved has id 3, yet the value picked is fresh,
    // whose id is 5, because its display name is "Fresh".
    EXPECT_EQ(features.GetOptionFeature(Path({u"zdrv-watermark"})).GetValue(), fresh);
    ASSERT_EQ(events.seen, std::vector<EventEnum>{EVENT_UPDATE_WATERMARK_LIST_UPDATE});
    EXPECT_EQ(reinterpret_cast<intptr_t>(events.params[0]), 3);
}

TEST_F(UIWatermarkMoleculeTest, AChosenPictureNamesTheWatermarkAndACancelledColourDialogMovesTheRememberedColour) {
    // Two dots in the file name show that only the last extension is dropped when the watermark is
    // named after it.
    const CZString picture = Picture(u"logo.final.bmp", 100, 50, 0x000000);
    PlatformFileDialogAnswer answer;
    answer.kind = PlatformFileDialogAnswer::Name;
    answer.name = std::u16string(picture.c_str());
    // Queued before the popup opens, because the file dialog runs inside the event call below and
    // takes its answer there.
    PlatformQueueFileDialogAnswer(answer);
    Play(240, true, [&](HWND popup) {
        OnUI(popup, [&] {
            features.SetOption(u"zdrv-priv-ui-watermark-type-options", u"zdrv-priv-ui-watermark-type-picture");
            features.ProcessEvent(EventNotification(EventId(EVENT_DRIVER_UI_LAUNCH_FILE_OPEN_DIALOG)));
            UIWatermarkMolecule& editor = Editor();
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-name"), u"logo.final");
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-edit-choosefile"), picture);
            // 100 x 50 pixels at 10000 per metre (none given): 10 x 5 mm,
            // fitted to the letter page's width less the margins.
            EXPECT_EQ(editor.definition().scale, (2159 - 80) * 100 / 100);
            // The scale is a percentage: 2079 brings the picture's 100 tenths of a millimetre to
            // 2079, the page's 2159 less 80.
            EXPECT_EQ(Integer(u"zdrv-priv-ui-watermark-scale"), editor.definition().scale);

            WatermarkDefinition& d = editor.definition();
            // The two colours are made different so that it shows which one moves.
            d.rememberedColour = WatermarkColour{1, 2, 3};
            d.colour = WatermarkColour{9, 8, 7};
            // No answer is queued for the colour dialog, so it ends as cancelled. The current
            // colour is remembered all the same.
            features.ProcessEvent(EventNotification(EventId(EVENT_DRIVER_UI_LAUNCH_COLOR)));
            EXPECT_EQ(d.rememberedColour, (WatermarkColour{9, 8, 7}));
            // Sent, not posted, so the command has been handled when the next line looks. It
            // brings back the colour remembered before the dialog.
            SendMessageW(popup, WM_COMMAND, UIWatermarkMolecule::kRestoreColourCommand, 0);
            EXPECT_EQ(d.rememberedColour, (WatermarkColour{1, 2, 3}));
        });
    });
    ASSERT_EQ(PlatformColorDialogRecords().size(), 1u);
    EXPECT_FALSE(PlatformColorDialogRecords()[0].chosen);
    EXPECT_EQ(Read(printPath, u"1", u"BmpFile"), picture);
    EXPECT_EQ(Read(printPath, u"1", u"NAME"), u"logo.final");
}

TEST_F(UIWatermarkMoleculeTest, TheLanFaxEditorSavesToTheFaxStoreAndLeavesThePrintSelection) {
    SetPrintMode(false);
    features.GetOptionFeature(Path({u"zdrv-watermark"})).SetValue(fresh);
    kqguitest::EventRecorder events(features, {EVENT_UPDATE_LANFAX_WATERMARK_LIST_NEW, EVENT_UPDATE_WATERMARK_LIST_NEW});
    Play(241, true, [&](HWND popup) {
        OnUI(popup, [&] {
            EXPECT_FALSE(Editor().printMode());
            // The fax editor has its own text feature but shares the name feature. "Logo" is also
            // the name of a listed print watermark, so selecting by name would show up as a move
            // away from fresh.
            SetString(u"zdrv-priv-ui-lanfax-watermark-text", u"Logo");
            EXPECT_EQ(String(u"zdrv-priv-ui-watermark-name"), u"Logo");
        });
        kqguitest::CaptureSettled(popup, "fax text");
    });
    EXPECT_EQ(Read(faxPath, u"1", u"Text"), u"Logo");
    EXPECT_EQ(Read(printPath, u"1", u"Text"), u"<absent>");
    EXPECT_EQ(features.GetOptionFeature(Path({u"zdrv-watermark"})).GetValue(), fresh);
    // The print list's event is recorded as well, so this also proves that the print list was not
    // told.
    ASSERT_EQ(events.seen, std::vector<EventEnum>{EVENT_UPDATE_LANFAX_WATERMARK_LIST_NEW});
}

TEST_F(UIWatermarkMoleculeTest, OnlyCurrentSettingsChangesAreActedOn) {
    Play(240, true, [&](HWND popup) {
        OnUI(popup, [&] {
            UIWatermarkMolecule& editor = Editor();
            features.GetStringFeature(Path({u"zdrv-priv-ui-watermark-text"})).SetValue(CZString(u"Kept"));
            // Changes the definition behind the editor's back, so that it differs from the
            // feature. Text that turns back to "Kept" then proves that the editor has read the
            // feature again.
            editor.definition().text = CZString(u"Before");
            // Hands the editor a notification directly, so the settings instance is the one thing
            // that differs between the two calls.
            const auto change = [&](SettingsEnum instance) {
                NotificationBundle bundle;
                bundle.AddNotification(FeatureChangeNotification(
                    SettingsInstanceId(instance),
                    FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(Path({u"zdrv-priv-ui-watermark-text"}))),
                    FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED)));
                editor.ProcessNotification(bundle, 0);
            };
            change(SETTINGS_ANY);
            EXPECT_EQ(editor.definition().text, u"Before");
            change(SETTINGS_CURRENT);
            EXPECT_EQ(editor.definition().text, u"Kept");
        });
    });
}

}  // namespace

}  // namespace ui_watermark_molecule_test
