#pragma once
// What the tests of the special pages' windows share: a data model populated
// from a test printer with covers, page exceptions and inserts and from the
// UI sources (tests/support/UIRuleRig.h: the temporary collections are the
// exceptions and inserts data source's), the popups of
// tests/fixtures/pages/special-pages.txt opened by the UI's launcher over it,
// and a user who plays them from a second thread.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/specialpages/Covers.h"
#include "datamodel/specialpages/ExceptionList.h"
#include "datamodel/specialpages/InsertList.h"
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/SpecialPageEditRequest.h"
#include "uicomponent/UITextMolecule.h"
#include "platform/PlatformTesting.h"
#include "platform/WinMessageBox.h"

namespace kqguitest {

namespace specialpages {

enum : int {
    kSides = 46, kTicket = 58, kColorEffects = 115, kAntiAliasing = 87, kHalftone = 91, kCoverType = 186,
    kPages = 188, kInsertAfterPage = 189, kInsertCount = 190, kCoverFront = 197, kCoverBack = 198,
    kPageOverrides = 199, kInsertSheet = 200, kCoverOptions = 272, kFamily = 285, kExceptionCol = 804,
    kInsertCol = 805,
};
enum : int {
    kOneSided = 5420, kTwoSidedLong = 5421, kTicketOn = 5500, kTicketOff = 5501, kPrintNone = 5950,
    kPrintFront = 5951, kColorEffect = 5970, kMonochrome = 5971, kCoverNone = 7760, kCoverFrontOnly = 7761,
    kCoverBackOnly = 7762, kCoverBothSame = 7763, kCoverBothDifferent = 7764, kQuenta = 8430, kOstrel = 8431,
    kQuillsp = 8432, kFennic = 8433, kCaldris = 8434,
};

inline FeatureId F(int number) { return UIRuleRig::F(number); }
inline ValueId V(int number) { return UIRuleRig::V(number); }
inline FeatureIdWithContext Job(int number) { return UIRuleRig::Job(number); }
inline FeatureIdWithContext ListPath(std::initializer_list<int> numbers) { return UIRuleRig::Path(numbers); }

}  // namespace specialpages

// What the test printer declares.
struct SpecialPagesPrinter {
    int family = specialpages::kCaldris;
    bool ticket = true;
    // The declared range of "pages" in page exceptions, and of
    // "insert-after-page-number" in inserts (none: no range).
    bool pagesRange = false;
    int pagesLower = 0, pagesUpper = 0;
    bool insertRange = false;
    int insertLower = 0, insertUpper = 0;
};

inline void DeclareSpecialPagesPrinter(UIRuleRig& rig, SpecialPagesPrinter printer) {
    using namespace specialpages;
    rig.printer.declare = [printer](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        const FeatureIdWithContext job;
        const auto offer = [&](const FeatureIdWithContext& at, int feature, std::vector<int> values) {
            caps.AddSupportedFeatures(at, {F(feature)}, true);
            std::vector<ValueId> ids;
            for (int value : values) ids.push_back(V(value));
            FeatureIdWithContext path(at);
            path.PushFeature(F(feature));
            caps.SetSupportedValues(path, ids, false);
        };
        offer(job, kSides, {kOneSided, kTwoSidedLong});
        offer(job, kFamily, {kQuenta, kOstrel, kQuillsp, kFennic, kCaldris});
        offer(job, kTicket, {kTicketOn, kTicketOff});
        // Page exceptions: sides, pages, colour and image quality.
        caps.AddSupportedFeatures(job, {F(kPageOverrides), F(kInsertSheet), F(kCoverFront), F(kCoverBack)}, true);
        const FeatureIdWithContext exception = ListPath({kPageOverrides});
        offer(exception, kSides, {kOneSided, kTwoSidedLong});
        offer(exception, kColorEffects, {kColorEffect, kMonochrome});
        offer(exception, kAntiAliasing, {5590, 5591});
        offer(exception, kHalftone, {5640, 5641});
        caps.AddSupportedFeatures(exception, {F(kPages)}, true);
        if (printer.pagesRange)
            caps.SetIntRange(ListPath({kPageOverrides, kPages}), printer.pagesLower, printer.pagesUpper);
        // Inserts: sides, the count of sheets, the page they go after.
        const FeatureIdWithContext insert = ListPath({kInsertSheet});
        offer(insert, kSides, {kOneSided, kTwoSidedLong});
        caps.AddSupportedFeatures(insert, {F(kInsertCount), F(kInsertAfterPage)}, true);
        caps.SetIntRange(ListPath({kInsertSheet, kInsertCount}), 1, 999);
        if (printer.insertRange)
            caps.SetIntRange(ListPath({kInsertSheet, kInsertAfterPage}), printer.insertLower, printer.insertUpper);
        // Covers: their type.
        for (int cover : {kCoverFront, kCoverBack}) offer(ListPath({cover}), kCoverType, {kPrintNone, kPrintFront});
    };
    rig.printer.store = [printer](FeatureServices& s) {
        s.GetOptionFeature(Job(kFamily)).SetValue(V(printer.family));
        s.GetOptionFeature(Job(kTicket)).SetValue(V(printer.ticket ? kTicketOn : kTicketOff));
    };
}

// A frame of popups over the rig's model, as the UI manager wires it.
using SpecialPagesFrame = Frame;

class SpecialPagesTest : public ::testing::Test {
protected:
    static constexpr DWORD kWait = 5000;

