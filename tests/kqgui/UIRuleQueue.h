#pragma once
// A seeded queue of one end-to-end case of uicomponent/rules/endtoend.tsv: the
// device interface's queue of the same case name (tests/kqcore/DeviceRuleQueue.h),
// populated also with the UI manager's data sources, the data model's default
// controller family being the UI case's. ExpectTheGeneratorsRows checks the
// runner's trace and the first definitions the engine gained against the
// device case's rows followed by the UI case's:
//
//   TEST(UIRulesEndToEndTest, AnObycQueue) {
//       kqguitest::UIRuleQueue queue("OBYC");
//       queue.ExpectTheGeneratorsRows();
//   }
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "tests/kqcore/DeviceRuleQueue.h"
#include "tests/support/RowReader.h"
#include "uicomponent/framework/UIManager.h"

namespace kqguitest {

class UIRuleQueue {
public:
    // MORE declares further capabilities of the printer, for the behaviours;
    // LATE those of the UI-private features, after the UI manager's sources.
    // The UI manager shows the off-tab areas of offTabMask. A printerName
    // is the queue's name as its driver gives it ("zdrv-printer-name"),
    // which the sheet's tree and captions show and under which the queue is
    // installed; none when empty. PRODUCTDATA:
    // the queue's product data carries what its family's printer offers
    // (kqrules::kFamilyProduct, the default) or not (kqrules::kBareProduct;
    // DeviceRuleQueue). MODE: the UI manager's, the document sheet's or the
    // printer sheet's, whose model holds the device's settings. WORKFLOW:
    // the UI manager's, which chooses the root. DOCUMENT, when given, is the
    // capability document of the queue's product data instead of the one it
    // ships with (a copy of it that offers more).
    explicit UIRuleQueue(const std::string& caseName,
                         std::function<void(ICapabilitiesIntegrator&)> more = nullptr,
                         std::function<void(ICapabilitiesIntegrator&)> late = nullptr, unsigned long offTabMask = 0,
                         const std::string& printerName = std::string(), bool productData = kqrules::kFamilyProduct,
                         UIMode mode = UI_MODE_DOCUMENT, Workflow workflow = 1,
                         const std::string& document = std::string())
        : m_ui(kqrules::ReadUIEndToEndCase(kqrules::DeviceRuleQueue::FamilyCaseName(caseName))),
          m_more(std::move(more)), m_late(std::move(late)),
          m_offTabMask(offTabMask), m_mode(mode), m_workflow(workflow), m_printerName(printerName),
          m_queue(caseName,
                  [this](SourceDataIntegratorInterfaces& integrators) {
                      SetFamily(integrators);
                      if (m_more) m_more(integrators.GetCapabilitiesIntegrator());
                  },
                  std::string(), [this](ProductData* product) { return UISources(product); }, productData,
                  document, mode == UI_MODE_PRINTER ? DataModelIds::DM_MODE_DEVICE : DataModelIds::DM_MODE_DOCUMENT,
                  printerName.empty() ? std::string("Queue") : printerName) {}
    // The UI manager goes while the data model exists, then the model.
    ~UIRuleQueue() { m_manager.reset(); }
    UIRuleQueue(const UIRuleQueue&) = delete;
    UIRuleQueue& operator=(const UIRuleQueue&) = delete;

    // The device case's rows, then the UI case's, in the trace and in the
    // engine's definitions; each definition is its data line, the member's
    // locals written out as the UI case chose them.
    void ExpectTheGeneratorsRows() {
        const kqrules::EndToEndCase& device = m_queue.Case();
        EXPECT_EQ(m_ui.id, device.id);
        EXPECT_EQ(m_ui.family, device.family);
        EXPECT_EQ(m_ui.pdl, device.pdl);
        std::vector<kqrules::EndToEndRow> rows = device.rows;
        rows.insert(rows.end(), m_ui.rows.begin(), m_ui.rows.end());
        std::vector<std::string> wanted;
        for (const kqrules::EndToEndRow& row : rows) wanted.push_back(row.Traced());
        {
            SCOPED_TRACE("the runner's trace");
            kqrules::ExpectSameLines(m_queue.trace, wanted);
        }
        // The UI rule handlers after the UI data source hand over rows of
        // their own, after these.
        ASSERT_GE(m_queue.definitions.size(), rows.size()) << "the engine's definitions of the integration";
        // The size-range rows read with the data model's media handler.
        struct Media {
            explicit Media(MediaHandler& handler) { kqrows::RowReader::SetThreadMediaHandler(&handler); }
            ~Media() { kqrows::RowReader::SetThreadMediaHandler(nullptr); }
        } media(m_queue.Model().GetMediaHandler());
        for (std::size_t i = device.rows.size(); i < rows.size(); ++i) {
            const kqrules::EndToEndRow& row = rows[i];
            const kqrules::DataLine* line = kqrules::FindDataLine(kqrules::ReadDataFile(row.member), row.row);
            ASSERT_NE(line, nullptr) << row.member << " " << row.row;
            SCOPED_TRACE("definition " + std::to_string(i) + ": " + row.member + ".tsv:" + std::to_string(line->line));
            kqrules::DataLine bound = *line;
            for (std::string* cell : {&bound.trigger, &bound.target, &bound.options})
                *cell = kqrules::WithBindings(*cell, row.bindings);
            EXPECT_EQ(kqrules::DataLineText(bound), kqrules::DefinitionText(*m_queue.definitions[i]));
        }
    }

