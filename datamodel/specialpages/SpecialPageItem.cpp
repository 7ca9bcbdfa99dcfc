/*
 * Ties one special-page item to its place in the settings: a context path leading to the item, and
 * the list index read from the end of that path. Member settings are reached by extending the
 * path, which is how the paper size is checked and filled in. The static helpers build and check
 * such paths and copy collections without chosen features. Path and index belong together, so both
 * are set in the constructor and in SetFeatureIdWithContext.
 */
#include "datamodel/specialpages/SpecialPageItem.h"
#include <algorithm>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ListValueIterator.h"
#include "datamodel/attributes/ValueId.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds;

SpecialPageItem::SpecialPageItem(Settings& settings, const FeatureIdWithContext& context)
    : m_pSettings(&settings), m_context(context), m_uIndex(DeriveIndexInSettingsFromFeatureIdWithContext(context)) {}

SpecialPageItem::~SpecialPageItem() = default;

FeatureIdWithContext SpecialPageItem::GetRootFeatureIdWithContext() const { return FeatureIdWithContext(GetRootFeatureId()); }

// A type of item without a location feature returns null from GetLocationFeatureIdPtr and gets an
// empty path here.
FeatureIdWithContext SpecialPageItem::GetLocationFeatureRelativeIdWithContext() const {
    const FeatureId* location = GetLocationFeatureIdPtr();
    return location ? FeatureIdWithContext(*location) : FeatureIdWithContext();
}

void SpecialPageItem::SetFeatureIdWithContext(const FeatureIdWithContext& context) {
    m_context = context;
    // Without this the index would still name the entry of the previous path.
    m_uIndex = DeriveIndexInSettingsFromFeatureIdWithContext(context);
}

// Returns 0 both for a path that is empty or does not end in a list item and for a list item with
// index 0, so the result alone does not tell these apart. The type test also guards the cast
// below.
unsigned SpecialPageItem::DeriveIndexInSettingsFromFeatureIdWithContext(const FeatureIdWithContext& context) {
    if (context.GetNumberOfComponents() == 0) return 0;
    const AttributeId& leaf = context.GetLeafAttributeId();
    if (leaf.GetAttributeIdType() != AttributeId::AIDE_LISTITEM) return 0;
    return static_cast<const ListOfValuesItemId&>(leaf).GetItemIndex();
}

FeatureIdWithContext SpecialPageItem::MemberPath(tagFeatureEnum member) const {
    return FeatureIdWithContext(m_context, FeatureId(member));
}

CZString SpecialPageItem::GetDumpDisplayString(bool verbose) const {
    static const char16_t* const kStatus[] = {u" [UNCHANGED]", u" [NEW]", u" [MODIFIED]", u" [TO BE DELETED]"};
    const int status = static_cast<int>(m_eStatus);
    CZString text;
    // Status values 1 to 4 select the text at status - 1, so 3 prints " [MODIFIED]"; any other
    // value adds nothing.
    text.Format(u"Settings Index: %ld, %s%s", static_cast<long>(m_uIndex),
                m_context.GetDumpDisplayString(verbose).c_str(),
                status >= 1 && status <= 4 ? kStatus[status - 1] : u"");
    return text;
}

// Returns true when a size was already there and false when the given one had to be written, so
// false is not a failure.
bool SpecialPageItem::EnsurePaperSizeIsSpecified(const Dimension& width, const Dimension& height) {
    ValueId media;
    if (m_pSettings->GetOptionValue(MemberPath(SpecialPageIds::kMedia), media) == 1) return true;
    FeatureIdWithContext size = MemberPath(SpecialPageIds::kMediaCol);
    size.PushFeature(FeatureId(SpecialPageIds::kMediaSize));
    const FeatureIdWithContext x(size, FeatureId(SpecialPageIds::kXDimension));
    const FeatureIdWithContext y(size, FeatureId(SpecialPageIds::kYDimension));
    // One dimension alone does not count as a size: if only the width is specified, both are
    // written and that width is replaced.
    if (m_pSettings->IsSpecified(x) && m_pSettings->IsSpecified(y)) return true;
    m_pSettings->SetDimensionValue(x, width);
    m_pSettings->SetDimensionValue(y, height);
    return false;
}

Settings::ExcludedFeatures SpecialPageItem::Features(std::initializer_list<tagFeatureEnum> features) {
    Settings::ExcludedFeatures out;
    for (tagFeatureEnum feature : features) out.push_back(SharedPtr<FeatureId>(new FeatureId(feature)));
    return out;
}

// Copies the source collection without the excluded features. With the members media, pages and
// finishings and pages excluded, the store is asked to keep media and finishings. Only direct
// members are compared with the exclusions, not features nested inside them. With overlay the kept
// members go through CopyValueToSetting, otherwise through CopyCollectionValue.
void SpecialPageItem::CopyCollectionLeavingOut(Settings& settings, const SettingIdWithContext& source,
                                               const SettingIdWithContext& target,
                                               const Settings::ExcludedFeatures& excluded, bool overlay) {
    // The store's copies keep the features they are given: hand them the
    // source's members less the excluded ones.
    int status = 3;
    const AttributeValue* value = settings.GetValue(source, status);
    Settings::ExcludedFeatures kept;
    // A source without a value, or with one that is not a collection, leaves kept empty and is
    // then handled like a collection whose members are all excluded.
    if (value && value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES) {
        const ListValue& list = value->GetListValue();
        for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it)) {
            const Attribute* member = list.GetAttribute(*it);
            if (!member || member->GetAttributeIdPtr()->GetAttributeIdType() != AttributeId::AIDE_FEATURE) continue;
            const FeatureId& id = static_cast<const FeatureId&>(*member->GetAttributeIdPtr());
            const bool left = std::any_of(excluded.begin(), excluded.end(),
                                          [&](const SharedPtr<FeatureId>& feature) { return *feature == id; });
            // A copy of the id is stored, since the original belongs to the value inside the
            // settings.
            if (!left) kept.push_back(SharedPtr<FeatureId>(new FeatureId(id)));
        }
    }
    if (overlay) {
        // With nothing to keep, an overlay leaves the target untouched, whereas the path below
        // still makes its copy.
        if (!kept.empty()) settings.CopyValueToSetting(source, target, kept);
        return;
    }
    // Nothing to keep: the job level is never a member, so the copy is empty.
    if (kept.empty()) kept.push_back(SharedPtr<FeatureId>(new FeatureId(FEATURE_JOB_LEVEL)));
    settings.CopyCollectionValue(source, target, kept);
}

// Builds the kind of path from which DeriveIndexInSettingsFromFeatureIdWithContext can read an
// index: the root feature followed by a list item.
FeatureIdWithContext SpecialPageItem::ListItemContext(tagFeatureEnum root, unsigned index) {
    return FeatureIdWithContext(FeatureId(root), ListOfValuesItemId(index));
}

// Hands back the same reference, so the check can sit inside an expression such as a constructor
// argument; the result lives only as long as the context passed in.
const FeatureIdWithContext& SpecialPageItem::CheckedContext(const FeatureIdWithContext& context, tagFeatureEnum root) {
    if (context.GetFeatureId() != FeatureId(root)) ZLR_THROW_EMPTY(ExceptionInappropriateAttributeId);
    return context;
}
