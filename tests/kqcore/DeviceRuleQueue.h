#pragma once
// A seeded queue of one end-to-end case of deviceinterface/rules/endtoend.tsv
// (its product id, model, family, driver language, product keys, colour and
// capabilities, and what its family's printer offers), whose data model is
// populated through its device interface (bidirectional flag 0, no device
// asked; the host has the built-in paper sizes), with the runner's trace and
// the definitions the engine gained during the device interface's
// integration.
// ExpectTheGeneratorsRows checks both against the generator's evaluation of
// the same facts:
//
//   TEST(VantraEndToEndTest, AnXfkyQueue) {
//       kqrules::DeviceRuleQueue queue("XFKY");
//       queue.ExpectTheGeneratorsRows();
//       queue.Set(kqrules::At(kqrules::Path({"zdrv-job-type"})), "save");  // then the behaviours
//   }
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "deviceinterface/DeviceInterface.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/PaperSizeHost.h"
#include "tests/kqcore/RowsDataModel.h"
#include "tests/support/DefinitionText.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"

namespace kqrules {

// A seeded queue's product data: its family's printer's offer, or none
// beyond what the case declares (the generator's rows of the case alone).
inline constexpr bool kFamilyProduct = true;
inline constexpr bool kBareProduct = false;

// A path of feature numbers (-(i + 1): list item i) as a FeatureIdWithContext.
inline FeatureIdWithContext At(const std::vector<int>& path) {
    FeatureIdWithContext out;
    for (int entry : path) {
        if (entry < 0)
            out.PushListOfValuesItemId(ListOfValuesItemId(static_cast<unsigned>(-entry - 1)));
        else
            out.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(entry)));
    }
    return out;
}

// FEATURE's values by keyword, and features by keyword.
inline std::vector<ValueId> Values(const char* feature, const std::vector<const char*>& keywords) {
    std::vector<ValueId> values;
    for (const char* keyword : keywords) values.emplace_back(FeatureId(CZString(feature)), CZString(keyword));
    return values;
}
inline std::vector<FeatureId> Features(std::initializer_list<const char*> names) {
    std::vector<FeatureId> out;
    for (const char* name : names) out.emplace_back(CZString(name));
    return out;
}

// The keywords of an option's values that the state-information manager
// shows disabled, and the information text it gives for them.
struct OptionStates {
    std::vector<std::string> disabled;
    std::string info;
};

// The facts the product strings depend on as the host of an installed queue
// reads them from its product data (its controller family, product id, the
// model name's last word as the model number, its keys and platform
// version); without product data, the plain facts of a test model.
class QueueProductFacts : public ProductStringFacts {
public:
    explicit QueueProductFacts(const ProductData* product) : m_product(product) {}
    int GetControllerFamily() const override {
        return m_product ? m_product->GetControllerFamily() : m_plain.GetControllerFamily();
    }
    CZString GetProductUniqueId() const override {
        if (!m_product) return m_plain.GetProductUniqueId();
        CZString id;
        m_product->GetInfo(ProductData::InfoFamPath, id);
        return id;
    }
    CZString GetModelNumber() const override {
        if (!m_product) return m_plain.GetModelNumber();
        const CZString name = m_product->GetModelName();
        return name.Mid(name.ReverseFind(u' ') + 1);
    }
    bool IsProductDataKeyBlank(const CZString& key) const override {
        return m_product ? m_product->GetInfo(key).IsBlank() : m_plain.IsProductDataKeyBlank(key);
    }
    double GetPlatformVersion() const override {
        return m_product ? m_product->GetPlatformVersion() : m_plain.GetPlatformVersion();
    }

private:
    const ProductData* m_product;
    kqcoretest::PlainProductFacts m_plain;
};

class DeviceRuleQueue {
public:
    typedef std::function<void(SourceDataIntegratorInterfaces&)> Capabilities;
    // Further sources, after the device interface, made for the queue's
    // product data (null without); they outlive each population.
    typedef std::function<std::vector<DataSource*>(ProductData*)> Sources;

