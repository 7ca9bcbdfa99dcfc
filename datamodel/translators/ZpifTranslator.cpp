/*
 * Moves job-ticket settings between one Settings object and XML whose top-level features are
 * grouped in category elements. For an export, the template supplies an empty root,
 * CreateZelorDomDocument wraps the document, ExportToDomDocument walks the root attribute list,
 * and GetParentNode picks the category element for a feature. For an import, CreateImportState
 * binds the state to the same settings, and the prescan sets the cover option from the covers
 * found in the document. What the capabilities say about client defaults is read once, in the
 * constructor, and steers both the wrapping and the choice of parent.
 */
#include "datamodel/translators/ZpifTranslator.h"
#include <typeinfo>
#include <string_view>
#include <unordered_map>

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/translators/ImportState.h"
#include "datamodel/translators/ZpifCategoryRows.h"
#include "datamodel/translators/ZpifDomDocument.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

// Trims white space from both ends, without the calls when the ends are
// printable ASCII marks (white space in no locale).
void TrimEnds(CZString& text) {
    // Accepts 0x21 to 0x7e. A blank, a control character or a non-ASCII unit at either end leads
    // to the full trimming.
    const auto plain = [](WCHAR unit) { return unit > 0x20 && unit < 0x7f; };
    const int length = text.GetLength();
    if (length > 0 && plain(text[0]) && plain(text[length - 1])) return;
    text.TrimLeft();
    text.TrimRight();
}

const char16_t kClientDefaults[] = u"client-default-attributes-col";
const char16_t kJobTemplate[] = u"job-template-attributes";
const char16_t kOperation[] = u"zpif-operation-attributes";

// The translator's filter with the secrets left out of the export.
class WithoutSecretsFilter : public AttributeFilter {
public:
    // Copies the inner filter's policies and kinds into the base but keeps just a reference to the
    // filter itself, which must outlive this object.
    explicit WithoutSecretsFilter(const AttributeFilter& inner)
        : AttributeFilter(inner.GetFeaturePolicies(), inner.GetContextsKind(), inner.GetFeaturesKind(),
                          inner.GetUnspecifiedValuesRule()),
          m_inner(inner) {}
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override {
        // Tested before the inner filter, so even a pass-all filter cannot let a secret keyword
        // into the export.
        if (ZpifTranslator::IsSecretKeyword(setting.GetSetting().GetUniqueName())) return false;
        return m_inner.IsPassAll() || m_inner.IsIncludedInExport(setting, isList);
    }
    // Import is not narrowed here; the inner filter decides alone.
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override {
        return m_inner.IsPassAll() || m_inner.IsIncludedInImport(setting, isList);
    }
    std::unique_ptr<AttributeFilter> Clone() const override {
        // The clone refers to the same inner filter, not to a copy, so it is bound by the same
        // lifetime.
        return std::unique_ptr<AttributeFilter>(new WithoutSecretsFilter(m_inner));
    }

private:
    const AttributeFilter& m_inner;
};

}  // namespace

ZpifTranslator::ZpifTranslator(ICapabilitiesIntegrator& capabilities, const IAttributeFilterCreator& creator,
                               const FeaturePolicies& policies, TranslatorUpgradeServices& upgrade,
                               SpecialPagesServices* specialPages, const CZString& dataFilesRootPath,
                               std::unique_ptr<AttributeFilter> filter, Settings& currentSettings)
    : AttributeTranslatorForXml(std::move(filter), creator, policies, &upgrade, specialPages, true),
      m_capabilities(capabilities), m_sDtdPath(dataFilesRootPath + CZString(u"\\DTDs\\")),
      m_settings(currentSettings) {
    // The keyword is checked before a FeatureId is made from it. Where it is unknown, the
    // client-default set is not filled.
    if (!FeatureId::DoesFeatureIdExist(CZString(kClientDefaults))) return;
    const FeatureIdWithContext clientDefaults{FeatureId(CZString(kClientDefaults))};
    if (m_capabilities.IsFeatureSupported(clientDefaults, true, true)) {
        m_bClientDefaultsSupported = true;
        // Kept as a set so that GetParentNode can test membership for each top-level feature
        // without asking the capabilities again.
        m_clientDefaultFeatures = m_capabilities.GetSupportedFeatures(clientDefaults);
    }
}

ZpifTranslator::~ZpifTranslator() = default;

