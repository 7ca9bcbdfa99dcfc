// Settings of 800 attributes to attribute bytes and back as a data model
// keeps them (the settings' raw list under a namespace, the namespaced state;
// read back into an indexed list, the nested lists' records parsed too, as an
// import reads them), against libcups writing and reading an ipp_t that holds
// the same attributes (ippReadIO parses every collection member). The two
// sides of each row run in turn (bench/PairedRows.h).
// The IPP attributes are named by the features' own keywords: the
// dictionary's features in number order, one a record (a feature number
// takes the same four bytes here whichever feature it is). The user's row
// encodes the same records under the dictionary's own feature numbers,
// passed to the namespaces by copy as the device settings' save passes them.
#include <benchmark/benchmark.h>
#include <cups/ipp.h>

#include <cstring>
#include <string>
#include <vector>
#include "bench/PairedRows.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "tests/kqutil/AttributeBytesSettingsSet.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"

namespace {

std::string Utf8(const CZString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text.c_str()[i]);
    return out;
}

// The keywords of the dictionary's features, in number order.
const std::vector<std::string>& FeatureKeywords() {
    static const std::vector<std::string> keywords = [] {
        std::vector<std::string> out;
        const FeatureDictionaryInterface& dictionary = DataModelDictionaries::GetFeatureDictionary();
        for (int number = 1; number < 100000 && out.size() < static_cast<size_t>(abtest::kSettingsSetSize); ++number)
            if (const FeatureDictionaryRow* row = dictionary.FindFeature(static_cast<DataModelIds::tagFeatureEnum>(number)))
                out.push_back(Utf8(row->GetUniqueName()));
        if (out.empty()) std::abort();
        return out;
    }();
    return keywords;
}

// The dictionary's features in number order, as the keywords are.
const std::vector<LONG>& FeatureNumbers() {
    static const std::vector<LONG> numbers = [] {
        std::vector<LONG> out;
        const FeatureDictionaryInterface& dictionary = DataModelDictionaries::GetFeatureDictionary();
        for (int number = 1; number < 100000 && out.size() < static_cast<size_t>(abtest::kSettingsSetSize); ++number)
            if (dictionary.FindFeature(static_cast<DataModelIds::tagFeatureEnum>(number))) out.push_back(number);
        return out;
    }();
    return numbers;
}

// The set's feature numbers are 1000 + 3 i, the nested members' 1 to 3: each
// its own keyword, taken in turn from the dictionary's.
std::string IppName(const AttributeBytesId& id) {
    const LONG feature = static_cast<const AttributeBytesFeatureId&>(id).GetFeatureId();
    const std::vector<std::string>& keywords = FeatureKeywords();
    const size_t index = feature >= abtest::SettingsFeature(0) ? static_cast<size_t>((feature - abtest::SettingsFeature(0)) / 3)
                                                               : static_cast<size_t>(feature);
    return keywords[index % keywords.size()];
}

void AddToIpp(ipp_t* ipp, ipp_tag_t group, const AttributeBytes& record);

ipp_t* CollectionOf(const AttributeBytesRawList& list) {
    ipp_t* collection = ippNew();
    AttributeBytesRawListIterator iterator = list.GetRawListIterator();
    while (list.IsValidRawListIterator(iterator))
        AddToIpp(collection, IPP_TAG_ZERO, *list.GetNextAttributeBytesFromRawListIterator(iterator));
    return collection;
}