    void Start(SpecialPagesPrinter printer = {}) {
        PlatformResetMessageBoxes();
        frame.reset();
        rig = std::make_unique<UIRuleRig>();
        DeclareSpecialPagesPrinter(*rig, printer);
        rig->Populate();
        // As the UI manager does once the settings are shown: changes can be undone.
        rig->Services().RecordTransactions();
        frame = std::make_unique<SpecialPagesFrame>(rig->Services());
    }
    void TearDown() override {
        frame.reset();
        rig.reset();
    }
    FeatureServices& S() { return rig->Services(); }
    SpecialPagesServices& Pages() { return SpecialPagesOf(S()); }
    // A user change in one committed transaction.
    void Write(const std::function<void(FeatureServices&)>& writes) { rig->Write(writes); }
    ListOfFeaturesRef Collection(int number) { return S().GetListOfFeatures(specialpages::Job(number)); }
    // New exceptions of the given sides, one per range, as the dialog adds them.
    void AddExceptions(const std::vector<PageRange>& ranges, int sides = specialpages::kTwoSidedLong) {
        Write([&](FeatureServices& s) {
            SelectedSpecialPageItems none;
            Pages().InitializeTempExceptionCollectionForAddOrEdit(none);
            FeatureIdWithContext path(specialpages::F(specialpages::kExceptionCol));
            path.PushFeature(specialpages::F(specialpages::kSides));
            s.GetOptionFeature(path).SetValue(specialpages::V(sides));
            Pages().AddExceptions(ranges, kMaximumSpecialPageItems);
        });
    }
    void AddInserts(const std::vector<unsigned>& pages) {
        Write([&](FeatureServices&) {
            SelectedSpecialPageItems none;
            Pages().InitializeTempInsertCollectionForAddOrEdit(none);
            Pages().AddInserts(pages, kMaximumSpecialPageItems);
        });
    }
    void SetCovers(int option) {
        Write([&](FeatureServices& s) { s.GetOptionFeature(specialpages::Job(specialpages::kCoverOptions)).SetValue(specialpages::V(option)); });
    }
    unsigned ExceptionRanges() { return Pages().GetExceptions().GetTotalPageRanges(); }
    unsigned Inserts() { return Pages().GetInserts().GetTotalInserts(); }
    std::u16string Text(int feature) {
        CZString text;
        S().GetStringFeature(specialpages::Job(feature)).GetValue(text);
        return text.c_str();
    }
    bool Boolean(int feature) {
        bool value = false;
        S().GetBooleanFeature(specialpages::Job(feature)).GetValue(value);
        return value;
    }
    int Integer(int feature) {
        int value = -1;
        S().GetIntegerFeature(specialpages::Job(feature)).GetValue(value);
        return value;
    }
    // The captions and texts of the warning boxes shown since the start.
    static std::vector<std::u16string> Boxes() {
        std::vector<std::u16string> boxes;
        for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) boxes.push_back(box.caption);
        return boxes;
    }
    static std::u16string LastBoxText() {
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        return boxes.empty() ? std::u16string() : boxes.back().text;
    }
    static std::u16string T(UINT id) { return TextResourceLoader::LoadStringW(id).c_str(); }

    // Before the frames: their page model finds the fixture's popups; type 28
    // is the text molecule.
    ScopedFrameCreator creator;
    ScopedCreator textMolecule{28, &UITextMolecule::Create};
    RecordingFixtureRoot root{"special-pages"};
    std::unique_ptr<UIRuleRig> rig;
    std::unique_ptr<SpecialPagesFrame> frame;
};

}  // namespace kqguitest
