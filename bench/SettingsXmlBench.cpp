// A full settings set (every feature whose values have an XML syntax, lists
// with three items) exported to an indented document and imported back,
// against libxml2 parsing the same bytes with xmlReadMemory and serialising
// them again.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "tests/kqcore/FullXmlSettings.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "utilities/debuggingandexceptions/Exceptions.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

using namespace kqcoretest;

namespace {

struct Set {
    Set() {
        // As the driver's threads do: texts from the thread's own table.
        TextResourceLoader::InitializeEnglishFromCurrentModulePath();
        FullXmlSettings().Fill(source.settings);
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
