// The image molecule on the popups of tests/fixtures/pages/image-molecules.txt:
// the caption centred below or above the pictures, the job tracker's hand
// cursor only while connected, the popups and sheets the pictures open,
// pictures that follow the paper and the tray through the picture source
// (without one, the image requester: no mimic mapping file and no items
// here, so nothing), availability by record and by feature, the finishing
// pictures of both sets, and the printer picture and its overlays from a
// test product's mimic mapping file and pictures.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UIImageMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "tests/kqgui/EditMoleculeTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "environment/ProductData.h"
#include "platform/windows/WinResource.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPicture.h"

// tests/kqgui/pictures/MimicPictures.txt, carried by the test program.
void RegisterMimicPictures(HMODULE module);

namespace ui_image_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::MoleculePopups;
using kqguitest::RectInParent;

// Counts what each picture selector asked for.
class RecordingSource : public UIImageMolecule::PictureSource {
public:
    int requestImage(const UIControlData& picture, const ListOfFeaturesRef&) override {
        ++asked[picture.getKindRecord().word(20)];
        return 0;
    }
    CZString printerPictureFile(int selector) override {
        ++asked[selector];
        return CZString();
    }
    std::map<int, int> asked;
};

class UIImageMoleculeTest : public ::testing::Test {
protected:
    void SetUp() override {
        kqguitest::RegisterPicture(4621, 0x2060C0, 80, 60);
        kqguitest::RegisterPicture(4622, 0xC06020, 40, 40);
        PlatformResetMessageBoxes();
    }
    bool Play(DialogId id, const std::function<void(HWND)>& act) { return popups.Play(u"Image", id, false, act); }
    UIImageMolecule& Molecule(size_t index) const { return popups.At<UIImageMolecule>(index); }
    // Picture index of molecule, asked on the UI thread.
    HWND Picture(size_t molecule, size_t index) const {
        HWND window = nullptr;
        popups.OnUI([&] { window = Molecule(molecule).getPictures().at(index)->getHwnd(); });
        return window;
    }

    MoleculePopups popups{"image-molecules"};
};

