// Builds the data model of a queue, changes three job settings and writes
// the documents a print job and a settings dialog produce from it.
//
//   print_settings <output folder> [queue]     (default queue: "Example")
//
// A small data source declares three job features (job type, saved-job
// choice, copies) with their supported values and a rule set of two rows;
// the user's changes go through the feature references. The folder gets
// "settings.zpf" (the settings file), "job-ticket.pjl" (the job ticket as
// "@PJL ZCPT " lines) and "capabilities.xml" (the capability document).
// Runs on the machine KQ_MACHINE_ROOT names, seeded from KQ_MACHINE_SEED.
// Exits non-zero on any failure.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "constraintengine/Condition.h"
#include "constraintengine/ConstrainableFeature.h"
#include "constraintengine/ConstraintEngineMkII.h"
#include "constraintengine/ConstraintMkIIDefinition.h"
#include "constraintengine/ConstraintMkIIOptions.h"
#include "constraintengine/IConstraintEngine.h"
#include "constraintengine/IConstraintsIntegratorMkII.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/DataModelManager.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "platform/WinPath.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/utilitiesdll/CZString.h"
#include "utilities/utilitiesdll/ProductStringLoader.h"

namespace {

std::vector<char> Text(const CZString& text) { return text.GetAsMultiByte(); }
// The library takes paths in Windows form ("Z:\\tmp\\..." for /tmp/...).
CZString Windows(const std::string& path) { return CZString(PlatformLinuxPathToWindows(path).c_str()); }

FeatureId Id(const char16_t* name) { return FeatureId(CZString(name)); }
FeatureIdWithContext Feature(const char16_t* name) { return FeatureIdWithContext(Id(name)); }
ValueId Value(const char16_t* feature, const char16_t* keyword) {
    return ValueId(Id(feature), CZString(keyword));
}

const char16_t kJobType[] = u"zdrv-job-type";
const char16_t kSaved[] = u"zdrv-personal-saved-and-print";
const char16_t kCopies[] = u"copies";

// The facts of the queue's model that the product strings depend on.
class ModelFacts : public ProductStringFacts {
public:
    int GetControllerFamily() const override { return FamilyQuenta; }
    CZString GetProductUniqueId() const override { return CZString(u"OBYC"); }
    CZString GetModelNumber() const override { return CZString(u"4500"); }
    bool IsProductDataKeyBlank(const CZString&) const override { return true; }
    double GetPlatformVersion() const override { return 5.1; }
};

// The job features of the queue, their capabilities, start values and
// rules:
//   secure-print job type  -> the job is saved and printed ("saved-and-print")
//   fax job type           -> one copy
class JobFeatures : public DataSource {
public:
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
        capabilities.AddSupportedFeatures(
            FeatureIdWithContext(),
            {Id(kJobType), Id(kSaved), Id(kCopies)}, true);
        capabilities.SetSupportedValues(Feature(kJobType),
                                        {Value(kJobType, u"normal-print"), Value(kJobType, u"secure-print"),
                                         Value(kJobType, u"fax")},
                                        false);
        capabilities.SetSupportedValues(Feature(kSaved),
                                        {Value(kSaved, u"saved-job"), Value(kSaved, u"personal-saved-job"),
                                         Value(kSaved, u"saved-and-print")},
                                        false);
        capabilities.SetIntRange(Feature(kCopies), 1, 99);

        IConstraintsIntegratorMkII& rules = integrators.GetConstraintsIntegrator();
        // Earlier features rank above later ones: a rule triggered by the job
        // type corrects the other two.
        ConstraintEngineMkII* engine = dynamic_cast<ConstraintEngineMkII*>(&rules);
        if (auto* first = dynamic_cast<IConstraintEngine*>(&rules)) engine = first->GetNextIntegrator();
        if (engine == nullptr) throw std::runtime_error("the model has no rule engine");
        for (const char16_t* name : {kJobType, kSaved, kCopies}) engine->AssignFeatureOrderNumber(Feature(name));
        Add(rules, Condition(ConstrainableFeature(Feature(kJobType)), DataModelIds::EQUAL_TO,
                             Value(kJobType, u"secure-print")),
            Condition(ConstrainableFeature(Feature(kSaved)), DataModelIds::EQUAL_TO,
                      Value(kSaved, u"saved-and-print")));
        Add(rules, Condition(ConstrainableFeature(Feature(kJobType)), DataModelIds::EQUAL_TO, Value(kJobType, u"fax")),
            Condition(ConstrainableFeature(Feature(kCopies)), DataModelIds::EQUAL_TO, 1));
    }
    void UpdateCurrentSettings(FeatureServices& services) override {
        services.GetOptionFeature(Feature(kJobType)).SetValue(Value(kJobType, u"normal-print"));
        services.GetOptionFeature(Feature(kSaved)).SetValue(Value(kSaved, u"saved-job"));
        services.GetIntegerFeature(Feature(kCopies)).SetValue(1);
    }

private:
    static void Add(IConstraintsIntegratorMkII& rules, const Condition& trigger, const Condition& target) {
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(trigger, target, ConstraintMkIIOptions()));
        rules.AddConstraintDefinition(row);
    }
};

std::string Option(FeatureServices& services, const char16_t* feature) {
    OptionFeatureRef ref = services.GetOptionFeature(Feature(feature));
    if (!ref.IsSpecified()) return "(not set)";
    return Text(ref.GetValue().GetValueName()).data();
}

