#pragma once
// A host's paper services that answer the page-size queries from a page-size
// dictionary of the built-in sizes, as a host does; the tray and mapping
// operations are recorded and answer empty, as RecordingApplicationServices'.
#include <vector>
#include "datamodel/datamodeldll/PageSize.h"
#include "datamodel/datamodeldll/PageSizeDictionary.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "utilities/utilitiesdll/ProductStringLoader.h"

namespace kqcoretest {

class BuiltInPaperServices : public RecordingApplicationServices {
public:
    PageSizeDictionary* GetPageSizeDictionary() override { return &m_dictionary; }
    bool AnyExist(const Dimension& width, const Dimension& length) override {
        return m_dictionary.AnyExist(width, length);
    }
    bool Exists(const ValueId& size) override { return m_dictionary.Exists(size); }
    std::vector<PageSize> GetPageSizes(const CZString& name) override {
        return Pages(m_dictionary.GetPageSizeEntryRefs(name));
    }
    std::vector<PageSize> GetPageSizes(int msId) override { return Pages(m_dictionary.GetPageSizeEntryRefs(msId)); }
    std::vector<PageSize> GetPageSizes(DataModelIds::PageSizeTypeEnum type) override {
        return Pages(m_dictionary.GetPageSizeEntryRefs(type));
    }
    // The dictionary's sizes are equal in either orientation; unturned ones
    // are kept when turned ones are not allowed.
    std::vector<PageSize> GetPageSizes(const Dimension& width, const Dimension& length, bool allowTurned,
                                       bool) override {
        std::vector<PageSize> out;
        for (const PageSizeDictionaryEntry* entry : m_dictionary.GetPageSizeEntryRefs(width, length))
            if (allowTurned || (entry->GetWidth() == width && entry->GetLength() == length))
                out.emplace_back(m_dictionary, *entry);
        return out;
    }
    PageSize GetPageSize(const ValueId& size) override {
        return PageSize(m_dictionary, m_dictionary.GetPageSizeEntryRef(size));
    }
    // Of the candidates (else the sizes of these dimensions), the first
    // envelope for the media type `envelope`, else the first other size;
    // none, a null handle.
    PageSize GetBestMatchPageSize(const Dimension& width, const Dimension& length, ValueId mediaType,
                                  bool allowTurned, std::vector<PageSize>* candidates) override {
        std::vector<PageSize> sized;
        if (candidates == nullptr) {
            sized = GetPageSizes(width, length, allowTurned, true);
            candidates = &sized;
        }
        if (candidates->empty()) return PageSize();
        const bool envelope = mediaType == ValueId(FeatureId(CZString(u"media-type")), CZString(u"envelope"));
        for (const PageSize& page : *candidates)
            if ((page.GetType() == DataModelIds::PST_ENVELOPE) == envelope) return page;
        return candidates->front();
    }

private:
    std::vector<PageSize> Pages(const PageSizeDictionary::EntryRefs& entries) {
        std::vector<PageSize> out;
        for (const PageSizeDictionaryEntry* entry : entries) out.emplace_back(m_dictionary, *entry);
        return out;
    }

    PlainProductFacts m_facts;
    ProductStringLoader m_loader{m_facts};
    PageSizeDictionary m_dictionary{&m_loader};
};

}  // namespace kqcoretest