// The record as the IPP attribute of the same kind and contents.
void AddToIpp(ipp_t* ipp, ipp_tag_t group, const AttributeBytes& record) {
    const std::string name = IppName(record.GetAttributeBytesId());
    const AttributeBytesValue& value = record.GetAttributeBytesValue();
    switch (value.GetAttributeBytesValueType()) {
        case AttributeBytesValue::ABVTE_INTEGER:
            ippAddInteger(ipp, group, IPP_TAG_INTEGER, name.c_str(),
                          static_cast<const AttributeBytesIntegerValue&>(value).GetValue());
            break;
        case AttributeBytesValue::ABVTE_OPTION:
            ippAddInteger(ipp, group, IPP_TAG_ENUM, name.c_str(),
                          static_cast<const AttributeBytesOptionValue&>(value).GetValueIdValue().GetValueId());
            break;
        case AttributeBytesValue::ABVTE_STRING:
            ippAddString(ipp, group, IPP_TAG_KEYWORD, name.c_str(), nullptr,
                         Utf8(static_cast<const AttributeBytesStringValue&>(value).GetValue()).c_str());
            break;
        case AttributeBytesValue::ABVTE_BOOLEAN:
            ippAddBoolean(ipp, group, name.c_str(), static_cast<const AttributeBytesBooleanValue&>(value).GetValue());
            break;
        case AttributeBytesValue::ABVTE_RANGE: {
            LONG low = 0, high = 0;
            static_cast<const AttributeBytesRangeValue&>(value).GetValue(low, high);
            ippAddRange(ipp, group, name.c_str(), low, high);
            break;
        }
        case AttributeBytesValue::ABVTE_RESOLUTION: {
            LONG crossFeed = 0, feed = 0;
            short units = 0;
            static_cast<const AttributeBytesResolutionValue&>(value).GetValue(crossFeed, feed, units);
            ippAddResolution(ipp, group, name.c_str(), IPP_RES_PER_INCH, crossFeed, feed);
            break;
        }
        case AttributeBytesValue::ABVTE_LIST: {
            AttributeBytesRawList nested;
            value.GetListValue().GetValue(nested);
            ipp_t* collection = CollectionOf(nested);
            ippAddCollection(ipp, group, name.c_str(), collection);
            ippDelete(collection);
            break;
        }
        default: break;
    }
}

const AttributeBytesNameSpacesId kSettingsNameSpace(0);

// The settings' namespaced state, as a data model's export writes it.
void EncodeState(const AttributeBytesIndexedList& settings, ByteBuffer& out) {
    AttributeBytesRawList raw;
    raw.ImportFromIndexedList(settings);
    AttributeBytesNameSpaces nameSpaces;
    nameSpaces.SetNameSpaceAttributes(kSettingsNameSpace, std::move(raw));
    nameSpaces.GetAttributeBytesNameSpacesState(out);
}

// The settings set's records under the dictionary's feature numbers (the
// i-th record under the i-th feature; the records beyond the dictionary's
// features under the numbers after its last), in the same order.
AttributeBytesIndexedList DictionarySettings(const AttributeBytesIndexedList& settings) {
    const std::vector<LONG>& numbers = FeatureNumbers();
    AttributeBytesIndexedList out;
    size_t index = 0;
    AttributeBytesIndexedListIterator iterator = settings.GetIndexedListIterator();
    while (settings.IsValidIndexedListIterator(iterator)) {
        const AttributeBytes& record = settings.GetAttributeBytesRefFromIndexedListIterator(iterator);
        const LONG number = index < numbers.size() ? numbers[index]
                                                   : numbers.back() + static_cast<LONG>(index - numbers.size() + 1);
        ++index;
        out.SetAttributeBytes(AttributeBytesFeatureId(number), record.GetAttributeBytesValue());
        settings.IncrementIndexedListIterator(iterator);
    }
    return out;
}

// As the device settings are saved (DeviceSettingsManager): the indexed
// list's raw form, given to the namespaces by copy.
void EncodeStateByCopy(const AttributeBytesIndexedList& settings, ByteBuffer& out) {
    AttributeBytesRawList raw;
    raw.ImportFromIndexedList(settings);
    const AttributeBytesRawList& saved = raw;
    AttributeBytesNameSpaces nameSpaces;
    nameSpaces.SetNameSpaceAttributes(kSettingsNameSpace, saved);
    nameSpaces.GetAttributeBytesNameSpacesState(out);
}

// The records of a nested list parsed one by one, as an import reads a list
// value's members, and theirs in turn; their number.
unsigned long ParseNested(const AttributeBytesValue& value) {
    if (value.GetAttributeBytesValueType() != AttributeBytesValue::ABVTE_LIST) return 0;
    AttributeBytesRawList members;
    value.GetListValue().GetValue(members);
    unsigned long parsed = 0;
    AttributeBytesRawListIterator iterator = members.GetRawListIterator();
    while (members.IsValidRawListIterator(iterator)) {
        const AttributeBytesSharedPtr member = members.GetNextAttributeBytesFromRawListIterator(iterator);
        parsed += 1 + ParseNested(member->GetAttributeBytesValue());
    }
    return parsed;
}

// Every record of the state parsed into an indexed list, as an import does,
// the nested lists' records too; the number of records parsed.
unsigned long DecodeState(const ByteBuffer& state) {
    AttributeBytesNameSpaces nameSpaces(state, nullptr);
    AttributeBytesRawList raw;
    nameSpaces.GetNameSpaceAttributes(kSettingsNameSpace, raw);
    AttributeBytesIndexedList indexed;
    indexed.ImportFromRawList(raw);
    unsigned long parsed = indexed.GetNumberOfAttributeBytes();
    AttributeBytesIndexedListIterator iterator = indexed.GetIndexedListIterator();
    while (indexed.IsValidIndexedListIterator(iterator)) {
        parsed += ParseNested(indexed.GetAttributeBytesRefFromIndexedListIterator(iterator).GetAttributeBytesValue());
        indexed.IncrementIndexedListIterator(iterator);
    }
    return parsed;
}

