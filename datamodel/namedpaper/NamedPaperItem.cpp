#include "datamodel/namedpaper/NamedPaperItem.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/settings/Settings.h"

using namespace MediaPaths;

namespace {

FeatureIdWithContext KeyOf(const FeatureIdWithContext& context) { return Under(context, {u"media-col", u"media-key"}); }

}  // namespace

NamedPaperItem::NamedPaperItem(Settings& settings, const FeatureIdWithContext& context)
    : m_pSettings(&settings), m_context(context), m_name(Unspecified()) {
    ReinitializeFromSettings();
}

NamedPaperItem::NamedPaperItem(Settings& settings, unsigned int index, bool userList)
    : m_pSettings(&settings), m_context(GetItemContext(userList, index)), m_name(Unspecified()) {
    ReinitializeFromSettings();
}

NamedPaperItem::NamedPaperItem(Settings& settings, const ValueId& name, bool userList)
    : m_pSettings(&settings),
      m_context(GetItemContext(userList, settings.GetNumberOfListOfValuesItems(GetListContext(userList)))),
      m_name(Unspecified()) {
    SetNameInSettings(name);
}

NamedPaperItem::NamedPaperItem(const NamedPaperItem& source, const ValueId& name)
    : m_pSettings(source.m_pSettings),
      m_context(GetItemContext(true, source.m_pSettings->GetNumberOfListOfValuesItems(GetListContext(true)))),
      m_name(Unspecified()),
      m_bTemporary(source.m_bTemporary) {
    m_pSettings->CopyValueToSettingId(source.m_context, m_context);
    SetNameInSettings(name);
}

NamedPaperItem::NamedPaperItem(const NamedPaperItem& other)
    : m_pSettings(other.m_pSettings), m_context(other.m_context), m_name(other.m_name),
      m_bTemporary(other.m_bTemporary) {}

NamedPaperItem& NamedPaperItem::operator=(const NamedPaperItem& other) {
    m_context = other.m_context;
    m_name = other.m_name;
    return *this;
}

NamedPaperItem::~NamedPaperItem() = default;

SharedPtr<NamedPaperItem> NamedPaperItem::CreateNewItem(Settings& settings, const ValueId& name) {
    return SharedPtr<NamedPaperItem>(new NamedPaperItem(settings, name, true));
}

SharedPtr<NamedPaperItem> NamedPaperItem::CreateCopyButWithDifferentName(const NamedPaperItem& source,
                                                                          const ValueId& name) {
    return SharedPtr<NamedPaperItem>(new NamedPaperItem(source, name));
}

FeatureIdWithContext NamedPaperItem::GetListContext(bool userList) {
    return userList ? P({u"zdrv-user-paper-col", u"media-col-database"}) : P({u"media-col-database"});
}

FeatureIdWithContext NamedPaperItem::GetItemContext(bool userList, unsigned int index) {
    FeatureIdWithContext context = userList ? P({u"zdrv-user-paper-col"}) : FeatureIdWithContext();
    context.PushFeature(F(u"media-col-database"), ListOfValuesItemId(index));
    return context;
}

void NamedPaperItem::SetNameInSettings(const ValueId& name) {
    m_name = name;
    m_pSettings->SetOptionValue(KeyOf(m_context), name, name != Unspecified());
}

void NamedPaperItem::ReinitializeFromSettings() {
    ValueId name;
    m_name = m_pSettings->GetOptionValue(KeyOf(m_context), name) == 1 ? name : Unspecified();
}

bool NamedPaperItem::IsNameOnly() const {
    static const char16_t* const kDescriptive[] = {
        u"media-color", u"media-hole-count", u"media-weight-metric", u"zdrv-media-sides-coated", u"media-grain",
        u"media-tooth", u"media-description", u"media-type",        u"media-recycled",          u"media-pre-printed"};
    const FeatureIdWithContext media = Under(m_context, {u"media-col"});
    for (const char16_t* feature : kDescriptive)
        if (m_pSettings->IsSpecified(Under(media, {feature}))) return false;
    return !m_pSettings->IsSpecified(Under(m_context, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}));
}

void NamedPaperItem::IdentifyFeatureAsUnsupported(const FeatureId& feature) {
    if (!m_unsupported) m_unsupported.reset(new std::vector<FeatureId>());
    m_unsupported->push_back(feature);
}

void NamedPaperItem::IdentifyFeatureAsHavingAnUnsupportedValue(const FeatureId& feature) {
    if (!m_unsupportedValues) m_unsupportedValues.reset(new std::vector<FeatureId>());
    m_unsupportedValues->push_back(feature);
}

void NamedPaperItem::ValidateAgainstCurrentDevice(FeatureServices&) {
    if (m_unsupported) m_unsupported->clear();
    if (m_unsupportedValues) m_unsupportedValues->clear();
}

bool NamedPaperItem::operator==(const NamedPaperItem& other) const {
    return m_name.GetDisplayString().CompareNoCase(other.m_name.GetDisplayString().c_str()) == 0;
}

bool NamedPaperItem::operator<(const NamedPaperItem& other) const {
    return m_name.GetDisplayString().CompareNoCase(other.m_name.GetDisplayString().c_str()) < 0;
}

CZString NamedPaperItem::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"Name: %s, FeatureIdWithContext: %s, %s%s%s", m_name.GetDisplayString().c_str(),
                m_context.GetDumpDisplayString(verbose).c_str(), m_bUsedInJob ? u"Used in Job!, " : u"",
                ContainsUnsupportedFeatures() ? u"Has Unsupported Features, " : u"",
                ContainsUnsupportedValues() ? u"Has Unsupported Values - Paper not usable" : u"");
    return text;
}