TEST_F(UIImageMoleculeTest, ACaptionBelowIsCentredUnderThePictureAndOneAboveMovesThePicturesDown) {
    // The delay-print molecule widens its picture molecule; here to 100.
    popups.beforeInitialize = [&] { Molecule(1).setSize(100, Molecule(1).getHeight()); };
    Play(921, [&](HWND) {
        const RECT picture = RectInParent(Picture(1, 0));
        HWND caption = nullptr;
        popups.OnUI([&] { caption = Molecule(1).getCaption()->UIControl::getHwnd(); });
        const RECT text = RectInParent(caption);
        // 40 units wide at x 60: the caption starts 30 units left, 100 wide.
        EXPECT_EQ(picture.left, 120);
        EXPECT_EQ(text.left, 60);
        EXPECT_EQ(text.right - text.left, 200);
        EXPECT_EQ(text.top, picture.bottom + 2);
        EXPECT_EQ(GetWindowLongW(caption, GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
        EXPECT_EQ(kqguitest::WindowText(caption), u"Tray 1");
    });
    popups.beforeInitialize = nullptr;

    Play(922, [&](HWND) {
        HWND caption = nullptr;
        int height = 0;
        popups.OnUI([&] {
            caption = Molecule(1).getCaption()->UIControl::getHwnd();
            height = Molecule(1).getHeight();
        });
        const RECT text = RectInParent(caption);
        EXPECT_EQ(GetWindowLongW(caption, GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
        EXPECT_EQ(height, 29);
        for (size_t index = 0; index < 2; ++index) {
            EXPECT_EQ(RectInParent(Picture(1, index)).top, text.top + 18) << index;
        }
    });
}

TEST_F(UIImageMoleculeTest, TheJobTrackerShowsTheHandOnlyWhileConnectedAndTheClickIsItsOwnEitherWay) {
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const auto cursorOver = [&](HWND window) {
        PlatformMoveMouse(window, POINT{4, 4});
        PlatformWaitForIdle(popups.current, MoleculePopups::kWait);
        HCURSOR shown = nullptr;
        popups.OnUI([&] { shown = GetCursor(); });
        PlatformMoveMouse(popups.current, POINT{2, 2});
        return shown;
    };
    for (const char16_t* connection : {u"device-connection-disconnected", u"device-connection-connected"}) {
        popups.features.SetOption(u"zdrv-device-connection", connection);
        const bool connected = std::u16string(connection) == u"device-connection-connected";
        Play(923, [&](HWND popup) {
            HWND tracker = Picture(1, 0);
            EXPECT_EQ(cursorOver(tracker) == hand, connected);
            // The other pictures are clickable whatever the device does.
            EXPECT_EQ(cursorOver(Picture(2, 0)), hand);
            PlatformClick(tracker);
            PlatformWaitForIdle(popup, MoleculePopups::kWait);
        });
    }
    // The click went to the job tracker both times, which a device without
    // data does not start: no box.
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

TEST_F(UIImageMoleculeTest, PicturesCollectThePopupsAndSheetsTheyOpenBeforeAnyClick) {
    Play(923, [&](HWND) {
        popups.OnUI([&] {
            SetOfSettingIds settings;
            std::set<DialogId> dialogs, sheets;
            Molecule(2).collectSettingIds(settings, dialogs, sheets);
            EXPECT_EQ(dialogs, std::set<DialogId>{921});
            EXPECT_EQ(sheets, std::set<DialogId>{30});
            dialogs.clear();
            Molecule(1).collectSettingIds(settings, dialogs, sheets);
            EXPECT_TRUE(dialogs.empty());
        });
    });
}

TEST_F(UIImageMoleculeTest, PrinterAndRequesterPicturesFollowPaperAndTrayTheFixedOneStays) {
    // Without a picture source the image requester answers: this product has
    // no mimic mapping file and the definitions no items, so nothing shows;
    // the fixed one shows.
    Play(924, [&](HWND) {
        for (size_t index = 0; index < 4; ++index) {
            EXPECT_EQ(UIImageControl::PictureOf(Picture(1, index)), nullptr) << index;
        }
        EXPECT_TRUE(UIImageControl::IsValid(UIImageControl::PictureOf(Picture(1, 4))));
    });

    RecordingSource source;
    UIImageMolecule::PictureSource* previous = UIImageMolecule::replacePictureSource(&source);
    Play(924, [&](HWND) {
        EXPECT_EQ(source.asked, (std::map<int, int>{{4, 1}, {5, 1}, {6, 1}, {7, 1}}));
        popups.OnUI([&] {
            // The paper as pages name it: inside the media collection.
            const FeatureIdWithContext paper = UIData::makeDataModelFeatureContext(163, popups.features.GetFeatures());
            popups.features.GetOptionFeature(paper).SetValue(kqguitest::Value(u"media-key", u"top"));
        });
        popups.OnUI([&] { popups.features.SetOption(u"zdrv-input-tray-no-parent-deprecated", u"middle"); });
        EXPECT_EQ(source.asked, (std::map<int, int>{{4, 3}, {5, 3}, {6, 3}, {7, 3}}));
        // Another feature changes nothing.
        popups.OnUI([&] { popups.features.SetOption(u"zdrv-device-connection", u"device-connection-connected"); });
        EXPECT_EQ(source.asked.at(4), 3);
        EXPECT_TRUE(UIImageControl::IsValid(UIImageControl::PictureOf(Picture(1, 4))));
    });
    UIImageMolecule::replacePictureSource(previous);
}

TEST_F(UIImageMoleculeTest, CaptionAndPicturesTakeTheStateOfTheFollowedFeature) {
    popups.features.Support(u"media-key");
    for (const auto& [disabled, hidden] : {std::make_pair(false, false), std::make_pair(true, false),
                                           std::make_pair(false, true)}) {
        popups.features.states.Set(u"media-key", disabled, false, hidden);
        Play(926, [&, disabled = disabled, hidden = hidden](HWND) {
            HWND caption = nullptr;
            popups.OnUI([&] { caption = Molecule(1).getCaption()->UIControl::getHwnd(); });
            HWND picture = Picture(1, 0);
            EXPECT_EQ(IsWindowEnabled(caption) != FALSE, !disabled);
            EXPECT_EQ(IsWindowEnabled(picture) != FALSE, !disabled);
            EXPECT_EQ(IsWindowVisible(caption) != FALSE, !hidden);
            EXPECT_EQ(IsWindowVisible(picture) != FALSE, !hidden);
        });
    }
}

TEST_F(UIImageMoleculeTest, AFollowerOfUnsupportedFeaturesIsDroppedUnlessItsRecordCountsIt) {
    Play(925, [&](HWND) {
        popups.OnUI([&] {
            ASSERT_EQ(popups.container->getMolecules().size(), 2u);
            EXPECT_EQ(Molecule(1).getAvailability(), 1);
        });
    });
    popups.features.Support(u"media-key");
    Play(925, [&](HWND) {
        popups.OnUI([&] {
            ASSERT_EQ(popups.container->getMolecules().size(), 3u);
            EXPECT_EQ(Molecule(2).getAvailability(), 2);
        });
    });
}

// The pixels a picture control shows, row by row.
std::vector<COLORREF> Pixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(window);
    for (LONG y = 0; y < client.bottom; ++y) {
        for (LONG x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(window, dc);
    return pixels;
}

TEST_F(UIImageMoleculeTest, FinishingPicturesOfBothSetsFollowTheFinishing) {
    auto set = [&](int feature, int value) {
        popups.features.GetOptionFeature(kqguitest::Numbered(feature)).SetValue(ValueId(static_cast<tagValueEnum>(value)));
    };
    set(317, 8025);  // one staple at the right edge ("zdrv-22")
    set(321, 8035);  // three holes ("zdrv-93")
    set(324, 8048);  // a z-fold
    set(323, 8040);  // a fold ("1000")
    popups.features.Support(323);
    popups.features.Support(317);
    // The popup's molecules by the kind they show (0 is the frame molecule).
    std::map<int, size_t> of;
    for (int column = 0, molecule = 1; column < 4; ++column) {
        for (int kind : {10 + column, 19 + column, 14 + column, 23 + column, 18, 27}) {
            if (kind < 18 || (kind > 18 && kind < 27) || column == 0) of[kind] = static_cast<size_t>(molecule++);
        }
    }
    Play(927, [&](HWND popup) {
        for (const auto& [kind, molecule] : of) {
            EXPECT_TRUE(UIImageControl::IsValid(UIImageControl::PictureOf(Picture(molecule, 0)))) << "kind " << kind;
        }
        const std::vector<COLORREF> position = Pixels(Picture(of[17], 0)), landscape = Pixels(Picture(of[26], 0)),
                                    icon = Pixels(Picture(of[14], 0));
        kqguitest::CaptureState(popup, "finishing");
        popups.OnUI([&] { set(317, 8023); });  // the staple to the top left
        EXPECT_NE(Pixels(Picture(of[17], 0)), position) << "kind 17: the staple position picture follows";
        EXPECT_NE(Pixels(Picture(of[26], 0)), landscape) << "kind 26 too";
        EXPECT_EQ(Pixels(Picture(of[14], 0)), icon) << "kind 14: a z-fold keeps the staple icon empty";
        kqguitest::CaptureState(popup, "top-left");
    });
}

// The test printer's mimic pictures (tests/kqgui/pictures/MimicPictures.txt).
std::string MimicPicture(const char16_t* name) {
    HRSRC found = FindResourceW(GetUIDllModuleHandle(), name, u"MIMIC");
    if (found == nullptr) return std::string();
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(GetUIDllModuleHandle(), found)));
    return std::string(bytes, SizeofResource(GetUIDllModuleHandle(), found));
}

TEST_F(UIImageMoleculeTest, ThePrinterPictureAndItsOverlaysFollowTheTray) {
    RegisterMimicPictures(GetUIDllModuleHandle());
    devsrctest::DeviceMachine machine("Model:Zelor Mimic 10\r\nFAMPATH:OBYC\r\nPMM:OBYC\\mimic.pmm\r\n",
                                      {{"Mimic", "Zelor Mimic 10"}});
    popups.frame.product = machine.Product("Mimic");
    CZString folder, mapping;
    ASSERT_TRUE(popups.frame.product.GetPath(ProductData::InfoFamPath, folder));
    ASSERT_TRUE(popups.frame.product.GetPath(ProductData::InfoPmm, mapping));
    for (const char16_t* name : {u"Printer", u"Tray1", u"Tray2", u"Output"}) {
        const std::string bytes = MimicPicture(name);
        ASSERT_FALSE(bytes.empty()) << kqtest::N(name);
        kqtest::PutFile(std::u16string(folder.c_str()) + u"\\" + name + u".gif", bytes);
    }
    kqtest::PutFile(std::u16string(mapping.c_str()),
                    "% The test printer\r\n[BASE_MIMIC]\r\nPrinter.gif\r\n[TRAY_OVERLAY]\r\n"
                    "Tray1.gif;input-tray=tray-1\r\nTray2.gif;input-tray=tray-2\r\n[OUTPUT_OVERLAY]\r\nOutput.gif\r\n");
    const FeatureIdWithContext tray = kqguitest::Path({u"media-col", u"input-tray"});
    popups.features.Support(u"input-tray");
    popups.features.GetOptionFeature(tray).SetValue(kqguitest::Value(u"input-tray", u"tray-1"));
    Play(928, [&](HWND popup) {
        for (size_t molecule = 1; molecule <= 3; ++molecule) {
            EXPECT_TRUE(UIImageControl::IsValid(UIImageControl::PictureOf(Picture(molecule, 0)))) << molecule;
        }
        const std::vector<COLORREF> base = Pixels(Picture(1, 0)), first = Pixels(Picture(2, 0)),
                                    output = Pixels(Picture(3, 0));
        kqguitest::CaptureState(popup, "tray-1");
        popups.OnUI([&] { popups.features.GetOptionFeature(tray).SetValue(kqguitest::Value(u"input-tray", u"tray-2")); });
        EXPECT_NE(Pixels(Picture(2, 0)), first) << "the tray overlay follows the tray";
        EXPECT_EQ(Pixels(Picture(1, 0)), base) << "the printer stays";
        EXPECT_EQ(Pixels(Picture(3, 0)), output);
        kqguitest::CaptureState(popup, "tray-2");
        // A tray the mapping names no overlay for: the picture stays as it was.
        popups.OnUI([&] { popups.features.GetOptionFeature(tray).SetValue(kqguitest::Value(u"input-tray", u"tray-3")); });
        EXPECT_TRUE(UIImageControl::IsValid(UIImageControl::PictureOf(Picture(2, 0))));
    });
}

}  // namespace

}  // namespace ui_image_molecule_test