// The whole keyword must match, case included: "job-password" is secret, a longer name that merely
// starts with it is not.
bool ZpifTranslator::IsSecretKeyword(const CZString& keyword) {
    static const char16_t* const kSecrets[] = {
        u"job-password",
        u"job-accounting-user-passcode",
        u"job-billing-passcode",
        u"zdrv-job-accounting-user-id-passcode",
        u"zdrv-job-billing-id-passcode",
    };
    // As views, compared by length first; the keyword up to its first NUL,
    // as Compare reads it.
    static const std::u16string_view kViews[] = {kSecrets[0], kSecrets[1], kSecrets[2], kSecrets[3], kSecrets[4]};
    const std::u16string_view text(keyword.c_str());
    for (const std::u16string_view& secret : kViews)
        if (text == secret) return true;
    return false;
}

ZpifTranslator::eZpifCategory ZpifTranslator::GetZPIFCategory(const CZString& keyword) const {
    // The table indexed once; a keyword listed twice keeps its first row.
    static const std::unordered_map<std::u16string_view, int> categories = [] {
        // The views point into the static row table, so they stay valid as long as the index does.
        std::unordered_map<std::u16string_view, int> index;
        index.reserve(ZpifCategoryRows::kRowCount);
        for (std::size_t i = 0; i < ZpifCategoryRows::kRowCount; ++i)
            index.emplace(ZpifCategoryRows::kRows[i].keyword, ZpifCategoryRows::kRows[i].category);
        return index;
    }();
    const auto found = categories.find(std::u16string_view(keyword.c_str()));
    // A keyword missing from the table is no error here; GetParentNode turns E_NO_CATEGORY into an
    // exception.
    return found != categories.end() ? static_cast<eZpifCategory>(found->second) : E_NO_CATEGORY;
}

// A whole-settings import, as the attribute-bytes and settings-data reads
// are: a collection the document carries ends specified even where the
// settings held it unspecified before (a cover, say), and the settings it
// newly specifies are reported as changed.
std::unique_ptr<ImportState> ZpifTranslator::CreateImportState(std::unique_ptr<AttributeFilter> filter) {
    // The state works directly on m_settings, so imported values land there without a later copy
    // step. The prescan relies on this concrete type.
    std::unique_ptr<SingleSettingsImportState> state(new SingleSettingsImportState(
        this, std::move(filter), m_settings, m_settings.GetRootListOfAttributes(), m_settings.GetRootListOfAttributes()));
    // Cleared after construction, so the import starts with no change recorded.
    state->SetChangeFlag(false);
    return state;
}

std::unique_ptr<SettingIdWithContext> ZpifTranslator::GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                                    const AttributeId& id,
                                                                                    bool first, bool) const {
    // The path is made by the settings, as in the member overload below; the last flag plays no
    // part in either.
    return m_settings.MakeSettingIdWithContext(parent, id, first);
}

std::unique_ptr<SettingIdWithContext> ZpifTranslator::GetUpdatedContextForMember(const SettingIdWithContext& parent,
                                                                                 const Attribute& member, bool first,
                                                                                 bool) const {
    return m_settings.MakeSettingIdWithContext(parent, member.GetSharedAttributeId(), first);
}

// Below a feature path, the path made for a feature member is a feature
// path ending in that feature, but for a context feature (which may stand for
// its parent feature).
AttributeFilter::FeatureDecisionEnum ZpifTranslator::DecideImportOfMember(const AttributeFilter& filter,
                                                                         const SettingIdWithContext& parent,
                                                                         const Attribute& member,
                                                                         bool isList) const {
    // An exact type test: a path of a class derived from FeatureIdWithContext is also left to the
    // decision by path.
    if (typeid(parent) != typeid(FeatureIdWithContext)) return AttributeFilter::E_DECIDED_BY_PATH;
    const AttributeId& id = *member.GetAttributeIdPtr();
    if (id.GetAttributeIdType() != AttributeId::AIDE_FEATURE) return AttributeFilter::E_DECIDED_BY_PATH;
    // The type check above makes this cast valid.
    const FeatureId& feature = static_cast<const FeatureId&>(id);
    if (feature.IsCpssContextFeature()) return AttributeFilter::E_DECIDED_BY_PATH;
    return filter.DecideImportOfFeature(feature, isList);
}

