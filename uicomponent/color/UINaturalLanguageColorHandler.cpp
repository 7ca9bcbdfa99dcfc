/*
 * Turns constant rows into data model declarations in two steps. IntegrateSourceData declares
 * features and values at once and keeps the integrators; what makes them usable (support, offered
 * values, defaults, constraint rows) waits in IntegrateNaturalLanguageRules until
 * ProcessNotification sees a capabilities change. The free functions convert one row or path at a
 * time, and NaturalLanguageGateFacts answers the questions of the constraint rows' gates. The
 * integrators must therefore be set before the first such change arrives, and m_rulesIntegrated
 * keeps the second step from running again.
 */
#include "uicomponent/color/UINaturalLanguageColorHandler.h"

#include <string>
#include <vector>
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "deviceinterface/GateFacts.h"
#include "uicomponent/color/UINaturalLanguageColorRows.h"
#include "uicomponent/handlers/UIRuleRows.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace nlcolor {

constexpr unsigned kNlCapabilityPriority = 26017;
// Codes are compared whole, not by prefix: "EN-US" matches, while "en-gb" or "de-at" does not.
const char16_t* const kNlPageLanguages[] = {u"en-us", u"de", u"fr", u"it", u"es"};

FeatureId NlFeature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }

FeatureIdWithContext NlTop(int number) {
    FeatureIdWithContext path;
    path.PushFeature(NlFeature(number));
    return path;
}

// The language codes of an offered row, separated by blanks; empty: all.
bool NlOfferedIn(const UINaturalLanguageColorRows::OfferedRow& row, const CZString& language) {
    // Example: "en-us de" has 8 characters; the first pass takes 0 to 5, the second starts at 6,
    // finds no further blank and takes "de", and start becomes 9, which ends the loop.
    const std::u16string codes(row.languages);
    if (codes.empty()) return true;
    std::size_t start = 0;
    // A trailing blank makes start equal to the length; substr then gives an empty code, as two
    // blanks in a row do, and the test for empty below passes over it.
    while (start <= codes.size()) {
        std::size_t end = codes.find(u' ', start);
        if (end == std::u16string::npos) end = codes.size();
        const std::u16string code = codes.substr(start, end - start);
        if (!code.empty() && language.CompareNoCase(reinterpret_cast<const WCHAR*>(code.c_str())) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A row decides the keyword, number, syntax and reaction to driver defaults; the rest is the same
// for all of them and keeps the features out of the devmode, saved settings and default settings.
// Rows marked kButton must be filtered out by the caller, since -1 is no value syntax.
FeatureId NlDeclareFeature(ICapabilitiesIntegrator& capabilities, const UINaturalLanguageColorRows::FeatureRow& row) {
    return capabilities.GetOrCreateFeature(
        CZString(row.keyword), static_cast<tagFeatureEnum>(row.number),
        static_cast<AttributeValue::AttributeValueEnum>(row.syntax),
        row.driverDefaults ? DDSE_DRIVER_DEFAULTS_AFFECTS : DDSE_DRIVER_DEFAULTS_IGNORES,
        CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX), RE_MAY_BE_REQUIRED, ME_ALWAYS_MUTABLE,
        CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS,
        LSSE_LOAD_SETTINGS_IGNORES, SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES,
        SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME,
        FeatureIdList(), DM_MODE_DOCUMENT, nullptr);
}

// Expects an optional minus sign and decimal digits that fit an int: "-12" starts at index 1,
// builds 1, then 12, and returns -12. Empty text gives 0.
int NlWholeNumber(const CZString& text) {
    int number = 0;
    const bool negative = text.GetLength() > 0 && text[0] == u'-';
    for (int i = negative ? 1 : 0; i < text.GetLength(); ++i) number = number * 10 + (text[i] - u'0');
    return negative ? -number : number;
}

// Stores a feature row's default: false or true, a whole number, or a value
// keyword of the option.
void NlStoreDefault(ListOfFeaturesRef& defaults, const UINaturalLanguageColorRows::FeatureRow& row) {
    const CZString text(row.defaultValue);
    // A row without a default leaves the feature untouched; this differs from storing false or 0.
    if (text.IsEmpty()) return;
    const FeatureId feature = NlFeature(row.number);
    switch (row.syntax) {
        // Text other than exactly "true" is stored as false.
        case AttributeValue::AVTE_BOOLEAN: defaults.GetBooleanFeature(feature).SetValue(text == u"true"); break;
        case AttributeValue::AVTE_INTEGER: defaults.GetIntegerFeature(feature).SetValue(NlWholeNumber(text)); break;
        case AttributeValue::AVTE_OPTION: defaults.GetOptionFeature(feature).SetValue(ValueId(feature, text), true, false); break;
        // Button rows end here too, so the caller can pass the whole feature table unfiltered.
        default: break;
    }
}

// What the rows' gates may ask: the UI's language (the thread's) and the
// engine in use; the printer facts are those of a UI without product data,
// as the handler has none.
class NaturalLanguageGateFacts : public GateFacts {
public:
    // The language comes from the caller, so the gates judge by the same one that chose the
    // offered values. The integrators are held by reference and must outlive this object.
    NaturalLanguageGateFacts(CZString language, SourceDataIntegratorInterfaces& integrators)
        : m_language(std::move(language)), m_integrators(integrators) {}
    Product GetProduct() override { return Product{CZString(), CZString(), ValueIds::kAny_Unspecified}; }
    std::uint64_t GetDriverPdlBits() override { return 0; }
    // Asked of the capabilities on each call and not cached, so the answer follows their state
    // while the rules run.
    bool IsFeatureSupported(const FeatureIdWithContext& path) override {
        return m_integrators.GetCapabilitiesManager().IsFeatureSupported(path, true, true);
    }
    bool IsFeatureRequired(const FeatureId&) override { return false; }
    bool GetInfo(const CZString&, CZString&) override { return false; }
    bool HasProductFile(const CZString&) override { return false; }
    bool IsColorDevice() override { return false; }
    bool IsMkIIEngineInUse() override { return m_integrators.GetConstraintsIntegrator().IsMkIIEngineInUse(); }
    MediaHandler& GetMediaHandler() override { return m_integrators.GetCapabilitiesManager().GetMediaHandler(); }
    // A fixed answer, like the one on colour changes below: no device or document is consulted.
    bool AllowMonochromeDevmode() override { return true; }
    bool AllowColorChangeOnDoc() override { return true; }
    CZString GetLanguage() override { return m_language; }

private:
    CZString m_language;
    SourceDataIntegratorInterfaces& m_integrators;  // not owned
};

}  // namespace nlcolor
}  // namespace

