#pragma once
// The host's paper and tray services for the media tests: a page-size
// dictionary whose size queries answer from a small table (Letter, A4, an
// envelope of Letter's size, one run-time custom size of type 25003 and one
// application form of type 25007) and a scripted tray mapping. Records what
// the media handler tells it.
#include <map>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/datamodeldll/featureservices/ApplicationFeatureServicesBase.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "utilities/ground/ThrowSupport.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"

namespace kqcoretest {

class MediaTestHost : public ApplicationFeatureServicesBase {
public:
    static ValueId Size(const char16_t* keyword) {
        return ValueId(FeatureId(CZString(u"zdrv-media-size-option")), CZString(keyword));
    }

    MediaTestHost() : loader(facts), dictionary(&loader) {
        const PageSizeDictionaryEntry& letter = dictionary.SetMsFormName(Entry(u"na-letter"), CZString(u"Letter"));
        table.push_back(&letter);
        table.push_back(&dictionary.SetMsFormName(Entry(u"iso-a4"), CZString(u"A4")));
        // An envelope of a sheet's size.
        table.push_back(&dictionary.SetDimensions(Entry(u"na-9x12-envelope"), letter.GetWidth(), letter.GetLength()));
        dictionary.AddCustomSize(CZString(u"Custom Size 1"), Dimension(5.0, Dimension::INCHES),
                                 Dimension(7.0, Dimension::INCHES), static_cast<DataModelIds::tagValueEnum>(7492),
                                 0);
        for (const PageSizeDictionaryEntry* entry : dictionary.GetPageSizeEntryRefs(DataModelIds::PST_CUSTOM))
            table.push_back(entry);
        table.push_back(&dictionary.AddNewEntry(Dimension(8.0, Dimension::INCHES), Dimension(10.0, Dimension::INCHES),
                                                ValueId(), DataModelIds::PST_STANDARD_MADE_CUSTOM,
                                                CZString(u"Form 8x10"), 300, CZString(u"Form 8x10")));
    }

    const PageSizeDictionaryEntry& Entry(const char16_t* keyword) {
        return dictionary.GetPageSizeEntryRef(Size(keyword));
    }
    PageSize Page(const PageSizeDictionaryEntry& entry) { return PageSize(dictionary, entry); }