// The records of the settings set, the nested lists' members included.
unsigned long RecordsOfSet(const AttributeBytesIndexedList& settings) {
    unsigned long records = 0;
    AttributeBytesIndexedListIterator iterator = settings.GetIndexedListIterator();
    while (settings.IsValidIndexedListIterator(iterator)) {
        records += 1 + ParseNested(settings.GetAttributeBytesRefFromIndexedListIterator(iterator).GetAttributeBytesValue());
        settings.IncrementIndexedListIterator(iterator);
    }
    return records;
}

struct Workload {
    AttributeBytesIndexedList settings = abtest::MakeSettingsSet();
    AttributeBytesIndexedList dictionarySettings = DictionarySettings(settings);
    ByteBuffer bytes;
    ipp_t* ipp = ippNew();
    std::vector<unsigned char> ippBytes;

    Workload() {
        EncodeState(settings, bytes);
        ByteBuffer userBytes;
        EncodeStateByCopy(dictionarySettings, userBytes);
        if (userBytes.size() != bytes.size() || DecodeState(userBytes) != RecordsOfSet(settings) ||
            DecodeState(bytes) != RecordsOfSet(settings) ||
            RecordsOfSet(settings) <= static_cast<unsigned long>(abtest::kSettingsSetSize))
            std::abort();
        AttributeBytesIndexedListIterator iterator = settings.GetIndexedListIterator();
        while (settings.IsValidIndexedListIterator(iterator)) {
            AddToIpp(ipp, IPP_TAG_JOB, settings.GetAttributeBytesRefFromIndexedListIterator(iterator));
            settings.IncrementIndexedListIterator(iterator);
        }
        WriteIpp(ippBytes);
    }

    static ssize_t Append(void* context, ipp_uchar_t* buffer, size_t bytes) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), buffer, buffer + bytes);
        return static_cast<ssize_t>(bytes);
    }

    void WriteIpp(std::vector<unsigned char>& out) {
        out.clear();
        ippSetState(ipp, IPP_STATE_IDLE);
        if (ippWriteIO(&out, Append, 1, nullptr, ipp) != IPP_STATE_DATA) std::abort();
    }
};

Workload& TheWorkload() {
    static Workload workload;
    return workload;
}

struct ReadCursor {
    const unsigned char* at;
    size_t left;
};

ssize_t ReadFromMemory(void* context, ipp_uchar_t* buffer, size_t bytes) {
    auto* cursor = static_cast<ReadCursor*>(context);
    size_t n = bytes < cursor->left ? bytes : cursor->left;
    std::memcpy(buffer, cursor->at, n);
    cursor->at += n;
    cursor->left -= n;
    return static_cast<ssize_t>(n);
}

void EncodeOurs(benchmark::State& state) {
    Workload& work = TheWorkload();
    ByteBuffer out;
    for (auto _ : state) {
        EncodeState(work.settings, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void EncodeUserPathOurs(benchmark::State& state) {
    Workload& work = TheWorkload();
    ByteBuffer out;
    for (auto _ : state) {
        EncodeStateByCopy(work.dictionarySettings, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void EncodePeer(benchmark::State& state) {
    Workload& work = TheWorkload();
    std::vector<unsigned char> out;
    for (auto _ : state) {
        work.WriteIpp(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void DecodeOurs(benchmark::State& state) {
    Workload& work = TheWorkload();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeState(work.bytes));
}

void DecodePeer(benchmark::State& state) {
    Workload& work = TheWorkload();
    for (auto _ : state) {
        ReadCursor cursor{work.ippBytes.data(), work.ippBytes.size()};
        ipp_t* ipp = ippNew();
        if (ippReadIO(&cursor, ReadFromMemory, 1, nullptr, ipp) != IPP_STATE_DATA) std::abort();
        benchmark::DoNotOptimize(ippFirstAttribute(ipp));
        ippDelete(ipp);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return kqbench::RunPairedRows(argc, argv, {{"AttributeBytesEncode800", EncodeOurs, EncodePeer},
                                               {"AttributeBytesEncode800UserPath", EncodeUserPathOurs, EncodePeer},
                                               {"AttributeBytesDecode800", DecodeOurs, DecodePeer}});
}