using namespace nlcolor;

UINaturalLanguageColorHandler::~UINaturalLanguageColorHandler() = default;

bool UINaturalLanguageColorHandler::IsPageLanguage(const CZString& language) {
    for (const char16_t* code : kNlPageLanguages)
        if (language.CompareNoCase(reinterpret_cast<const WCHAR*>(code)) == 0) return true;
    return false;
}

void UINaturalLanguageColorHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& observerInterfaces) {
    // This registration is the trigger of the deferred step: ProcessNotification is the one place
    // that calls IntegrateNaturalLanguageRules.
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, NlTop(FeatureIds::kNaturalLanguageAdjustmentCol),
                                        FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED), kNlCapabilityPriority);
}

void UINaturalLanguageColorHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    // Must happen before the first matching notification. IntegrateNaturalLanguageRules returns at
    // once while the pointer is null, and its caller then still marks the step as done.
    m_pIntegrators = &integrators;
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesManager();
    // Buttons have no value syntax, so they are gathered and declared in one call; the loop after
    // it takes the remaining rows.
    std::vector<ICapabilitiesIntegrator::StateOnlyFeature> buttons;
    for (std::size_t i = 0; i < UINaturalLanguageColorRows::kFeatureCount; ++i)
        if (UINaturalLanguageColorRows::kFeatures[i].syntax == UINaturalLanguageColorRows::kButton)
            buttons.emplace_back(CZString(UINaturalLanguageColorRows::kFeatures[i].keyword), static_cast<tagFeatureEnum>(UINaturalLanguageColorRows::kFeatures[i].number));
    capabilities.AddStateOnlyFeatures(buttons, DM_MODE_DOCUMENT, true);
    for (std::size_t i = 0; i < UINaturalLanguageColorRows::kFeatureCount; ++i)
        if (UINaturalLanguageColorRows::kFeatures[i].syntax != UINaturalLanguageColorRows::kButton) NlDeclareFeature(capabilities, UINaturalLanguageColorRows::kFeatures[i]);
    // Values come after the features because each row names its feature by number.
    for (std::size_t i = 0; i < UINaturalLanguageColorRows::kValueCount; ++i) {
        const UINaturalLanguageColorRows::ValueRow& row = UINaturalLanguageColorRows::kValues[i];
        // Text number 0 passes a null pointer, not an empty text. The local text lives until the
        // end of this pass of the loop, and so does the pointer to it.
        const CZString text = row.text != 0 ? TextResourceLoader::LoadStringW(static_cast<UINT>(row.text)) : CZString();
        capabilities.GetOrCreateValue(NlFeature(row.feature), CZString(row.keyword), static_cast<tagValueEnum>(row.number),
                                      row.text != 0 ? &text : nullptr);
    }
}

