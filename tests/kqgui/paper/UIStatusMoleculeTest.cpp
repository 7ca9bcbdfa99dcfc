// The status row (type 34) of tests/fixtures/pages/status.txt over one
// printer's status read from snmpd on loopback (in a network namespace of
// the test's own) by the device status source, and over written device
// lists: nothing without device data, the status picture from the
// alerts (scan alerts ignored), the colorant gauges and their texts, the
// tray gauges in the sorter's order with their joined lines, the
// job-notification picture by "NotifyOn", the job tracker's button, and a
// tray added after the controls were made.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/paper/UIStatusMolecule.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "deviceinterface/DeviceStatusSNMP.h"
#include "environment/User.h"
#include "tests/kqcore/DeviceStatusTestSupport.h"
#include "tests/kqgui/StandardMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"

namespace ui_status_molecule_test {

namespace {

using namespace MediaPaths;
using kqguitest::MoleculePage;

struct Alert {
    const char16_t* severity;
    const char16_t* area;
    const char16_t* text;
};
struct Colorant {
    const char16_t* colorant;
    int level;
};
struct Tray {
    const char16_t* name;
    int level;
    bool notReady = false;
    const char16_t* colour = nullptr;
};

std::string T(int id) { return kqtest::N(TextResourceLoader::LoadStringW(id).c_str()); }
std::string S(const CZString& text) { return kqtest::N(text.c_str()); }

class UIStatusMoleculeTest : public ::testing::Test {
protected:
    UIStatusMoleculeTest() {
        features.SetOption(u"zdrv-printer-controller-family", u"zdrv-ostrel");
        Connect(true);
    }
    void Connect(bool withData) {
        features.SetOption(u"zdrv-device-connection",
                           withData ? u"device-connection-connected-with-data" : u"device-connection-none");
    }
    FeatureIdWithContext NextItem(const char16_t* list) {
        ListOfValuesRef items = features.GetListOfValues(P({list}));
        return items.GetListOfFeatures(items.GetNumItems()).GetFeatureIdWithContextRef();
    }
    void AddAlert(const Alert& alert) {
        const FeatureIdWithContext item = NextItem(u"alert-status-col");
        features.GetOptionFeature(Under(item, {u"alert-severity-level"}))
            .SetValue(V(u"alert-severity-level", alert.severity));
        if (alert.area)
            features.GetOptionFeature(Under(item, {u"alert-functional-area"}))
                .SetValue(V(u"alert-functional-area", alert.area));
        features.GetStringFeature(Under(item, {u"alert-text-brief"})).SetValue(CZString(alert.text));
    }
    void AddColorant(const Colorant& colorant) {
        const FeatureIdWithContext item = NextItem(u"colorant-housing-col");
        features.GetOptionFeature(Under(item, {u"colorant"})).SetValue(V(u"colorant", colorant.colorant));
        features.GetIntegerFeature(Under(item, {u"colorant-level"})).SetValue(colorant.level);
    }
    void AddTray(const Tray& tray) {
        const FeatureIdWithContext item = NextItem(u"input-trays-col");
        features.GetOptionFeature(Under(item, {u"tray-name"})).SetValue(V(u"tray-name", tray.name));
        features.GetIntegerFeature(Under(item, {u"tray-level"})).SetValue(tray.level);
        if (tray.notReady)
            features.GetOptionFeature(Under(item, {u"tray-status"})).SetValue(V(u"tray-status", u"not-ready"));
        if (tray.colour)
            features.GetOptionFeature(Under(item, {u"zdrv-effective-col", u"media-col", u"media-color"}))
                .SetValue(V(u"media-color", tray.colour));
    }
    void Run(const std::function<void(HWND, UIStatusMolecule&)>& play) {
        MoleculePage popup(features, "status", 1, u"Printer status");
        UIMoleculeContainer& container = popup.Build();
        ASSERT_EQ(container.getMolecules().size(), 1u);
        auto* molecule = dynamic_cast<UIStatusMolecule*>(container.getMolecules()[0]);
        ASSERT_NE(molecule, nullptr);
        popup.Run([&](HWND window) { play(window, *molecule); });
    }
    static void OnUI(HWND window, const std::function<void()>& work) { MoleculePage::OnUIThread(window, work); }
    static RECT Place(HWND window, const UIImageControl* image) {
        RECT rect{};
        GetWindowRect(image->getHwnd(), &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    static int Dlu(HWND window, int x) {
        RECT rect{0, 0, x, 0};
        MapDialogRect(window, &rect);
        return rect.right;
    }

    class StatusFeatureServices : public kqguitest::MoleculeFeatureServices {
    public:
        using kqguitest::FrameFeatureServices::SetOption;
    };
    StatusFeatureServices features;
};

TEST_F(UIStatusMoleculeTest, WithoutDeviceDataNothingIsMade) {
    Connect(false);
    Run([&](HWND window, UIStatusMolecule& molecule) {
        OnUI(window, [&] {
            EXPECT_EQ(molecule.getButton(), nullptr);
            EXPECT_EQ(molecule.getStatusImage(), nullptr);
            EXPECT_FALSE(molecule.handleMessage(_UIWindowsMessage{2, window, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0, 0}));
        });
    });
}

TEST_F(UIStatusMoleculeTest, TheStatusPictureShowsTheWorstAlertsAndIgnoresScanning) {
    const struct {
        const char* what;
        std::vector<Alert> alerts;
        int index;
        std::string tip;
    } cases[] = {
        {"warnings and a critical",
         {{u"warning", nullptr, u"Toner low"}, {u"critical", nullptr, u"Door open"}, {u"warning", nullptr, u"Tray 2 low"}},
         2, "Door open"},
        {"two criticals", {{u"critical", nullptr, u"Door open"}, {u"critical", nullptr, u"Paper jam"}}, 2,
         "Door open\nPaper jam"},
        {"a critical scan alert", {{u"critical", u"scan", u"Scanner cover open"}, {u"info", nullptr, u"Sleeping"}}, 0,
         T(569)},
        {"a warning", {{u"info", nullptr, u"Sleeping"}, {u"warning", nullptr, u"Toner low"}}, 1, "Toner low"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        features.GetListOfValues(P({u"alert-status-col"})).DeleteAllItems();
        for (const Alert& alert : c.alerts) AddAlert(alert);
        Run([&](HWND window, UIStatusMolecule& molecule) {
            OnUI(window, [&] {
                ASSERT_NE(molecule.getStatusImage(), nullptr);
                EXPECT_EQ(molecule.shownIndex(molecule.getStatusImage()), c.index);
                EXPECT_EQ(S(molecule.toolTipOf(molecule.getStatusImage())), c.tip);
            });
        });
    }
}

TEST_F(UIStatusMoleculeTest, ColorantGaugesAndTheirTexts) {
    AddColorant({u"cyan", 0});
    AddColorant({u"magenta", 100});
    AddColorant({u"yellow", 12});
    AddColorant({u"black1", 80});
    AddColorant({u"black2", 30});
    Run([&](HWND window, UIStatusMolecule& molecule) {
        OnUI(window, [&] {
            UIImageControl* black = molecule.getColorantImage(3);
            ASSERT_NE(black, nullptr);
            EXPECT_EQ(molecule.shownIndex(black), 3);  // (80 + 30) / 2 = 55
            EXPECT_EQ(S(molecule.toolTipOf(black)), S(UIStatusMolecule::getLevelText(55, 611)));
            EXPECT_EQ(S(molecule.toolTipOf(black)), "Black toner: 55%");
            EXPECT_EQ(molecule.shownIndex(molecule.getColorantImage(0)), 0);
            EXPECT_EQ(S(molecule.toolTipOf(molecule.getColorantImage(0))), "Cyan toner: " + T(398));
            EXPECT_EQ(S(molecule.toolTipOf(molecule.getColorantImage(1))), "Magenta toner: " + T(394));
            EXPECT_EQ(S(molecule.toolTipOf(molecule.getColorantImage(2))), "Yellow toner: below 12%");
        });
    });
    EXPECT_EQ(UIStatusMolecule::gaugeIndex(-3), 5);
    EXPECT_EQ(S(UIStatusMolecule::getLevelText(-3, 611)), T(206) + ":  " + T(191));
    EXPECT_EQ(S(UIStatusMolecule::getLevelText(-2, 608)), T(209) + ":  " + T(40055));
    EXPECT_EQ(S(UIStatusMolecule::getLevelText(-1, 609)), "");
    const int gauges[][2] = {{1, 1}, {24, 1}, {-5, 1}, {25, 2}, {74, 3}, {98, 4}, {99, 5}, {101, 6}, {-2, 6}};
    for (const auto& g : gauges) EXPECT_EQ(UIStatusMolecule::gaugeIndex(g[0]), g[1]) << g[0];
}

TEST_F(UIStatusMoleculeTest, OnlyBlackPutsTheFirstTrayFiveUnitsAfterIt) {
    AddAlert({u"info", nullptr, u"Ready"});
    AddColorant({u"black", -3});
    AddTray({u"tray-2", 60});
    AddTray({u"tray-1", 30, true});
    Run([&](HWND window, UIStatusMolecule& molecule) {
        OnUI(window, [&] {
            for (int colour = 0; colour < 3; ++colour) EXPECT_EQ(molecule.getColorantImage(colour), nullptr);
            UIImageControl* black = molecule.getColorantImage(3);
            ASSERT_NE(black, nullptr);
            EXPECT_EQ(molecule.shownIndex(black), 5);
            ASSERT_EQ(molecule.getTrayImages().size(), 2u);
            const RECT status = Place(window, molecule.getStatusImage());
            EXPECT_EQ(Place(window, black).left - status.left, Dlu(window, 12));
            EXPECT_EQ(Place(window, molecule.getTrayImages()[0]).left - status.left, Dlu(window, 12 + 16));
            // Sorted: tray 1 (not ready) first, then tray 2.
            EXPECT_EQ(molecule.shownIndex(molecule.getTrayImages()[0]), 0);
            EXPECT_EQ(molecule.shownIndex(molecule.getTrayImages()[1]), 3);
            const std::string tip = S(molecule.toolTipOf(molecule.getTrayImages()[1]));
            EXPECT_EQ(tip, S(molecule.toolTipOf(molecule.getTrayImages()[0])));
            const std::string first = "Tray 1: " + T(11024) + ", " + T(11019) + " " + T(11019);
            const std::string second = "Tray 2: 60%, " + T(11019) + " " + T(11019);
            EXPECT_EQ(tip, first + " \n" + second);
        });
    });
}

TEST_F(UIStatusMoleculeTest, TrayLinesByFamilyAndColour) {
    features.Support(174);
    AddTray({u"tray-1", 60, false, u"blue"});
    Run([&](HWND window, UIStatusMolecule& molecule) {
        OnUI(window, [&] {
            // The colour fourth, the type after a blank at the end.
            EXPECT_EQ(S(molecule.toolTipOf(molecule.getTrayImages()[0])),
                      "Tray 1: 60%, " + T(11019) + " Blue " + T(11019));
        });
    });
    features.SetOption(u"zdrv-printer-controller-family", u"zdrv-quenta");
    Run([&](HWND window, UIStatusMolecule& molecule) {
        OnUI(window, [&] {
            EXPECT_EQ(S(molecule.toolTipOf(molecule.getTrayImages()[0])),
                      "Tray 1: " + T(40055) + ", " + T(11019) + " " + T(11019));
        });
    });
}

TEST_F(UIStatusMoleculeTest, ATrayAddedLaterDrawsNothingButJoinsTheLines) {
    AddTray({u"tray-1", 60});
    Run([&](HWND window, UIStatusMolecule& molecule) {
        OnUI(window, [&] {
            ASSERT_EQ(molecule.getTrayImages().size(), 1u);
            AddTray({u"tray-2", 20});  // notifies: a refresh
            EXPECT_EQ(molecule.getTrayImages().size(), 1u);
            EXPECT_EQ(molecule.shownIndex(molecule.getTrayImages()[0]), 3);
            const std::string tip = S(molecule.toolTipOf(molecule.getTrayImages()[0]));
            EXPECT_NE(tip.find(" \nTray 2: 20%"), std::string::npos) << tip;
            // The button and every picture move together.
            const RECT before = Place(window, molecule.getTrayImages()[0]);
            molecule.setPosition(molecule.getX() + 10, molecule.getY());
            EXPECT_EQ(Place(window, molecule.getTrayImages()[0]).left - before.left, Dlu(window, 10));
        });
    });
}

TEST_F(UIStatusMoleculeTest, TheButtonStartsTheJobTracker) {
    Run([&](HWND window, UIStatusMolecule& molecule) {
        OnUI(window, [&] {
            ASSERT_NE(molecule.getButton(), nullptr);
            EXPECT_EQ(S(molecule.getButton()->getButtonDisplayName()), T(10039));
            EXPECT_TRUE(molecule.handleMessage(
                _UIWindowsMessage{2, window, WM_COMMAND, MAKEWPARAM(molecule.getButton()->getId(), BN_CLICKED), 0, 0}));
        });
    });
    // The test machine has no job tracker program: its start fails, shown.
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_NE(PlatformMessageBoxRecords()[0].text.find(u"could not complete"), std::u16string::npos);
}

// Printer MIB input tray t of unknown size (its level of capacity 100).
std::string SnmpTray(int t, const std::string& name, int level, int status) {
    const std::string c = "1.3.6.1.2.1.43.8.2.1.";
    auto at = [&](int column) { return c + std::to_string(column) + ".1." + std::to_string(t); };
    return statustest::Int(at(3), 4) + statustest::Int(at(6), -2) + statustest::Int(at(7), -2) +
           statustest::Int(at(9), 100) + statustest::Int(at(10), level) + statustest::Int(at(11), status) +
           statustest::Text(at(13), name) + statustest::Text(at(18), "") + statustest::Int(at(20), 0) +
           statustest::Text(at(21), "Plain") + statustest::Text(at(22), "");
}

TEST_F(UIStatusMoleculeTest, APrinterReadOverSnmpShowsItsAlertsTonerAndTrays) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([&] {
        kqtest::TempFolder folder;
        kqtest::SnmpAgent agent;
        const std::string alerts = "1.3.6.1.2.1.43.18.1.1.", supplies = "1.3.6.1.2.1.43.11.1.1.";
        std::string lines;
        // A warning and a critical alert of the Printer MIB.
        lines += statustest::Int(alerts + "2.1.3", 4) + statustest::Int(alerts + "4.1.3", 6) +
                 statustest::Int(alerts + "7.1.3", 13) + statustest::Text(alerts + "8.1.3", "Toner low");
        lines += statustest::Int(alerts + "2.1.7", 3) + statustest::Int(alerts + "4.1.7", 6) +
                 statustest::Int(alerts + "7.1.7", 13) + statustest::Text(alerts + "8.1.7", "Door open");
        // Black, cyan, magenta and yellow of 1000.
        const int levels[] = {800, 500, 300, 100};
        for (int n = 1; n <= 4; ++n) {
            lines += statustest::Int(supplies + "8.1." + std::to_string(n), 1000) +
                     statustest::Int(supplies + "9.1." + std::to_string(n), levels[n - 1]);
        }
        lines += SnmpTray(1, "Tray 2", 60, 0) + SnmpTray(2, "Tray 1", 30, 0);
        ASSERT_TRUE(statustest::StartAgent(agent, folder.Path(), "printer", "127.0.0.1", lines));
        statustest::StatusMachine machine;
        Connect(false);
        {
            DeviceStatusSNMP source(machine.Product("KCMY").GetAssociatedPrinterHandle(),
                                    CZString(u"1.3.6.1.4.1.32473.1.5"), CZString(u"public"),
                                    DeviceStatus::kQueryAlertsTonerAndTrays);
            source.Initialize(ThreadedBidi::TERMINATION_MODE_5, CZString(u"127.0.0.1"), &machine.Product("KCMY"));
            source.SetRefreshRate(600000);
            source.UpdateDataModel(&features, nullptr);
            ASSERT_TRUE(devsrctest::PumpUntil([&] {
                return features.GetOptionFeature(P({u"zdrv-device-connection"})).GetValue() ==
                       V(u"zdrv-device-connection", u"device-connection-connected-with-data");
            })) << "the status is applied";
        }
        Run([&](HWND window, UIStatusMolecule& molecule) {
            OnUI(window, [&] {
                ASSERT_NE(molecule.getStatusImage(), nullptr);
                EXPECT_EQ(molecule.shownIndex(molecule.getStatusImage()), 2) << "the critical alert";
                EXPECT_EQ(S(molecule.toolTipOf(molecule.getStatusImage())), "Door open") << "its text alone";
                const int shown[] = {3, 2, 1, 4};  // cyan 50, magenta 30, yellow 10, black 80
                for (int colour = 0; colour < 4; ++colour) {
                    ASSERT_NE(molecule.getColorantImage(colour), nullptr) << colour;
                    EXPECT_EQ(molecule.shownIndex(molecule.getColorantImage(colour)), shown[colour]) << colour;
                }
                EXPECT_EQ(S(molecule.toolTipOf(molecule.getColorantImage(3))), "Black toner: 80%");
                ASSERT_EQ(molecule.getTrayImages().size(), 2u);
                const std::string tip = S(molecule.toolTipOf(molecule.getTrayImages()[0]));
                EXPECT_NE(tip.find("Tray 1: 30%"), std::string::npos) << tip;
                EXPECT_LT(tip.find("Tray 1: 30%"), tip.find("Tray 2: 60%")) << "in the sorter's order: " << tip;
            });
            kqguitest::CaptureState(window, "snmp");
        });
    });
}

}  // namespace

}  // namespace ui_status_molecule_test
