#include "uicomponent/datalayer/PageTables.h"

#include "uicomponent/datalayer/UIData.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {
void GrowTo(std::atomic<uint32_t>& word, uint32_t wanted) {
    uint32_t seen = word.load(std::memory_order_relaxed);
    while (seen < wanted && !word.compare_exchange_weak(seen, wanted, std::memory_order_relaxed)) {
    }
}
}  // namespace

CZString PageTables::text(uint32_t word) const {
    if (word >= kTextBase) {
        const uint32_t index = word - kTextBase;
        return index < stringCount ? CZString(reinterpret_cast<const WCHAR*>(strings[index])) : CZString();
    }
    return TextResourceLoader::LoadStringW(word);
}

std::vector<int> PageTables::featureNumbers(uint32_t word) const {
    if (word < kFeaturePathBase) return {static_cast<int>(word)};
    const PageRecord path = PageRecord::InArray(this, paths, kPathWords, word - kFeaturePathBase + 1);
    std::vector<int> features;
    if (!path) return features;
    for (uint32_t number : path.numbers(0)) features.push_back(static_cast<int>(number));
    return features;
}

void PageTables::growSize(uint32_t container, uint32_t width, uint32_t height) const {
    if (container >= containers.count) return;
    GrowTo(sizes[2 * container], width);
    GrowTo(sizes[2 * container + 1], height);
}

PageRecord PageRecord::InArray(const PageTables* tables, const PageArray& array, uint32_t wordsEach,
                               uint32_t handle) {
    if (tables == nullptr || handle == 0 || handle > array.count) return PageRecord();
    return PageRecord(tables, array.words + static_cast<size_t>(handle - 1) * wordsEach, wordsEach);
}

int PageRecord::word(uint32_t offset) const {
    if (m_words == nullptr || offset / 4 >= m_size) return 0;
    return static_cast<int>(m_words[offset / 4]);
}

int PageRecord::byteAt(uint32_t offset) const {
    return static_cast<int>((unsignedWord(offset & ~3U) >> ((offset % 4) * 8)) & 0xFF);
}

CZString PageRecord::text(uint32_t offset) const {
    return m_tables != nullptr ? m_tables->text(unsignedWord(offset)) : CZString();
}

int PageRecord::textId(uint32_t offset) const {
    const uint32_t value = unsignedWord(offset);
    return value >= PageTables::kTextBase ? -1 : static_cast<int>(value);
}

const char16_t* PageRecord::wideString(uint32_t offset) const {
    const uint32_t value = unsignedWord(offset);
    if (m_tables == nullptr || value < PageTables::kTextBase) return nullptr;
    const uint32_t index = value - PageTables::kTextBase;
    return index < m_tables->stringCount ? m_tables->strings[index] : nullptr;
}

FeatureIdWithContext PageRecord::feature(uint32_t offset, const ListOfFeaturesRef& features) const {
    const uint32_t value = unsignedWord(offset);
    if (value < PageTables::kFeaturePathBase) {
        return UIData::makeDataModelFeatureContext(static_cast<int>(value), features);
    }
    std::vector<int> path;
    if (m_tables != nullptr) path = m_tables->featureNumbers(value);
    return UIData::makePathFeatureContext(path, features);
}

std::vector<PageRecord> PageRecord::list(uint32_t offset, const PageArray PageTables::*array,
                                         uint32_t wordsEach) const {
    std::vector<PageRecord> records;
    const int count = word(offset + 4);
    const uint32_t first = unsignedWord(offset);
    if (m_tables == nullptr || count <= 0 || first == 0) return records;
    const PageArray& of = m_tables->*array;
    for (uint32_t index = 0; index < static_cast<uint32_t>(count) && first + index <= of.count; ++index) {
        records.push_back(InArray(m_tables, of, wordsEach, first + index));
    }
    return records;
}

PageRecord PageRecord::at(uint32_t offset, const PageArray PageTables::*array, uint32_t wordsEach) const {
    if (m_tables == nullptr) return PageRecord();
    return InArray(m_tables, m_tables->*array, wordsEach, unsignedWord(offset));
}

PageRecord PageRecord::kindRecord(uint32_t offset) const {
    const uint32_t handle = unsignedWord(offset);
    if (m_tables == nullptr || handle == 0 || handle > m_tables->kinds.count) return PageRecord();
    return PageRecord(m_tables, m_tables->kinds.words + (handle - 1), m_tables->kinds.count - (handle - 1));
}

std::vector<uint32_t> PageRecord::numbers(uint32_t offset) const {
    std::vector<uint32_t> out;
    const uint32_t first = unsignedWord(offset);
    const int count = word(offset + 4);
    if (m_tables == nullptr || first == 0 || count <= 0) return out;
    for (uint32_t index = first - 1; index < m_tables->numbers.count && out.size() < static_cast<size_t>(count);
         ++index) {
        out.push_back(m_tables->numbers.words[index]);
    }
    return out;
}