void UINaturalLanguageColorHandler::UpdateCurrentSettings(FeatureServices& featureServices) {
    m_pFeatureServices = &featureServices;
}

bool UINaturalLanguageColorHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) {
    return false;
}

void UINaturalLanguageColorHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        // GetNext comes before the tests, so a continue below moves on to the next notification.
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        // Tested inside the loop so that several matching changes in one bundle still run the step
        // once.
        if (change == nullptr || m_rulesIntegrated) continue;
        if (change->GetSettingsInstanceId().GetSettingsEnum() != SETTINGS_CAPABILITIES) continue;
        IntegrateNaturalLanguageRules();
        m_rulesIntegrated = true;
    }
}

// Adds support first, then offered values, defaults and rows. It does not set m_rulesIntegrated;
// the caller does so after the return, so a run that throws halfway is repeated from the start,
// with the earlier additions made again.
void UINaturalLanguageColorHandler::IntegrateNaturalLanguageRules() {
    if (m_rulesIntegrated || m_pIntegrators == nullptr) return;
    const CZString language = TextResourceLoader::GetCurrentLanguage();
    // In another language the features and values stay declared, but this handler adds no support,
    // defaults or rows for them.
    if (!IsPageLanguage(language)) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    std::vector<FeatureId> supported;
    for (std::size_t i = 0; i < UINaturalLanguageColorRows::kFeatureCount; ++i)
        if (UINaturalLanguageColorRows::kFeatures[i].syntax != UINaturalLanguageColorRows::kButton) supported.push_back(NlFeature(UINaturalLanguageColorRows::kFeatures[i].number));
    // The features are made supported as members of the job feature, buttons excluded.
    capabilities.AddSupportedFeatures(FeatureIdWithContext::GetConstantFeatureIdWithContext(FeatureIds::kZdrvJob),
                                      supported, true);
    // Each feature's run of offered rows is one list.
    for (std::size_t i = 0; i < UINaturalLanguageColorRows::kOfferedCount;) {
        // The outer loop has no step of its own; the inner one moves i past the run. With rows for
        // features A, A, B it stops at 2, then at 3. A feature's rows must stand together, or the
        // later run would make a second SetSupportedValues call for the same feature.
        const int feature = UINaturalLanguageColorRows::kOffered[i].feature;
        std::vector<ValueId> values;
        for (; i < UINaturalLanguageColorRows::kOfferedCount && UINaturalLanguageColorRows::kOffered[i].feature == feature; ++i)
            if (NlOfferedIn(UINaturalLanguageColorRows::kOffered[i], language)) values.push_back(ValueId(NlFeature(feature), CZString(UINaturalLanguageColorRows::kOffered[i].keyword)));
        // Called even if no row of the run is offered in this language; the list is then empty.
        capabilities.SetSupportedValues(NlTop(feature), values, true);
    }
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    for (std::size_t i = 0; i < UINaturalLanguageColorRows::kFeatureCount; ++i) NlStoreDefault(defaults, UINaturalLanguageColorRows::kFeatures[i]);
    // The facts are a local and the runner a temporary, so neither outlives this call.
    NaturalLanguageGateFacts facts(language, *m_pIntegrators);
    DeviceRuleRunner(facts, UIRuleRows::kNaturalLanguageColor)
        .Run(u"IntegrateNaturalLanguageRules", m_pIntegrators->GetConstraintsIntegrator());
}
