// Settings of 800 attributes to attribute bytes and back as a data model
// keeps them (the settings' raw list under a namespace, the namespaced state;
// read back into an indexed list, the nested lists' records parsed too, as an
// import reads them), against libcups writing and reading an ipp_t that holds
// the same attributes (ippReadIO parses every collection member). The two
// sides of each row run in turn (bench/PairedRows.h).
// The IPP attributes are named by the features' own keywords: the
// dictionary's features in number order, one a record (a feature number
// takes the same four bytes here whichever feature it is). The user's row
// encodes the dictionary's attributes: 800 records under the dictionary's
// feature numbers in number order (those beyond its last feature under the
// numbers after it), each a value of its feature's syntax (a string its
// feature's keyword, a collection three members), passed to the namespaces
// by copy as the device settings' save passes them, against the same
// attributes written by libcups.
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

// The dictionary's features in number order, as the keywords are, with
// their value syntaxes.
struct DictionaryFeature {
    LONG number;
    AttributeValue::AttributeValueEnum syntax;
};

const std::vector<DictionaryFeature>& DictionaryFeatures() {
    static const std::vector<DictionaryFeature> features = [] {
        std::vector<DictionaryFeature> out;
        const FeatureDictionaryInterface& dictionary = DataModelDictionaries::GetFeatureDictionary();
        for (int number = 1; number < 100000 && out.size() < static_cast<size_t>(abtest::kSettingsSetSize); ++number)
            if (const FeatureDictionaryRow* row = dictionary.FindFeature(static_cast<DataModelIds::tagFeatureEnum>(number)))
                out.push_back({number, row->GetSyntax()});
        return out;
    }();
    return features;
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

void AddToIpp(ipp_t* ipp, ipp_tag_t group, const std::string& name, const AttributeBytesValue& value);

void AddToIpp(ipp_t* ipp, ipp_tag_t group, const AttributeBytes& record) {
    AddToIpp(ipp, group, IppName(record.GetAttributeBytesId()), record.GetAttributeBytesValue());
}

ipp_t* CollectionOf(const AttributeBytesRawList& list) {
    ipp_t* collection = ippNew();
    AttributeBytesRawListIterator iterator = list.GetRawListIterator();
    while (list.IsValidRawListIterator(iterator))
        AddToIpp(collection, IPP_TAG_ZERO, *list.GetNextAttributeBytesFromRawListIterator(iterator));
    return collection;
}

// The value as the IPP attribute of the same kind and contents.
void AddToIpp(ipp_t* ipp, ipp_tag_t group, const std::string& name, const AttributeBytesValue& value) {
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

// The dictionary's attributes: the i-th record under the i-th feature (the
// records beyond the dictionary's features under the numbers after its
// last, of the syntaxes of its first), a value of the feature's syntax.
struct DictionaryAttributes {
    AttributeBytesIndexedList list;
    std::vector<std::string> ippNames;  // the records' IPP names, in order
};

DictionaryAttributes MakeDictionaryAttributes() {
    const std::vector<DictionaryFeature>& features = DictionaryFeatures();
    const std::vector<std::string>& keywords = FeatureKeywords();
    DictionaryAttributes out;
    for (int i = 0; i < abtest::kSettingsSetSize; ++i) {
        const size_t index = static_cast<size_t>(i) % features.size();
        const LONG number = static_cast<size_t>(i) < features.size()
                                ? features[index].number
                                : features.back().number + static_cast<LONG>(static_cast<size_t>(i) - features.size() + 1);
        const AttributeBytesFeatureId id(number);
        out.ippNames.push_back(keywords[index]);
        switch (features[index].syntax) {
            case AttributeValue::AVTE_OPTION:
                out.list.SetAttributeBytes(id, AttributeBytesOptionValue(AttributeBytesValueId(5001 + i)));
                break;
            case AttributeValue::AVTE_STRING: {
                CZString keyword;
                for (char c : keywords[index]) keyword += static_cast<WCHAR>(c);
                out.list.SetAttributeBytes(id, AttributeBytesStringValue(keyword));
                break;
            }
            case AttributeValue::AVTE_BOOLEAN: out.list.SetAttributeBytes(id, AttributeBytesBooleanValue((i & 2) != 0)); break;
            case AttributeValue::AVTE_RANGEOFINTEGER:
            case AttributeValue::AVTE_RANGEOFDIMENSION:
                out.list.SetAttributeBytes(id, AttributeBytesRangeValue(i, 2 * i + 100));
                break;
            case AttributeValue::AVTE_RESOLUTION:
                out.list.SetAttributeBytes(id, AttributeBytesResolutionValue(600, 1200, 3));
                break;
            case AttributeValue::AVTE_LISTOFVALUES:
            case AttributeValue::AVTE_LISTOFATTRIBUTES:
                out.list.SetAttributeBytes(id, AttributeBytesListValue(1, abtest::SettingsNestedList(i, 0)));
                break;
            default: out.list.SetAttributeBytes(id, AttributeBytesIntegerValue(i * 31)); break;
        }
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
    DictionaryAttributes dictionary = MakeDictionaryAttributes();
    ByteBuffer bytes;
    ipp_t* ipp = ippNew();
    ipp_t* dictionaryIpp = ippNew();
    std::vector<unsigned char> ippBytes;

    Workload() {
        EncodeState(settings, bytes);
        ByteBuffer userBytes;
        EncodeStateByCopy(dictionary.list, userBytes);
        if (DecodeState(bytes) != RecordsOfSet(settings) ||
            RecordsOfSet(settings) <= static_cast<unsigned long>(abtest::kSettingsSetSize) ||
            dictionary.list.GetNumberOfAttributeBytes() != static_cast<unsigned long>(abtest::kSettingsSetSize) ||
            DecodeState(userBytes) != RecordsOfSet(dictionary.list))
            std::abort();
        AttributeBytesIndexedListIterator iterator = settings.GetIndexedListIterator();
        while (settings.IsValidIndexedListIterator(iterator)) {
            AddToIpp(ipp, IPP_TAG_JOB, settings.GetAttributeBytesRefFromIndexedListIterator(iterator));
            settings.IncrementIndexedListIterator(iterator);
        }
        size_t index = 0;
        iterator = dictionary.list.GetIndexedListIterator();
        while (dictionary.list.IsValidIndexedListIterator(iterator)) {
            AddToIpp(dictionaryIpp, IPP_TAG_JOB, dictionary.ippNames[index++],
                     dictionary.list.GetAttributeBytesRefFromIndexedListIterator(iterator).GetAttributeBytesValue());
            dictionary.list.IncrementIndexedListIterator(iterator);
        }
        WriteIpp(ipp, ippBytes);
    }

    static ssize_t Append(void* context, ipp_uchar_t* buffer, size_t bytes) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), buffer, buffer + bytes);
        return static_cast<ssize_t>(bytes);
    }

    static void WriteIpp(ipp_t* attributes, std::vector<unsigned char>& out) {
        out.clear();
        ippSetState(attributes, IPP_STATE_IDLE);
        if (ippWriteIO(&out, Append, 1, nullptr, attributes) != IPP_STATE_DATA) std::abort();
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
        EncodeStateByCopy(work.dictionary.list, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void EncodePeer(benchmark::State& state) {
    Workload& work = TheWorkload();
    std::vector<unsigned char> out;
    for (auto _ : state) {
        Workload::WriteIpp(work.ipp, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void EncodeUserPathPeer(benchmark::State& state) {
    Workload& work = TheWorkload();
    std::vector<unsigned char> out;
    for (auto _ : state) {
        Workload::WriteIpp(work.dictionaryIpp, out);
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
                                               {"AttributeBytesEncode800UserPath", EncodeUserPathOurs, EncodeUserPathPeer},
                                               {"AttributeBytesDecode800", DecodeOurs, DecodePeer}});
}