bool ZpifTranslator::IsFileExport() const {
    // A filter of another class gives null here and counts as no file export.
    const ZpifAttributeFilter* zpif = dynamic_cast<const ZpifAttributeFilter*>(&GetFilter());
    return zpif && zpif->GetPurpose() == DataModelIds::FPE_ZPIF_FILE_FEATURES;
}

void ZpifTranslator::ExportToDomDocument(ZelorDomDocument& document, XmlDomElement& root) const {
    ZLR_EXECUTION_CONTEXT(ECIE_ATTRIBUTE_TRANSLATOR_FOR_XML, CZString());
    if (IsFileExport()) {
        // Lives on the stack for the length of the export and wraps the translator's own filter.
        // Exports for other purposes use that filter directly, without the keyword test.
        const WithoutSecretsFilter filter(GetFilter());
        ExportAttributeList(m_settings, m_settings.GetRootListOfAttributes(), filter, FeatureIdWithContext(), document,
                            root, E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS, true, true);
        return;
    }
    ExportAttributeList(m_settings, m_settings.GetRootListOfAttributes(), GetFilter(), FeatureIdWithContext(), document,
                        root, E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS, true, true);
}

void ZpifTranslator::GetXmlValidationDetails(bool& validate, CZString& dtd) const {
    // Validation is off, yet the DTD path is still filled in: a root path of D:\data gives
    // D:\data\DTDs\zpif-v02072.dtd. The file name agrees with the DOCTYPE in GetXmlTemplate.
    validate = false;
    dtd = m_sDtdPath + CZString(u"zpif-v02072.dtd");
}

