/*
 * The translator gives the XML base class its settings-specific answers: where an import writes,
 * how ids of children are made, what an export walks and what a new document starts from. Import
 * and export both work on the root attribute list of one settings instance, held by reference. The
 * bundle owns such an instance and the objects it reports to, and MakeTranslator connects a
 * translator to them.
 */
#pragma once
// A settings XML translator for tests, benchmarks and fuzzing: a template
// with a bare root element, no categories, no validation, the job-ticket
// kind of version stamp, and an all-features filter unless given another.
// TestXmlSettings bundles a destination settings instance with the
// observer managers, policies, filter creator and upgrade services it needs.
#include <memory>
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/translators/AttributeTranslatorForXml.h"
#include "datamodel/translators/AttributeFilterCreator.h"
#include "datamodel/translators/ZelorDomDocument.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace kqcoretest {

class TestXmlTranslator : public AttributeTranslatorForXml {
public:
    // An omitted filter is replaced by one over the same policies, which it takes by address. The
    // policies and the settings must therefore outlive the translator.
    TestXmlTranslator(Settings& settings, const FeaturePolicies& policies, const IAttributeFilterCreator& creator,
                      TranslatorUpgradeServices* upgrade, std::unique_ptr<AttributeFilter> filter = nullptr)
        : AttributeTranslatorForXml(filter ? std::move(filter)
                                           : std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(
                                                 &policies, DataModelIds::IOECONTEXT_INCLUSIVE)),
                                    creator, policies, upgrade, nullptr, true),
          m_settings(settings) {}

    std::unique_ptr<ImportState> CreateImportState(std::unique_ptr<AttributeFilter> filter) override {
        // The filter passes to the import state. Both list arguments are the root list of the same
        // settings instance.
        return std::unique_ptr<ImportState>(new SingleSettingsImportState(this, std::move(filter), m_settings,
                                                                          m_settings.GetRootListOfAttributes(),
                                                                          m_settings.GetRootListOfAttributes()));
    }
    std::unique_ptr<SettingIdWithContext> GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                        const AttributeId& id, bool,
                                                                        bool) const override {
        // The destination settings build the id from parent and child; the two flags of the call
        // are ignored.
        return m_settings.MakeSettingIdWithContext(parent, id, false);
    }
    void ExportToDomDocument(ZelorDomDocument& document, XmlDomElement& root) const override {
        // Starts at the root list with an empty context, so the export covers the settings from
        // the top, with the translator's own filter passed along.
        ExportAttributeList(m_settings, m_settings.GetRootListOfAttributes(), GetFilter(), FeatureIdWithContext(),
                            document, root, E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION, true, true);
    }
    void GetXmlValidationDetails(bool& validate, CZString& dtd) const override {
        // Both outputs are written, so nothing the caller had in them before remains.
        validate = false;
        dtd = CZString();
    }
    void GetXmlTemplate(ByteBuffer& bytes) const override {
        static const char kTemplate[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zdrv-settings/>";
        // sizeof counts the terminating null as well, hence the minus one. Otherwise a zero byte
        // would follow the root element, and XML does not allow that character.
        bytes.assign(kTemplate, kTemplate + sizeof(kTemplate) - 1);
    }
    DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const override {
        return DriverVersionAttributes::KODD_ZPIF;
    }
    bool IsDocumentCategory(const CZString&) const override { return false; }
    std::unique_ptr<ZelorDomDocument> CreateZelorDomDocument(std::unique_ptr<XmlDomDocument> document,
                                                             bool indent) const override {
        // Takes over the document and hands it on, with the indent flag unchanged.
        return std::unique_ptr<ZelorDomDocument>(new ZelorDomDocument(std::move(document), indent));
    }

private:
    Settings& m_settings;
};

// A destination whose owners' pointer is the upgrade services and whose
// parents are tracked, as the current settings are.
struct TestXmlSettings {
    // Without the upgrade the settings get a null pointer in its place, but the upgrade object
    // still exists and MakeTranslator goes on passing it to the translator.
    explicit TestXmlSettings(bool withUpgrade = true)
        : settings(SettingsContext(DataModelIds::SETTINGS_TEMP, &changes, &events, nullptr, nullptr,
                                   withUpgrade ? &upgrade : nullptr, true, DataModelIds::IOECONTEXT_INCLUSIVE, true,
                                   false, 0)) {}

    // The translator keeps references into this struct and must be destroyed before it. A null
    // filter is allowed and leads to the translator's default.
    std::unique_ptr<TestXmlTranslator> MakeTranslator(std::unique_ptr<AttributeFilter> filter = nullptr) {
        return std::unique_ptr<TestXmlTranslator>(
            new TestXmlTranslator(settings, policies, creator, &upgrade, std::move(filter)));
    }

    // The order of the members matters: creator needs the policies, upgrade needs the events, and
    // settings takes the addresses of changes, events and upgrade. Being last, settings is also
    // destroyed first, while those objects still exist.
    FeatureChangeObserverManager changes{CZString(u"xml test settings")};
    EventObserverManager events{CZString(u"xml test events")};
    NoCapabilityPolicies policies;
    AttributeFilterCreator creator{policies};
    TranslatorUpgradeServices upgrade{events};
    Settings settings;
};

}  // namespace kqcoretest