    // Drops the UI manager, then the data model it left its sources with;
    // the next population makes a new UI manager (a benchmark's iterations).
    void Drop() {
        m_manager.reset();
        m_queue.Drop();
    }

    kqrules::DeviceRuleQueue& Queue() { return m_queue; }
    // The UI manager whose sources populated the queue's model.
    UIManager& Manager() { return *m_manager; }
    const kqrules::EndToEndCase& Case() const { return m_ui; }

private:
    // The data model's default controller family, as the printer's driver gives it.
    void SetFamily(SourceDataIntegratorInterfaces& integrators) {
        if (m_ui.defaultFamily == 5001) return;
        const FeatureId family(CZString(u"zdrv-printer-controller-family"));
        const ValueId value(static_cast<DataModelIds::tagValueEnum>(m_ui.defaultFamily));
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        caps.AddSupportedFeatures(FeatureIdWithContext(), {family}, true);
        caps.SetSupportedValues(FeatureIdWithContext(family), {value}, true);
        integrators.GetDefaultSettings().GetOptionFeature(family).SetValue(value);
    }

    // The UI manager's sources, made once for the queue's product data.
    std::vector<DataSource*> UISources(ProductData* product) {
        if (!m_manager) {
            if (!product) throw std::invalid_argument("a UI queue has product data");
            m_manager.reset(new UIManager(*product, &m_hostHandle, m_mode, m_offTabMask, m_workflow));
        }
        std::vector<DataSource*> sources;
        m_manager->addDataSources(sources);
        if (m_late || !m_printerName.empty()) sources.push_back(&m_lateSource);
        return sources;
    }

    class LateSource : public DataSource {
    public:
        explicit LateSource(UIRuleQueue& queue) : m_owner(queue) {}
        void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            if (m_owner.m_late) m_owner.m_late(caps);
            if (!m_owner.m_printerName.empty())
                caps.AddSupportedFeatures(FeatureIdWithContext(), {FeatureId(CZString(kPrinterName))}, true);
        }
        void UpdateCurrentSettings(FeatureServices& services) override {
            if (m_owner.m_printerName.empty()) return;
            services.GetOptionFeature(FeatureIdWithContext(FeatureId(CZString(kPrinterName))))
                .SetValue(CZString(m_owner.m_printerName.c_str()));
        }

    private:
        static constexpr char16_t kPrinterName[] = u"zdrv-printer-name";
        UIRuleQueue& m_owner;
    };

    kqrules::EndToEndCase m_ui;
    std::function<void(ICapabilitiesIntegrator&)> m_more;
    std::function<void(ICapabilitiesIntegrator&)> m_late;
    unsigned long m_offTabMask;
    UIMode m_mode;
    Workflow m_workflow;
    std::string m_printerName;
    LateSource m_lateSource{*this};
    int m_hostHandle = 0;
    std::unique_ptr<UIManager> m_manager;  // made by the queue's first population
    kqrules::DeviceRuleQueue m_queue;
};

// A UI queue without its family's product data (kqrules::BareDeviceRuleQueue):
// the UI rule tables' own cases.
class BareUIRuleQueue : public UIRuleQueue {
public:
    explicit BareUIRuleQueue(const std::string& caseName, std::function<void(ICapabilitiesIntegrator&)> more = nullptr,
                             std::function<void(ICapabilitiesIntegrator&)> late = nullptr, unsigned long offTabMask = 0,
                             const std::string& printerName = std::string())
        : UIRuleQueue(caseName, std::move(more), std::move(late), offTabMask, printerName, kqrules::kBareProduct) {}
};

// The sets the QuillSP main table passes to the booklet-options group, in
// the order of its two calls.
inline const char* const kQuillSPBookletSets[] = {
    "{`unspecified`, `optional-finisher-offset-catch-tray`, `optional-finisher-output-tray`, `optional-finisher-hvf`, "
    "`optional-finisher-mff-standard`, `optional-finisher-bfm`, `optional-finisher-ftm`, `optional-finisher-bfm+bfm`, "
    "`optional-finisher-bfm+ftm`, `optional-finisher-bfm+bfm+ftm`, `optional-finisher-simple-catch-tray`, "
    "`optional-finisher-oct-mailbox`, `optional-finisher-sct-mailbox`, `optional-finisher-oct-mailbox-stapler`, "
    "`optional-finisher-sct-mailbox-stapler`, `optional-finisher-standard-finisher`, `optional-finisher-dfa-compliant`, "
    "`optional-finisher-hcs`, `optional-finisher-enhanced-hcs`, `optional-finisher-hcss`, `optional-finisher-standard-d`, "
    "`optional-finisher-advanced-d`, `optional-finisher-advanced-c`, `optional-finisher-signature-booklet-maker`, "
    "`optional-finisher-sbm-with-booklet-and-fold`, `optional-finisher-standard-finisher-main`, "
    "`optional-finisher-standard-finisher-sb`, `optional-finisher-dfa-compliant-main`, "
    "`optional-finisher-dfa-compliant-sb`, `optional-finisher-dfa-compliant-custom`, `optional-finisher-hcs80`, "
    "`optional-finisher-hcss80`, `optional-finisher-hcs+dfa`, `optional-finisher-css`}",
    "{`optional-finisher-ftms`, `optional-finisher-bfm+ftms`, `optional-finisher-ftms+ftms`, "
    "`optional-finisher-bfm+ftms+ftms`, `optional-finisher-bfm+bfm+ftms`}",
};

}  // namespace kqguitest