    // The queue of CASE, populated. MORE runs in the capability source after
    // the case's supported and required features and colour: the features,
    // values and defaults the test's behaviours need. A gate path it makes
    // supported belongs in the case's facts too, or the rows differ.
    // FAMILYKEY, when given, is the product's "CONTROLLERFAMILY" value instead
    // of the case family's letter (a key that names no family reads as Caldris).
    // PRODUCTDATA (kFamilyProduct, the default): the product data also
    // carries what a printer of the case's family offers and its colour
    // (ProductDocument), after what the case and MORE declare; a bare queue
    // (kBareProduct) offers only what the case and MORE declare. DOCUMENT,
    // when given, is the capability document of the queue's product data
    // instead of its family's (a printer that offers less or more). MODE:
    // the data model's, the document's settings or the device's. QUEUENAME:
    // the name the queue is installed under on the machine.
    explicit DeviceRuleQueue(const std::string& caseName, Capabilities more = nullptr,
                             const std::string& familyKey = std::string(), Sources sources = nullptr,
                             bool productData = kFamilyProduct, const std::string& document = std::string(),
                             DataModelIds::DataModelModeEnum mode = DataModelIds::DM_MODE_DOCUMENT,
                             const std::string& queueName = "Queue")
        : m_mode(mode),
          m_sources(std::move(sources)),
          m_case(ReadQueueCase(caseName)),
          m_queueName(queueName),
          m_machine(ModelsMap(m_case, familyKey, productData), {{m_queueName, Model(m_case)}}, Language(m_case.pdl),
                    m_case.id.empty() ? "OBYC" : m_case.id,
                    document.empty() ? ProductDocument(m_case, productData) : document,
                    PrinterPictures(m_case, productData)),
          m_capabilities("capabilities", m_log),
          m_after("after", m_log) {
        if (!m_case.mono && m_case.colorChange)
            ADD_FAILURE() << caseName << ": without monochrome the product allows no colour change; write nocolorchange";
        m_capabilities.onIntegrate = [this, more](SourceDataIntegratorInterfaces& integrators) {
            Declare(integrators);
            if (more) more(integrators);
            const ConstraintEngineMkII& engine = kqcoretest::SecondGeneration(integrators.GetConstraintsIntegrator());
            m_before = engine.GetDefinitions();
            m_handler = &integrators.GetCapabilitiesIntegrator().GetMediaHandler();
        };
        m_after.onIntegrate = [this](SourceDataIntegratorInterfaces& integrators) {
            const ConstraintEngineMkII& engine = kqcoretest::SecondGeneration(integrators.GetConstraintsIntegrator());
            for (const ConstraintMkIIDefinitionSharedPtr& definition : engine.GetDefinitions())
                if (!m_before.count(definition)) definitions.push_back(definition);
        };
        Populate();
    }
    ~DeviceRuleQueue() { Drop(); }
    DeviceRuleQueue(const DeviceRuleQueue&) = delete;
    DeviceRuleQueue& operator=(const DeviceRuleQueue&) = delete;