void ZpifTranslator::GetXmlTemplate(ByteBuffer& bytes) const {
    static const char kTemplate[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE zpif SYSTEM \"zpif-v02072.dtd\">\r\n"
        "<zpif version=\"1.0\" cpss-version=\"2.07\" xml:lang=\"en-US\"></zpif>";
    // The minus 1 drops the terminating NUL, which is not a legal character in XML. Former
    // contents of the buffer are replaced.
    bytes.assign(kTemplate, kTemplate + sizeof(kTemplate) - 1);
}

DriverVersionAttributes::KindOfDriverDataEnum ZpifTranslator::GetKindOfDriverData() const {
    return DriverVersionAttributes::KODD_ZPIF;
}

// Brings the cover option into line with the covers present in the document. It writes to the
// settings at once, and does nothing for another kind of state or where the option is unsupported.
void ZpifTranslator::PrescanDomTreeToTailorImport(XmlDomDocument&, XmlDomNode& root, const DriverVersionAttributes&,
                                                  ImportState& base) {
    SingleSettingsImportState* state = dynamic_cast<SingleSettingsImportState*>(&base);
    if (!state) return;
    const FeatureIdWithContext option{FeatureId(FeatureIds::kZdrvCoverOptions)};
    const FeatureIdWithContext frontPath{FeatureId(FeatureIds::kCoverFront)};
    const FeatureIdWithContext backPath{FeatureId(FeatureIds::kCoverBack)};
    if (!m_capabilities.IsFeatureSupported(option, true, true)) return;
    // The covers the document's categories carry; their names looked up once.
    const CZString frontName = frontPath.GetFeatureId().GetUniqueName();
    const CZString backName = backPath.GetFeatureId().GetUniqueName();
    bool front = false, back = false;
    // Looks at the direct children of the root's category elements and no deeper, so a cover
    // inside a client-default collection nested in the job template is not counted.
    for (std::unique_ptr<XmlDomNode> category = root.getFirstChild(); category && *category;
         category = category->getNextSibling()) {
        if (!category->isElementNode()) continue;
        CZString categoryName = category->getNodeName();
        TrimEnds(categoryName);
        if (!IsDocumentCategory(categoryName)) continue;
        for (std::unique_ptr<XmlDomNode> child = category->getFirstChild(); child && *child;
             child = child->getNextSibling()) {
            if (!child->isElementNode()) continue;
            CZString name = child->getNodeName();
            TrimEnds(name);
            front = front || name.Compare(frontName) == 0;
            back = back || name.Compare(backName) == 0;
        }
    }
    // A document without covers leaves the option as the settings have it.
    if (!front && !back) return;
    Settings& settings = state->GetSettings();
    ValueId current;
    // Anything but exactly one value counts as unspecified, which differs from each cover choice
    // below and so leads to an attempt to set one.
    const bool chosen = settings.GetOptionValue(option, current) == 1;
    const int now = chosen ? static_cast<int>(current.GetValueEnum()) : ValueIds::kAny_Unspecified;
    // With a front cover alone this gives CoverFrontOnly; if the settings held CoverBothSame, that
    // is replaced when the device offers the new value.
    int wanted = front && back ? ValueIds::kZdrvCoverOptions_CoverBothDifferent
                 : front       ? ValueIds::kZdrvCoverOptions_CoverFrontOnly
                               : ValueIds::kZdrvCoverOptions_CoverBackOnly;
    // Two covers alike stay alike; the import decides whether they still are.
    if (front && back && now == ValueIds::kZdrvCoverOptions_CoverBothSame) wanted = now;
    if (wanted == now) return;
    std::vector<ValueId> offered;
    m_capabilities.GetSupportedValues(option, offered);
    const ValueId value{static_cast<DataModelIds::tagValueEnum>(wanted)};
    bool supported = false;
    // A value the capabilities do not offer is not set; the old choice then stays.
    for (const ValueId& one : offered) supported = supported || one == value;
    if (supported) settings.SetOptionValue(option, value);
}

bool ZpifTranslator::IsDocumentCategory(const CZString& name) const {
    // A name that starts otherwise is none of them: most are told by that alone.
    const auto is = [&name](const char16_t* category) { return name[0] == category[0] && name.Compare(category) == 0; };
    return is(kOperation) || is(kJobTemplate) || is(kClientDefaults);
}

std::unique_ptr<ZelorDomDocument> ZpifTranslator::CreateZelorDomDocument(std::unique_ptr<XmlDomDocument> document,
                                                                         bool indent) const {
    if (!m_bClientDefaultsSupported) return std::unique_ptr<ZelorDomDocument>(new ZpifDomDocument(std::move(document), indent));
    const FeatureId feature{CZString(kClientDefaults)};
    CpssSyntax syntax;
    ZelorDomDocument::PreparedElements prepared;
    // Must happen before the document is moved away, since the element is created from it. The
    // element is not attached yet: GetCategoryElement appends it on first use, so an export
    // without client-default features does not show it.
    prepared[CZString(kClientDefaults)] =
        CreateElementNodeForAttribute(*document, feature, feature, ListOfAttributes(), syntax);
    return std::unique_ptr<ZelorDomDocument>(new ZpifDomDocument(std::move(document), indent, std::move(prepared)));
}

XmlDomElement& ZpifTranslator::GetParentNode(ZelorDomDocument& document, XmlDomElement& parent, bool isTopLevel,
                                             const AttributeId& id) const {
    // Members of collections, and ids that are not features, stay under the element they were
    // given.
    if (!isTopLevel || id.GetAttributeIdType() != AttributeId::AIDE_FEATURE) return parent;
    // The category names, made once (asked for by every top-level element).
    static const CZString jobTemplateName(kJobTemplate), clientDefaultsName(kClientDefaults), operationName(kOperation);
    const FeatureId& feature = static_cast<const FeatureId&>(id);
    // Tested before the table, so a client-default feature goes into the collection whatever
    // category its keyword has there.
    if (m_bClientDefaultsSupported && m_clientDefaultFeatures.IsFeatureIdInSet(feature)) {
        // The job template is requested first, because the collection is its child: level 1 for
        // the outer element, level 2 for the inner. Later calls get the same two elements back.
        XmlDomElement& jobTemplate = document.GetCategoryElement(parent, jobTemplateName, 1);
        return document.GetCategoryElement(jobTemplate, clientDefaultsName, 2);
    }
    switch (GetZPIFCategory(feature.GetUniqueName())) {
        case E_JOB_TEMPLATE_ATTRIBUTE: return document.GetCategoryElement(parent, jobTemplateName, 1);
        case E_OPERATION_ATTRIBUTE: return document.GetCategoryElement(parent, operationName, 1);
        default:
            // Stops the export instead of writing the feature directly below the root, outside any
            // category.
            ZLR_THROW_ZPIF(ZpifParseException::NO_CATEGORY_FOR_ZPIF_ATTRIBUTE,
                           u"the feature \"%s\" belongs to no category of the settings file",
                           feature.GetUniqueName().c_str());
    }
}
