/*
 * Stands in for the host's paper and tray services and keeps a log of the calls made on it. The
 * overrides append a text to calls and then return a fixed answer that depends on neither the
 * arguments nor earlier calls, so a test reads the log to see what was asked and in which order. A
 * derived host can override single operations with real answers, as PaperSizeHost does; those
 * overrides then leave no entry unless they record it themselves.
 */
#pragma once
// A host's paper and tray services that record which operations the data
// model calls, in order; every answer is empty.
#include <string>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/ApplicationFeatureServicesBase.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

namespace kqcoretest {

class RecordingApplicationServices : public ApplicationFeatureServicesBase {
public:
    // "attach" with the count of non-null arguments, "about-to-create-media",
    // or the name of any other operation.
    std::vector<std::string> calls;

    void AttachDataModel(FeatureServices* a, ICapabilitiesIntegrator* b, SourceDataIntegratorInterfaces* c,
                         DataModelFeatureServices* d) override {
        // Each comparison counts as 0 or 1, so four non-null pointers give "attach 4" and two give
        // "attach 2". The text does not tell which ones were null.
        calls.push_back("attach " + std::to_string((a != nullptr) + (b != nullptr) + (c != nullptr) + (d != nullptr)));
    }
    void DataModelAboutToCreateMediaHandler() override { calls.push_back("about-to-create-media"); }

    // The comma operator records the name first and then yields the value on its right, which
    // keeps each override to a single return statement.
    PageSizeDictionary* GetPageSizeDictionary() override { return Other("GetPageSizeDictionary"), nullptr; }
    bool AnyExist(const Dimension&, const Dimension&) override { return Other("AnyExist"), false; }
    bool Exists(const ValueId&) override { return Other("Exists"), false; }
    // The four GetPageSizes overloads write the same name, so the log does not show which one was
    // called. The same holds for the overloads of GetTrayName and IsTraySupported.
    std::vector<PageSize> GetPageSizes(const CZString&) override { return Other("GetPageSizes"), Sizes(); }
    std::vector<PageSize> GetPageSizes(int) override { return Other("GetPageSizes"), Sizes(); }
    std::vector<PageSize> GetPageSizes(DataModelIds::PageSizeTypeEnum) override {
        return Other("GetPageSizes"), Sizes();
    }
    std::vector<PageSize> GetPageSizes(const Dimension&, const Dimension&, bool, bool) override {
        return Other("GetPageSizes"), Sizes();
    }
    PageSize GetPageSize(const ValueId&) override { return Other("GetPageSize"), PageSize(); }
    PageSize GetBestMatchPageSize(const Dimension&, const Dimension&, ValueId, bool,
                                  std::vector<PageSize>*) override {
        return Other("GetBestMatchPageSize"), PageSize();
    }
    unsigned GetMsTrayId(const ValueId&) override { return Other("GetMsTrayId"), 0u; }
    ValueId GetTrayValueId(unsigned) override { return Other("GetTrayValueId"), ValueId(); }
    DataModelIds::tagValueEnum GetTrayMediaType(const ValueId&) override {
        // An enum has no empty value to return, so a number stands for it: 5001, which
        // RowsDataModel also reports for an unspecified option.
        return Other("GetTrayMediaType"), DataModelIds::tagValueEnum(5001);
    }
    DataModelIds::tagValueEnum GetTrayEnum(unsigned) override {
        return Other("GetTrayEnum"), DataModelIds::tagValueEnum(5001);
    }
    CZString GetTrayName(unsigned) override { return Other("GetTrayName"), CZString(); }
    CZString GetTrayName(const ValueId&) override { return Other("GetTrayName"), CZString(); }
    // The four output arguments are left untouched, so the caller keeps whatever values it passed
    // in.
    void GetDefaultMargins(Dimension&, Dimension&, Dimension&, Dimension&) override { Other("GetDefaultMargins"); }
    bool IsTrayMediaType(const ValueId&) override { return Other("IsTrayMediaType"), false; }
    bool IsTrayMappingEnabled() override { return Other("IsTrayMappingEnabled"), false; }
    // Nothing is added and nothing is cleared: a vector that already had entries keeps them.
    void GetMappedTrays(std::vector<unsigned>&) override { Other("GetMappedTrays"); }
    PageSize AddNewMsForm(const Dimension&, const Dimension&, const ValueId&, bool, int, CZString&) override {
        return Other("AddNewMsForm"), PageSize();
    }
    void SetMsTrayId(const ValueId&, unsigned, CZString) override { Other("SetMsTrayId"); }
    void SetDefaultMargins(const Dimension&, const Dimension&, const Dimension&, const Dimension&) override {
        Other("SetDefaultMargins");
    }
    void EffectiveMediaTypeCapabilitiesChanged() override { Other("EffectiveMediaTypeCapabilitiesChanged"); }
    bool IsTraySupported(unsigned) override { return Other("IsTraySupported"), false; }
    bool IsTraySupported(const ValueId&) override { return Other("IsTraySupported"), false; }
    void ClearCaches() override { Other("ClearCaches"); }
    void ClearPageSizeData() override { Other("ClearPageSizeData"); }
    void ClearResolutionMapping() override { Other("ClearResolutionMapping"); }
    void ClearTrayMappings(int) override { Other("ClearTrayMappings"); }
    CZString GetMappingDriverEmulation() override { return Other("GetMappingDriverEmulation"), CZString(); }
    CZString GetMappingEntriesDebug(unsigned) override { return Other("GetMappingEntriesDebug"), CZString(); }

private:
    void Other(const char* name) { calls.push_back(name); }
    // A braced {} cannot stand on the right of a comma operator, so the empty vector comes from
    // this helper.
    static std::vector<PageSize> Sizes() { return {}; }
};

}  // namespace kqcoretest