    // The trace is the generator's rows for the case, and so are the
    // definitions the engine gained during the integration, in id order:
    // each one's canonical text is the row reader's reading of its data line.
    void ExpectTheGeneratorsRows() {
        std::vector<std::string> wanted;
        for (const EndToEndRow& row : m_case.rows) wanted.push_back(row.Traced());
        {
            SCOPED_TRACE("the runner's trace");
            ExpectSameLines(trace, wanted);
        }
        ASSERT_EQ(definitions.size(), m_case.rows.size()) << "the engine's definitions of the integration";
        kqrows::RowReader::SetThreadMediaHandler(m_handler);
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            const EndToEndRow& row = m_case.rows[i];
            const DataLine* line = FindDataLine(ReadDataFile(row.member), row.row);
            ASSERT_NE(line, nullptr) << row.member << " " << row.row;
            SCOPED_TRACE("definition " + std::to_string(i) + ": " + row.member + ".tsv:" + std::to_string(line->line));
            EXPECT_EQ(DataLineText(*line, row.local == "exceptions"), DefinitionText(*definitions[i]));
        }
    }

    // Drops the data model and its device interface, then populates the
    // queue's data model anew: the trace and definitions are the new
    // population's (a benchmark's iterations on one queue).
    void Populate() {
        Drop();
        ProductData* product = m_case.product ? &m_machine.Product(m_queueName) : nullptr;
        m_device.reset(new DeviceInterface(CZString(m_queueName.c_str()), u"127.0.0.1",
                                           m_machine.Product(m_queueName).GetAssociatedPrinterHandle(),
                                           DeviceInterface::BIDI_NONE, 0, product, nullptr, u"public", u""));
        m_manager.reset(new DataModelManager(m_mode, CZString(u"/data/files"), m_strings, &m_host, false, false));
        std::vector<DataSource*> sources = {&m_capabilities, m_device.get()};
        if (m_sources)
            for (DataSource* source : m_sources(product)) sources.push_back(source);
        sources.push_back(&m_after);
        RecordingTrace recording;
        m_manager->PopulateFromSourceData(sources, true);
        trace = std::move(recording.rows);
    }
    // Drops the data model and its device interface.
    void Drop() {
        kqrows::RowReader::SetThreadMediaHandler(nullptr);
        m_manager.reset();
        m_device.reset();
        m_handler = nullptr;
        m_log.clear();
        trace.clear();
        definitions.clear();
    }

    const EndToEndCase& Case() const { return m_case; }
    DataModelManager& Model() { return *m_manager; }
    ProductStringLoader& Strings() { return m_strings; }
    FeatureServices& Services() { return m_manager->GetFeatureServices(); }
    const IStateInfoManager& States() { return *m_manager->GetStateInfoManagerPtr(); }
    DeviceInterface& Device() { return *m_device; }
    // The queue's product data (its printer's folders and files).
    ProductData& Product() { return m_machine.Product(m_queueName); }
    ConstraintEngineMkII& Engine() { return kqcoretest::SecondGeneration(m_manager->GetConstraintsIntegrator()); }

    // An option by keyword ("unspecified" when it is not specified), set by keyword.
    std::string Option(const FeatureIdWithContext& path) {
        OptionFeatureRef ref = Services().GetOptionFeature(path);
        if (!ref.IsSpecified()) return "unspecified";
        const CZString name = ref.GetValue().GetValueName();
        return std::string(name.c_str(), name.c_str() + name.GetLength());
    }
    void Set(const FeatureIdWithContext& path, const char* keyword) {
        Services().GetOptionFeature(path).SetValue(ValueId(path.GetFeatureId(), CZString(keyword)));
    }
    // The states of the option's values KEYWORDS.
    OptionStates States(const FeatureIdWithContext& path, const std::vector<const char*>& keywords) {
        std::vector<ValueId> values;
        for (const char* keyword : keywords) values.emplace_back(path.GetFeatureId(), CZString(keyword));
        std::vector<InterpretedState> states;
        CZString info, cbr;
        States().GetOptionInterpretedStates(path, values, states, true, &info, &cbr);
        EXPECT_EQ(states.size(), keywords.size());
        OptionStates out;
        for (std::size_t i = 0; i < states.size() && i < keywords.size(); ++i)
            if (states[i].IsDisabled()) out.disabled.push_back(keywords[i]);
        out.info = std::string(info.c_str(), info.c_str() + info.GetLength());
        return out;
    }

    // The end-to-end case a queue name reads: a shipped product line's queue
    // ("line:<id>") has its family's own model's case, the facts of the
    // queue's driver and printer; its product data is the line's shipped
    // cabinet (ReadShippedLine), its model and product id the line's, and
    // its product strings those of its product data's facts.
    static bool IsLineQueue(const std::string& name) { return name.rfind("line:", 0) == 0; }
    static std::string FamilyCaseName(const std::string& name) {
        if (!IsLineQueue(name)) return name;
        static const std::map<int, const char*> cases = {
            {8430, "OBYC"}, {8431, "DG48"}, {8432, "XALU"}, {8433, "PUKL"}, {8434, "VSJG"}};
        return cases.at(ReadShippedLine(name.substr(5)).family);
    }
    static EndToEndCase ReadQueueCase(const std::string& name) {
        EndToEndCase c = ReadEndToEndCase(FamilyCaseName(name));
        if (!IsLineQueue(name)) return c;
        const ShippedLine& line = ReadShippedLine(name.substr(5));
        c.name = name;
        c.id = line.id;
        c.model = line.model;
        c.info.clear();
        c.files.clear();
        c.rows.clear();  // the generator's rows are those of the family's model
        return c;
    }

    // "member row" of every row handed over, in order.
    std::vector<std::string> trace;
    // The definitions the engine gained during the device interface's integration, in id order.
    std::vector<ConstraintMkIIDefinitionSharedPtr> definitions;

