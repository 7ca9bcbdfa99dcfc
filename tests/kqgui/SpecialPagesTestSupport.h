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
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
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
#include "uicomponent/handlers/SpecialPageEditRequest.h"
#include "uicomponent/molecules/UITextMolecule.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace kqguitest {

namespace specialpages {

enum : int {
    kExceptionCol = FeatureIds::kZdrvUiPageOverridesTempCol,
    kInsertCol = FeatureIds::kZdrvUiInsertSheetTempCol,
};

inline FeatureId F(int number) { return UIRuleRig::F(number); }
inline ValueId V(int number) { return UIRuleRig::V(number); }
inline FeatureIdWithContext Job(int number) { return UIRuleRig::Job(number); }
inline FeatureIdWithContext ListPath(std::initializer_list<int> numbers) { return UIRuleRig::Path(numbers); }

}  // namespace specialpages

// What the test printer declares.
struct SpecialPagesPrinter {
    int family = ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris;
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
        offer(job, FeatureIds::kSides, {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge});
        offer(job, FeatureIds::kZdrvPrinterControllerFamily,
              {ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta, ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel,
               ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp, ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic,
               ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris});
        offer(job, FeatureIds::kZdrvSendZelorJobTicket,
              {ValueIds::kZdrvSendZelorJobTicket_On, ValueIds::kZdrvSendZelorJobTicket_Off});
        // Page exceptions: sides, pages, colour and image quality.
        caps.AddSupportedFeatures(job,
                                  {F(FeatureIds::kPageOverrides), F(FeatureIds::kInsertSheet),
                                   F(FeatureIds::kCoverFront), F(FeatureIds::kCoverBack)},
                                  true);
        const FeatureIdWithContext exception = ListPath({FeatureIds::kPageOverrides});
        offer(exception, FeatureIds::kSides, {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge});
        offer(exception, FeatureIds::kColorEffectsType,
              {ValueIds::kColorEffectsType_Color, ValueIds::kColorEffectsType_MonochromeGrayscale});
        offer(exception, FeatureIds::kAntiAliasing, {5590, 5591});
        offer(exception, FeatureIds::kHalftoneGraphics, {5640, 5641});
        caps.AddSupportedFeatures(exception, {F(FeatureIds::kPages)}, true);
        if (printer.pagesRange)
            caps.SetIntRange(ListPath({FeatureIds::kPageOverrides, FeatureIds::kPages}), printer.pagesLower,
                             printer.pagesUpper);
        // Inserts: sides, the count of sheets, the page they go after.
        const FeatureIdWithContext insert = ListPath({FeatureIds::kInsertSheet});
        offer(insert, FeatureIds::kSides, {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge});
        caps.AddSupportedFeatures(insert, {F(FeatureIds::kInsertCount), F(FeatureIds::kInsertAfterPageNumber)}, true);
        caps.SetIntRange(ListPath({FeatureIds::kInsertSheet, FeatureIds::kInsertCount}), 1, 999);
        if (printer.insertRange)
            caps.SetIntRange(ListPath({FeatureIds::kInsertSheet, FeatureIds::kInsertAfterPageNumber}),
                             printer.insertLower, printer.insertUpper);
        // Covers: their type.
        for (int cover : {FeatureIds::kCoverFront, FeatureIds::kCoverBack})
            offer(ListPath({cover}), FeatureIds::kCoverType,
                  {ValueIds::kCoverType_PrintNone, ValueIds::kCoverType_PrintFront});
    };
    rig.printer.store = [printer](FeatureServices& s) {
        s.GetOptionFeature(Job(FeatureIds::kZdrvPrinterControllerFamily)).SetValue(V(printer.family));
        s.GetOptionFeature(Job(FeatureIds::kZdrvSendZelorJobTicket))
            .SetValue(V(printer.ticket ? ValueIds::kZdrvSendZelorJobTicket_On : ValueIds::kZdrvSendZelorJobTicket_Off));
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
    void AddExceptions(const std::vector<PageRange>& ranges, int sides = ValueIds::kSides_TwoSidedLongEdge) {
        Write([&](FeatureServices& s) {
            SelectedSpecialPageItems none;
            Pages().InitializeTempExceptionCollectionForAddOrEdit(none);
            FeatureIdWithContext path(specialpages::F(specialpages::kExceptionCol));
            path.PushFeature(specialpages::F(FeatureIds::kSides));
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
        Write([&](FeatureServices& s) {
            s.GetOptionFeature(specialpages::Job(FeatureIds::kZdrvCoverOptions)).SetValue(specialpages::V(option));
        });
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