    void AttachDataModel(FeatureServices* current, ICapabilitiesIntegrator*, SourceDataIntegratorInterfaces*,
                         DataModelFeatureServices* dataModel) override {
        ++attachCalls;
        attachedCurrent = current;
        attachedDataModel = dataModel;
    }
    PageSizeDictionary* GetPageSizeDictionary() override { return &dictionary; }
    bool AnyExist(const Dimension& width, const Dimension& length) override {
        return !GetPageSizes(width, length, false, true).empty();
    }
    bool Exists(const ValueId& size) override { return dictionary.Exists(size); }
    std::vector<PageSize> GetPageSizes(const CZString& formName) override {
        return Select([&](const PageSizeDictionaryEntry& e) { return e.GetMsFormName().Compare(formName) == 0; });
    }
    std::vector<PageSize> GetPageSizes(int msId) override {
        return Select([&](const PageSizeDictionaryEntry& e) { return e.GetMsId() == msId; });
    }
    std::vector<PageSize> GetPageSizes(DataModelIds::PageSizeTypeEnum type) override {
        return Select([&](const PageSizeDictionaryEntry& e) { return e.GetType() == type; });
    }
    std::vector<PageSize> GetPageSizes(const Dimension& width, const Dimension& length, bool allowTurned,
                                       bool) override {
        ++dimensionQueries;
        if (failDimensionQueries) ZLR_THROW_EMPTY(ExceptionApplicationFailure);
        return Select([&](const PageSizeDictionaryEntry& e) {
            return (e.GetWidth() == width && e.GetLength() == length) ||
                   (allowTurned && e.GetWidth() == length && e.GetLength() == width);
        });
    }
    PageSize GetPageSize(const ValueId& size) override { return Page(dictionary.GetPageSizeEntryRef(size)); }
    // The envelope for an envelope media type, else the first sheet.
    // Without a candidate list, the table's sizes within a millimetre are the
    // candidates; none gives an empty page size.
    PageSize GetBestMatchPageSize(const Dimension& width, const Dimension& length, ValueId mediaType, bool,
                                  std::vector<PageSize>* candidates) override {
        bestMatchType = mediaType;
        if (findsNone) return PageSize();
        std::vector<PageSize> near;
        if (!candidates) {
            auto close = [](const Dimension& a, const Dimension& b) {
                const double difference = a.GetDoubleValue(Dimension::MILLIMETERS) - b.GetDoubleValue(Dimension::MILLIMETERS);
                return difference < 1.0 && difference > -1.0;
            };
            near = Select([&](const PageSizeDictionaryEntry& e) {
                return close(e.GetWidth(), width) && close(e.GetLength(), length);
            });
            if (near.empty()) return PageSize();
            candidates = &near;
        }
        const bool envelope = mediaType == ValueId(FeatureId(CZString(u"media-type")), CZString(u"envelope"));
        for (const PageSize& page : *candidates)
            if ((page.GetType() == DataModelIds::PST_ENVELOPE) == envelope) return page;
        return candidates->front();
    }
    unsigned GetMsTrayId(const ValueId&) override { return 0; }
    ValueId GetTrayValueId(unsigned) override { return ValueId(); }
    DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& tray) override {
        auto found = trayTypes.find(tray.GetValueEnum());
        return found == trayTypes.end() ? DataModelIds::VALUE_ANY : found->second;
    }
    DataModelIds::tagValueEnum GetTrayEnum(unsigned) override { return DataModelIds::VALUE_ANY; }
    CZString GetTrayName(unsigned) override { return CZString(u"tray"); }
    CZString GetTrayName(const ValueId&) override { return CZString(u"tray"); }
    void GetDefaultMargins(Dimension&, Dimension&, Dimension&, Dimension&) override {}
    bool IsTrayMediaType(const ValueId& tray) override {
        ++trayQueries;
        return trayTypes.count(tray.GetValueEnum()) != 0;
    }
    bool IsTrayMappingEnabled() override { return !trayTypes.empty(); }
    void GetMappedTrays(std::vector<unsigned>& msTrayIds) override { msTrayIds.assign(1, 7u); }
    PageSize AddNewMsForm(const Dimension&, const Dimension&, const ValueId&, bool, int, CZString&) override {
        return PageSize();
    }
    void SetMsTrayId(const ValueId&, unsigned, CZString) override {}
    void SetDefaultMargins(const Dimension&, const Dimension&, const Dimension&, const Dimension&) override {}
    void EffectiveMediaTypeCapabilitiesChanged() override { ++effectiveTypeCapabilityChanges; }
    bool IsTraySupported(unsigned) override { return true; }
    bool IsTraySupported(const ValueId&) override { return true; }
    void ClearCaches() override {}
    void ClearPageSizeData() override {}
    void ClearResolutionMapping() override {}
    void ClearTrayMappings(int which) override { clearedTrayMappings = which; }
    CZString GetMappingDriverEmulation() override { return CZString(u"host emulation"); }
    CZString GetMappingEntriesDebug(unsigned) override { return CZString(u"host entries"); }
    void DataModelAboutToCreateMediaHandler() override {}

    PlainProductFacts facts;
    ProductStringLoader loader;
    PageSizeDictionary dictionary;
    std::vector<const PageSizeDictionaryEntry*> table;
    // Tray value number to the media type it holds.
    std::map<int, DataModelIds::tagValueEnum> trayTypes;
    int attachCalls = 0;
    FeatureServices* attachedCurrent = nullptr;
    DataModelFeatureServices* attachedDataModel = nullptr;
    int effectiveTypeCapabilityChanges = 0;
    int dimensionQueries = 0;
    int trayQueries = 0;
    bool failDimensionQueries = false;
    int clearedTrayMappings = -1;
    ValueId bestMatchType;
    bool findsNone = false;  // GetBestMatchPageSize answers a null size

private:
    template <class Match>
    std::vector<PageSize> Select(Match match) {
        std::vector<PageSize> out;
        for (const PageSizeDictionaryEntry* entry : table)
            if (match(*entry)) out.push_back(Page(*entry));
        return out;
    }
};

}  // namespace kqcoretest
