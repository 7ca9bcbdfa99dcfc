#pragma once
// A host whose paper sizes are a page-size dictionary's built-in sizes, as a
// real host's are; its tray and other services record the call and answer
// empty (RecordingApplicationServices).
#include <vector>
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"

namespace kqcoretest {

class PaperSizeHost : public RecordingApplicationServices {
public:
    explicit PaperSizeHost(const ProductStringLoader* loader) : dictionary(loader) {}

    PageSizeDictionary* GetPageSizeDictionary() override { return &dictionary; }
    bool AnyExist(const Dimension& width, const Dimension& length) override {
        return dictionary.AnyExist(width, length);
    }
    bool Exists(const ValueId& size) override { return dictionary.Exists(size); }
    std::vector<PageSize> GetPageSizes(const CZString& formName) override {
        return Pages(dictionary.GetPageSizeEntryRefs(formName));
    }
    std::vector<PageSize> GetPageSizes(int msId) override { return Pages(dictionary.GetPageSizeEntryRefs(msId)); }
    std::vector<PageSize> GetPageSizes(DataModelIds::PageSizeTypeEnum type) override {
        return Pages(dictionary.GetPageSizeEntryRefs(type));
    }
    // Sizes equal to the millimetre; turned ones only when allowed.
    std::vector<PageSize> GetPageSizes(const Dimension& width, const Dimension& length, bool allowTurned,
                                       bool) override {
        const bool portrait = !(length < width);
        PageSizeDictionary::EntryRefs entries;
        for (const PageSizeDictionaryEntry* entry : dictionary.GetPageSizeEntryRefs(width, length))
            if (allowTurned || !(entry->GetLength() < entry->GetWidth()) == portrait) entries.push_back(entry);
        return Pages(entries);
    }
    PageSize GetPageSize(const ValueId& size) override {
        return PageSize(dictionary, dictionary.GetPageSizeEntryRef(size));
    }
    // The first candidate (or size of those dimensions) that is an envelope
    // exactly when the media type is, else the first; none: an empty size.
    PageSize GetBestMatchPageSize(const Dimension& width, const Dimension& length, ValueId mediaType, bool allowTurned,
                                  std::vector<PageSize>* candidates) override {
        std::vector<PageSize> found;
        if (candidates == nullptr) {
            found = GetPageSizes(width, length, allowTurned, false);
            candidates = &found;
        }
        if (candidates->empty()) return PageSize();
        const bool envelope = mediaType == ValueId(FeatureId(CZString(u"media-type")), CZString(u"envelope"));
        for (const PageSize& page : *candidates)
            if ((page.GetType() == DataModelIds::PST_ENVELOPE) == envelope) return page;
        return candidates->front();
    }

    PageSizeDictionary dictionary;

private:
    std::vector<PageSize> Pages(const PageSizeDictionary::EntryRefs& entries) {
        std::vector<PageSize> pages;
        for (const PageSizeDictionaryEntry* entry : entries) pages.emplace_back(dictionary, *entry);
        return pages;
    }
};

}  // namespace kqcoretest
