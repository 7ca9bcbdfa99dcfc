// A full settings set (every feature whose values have an XML syntax, lists
// with three items) exported to an indented document and imported back,
// against libxml2 parsing the same bytes with xmlReadMemory and serialising
// them again.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "utilities/debuggingandexceptions/Exceptions.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

using namespace kqcoretest;

namespace {

ValueId BenchValue(const FeatureId& feature, int n) {
    const CZString keyword = CZString(u"bench-value-") + CZString(std::to_string(n).c_str());
    if (ValueId::DoesValueIdExist(feature, keyword)) return ValueId::GetValueIdForStringValue(feature, keyword);
    return ValueId::CreateNewValue(feature, keyword, DataModelIds::VALUE_ANY);
}

std::unique_ptr<AttributeValue> Element(const FeatureId& feature, AttributeValue::AttributeValueEnum syntax, int n) {
    switch (syntax) {
        case AttributeValue::AVTE_OPTION: return std::unique_ptr<AttributeValue>(new OptionValue(BenchValue(feature, n)));
        case AttributeValue::AVTE_INTEGER: return std::unique_ptr<AttributeValue>(new IntegerValue(10 + n));
        case AttributeValue::AVTE_STRING: return std::unique_ptr<AttributeValue>(new StringValue(CZString(u"some text")));
        case AttributeValue::AVTE_BOOLEAN: return std::unique_ptr<AttributeValue>(new BooleanValue(n % 2 == 0));
        case AttributeValue::AVTE_DIMENSION:
            return std::unique_ptr<AttributeValue>(new DimensionValue(Dimension(20.0 + n, Dimension::MILLIMETERS)));
        case AttributeValue::AVTE_RANGEOFINTEGER: return std::unique_ptr<AttributeValue>(new RangeOfIntegerValue(n, n + 5));
        case AttributeValue::AVTE_RESOLUTION: return std::unique_ptr<AttributeValue>(new ResolutionValue(600, 600, 3));
        case AttributeValue::AVTE_DATETIME:
            return std::unique_ptr<AttributeValue>(new DateTimeValue(CZString(u"2026-05-06T07:08:09Z")));
        case AttributeValue::AVTE_BYTES: {
            ByteBuffer bytes(4, static_cast<unsigned char>(n));
            return std::unique_ptr<AttributeValue>(new BytesValue(bytes));
        }
        default: return nullptr;
    }
}

// Every feature of the dictionary with a simple or list syntax, at the top.
void Fill(Settings& settings) {
    for (int number = 3; number < 2000; ++number) {
        const DataModelIds::tagFeatureEnum id = static_cast<DataModelIds::tagFeatureEnum>(number);
        if (!FeatureId::DoesFeatureIdExist(id) || FeatureId::IsDeprecatedFeature(id)) continue;
        const FeatureId feature(id);
        if (feature.IsCpssContextFeature()) continue;
        const FeatureIdWithContext path(feature);
        try {
            if (feature.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES) {
                std::unique_ptr<ListOfValues> list(new ListOfValues());
                for (int n = 0; n < 3; ++n)
                    if (std::unique_ptr<AttributeValue> item = Element(feature, feature.GetSyntax(), n))
                        list->AddAttribute(std::unique_ptr<Attribute>(new Attribute(ListOfValuesItemId(n), std::move(item))));
                if (!list->IsEmpty()) settings.SetValue(path, std::move(list));
            } else if (std::unique_ptr<AttributeValue> value = Element(feature, feature.GetSyntax(), 0)) {
                settings.SetValue(path, std::move(value));
            }
        } catch (const ZelorException&) {
        }
    }
}

struct Set {
    Set() {
        // As the driver's threads do: texts from the thread's own table.
        TextResourceLoader::InitializeEnglishFromCurrentModulePath();
        Fill(source.settings);
        translator = source.MakeTranslator();
        translator->ExportToBuffer(document, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    }
    TestXmlSettings source;
    std::unique_ptr<TestXmlTranslator> translator;
    ByteBuffer document;
};

Set& Shared() {
    static Set set;
    return set;
}

void PeerParseAndSerialise(benchmark::State& state) {
    const ByteBuffer& bytes = Shared().document;
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                                      nullptr, nullptr, XML_PARSE_NONET);
        xmlChar* out = nullptr;
        int size = 0;
        xmlDocDumpMemory(doc, &out, &size);
        benchmark::DoNotOptimize(size);
        xmlFree(out);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void ExportOurs(benchmark::State& state) {
    Set& set = Shared();
    for (auto _ : state) {
        ByteBuffer out;
        set.translator->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.document.size()));
}

void ImportOurs(benchmark::State& state) {
    Set& set = Shared();
    TestXmlSettings target;
    std::unique_ptr<TestXmlTranslator> reader = target.MakeTranslator();
    for (auto _ : state)
        reader->ImportFromBuffer(set.document, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                 AttributeTranslator::E_ACTION_REPLACE);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.document.size()));
    state.counters["bytes"] = static_cast<double>(set.document.size());
}

// One string value of state.range(0) KiB exported: bytes/s stays level as
// the value grows (the save buffer grows geometrically; it grew by each
// chunk exactly, so the time grew with the square of the value).
void ExportLargeValue(benchmark::State& state) {
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    TestXmlSettings source;
    const size_t length = static_cast<size_t>(state.range(0)) * 1024;
    source.settings.SetStringValue(FeatureIdWithContext(FeatureId(CZString(u"job-name"))),
                                   CZString(std::string(length, 'x').c_str()));
    std::unique_ptr<TestXmlTranslator> translator = source.MakeTranslator();
    for (auto _ : state) {
        ByteBuffer out;
        translator->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}

}  // namespace

BENCHMARK(ExportLargeValue)->Name("SettingsXmlExport/large-value-KiB")->RangeMultiplier(4)->Range(256, 4096);
BENCHMARK(ExportOurs)->Name("SettingsXmlExport/ours");
BENCHMARK(PeerParseAndSerialise)->Name("SettingsXmlExport/peer");
BENCHMARK(ImportOurs)->Name("SettingsXmlImport/ours");
BENCHMARK(PeerParseAndSerialise)->Name("SettingsXmlImport/peer");

BENCHMARK_MAIN();