int Copies(FeatureServices& services) {
    int copies = 0;
    services.GetIntegerFeature(Feature(kCopies)).GetValue(copies);
    return copies;
}

// The file's bytes; raises when it cannot be read or is empty.
std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + path);
    if (bytes.empty()) throw std::runtime_error(path + " was not written or is empty");
    return bytes;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// The job features the document names, or "none".
std::string Named(const std::string& document) {
    std::string named;
    for (const char16_t* feature : {kJobType, kSaved, kCopies}) {
        const std::string name = Text(CZString(feature)).data();
        if (document.find("<" + name + " ") == std::string::npos) continue;
        named += (named.empty() ? "" : ", ") + name;
    }
    return named.empty() ? "none" : named;
}

// Raises unless the document holds the text.
void Expect(const std::string& path, const std::string& document, const std::string& text) {
    if (document.find(text) == std::string::npos) throw std::runtime_error(path + " lacks " + text);
}

int Run(const std::string& folder, const CZString& queue) {
    std::filesystem::create_directories(folder);
    std::unique_ptr<Printer> printer;
    try {
        printer = std::make_unique<Printer>(queue, false);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot open queue \"" + std::string(Text(queue).data()) +
                                 "\" (does the machine KQ_MACHINE_SEED describes have it?)\n" + e.what());
    }
    const CZString dataFiles = PrintDriver::GetZelorDriverDataFilePathFromHandle(printer->GetPrinterHandle(false));
    if (dataFiles.IsEmpty()) throw std::runtime_error("queue \"" + std::string(Text(queue).data()) +
                                                      "\" has no driver data folder");
    std::printf("queue \"%s\", driver data in %s\n", Text(queue).data(), Text(dataFiles).data());

    ModelFacts facts;
    ProductStringLoader strings(facts);
    DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, dataFiles, strings, nullptr, false, false);
    JobFeatures source;
    std::vector<DataSource*> sources = {&source};
    manager.PopulateFromSourceData(sources, false);
    FeatureServices& services = manager.GetFeatureServices();
    std::printf("data model: job type %s, saved job %s, %d copies\n", Option(services, kJobType).c_str(),
                Option(services, kSaved).c_str(), Copies(services));

    // The user's three changes; the secure-print rule corrects the second.
    services.GetIntegerFeature(Feature(kCopies)).SetValue(3);
    services.GetOptionFeature(Feature(kSaved)).SetValue(Value(kSaved, u"personal-saved-job"));
    services.GetOptionFeature(Feature(kJobType)).SetValue(Value(kJobType, u"secure-print"));
    const std::string saved = Option(services, kSaved);
    std::printf("changed: copies 3, saved job personal-saved-job, job type secure-print\n");
    if (saved != "saved-and-print" || Copies(services) != 3 || Option(services, kJobType) != "secure-print")
        throw std::runtime_error("the settings are not what the changes and the rule make them");
    std::printf("now:     job type %s, saved job %s (corrected by the secure-print rule), %d copies\n",
                Option(services, kJobType).c_str(), saved.c_str(), Copies(services));

    const std::string settingsFile = folder + "/settings.zpf";
    manager.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
        ->ExportFile(Windows(settingsFile), AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    const std::string settings = ReadBack(settingsFile);
    Expect(settingsFile, settings, "<copies syntax=\"integer\">3</copies>");
    std::printf("settings file %s: %zu bytes, %zu lines; job features: %s\n", settingsFile.c_str(),
                settings.size(), Count(settings, "\n") + 1, Named(settings).c_str());

    const std::string ticketFile = folder + "/job-ticket.pjl";
    manager.GetZpifTranslator(DataModelIds::FPE_ZPIF_PRINT_FEATURES)
        ->ExportFile(Windows(ticketFile), AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT,
                     false);
    const std::string ticket = ReadBack(ticketFile);
    Expect(ticketFile, ticket, "<copies syntax=\"integer\">3</copies>");
    const size_t zcpt = Count(ticket, "@PJL ZCPT ");
    if (ticket.compare(0, 10, "@PJL ZCPT ") != 0)
        throw std::runtime_error(ticketFile + " does not start with an \"@PJL ZCPT \" line");
    std::printf("job ticket %s: %zu bytes in %zu \"@PJL ZCPT \" lines; job features: %s\n", ticketFile.c_str(),
                ticket.size(), zcpt, Named(ticket).c_str());

    const std::string capabilitiesFile = folder + "/capabilities.xml";
    manager.ExportZcapFile(Windows(capabilitiesFile), ZcapTranslator::EZCAP_DRIVER, DEFAULT_SETTINGS_ACTIVE);
    const std::string capabilities = ReadBack(capabilitiesFile);
    for (const char16_t* feature : {kJobType, kSaved, kCopies})
        Expect(capabilitiesFile, capabilities, "<" + std::string(Text(CZString(feature)).data()) + "-supported ");
    std::printf("capability document %s: %zu bytes, %zu values; the three job features with what they support\n",
                capabilitiesFile.c_str(), capabilities.size(), Count(capabilities, "<value"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <output folder> [queue]\n", argv[0]);
        return 2;
    }
    try {
        return Run(argv[1], CZString(argc == 3 ? argv[2] : "Example"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
