/*
 * Exports and imports a document that keeps several settings instances apart in category elements.
 * The contents kind fixed at construction selects which of the five destinations take part. On
 * export, each section first sets the document's current category, which GetParentNode then reads
 * to place top-level attributes. On import, CreateImportState builds one state per destination
 * with active marks, PrescanDomTreeToTailorImport may replace filters and marks, and
 * ImportDomTreeIntoDestinations then fills the active destinations. The prescan must therefore run
 * before that last step to have an effect.
 */
#include "datamodel/translators/ZcapTranslator.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/translators/CapabilitiesTransformer.h"
#include "datamodel/translators/AttributeFilterCreator.h"
#include "datamodel/translators/ZcapDomDocument.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {

typedef ZcapImportState Z;

// Works on its own copy, so the caller's string keeps its blanks.
CZString Trimmed(CZString text) {
    text.TrimLeft();
    text.TrimRight();
    return text;
}

// The section of each destination: its category number.
int CategoryOf(int destination) { return destination + 2; }

}  // namespace

// Only the addresses of the five settings instances are kept, so they must outlive the translator.
ZcapTranslator::ZcapTranslator(ZcapContentsOfInterestEnum contents, const std::vector<CZString>& requestedAttributes,
                               const ValueId& operationId, ZcapFullyPopulateOnImportEnum fullyPopulate,
                               TranslatorUpgradeServices& upgrade, SpecialPagesServices* specialPages,
                               const IAttributeFilterCreator& creator, const FeaturePolicies& policies,
                               Settings& capabilities, Settings& defaults, Settings& supplementalDefaults,
                               Settings& printerDefaults, Settings& current)
    : AttributeTranslatorForXml(creator.CreateAttributeFilter(FPE_ALL_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE),
                                creator, policies, &upgrade, specialPages, false),
      m_eContents(contents), m_requestedAttributes(requestedAttributes), m_operationId(operationId),
      m_eFullyPopulate(fullyPopulate) {
    // The order must match DestinationEnum, because the array index is used as the destination
    // number.
    Settings* settings[] = {&capabilities, &defaults, &supplementalDefaults, &printerDefaults, &current};
    for (int i = 0; i < Z::kDestinationCount; ++i) {
        m_destinations[i].settings = settings[i];
        // The current settings get their filter below, since theirs depends on the contents kind.
        if (i != Z::E_CURRENT_SETTINGS)
            m_destinations[i].filter =
                creator.CreateAttributeFilter(FPE_ALL_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    }
    // Only the two stock kinds narrow the current settings to a feature list; for other contents
    // all features take part.
    const FeaturesParticipatingInFormatEnum purpose = contents == EZCAP_PRINTER_STOCKS ? FPE_PRINTER_STOCK_LIST_FEATURES
                                                      : contents == EZCAP_USER_STOCKS  ? FPE_USER_STOCK_LIST_FEATURES
                                                                                       : FPE_ALL_FEATURES;
    // This filter is created with exclusive context, unlike the inclusive ones of the other four
    // destinations.
    m_destinations[Z::E_CURRENT_SETTINGS].filter =
        creator.CreateAttributeFilter(purpose, IOECONTEXT_EXCLUSIVE, IOEFE_INCLUSIVE);
    // Preparing happens once, here: ExportSection uses these filters as they are and
    // CreateImportState clones them.
    for (Destination& destination : m_destinations)
        if (destination.filter) destination.filter->Prepare();
}

ZcapTranslator::~ZcapTranslator() = default;

CZString ZcapTranslator::GetDebugDisplayString(ZcapContentsOfInterestEnum contents) {
    switch (contents) {
        case EZCAP_DRIVER: return CZString(u"EZCAP_DRIVER");
        case EZCAP_PRINTER: return CZString(u"EZCAP_PRINTER");
        case EZCAP_PRINTER_STOCKS: return CZString(u"EZCAP_PRINTER_STOCKS");
        case EZCAP_USER_STOCKS: return CZString(u"EZCAP_USER_STOCKS");
        case EZCAP_ZSDF: return CZString(u"EZCAP_ZSDF");
        default: return CZString(u"UNKNOWN!");
    }
}

CZString ZcapTranslator::GetDebugDisplayStringForFullyPopulatePolicy(ZcapFullyPopulateOnImportEnum policy) {
    switch (policy) {
        case EZCAP_FULLY_POPULATE_ON_IMPORT: return CZString(u"EZCAP_FULLY_POPULATE_ON_IMPORT");
        case EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT: return CZString(u"EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT");
        default: return CZString(u"UNKNOWN!");
    }
}

namespace {
// The names of categories 2 to 6.
const char16_t* const kCategoryNames[] = {u"capabilities-attributes", u"default-settings-attributes",
                                          u"supplemental-defaults", u"printer-defaults", u"current-settings"};
}  // namespace

// A number outside 2 to 6 gives an empty string, which GetParentNode turns into an exception.
// Category 4, for example, reads index 2 and gives supplemental-defaults.
CZString ZcapTranslator::GetCategoryName(int category) {
    if (category < 2 || category > 6) return CZString();
    return CZString(kCategoryNames[category - 2]);
}

// Export -------------------------------------------------------------------

void ZcapTranslator::ExportSection(ZcapDomDocument& document, XmlDomElement& root, int destination,
                                   ExpandInsertsAndExceptionsEnum expand, bool closeCategories) const {
    ZLR_EXECUTION_CONTEXT(ECIE_ZCAP_TRANSLATOR, GetCategoryName(CategoryOf(destination)));
    // Must precede the export of the list, because GetParentNode looks up the category while
    // attributes are placed. Destination 3 becomes category 5, so its attributes go under
    // printer-defaults.
    document.SetCurrentCategory(CategoryOf(destination));
    const Destination& d = m_destinations[destination];
    ExportAttributeList(*d.settings, d.settings->GetRootListOfAttributes(), *d.filter, FeatureIdWithContext(),
                        document, root, expand, true, closeCategories);
}

// Sections are written in rising category order, and only the last one of a document asks for the
// categories to be closed. The driver contents, for example, write categories 2, 3 and 4 and pass
// true with 4. Default sections expand inserts and exceptions; capabilities and current settings
// do not. A document that is not a ZcapDomDocument is left untouched.
void ZcapTranslator::ExportToDomDocument(ZelorDomDocument& base, XmlDomElement& root) const {
    ZLR_EXECUTION_CONTEXT(ECIE_ZCAP_TRANSLATOR, CZString(u"ZcapTranslator::ExportToDomDocument"));
    ZcapDomDocument* document = dynamic_cast<ZcapDomDocument*>(&base);
    if (!document) return;
    const bool capabilities = m_eContents == EZCAP_DRIVER || m_eContents == EZCAP_PRINTER || m_eContents == EZCAP_ZSDF;
    if (capabilities)
        ExportSection(*document, root, Z::E_CAPABILITIES, E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION, false);
    if (m_eContents == EZCAP_DRIVER) {
        ExportSection(*document, root, Z::E_DEFAULT_SETTINGS, E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS, false);
        ExportSection(*document, root, Z::E_SUPPLEMENTAL_DEFAULTS, E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS, true);
    }
    if (m_eContents == EZCAP_PRINTER)
        ExportSection(*document, root, Z::E_PRINTER_DEFAULTS, E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS, true);
    if (m_eContents == EZCAP_PRINTER_STOCKS || m_eContents == EZCAP_USER_STOCKS || m_eContents == EZCAP_ZSDF)
        ExportSection(*document, root, Z::E_CURRENT_SETTINGS, E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION, true);
}

// Documents of this kind are read without validation, so there is no DTD to name.
void ZcapTranslator::GetXmlValidationDetails(bool& validate, CZString& dtd) const {
    validate = false;
    dtd = CZString();
}

void ZcapTranslator::GetXmlTemplate(ByteBuffer& bytes) const {
    static const char kTemplate[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><zcap version=\"2.0\" cpss-version=\"2.05\" xml:lang=\"en-US\"> "
        "</zcap>";
    // The array's size counts the terminating zero, which must not end up in the XML bytes.
    bytes.assign(kTemplate, kTemplate + sizeof(kTemplate) - 1);
}

// The same kind is reported for every contents value; the import uses it to choose where the
// document's version attributes are stored.
DriverVersionAttributes::KindOfDriverDataEnum ZcapTranslator::GetKindOfDriverData() const {
    return DriverVersionAttributes::KODD_ZSDF;
}

// The comparison is with the full names of all five categories, whichever contents this translator
// was made for.
bool ZcapTranslator::IsDocumentCategory(const CZString& name) const {
    for (const char16_t* category : kCategoryNames)
        if (name.Compare(category) == 0) return true;
    return false;
}

// The export and GetParentNode both cast to this type; with any other document the export would
// write nothing and attributes would stay under the given parent.
std::unique_ptr<ZelorDomDocument> ZcapTranslator::CreateZelorDomDocument(std::unique_ptr<XmlDomDocument> document,
                                                                         bool indent) const {
    return std::unique_ptr<ZelorDomDocument>(new ZcapDomDocument(std::move(document), indent));
}

XmlDomElement& ZcapTranslator::GetParentNode(ZelorDomDocument& base, XmlDomElement& parent, bool isTopLevel,
                                             const AttributeId&) const {
    ZcapDomDocument* document = dynamic_cast<ZcapDomDocument*>(&base);
    // Nested attributes stay under the element of their enclosing attribute; only top-level ones
    // are redirected to a category.
    if (!isTopLevel || !document) return parent;
    const CZString name = GetCategoryName(document->GetCurrentCategory());
    // ExportSection sets only 2 to 6 and the document starts at 2, so this is reached only when
    // something else sets a number out of range.
    if (name.IsEmpty()) {
        ZLR_THROW_ZPIF(ZpifParseException::NO_CATEGORY_FOR_ZCAP_ATTRIBUTE,
                       u"the capability document's category %d has no name",
                       static_cast<int>(document->GetCurrentCategory()));
    }
    return document->GetCategoryElement(parent, name, 1);
}

// Import -------------------------------------------------------------------

std::unique_ptr<ImportState> ZcapTranslator::CreateImportState(std::unique_ptr<AttributeFilter>) {
    // All marks start false, so each case names only the destinations that take part. The filter
    // passed in is not used; every state gets a clone of its destination's own filter.
    std::array<bool, Z::kDestinationCount> active{};
    switch (m_eContents) {
        case EZCAP_DRIVER:
            active[Z::E_CAPABILITIES] = active[Z::E_DEFAULT_SETTINGS] = active[Z::E_SUPPLEMENTAL_DEFAULTS] = true;
            break;
        case EZCAP_PRINTER: active[Z::E_CAPABILITIES] = active[Z::E_PRINTER_DEFAULTS] = true; break;
        case EZCAP_PRINTER_STOCKS:
        case EZCAP_USER_STOCKS: active[Z::E_CURRENT_SETTINGS] = true; break;
        // Covers EZCAP_ZSDF and any value not listed above.
        default: active[Z::E_CAPABILITIES] = active[Z::E_CURRENT_SETTINGS] = true; break;
    }
    Z::States states;
    // States are built for inactive destinations too, because GetState dereferences its slot
    // unchecked and the prescan may activate a destination that started inactive.
    for (int i = 0; i < Z::kDestinationCount; ++i) {
        Settings& settings = *m_destinations[i].settings;
        // The state owns a clone, so replacing its filter in the prescan leaves the translator's
        // own filter intact for exports and later imports.
        states[i].reset(new SingleSettingsImportState(this, m_destinations[i].filter->Clone(), settings,
                                                      settings.GetRootListOfAttributes(),
                                                      settings.GetRootListOfAttributes()));
        if (m_eContents == EZCAP_ZSDF) states[i]->SetChangeFlag(false);
    }
    return std::unique_ptr<ImportState>(new ZcapImportState(m_operationId, m_requestedAttributes, std::move(states),
                                                            active));
}

std::unique_ptr<SettingIdWithContext> ZcapTranslator::GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                                    const AttributeId& id, bool first,
                                                                                    bool) const {
    // The context is always built by the current settings, whichever destination is being filled.
    return m_destinations[Z::E_CURRENT_SETTINGS].settings->MakeSettingIdWithContext(parent, id, first);
}

// Reports on the destinations still active at this point, so one the prescan switched off is left
// out.
void ZcapTranslator::ReportImportChanges(ImportState& base) {
    ZcapImportState* state = dynamic_cast<ZcapImportState*>(&base);
    if (!state) return;
    for (int i = 0; i < Z::kDestinationCount; ++i)
        if (state->IsActive(i)) AttributeTranslatorForXml::ReportImportChanges(state->GetState(i));
}

// Goes by the marks at the time of the call; activating a destination afterwards does not prepare
// it.
void ZcapTranslator::PrepareDestinationForImport(SourceOfTranslatorDataEnum source,
                                                 ImportListOfValuesActionEnum action, ImportState& base) {
    ZcapImportState* state = dynamic_cast<ZcapImportState*>(&base);
    if (!state) return;
    for (int i = 0; i < Z::kDestinationCount; ++i)
        if (state->IsActive(i)) AttributeTranslatorForXml::PrepareDestinationForImport(source, action, state->GetState(i));
}

// Builds a prepared filter limited to the given ids for both export and import. No id may be null,
// since each is dereferenced to clone it; the prescan drops null ids beforehand.
std::unique_ptr<AttributeFilter> ZcapTranslator::MakeCustomFilter(
    const std::vector<DriverVersionAttributes::SharedAttributeId>& ids, int matchMode, unsigned depth) const {
    std::unique_ptr<AttributeFilter> filter =
        GetFilterCreator().CreateAttributeFilter(FPE_CUSTOM_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    // If the creator returns another filter type, the ids are not applied and that filter is
    // returned prepared but not narrowed.
    if (CustomAttributeFilter* custom = dynamic_cast<CustomAttributeFilter*>(filter.get())) {
        std::vector<std::unique_ptr<AttributeId>> owned;
        for (const DriverVersionAttributes::SharedAttributeId& id : ids) owned.push_back(id->Clone());
        custom->SetExportIds(owned, matchMode, depth);
        custom->SetImportIds(owned, matchMode, depth);
    }
    // Comes after the ids are set, so that preparation works on the final selection.
    filter->Prepare();
    return filter;
}

// Narrows the import to what was requested, but only for the two operation ids tested below. For
// any other operation the filters and active marks from CreateImportState stay as they are.
void ZcapTranslator::PrescanDomTreeToTailorImport(XmlDomDocument&, XmlDomNode&, const DriverVersionAttributes& version,
                                                  ImportState& base) {
    ZcapImportState* state = dynamic_cast<ZcapImportState*>(&base);
    if (!state) return;
    ValueId operation = state->GetOperationId();
    // An operation given at construction wins; VALUE_ANY leaves the choice to the one the document
    // states.
    if (operation.GetValueEnum() == VALUE_ANY) operation = version.GetOperationId();
    const int op = operation.GetValueEnum();
    if (op != ValueIds::kOperationId_10 && op != ValueIds::kOperationId_11) return;

    std::vector<CZString> names = state->GetRequestedAttributes();
    // The same precedence holds for names: the document's own list counts only when none was given
    // at construction.
    if (names.empty()) names = version.GetRequestedAttributesAsStrings();
    const std::vector<DriverVersionAttributes::SharedAttributeId> ids =
        DriverVersionAttributes::ProcessRequestedAttributeStringsToGetIds(names);
    std::vector<DriverVersionAttributes::SharedAttributeId> features, capabilities;
    for (const DriverVersionAttributes::SharedAttributeId& id : ids) {
        // Null ids and ids that are neither features nor capabilities are dropped, so a name of
        // another kind has no effect on the filters.
        if (!id.Get()) continue;
        if (id->GetAttributeIdType() == AttributeId::AIDE_FEATURE) features.push_back(id);
        if (id->GetAttributeIdType() == AttributeId::AIDE_CAPABILITY) capabilities.push_back(id);
    }
    // These start out inactive whatever the contents kind, and of the four only the capabilities
    // can be switched on again below.
    for (int i : {Z::E_CAPABILITIES, Z::E_DEFAULT_SETTINGS, Z::E_SUPPLEMENTAL_DEFAULTS, Z::E_PRINTER_DEFAULTS})
        state->SetActive(i, false);
    // Replaces the filter of one destination's state, clears its change flag and activates it. The
    // three go together: activation alone would import with the wide filter made for the contents
    // kind.
    auto narrow = [&](int destination, const std::vector<DriverVersionAttributes::SharedAttributeId>& wanted,
                      int matchMode, unsigned depth) {
        SingleSettingsImportState& single = state->GetState(destination);
        single.ReplaceFilter(MakeCustomFilter(wanted, matchMode, depth));
        single.SetChangeFlag(false);
        state->SetActive(destination, true);
    };
    if (op == ValueIds::kOperationId_10) {
        // This id is added whatever was requested, so the feature list is never empty here and the
        // current settings always stay active. Requested capabilities play no part in this
        // operation.
        features.push_back(DriverVersionAttributes::SharedAttributeId(
            new FeatureId(CZString(u"job-object-attributes"))));
        // With no requested feature the list holds one id, giving match mode 2 and depth 1; one
        // requested feature makes it two, giving mode 4 and depth 2.
        const bool several = features.size() > 1;
        narrow(Z::E_CURRENT_SETTINGS, features, several ? 4 : 2, several ? 2 : 1);
        return;
    }
    // Now all five are inactive, and a destination returns only if ids of its kind were requested.
    // Two features and no capability, for example, import into the current settings alone; with
    // neither kind, nothing is imported.
    state->SetActive(Z::E_CURRENT_SETTINGS, false);
    if (!features.empty()) narrow(Z::E_CURRENT_SETTINGS, features, 2, 1);
    if (!capabilities.empty()) narrow(Z::E_CAPABILITIES, capabilities, 2, 1);
}

void ZcapTranslator::ImportDomTreeIntoDestinations(XmlDomDocument& document, XmlDomNode& root,
                                                   const DriverVersionAttributes& version,
                                                   SourceOfTranslatorDataEnum source,
                                                   ImportListOfValuesActionEnum action, ImportState& base) {
    ZLR_EXECUTION_CONTEXT(ECIE_ZCAP_TRANSLATOR, CZString(u"ZcapTranslator::ImportDomTreeIntoDestinations"));
    ZcapImportState* state = dynamic_cast<ZcapImportState*>(&base);
    if (!state) return;
    // Rising order puts the capabilities first, so they are imported, and populated if asked for,
    // before any settings destination is read.
    for (int i = 0; i < Z::kDestinationCount; ++i) {
        if (!state->IsActive(i)) continue;
        // An empty name makes the import read the given node itself instead of a category child,
        // so with EZCAP_ZSDF each active destination, normally capabilities and current settings,
        // reads the same node through its own filter.
        const CZString name = m_eContents == EZCAP_ZSDF ? CZString() : GetCategoryName(CategoryOf(i));
        {
            ZLR_EXECUTION_CONTEXT(ECIE_ZCAP_TRANSLATOR, GetCategoryName(CategoryOf(i)));
            // The last argument asks for parents to be unspecified afterwards, which applies to
            // every destination but the capabilities.
            TryToImportDomTreeIntoAnAttributeList(name, document, root, version, source, action, state->GetState(i),
                                                  i != Z::E_CAPABILITIES);
        }
        // Depends only on the active mark and the policy, so it also runs when the document had no
        // capabilities category.
        if (i == Z::E_CAPABILITIES && m_eFullyPopulate == EZCAP_FULLY_POPULATE_ON_IMPORT) FullyPopulateCapabilities();
    }
}

// Imports one category, or the node itself when the name is empty, into the settings of the given
// state, then records what changed in the state's value-changed set.
void ZcapTranslator::TryToImportDomTreeIntoAnAttributeList(const CZString& categoryName, XmlDomDocument& document,
                                                           XmlDomNode& node, const DriverVersionAttributes& version,
                                                           SourceOfTranslatorDataEnum source,
                                                           ImportListOfValuesActionEnum action,
                                                           SingleSettingsImportState& state, bool unspecifyParents) {
    std::unique_ptr<XmlDomNode> category;
    XmlDomNode* from = &node;
    if (!categoryName.IsEmpty()) {
        // The first element with a matching name is used and later ones are ignored. Names are
        // trimmed before comparing, so blanks around a node name do not prevent a match.
        for (std::unique_ptr<XmlDomNode> child = node.getFirstChild(); child && *child;
             child = child->getNextSibling())
            if (child->isElementNode() && Trimmed(child->getNodeName()).Compare(categoryName) == 0) {
                category = std::move(child);
                // The move has emptied child, so the loop must end before its step calls
                // getNextSibling on it.
                break;
            }
        // A missing category is no error: the destination's settings, version attributes and
        // value-changed set are left as they were.
        if (!category) return;
        // Only borrowed; category owns the node and must live until the import below is done.
        from = category.get();
    }
    // The document's version is stored before the tree is imported, and this is skipped when the
    // settings have no upgrade services.
    if (TranslatorUpgradeServices* upgrade = GetUpgradeServicesFor(state.GetSettings()))
        *upgrade->GetDriverVersionAttributes(GetKindOfDriverData()) = version;
    // Takes the filter from the state and not from m_destinations, which is how the narrowing done
    // by the prescan takes effect.
    ImportDomTree(state.GetFilter(), source, action, state, FeatureIdWithContext(), document, *from,
                  state.GetChangeFlag(), state.GetChangeFlag(), false, state.GetSettings().GetRootListOfAttributes());
    if (unspecifyParents) UnspecifyTheseParents(state);
    // With a notification manager the supported features are announced through it; without one the
    // whole supported set is added to the changes directly.
    if (state.GetSettings().GetSupportedFeatureNotificationManager())
        UseSupportedFeatureNotificationManagerToAddNotifications(state.GetFilter(), state);
    else
        state.ValueChanged().InsertSettings(state.SupportedFeatureSet());
    // Added on both paths, so settings unspecified while the destination was prepared are reported
    // too.
    state.ValueChanged().InsertSettings(state.PreparedUnspecified());
}

// Works directly on the capabilities settings and not through the import state, so the state's
// filter does not limit it.
void ZcapTranslator::FullyPopulateCapabilities() {
    ZLR_EXECUTION_CONTEXT(ECIE_ZCAP_TRANSLATOR, CZString(u"ZcapTranslator::FullyPopulateCapabilities"));
    CapabilitiesTransformer(GetFeaturePolicies(), *m_destinations[Z::E_CAPABILITIES].settings)
        .FullyPopulateCapabilities();
}
