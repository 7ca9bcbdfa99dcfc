// The settings file of a seeded queue's data model (the OBYC queue, made as
// its model is made: its device interface, the UI manager's sources and
// the model's internal sources) written through the model's settings translator and read back:
// the export of its current settings, and the import of a document whose
// every value differs from the model's (two such documents in turn), each
// against libxml2 parsing the same bytes with xmlReadMemory and serialising
// them again with xmlDocDumpMemory. The two sides of each row run in turn
// (bench/PairedRows.h).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <memory>
#include <string>
#include "bench/PairedRows.h"
#include "bench/RunWithRatio.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/kqcore/FullXmlSettings.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

using namespace kqcoretest;

namespace {

// The queue's settings filled twice, each fill exported: every value of
// one document differs from the other's. The model ends holding the first.
struct Workload {
    Workload() : queue("OBYC") {
        Fill(1);
        Export(other);
        Fill(0);
        Export(document);
    }
    // Every feature that has a place in the settings file, but the version
    // stamp the export writes itself and the enumerations (the fill's made-up
    // keywords have no number to read back).
    void Fill(int seed) {
        DataModelManager& model = queue.Queue().Model();
        const std::unique_ptr<ZpifTranslator> file = model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES);
        FullXmlSettings({CZString(u"some text")}, seed)
            .Only([&file](const FeatureId& feature) {
                const CZString& name = feature.GetUniqueName();
                return file->GetZPIFCategory(name) != ZpifTranslator::E_NO_CATEGORY &&
                       name != CZString(u"creator-name-attributes") && name != CZString(u"creator-version-attributes") &&
                       name != CZString(u"finishings");
            })
            .Fill(model.GetCurrentSettingsRef());
    }
    void Export(ByteBuffer& out) {
        out.clear();
        queue.Queue().Model().GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
            ->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    }
    // As the job-ticket page imports a settings file.
    void Import(const ByteBuffer& bytes) {
        queue.Queue().Model()
            .GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
            ->ImportFromBuffer(bytes, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                               AttributeTranslator::E_ACTION_REPLACE);
    }
    // True when importing each document makes the model export it again.
    bool RoundTrips() {
        ByteBuffer back;
        for (const ByteBuffer* bytes : {&other, &document}) {
            Import(*bytes);
            Export(back);
            if (back != *bytes) return false;
        }
        return true;
    }
    kqguitest::UIRuleQueue queue;
    ByteBuffer document;  // what the model holds between the cases
    ByteBuffer other;     // every value another
    bool holdsOther = false;
};

Workload* g_work = nullptr;

void PeerParseAndSerialise(benchmark::State& state) {
    const ByteBuffer& bytes = g_work->document;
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
    for (auto _ : state) {
        ByteBuffer out;
        g_work->Export(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_work->document.size()));
}

// Each import brings the document the model does not hold, also from one
// call of the case to the next.
void ImportOurs(benchmark::State& state) {
    for (auto _ : state) {
        g_work->holdsOther = !g_work->holdsOther;
        g_work->Import(g_work->holdsOther ? g_work->other : g_work->document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_work->document.size()));
}

// One string value of state.range(0) KiB exported: bytes/s stays level as
// the value grows (the save buffer grows geometrically; it grew by each
// chunk exactly, so the time grew with the square of the value).
void ExportLargeValue(benchmark::State& state) {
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

bool Prepare() {
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    static Workload work;
    g_work = &work;
    if (work.document == work.other || !work.RoundTrips()) {
        std::fprintf(stderr, "the queue's settings file does not read back as it was written\n");
        return false;
    }
    return true;
}

}  // namespace

BENCHMARK(ExportLargeValue)->Name("SettingsXmlExport/large-value-KiB")->RangeMultiplier(4)->Range(256, 4096);

int main(int argc, char** argv) {
    kqbench::RegisterPairedRows({{"SettingsXmlExport", ExportOurs, PeerParseAndSerialise},
                                 {"SettingsXmlImport", ImportOurs, PeerParseAndSerialise}});
    return kqbench::RunInMachineRoot(argc, argv, [](const std::string&) { return Prepare(); });
}