private:
    DataModelIds::DataModelModeEnum m_mode;
    Sources m_sources;
    static std::string Model(const EndToEndCase& c) { return c.model.empty() ? "Zelor Test Model" : c.model; }

    static std::string Language(std::uint64_t pdl) {
        static const std::map<std::uint64_t, std::string> names = {{0, ""},         {0x40, "PCLXL"},        {0x80, "HPGL2"},
                                                                   {0x100, "ZRASTER"}, {0x200, "PostScript"}, {0x400, "XPS"}};
        const auto found = names.find(pdl);
        if (found == names.end()) throw std::invalid_argument("a queue has one driver language: no pdl of several bits");
        return found->second;
    }

    // The queue's product facts as a models map entry.
    static std::string ModelsMap(const EndToEndCase& c, const std::string& familyKey, bool productData) {
        if (IsLineQueue(c.name)) return ReadShippedLine(c.id).modelsMap;
        static const std::map<int, const char*> letters = {
            {8430, "M"}, {8431, "E"}, {8432, "D"}, {8433, "G"}, {8434, "Y"}};
        if (c.product && c.id.empty()) throw std::invalid_argument("a queue with product data has a product id");
        std::string map = "Model:" + Model(c) + "\r\nFAMPATH:" + c.id + "\r\n";
        if (!familyKey.empty())
            map += "CONTROLLERFAMILY:" + familyKey + "\r\n";
        else if (letters.count(c.family))
            map += std::string("CONTROLLERFAMILY:") + letters.at(c.family) + "\r\n";
        map += "PLATFORMVERSION:3.5\r\n";
        for (const auto& info : c.info) map += info.first + ":" + info.second + "\r\n";
        for (const std::string& file : c.files) map += file + ":" + c.id + "\\" + file + ".dat\r\n";
        // The printer picture's mimic mapping file, which the family's
        // product data carries (none: the printer shows no picture).
        if (!c.id.empty()) map += "PMM:" + c.id + "\\printer.pmm\r\n";
        if (HasProductDocument(c, productData)) {
            map += "ZCAP:" + c.id + "\\zcap.xml\r\n";
            if (c.color) map += "COLORCAPABLE:Color\r\n";
        }
        map += std::string("ALLOWBWDEVMODE:") + (c.mono ? "y" : "n") + "\r\n";
        map += std::string("ALLOWCOLORCHANGEONDOC:") + (c.colorChange ? "y" : "n") + "\r\n";
        return map;
    }

    // What a printer of the case's family offers: the capability document
    // of its product data (resources/products), which the models map names
    // with the model's colour; an empty document, not named, when not asked
    // for, for a queue without product data or of no family.
    static bool HasProductDocument(const EndToEndCase& c, bool productData) {
        return productData && c.product && c.family >= 8430 && c.family <= 8434;
    }
    static std::string ProductDocument(const EndToEndCase& c, bool productData) {
        if (IsLineQueue(c.name)) return ReadShippedLine(c.id).document;
        return HasProductDocument(c, productData) ? FamilyProductDocument(c.family)
                                                  : std::string("<zcap version=\"1\"/>");
    }
    // The printer picture of the same product data, which its cabinet
    // carries beside the document; none without the document.
    static std::vector<std::pair<std::string, std::string>> PrinterPictures(const EndToEndCase& c, bool productData) {
        if (IsLineQueue(c.name)) return ReadShippedLine(c.id).files;
        if (!HasProductDocument(c, productData)) return {};
        return FamilyPrinterPictures(c.family);
    }

    // The case's supported and required paths, with their parents, the
    // device's colour as the default of `color-supported`, the driver's
    // language as `zdrv-driver-pdl`, and, for a case without mk2,
    // `zdrv-use-1st-gen-constraint-engine`, so that the data model's
    // integrator answers that the first generation is in charge.
    void Declare(SourceDataIntegratorInterfaces& integrators) {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        if (!m_case.mk2)
            caps.AddSupportedFeatures(FeatureIdWithContext(), {FeatureId(CZString(u"zdrv-use-1st-gen-constraint-engine"))},
                                      true);
        auto declare = [&](const std::vector<int>& path) {
            std::vector<int> parent;
            for (int entry : path) {
                if (entry >= 0)
                    caps.AddSupportedFeatures(At(parent), {FeatureId(static_cast<DataModelIds::tagFeatureEnum>(entry))},
                                              true);
                parent.push_back(entry);
            }
        };
        for (const std::vector<int>& path : m_case.supported) declare(path);
        for (const std::vector<int>& path : m_case.required) {
            declare(path);
            std::vector<int> parent(path.begin(), path.end() - 1);
            caps.AddRequiredFeature(At(parent), FeatureId(static_cast<DataModelIds::tagFeatureEnum>(path.back())), true);
        }
        const FeatureId colour(CZString(u"color-supported"));
        caps.AddSupportedFeatures(FeatureIdWithContext(), {colour}, true);
        integrators.GetDefaultSettings().GetBooleanFeature(colour).SetValue(m_case.color);
        // The driver's language, as the driver's own data gives it.
        static const std::map<std::uint64_t, const char*> pdls = {
            {0x40, "pdl-pclxl"}, {0x80, "pdl-pcl5"}, {0x100, "pdl-raster"}, {0x200, "pdl-ps"}, {0x400, "pdl-xps"}};
        if (pdls.count(m_case.pdl)) {
            const FeatureId pdl(CZString(u"zdrv-driver-pdl"));
            const ValueId value(pdl, CZString(pdls.at(m_case.pdl)));
            caps.AddSupportedFeatures(FeatureIdWithContext(), {pdl}, true);
            caps.SetSupportedValues(FeatureIdWithContext(pdl), {value}, true);
            integrators.GetDefaultSettings().GetOptionFeature(pdl).SetValue(value);
        }
    }

    EndToEndCase m_case;
    std::string m_queueName;
    devsrctest::DeviceMachine m_machine;
    // A shipped line's queue names its values as its model does.
    QueueProductFacts m_facts{IsLineQueue(m_case.name) ? &m_machine.Product(m_queueName) : nullptr};
    ProductStringLoader m_strings{m_facts};
    kqcoretest::PaperSizeHost m_host{&m_strings};
    std::vector<std::string> m_log;
    kqcoretest::LoggingSource m_capabilities;
    kqcoretest::LoggingSource m_after;
    ConstraintEngineMkII::DefinitionSet m_before;
    MediaHandler* m_handler = nullptr;
    std::unique_ptr<DeviceInterface> m_device;
    std::unique_ptr<DataModelManager> m_manager;
};

// A queue that offers only what its case and MORE declare, without its
// family's product data: the rule tables' own cases, whose rows and
// behaviours stand on those facts alone (the trays, installable options and
// defaults of a family's printer would change which rows hold).
class BareDeviceRuleQueue : public DeviceRuleQueue {
public:
    explicit BareDeviceRuleQueue(const std::string& caseName, Capabilities more = nullptr,
                                 const std::string& familyKey = std::string(), Sources sources = nullptr)
        : DeviceRuleQueue(caseName, std::move(more), familyKey, std::move(sources), kBareProduct) {}
};

}  // namespace kqrules
