/*
 * Converts a settings tree to attribute-bytes records and reads such records back into the
 * settings. Export walks the tree recursively, drops what the filter and its rule for unspecified
 * values exclude, and writes a list only once its children are known. Import first counts unknown
 * value names without changing anything, then takes a snapshot, walks the records recursively into
 * the destination and collects the changes in one import state. A failure during that walk
 * restores the snapshot and throws; after a success the collected changes are reported. Unknown
 * features are skipped on import, whereas unknown option names become new values.
 */
#include "datamodel/translators/AttributeBytesListTranslator.h"

#include <new>
#include <set>
#include <utility>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/translators/ImportDestinationSnapshot.h"
#include "utilities/attributebytes/AttributeBytes.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"

using namespace DataModelIds;

namespace {

// The cache is keyed by the pointer, not by the text behind it, so pass string literals: a buffer
// refilled with another name would yield the feature of the first. Being thread-local it needs no
// lock, and since std::map does not move its nodes, a returned reference stays valid while later
// names are added.
const FeatureId& NamedFeature(const char16_t* name) {
    static thread_local std::map<const char16_t*, FeatureId> features;
    auto found = features.find(name);
    if (found == features.end()) found = features.emplace(name, FeatureId(CZString(name))).first;
    return found->second;
}

// The dictionary is asked first and the && stops there for a name it lacks, so NamedFeature does
// not build and cache a FeatureId for an unknown name; such a name matches no number.
bool IsFeatureNumber(LONG number, const char16_t* name) {
    return FeatureId::DoesFeatureIdExist(CZString(name)) && NamedFeature(name).GetFeatureEnum() == number;
}

// A feature record converted as on import; null when it is skipped.
std::unique_ptr<AttributeId> ConvertFeature(const AttributeBytesId& id, const SettingIdWithContext* context) {
    // Callers pass only the two kinds of feature id, and the cast after this branch relies on
    // that. A new-feature record carries a name; an empty or unknown one skips the record instead
    // of adding a feature.
    if (id.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_NEWFEATURE) {
        const CZString name = static_cast<const AttributeBytesNewFeatureId&>(id).GetNewFeatureId();
        if (name.IsEmpty() || !FeatureId::DoesFeatureIdExist(name)) return nullptr;
        return std::unique_ptr<AttributeId>(new FeatureId(name));
    }
    const tagFeatureEnum number =
        static_cast<tagFeatureEnum>(static_cast<const AttributeBytesFeatureId&>(id).GetFeatureId());
    if (FeatureId::IsDeprecatedFeature(number)) return nullptr;
    // An input-tray outside media-col is read as another feature, if the dictionary has it: under
    // media-col the number stays input-tray, under another setting it becomes
    // zdrv-input-tray-no-parent-deprecated. Without a context no swap is made.
    if (context && IsFeatureNumber(number, u"input-tray") &&
        context->GetSetting().GetFeatureEnum() != NamedFeature(u"media-col").GetFeatureEnum() &&
        FeatureId::DoesFeatureIdExist(CZString(u"zdrv-input-tray-no-parent-deprecated")))
        return std::unique_ptr<AttributeId>(new FeatureId(NamedFeature(u"zdrv-input-tray-no-parent-deprecated")));
    if (!FeatureId::DoesFeatureIdExist(number)) return nullptr;
    return std::unique_ptr<AttributeId>(new FeatureId(number));
}

// Distinct (feature, name) pairs of the option values naming a value the
// dictionary does not know, each under the feature the import would read it
// for: an option directly under its feature, or an item of that feature's
// list of values. Counts no further than limit + 1, and stops at the depth
// the import refuses.
void CollectNewValueNames(const AttributeBytesList& list, LONG enclosing, unsigned depth, unsigned limit,
                          std::set<std::pair<LONG, CZString>>& found) {
    // The import throws on a list met at depth kMaxListDepth, so the deepest entries it reads sit
    // at that depth. This walk reads that level too and returns one below it, leaving the refusal
    // to the import.
    if (depth > AttributeBytesListTranslator::kMaxListDepth) return;
    for (std::unique_ptr<AttributeBytesListIterator> it = list.GetIterator(); list.IsValid(*it);) {
        // Each turn adds at most one pair of its own, and nested calls test the same set, so it
        // ends at limit + 1 or less. With a limit of 3 the fourth pair still goes in and the next
        // test ends the walk.
        if (found.size() > limit) return;
        const AttributeBytes entry = list.GetNextAttributeBytes(*it);
        const AttributeBytesId& id = entry.GetAttributeBytesId();
        // Zero stands for no feature. It remains for capabilities and for features that
        // ConvertFeature skips, and option values under it are not counted.
        LONG feature = 0;
        if (id.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_LISTOFVALUESITEM) {
            feature = enclosing;
        } else if (id.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_FEATURE ||
                   id.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_NEWFEATURE) {
            if (std::unique_ptr<AttributeId> converted = ConvertFeature(id, nullptr))
                feature = static_cast<const FeatureId&>(*converted).GetFeatureEnum();
        }
        const AttributeBytesValue& value = entry.GetAttributeBytesValue();
        if (value.IsList()) {
            AttributeBytesRawList children;
            value.GetListValue().GetValue(children);
            // The feature goes down as the enclosing one: a feature with a list of values hands
            // its number to the items, and an item that holds a list hands on the number it was
            // given.
            CollectNewValueNames(children, feature, depth + 1, limit, found);
            continue;
        }
        if (feature == 0 || value.GetAttributeBytesValueType() != AttributeBytesValue::ABVTE_OPTION) continue;
        const AttributeBytesId& option = static_cast<const AttributeBytesOptionValue&>(value).GetValue();
        if (option.GetAttributeBytesIdType() != AttributeBytesId::ABIDE_NEWVALUE) continue;
        const CZString name = static_cast<const AttributeBytesNewValueId&>(option).GetNewValueId();
        if (name.IsEmpty()) continue;
        // Pairs are kept rather than names because one name under two features makes two values,
        // while repeats under the same feature count once.
        if (!ValueId::DoesValueIdExist(FeatureId(static_cast<tagFeatureEnum>(feature)), name))
            found.emplace(feature, name);
    }
}

}  // namespace

AttributeBytesListTranslator::AttributeBytesListTranslator(std::unique_ptr<AttributeFilter> filter,
                                                           Settings& settings, TranslatorUpgradeServices* upgrade)
    : AttributeTranslator(std::move(filter)), m_settings(settings), m_pUpgrade(upgrade) {}

AttributeBytesListTranslator::~AttributeBytesListTranslator() = default;

// ImportSettings casts the result to SingleSettingsImportState and returns without importing when
// that fails, so keep returning that type or one derived from it.
std::unique_ptr<ImportState> AttributeBytesListTranslator::CreateImportState(std::unique_ptr<AttributeFilter> filter) {
    return std::unique_ptr<ImportState>(new SingleSettingsImportState(this, std::move(filter), m_settings,
                                                                      m_settings.GetRootListOfAttributes(),
                                                                      m_settings.GetRootListOfAttributes()));
}

// Both flags are ignored; the settings build the path. Export and import take a null result as a
// reason to leave the attribute out.
std::unique_ptr<SettingIdWithContext> AttributeBytesListTranslator::GetUpdatedContextForAttribute(
    const SettingIdWithContext& context, const AttributeId& id, bool, bool) const {
    return m_settings.MakeSettingIdWithContext(context, id, false);
}

// ---- export ------------------------------------------------------------------------------

AttributeBytesRawList AttributeBytesListTranslator::ExportSettings() const {
    ZLR_EXECUTION_CONTEXT(ECIE_ATTRIBUTE_BYTE_LIST_TRANSLATOR, CZString(u"ExportSettings"));
    AttributeBytesRawList out;
    bool written = false;
    ExportAttributeList(GetListOfAttributesFromSettings(m_settings), GetFilter(), FeatureIdWithContext(), out,
                        written);
    out.Dump(true);
    return out;
}

void AttributeBytesListTranslator::ExportAttributeList(const ListValue& list, const AttributeFilter& filter,
                                                       const SettingIdWithContext& context,
                                                       AttributeBytesRawList& out, bool& written) const {
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it))
        if (const Attribute* attribute = list.GetAttribute(*it))
            ExportAttributeInstance(*attribute, filter, context, out, written);
}

// Appends at most one record to out. The flag written is set to true here but not cleared, so over
// all siblings it tells whether one of them held something specified, and the enclosing list uses
// that to decide about itself.
void AttributeBytesListTranslator::ExportAttributeInstance(const Attribute& attribute, const AttributeFilter& filter,
                                                           const SettingIdWithContext& context,
                                                           AttributeBytesRawList& out, bool& written) const {
    const AttributeValue* value = attribute.GetAttributeValue();
    const AttributeId* id = attribute.GetAttributeIdPtr();
    if (!value || !id) return;
    const bool specified = value->IsSpecified();
    const int rule = filter.GetUnspecifiedValuesRule();
    // A shortcut that drops an unspecified value, with its children, before its path is built.
    // With a pass-all filter the value goes on, but the tests on the rule further down drop it as
    // well.
    if (!specified && !filter.IsPassAll() && rule == AttributeFilter::UVR_SPECIFIED_ONLY) return;
    std::unique_ptr<SettingIdWithContext> path = GetUpdatedContextForAttribute(context, *id, true, false);
    if (!path) return;
    const bool isList = value->IsList();
    if (!filter.IsPassAll() && !filter.IsIncludedInExport(*path, isList)) return;
    if (isList) {
        // Children go to a list of their own first, because writing the parent depends on them; if
        // the parent is dropped, they go with it. A list left without records is not written, even
        // when it is specified itself.
        AttributeBytesRawList children;
        bool childWritten = false;
        ExportAttributeList(value->GetListValue(), filter, *path, children, childWritten);
        if (children.IsEmpty()) return;
        // A specified list passes, and under UVR_ALL an unspecified one does too. Under
        // UVR_SPECIFIED_ONLY an unspecified list is dropped whatever it holds. Under a rule that
        // is neither, it needs specified content: with one specified leaf inside, childWritten is
        // true, the list is recorded with its flag still unspecified, and written is set so that
        // its own parent is kept as well.
        if (!specified && rule != AttributeFilter::UVR_ALL &&
            !(childWritten && rule != AttributeFilter::UVR_SPECIFIED_ONLY))
            return;
        // The import reads 1 back as a list of attributes and any other number as a list of
        // values, so both sides must change together.
        const unsigned char kind = value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES ? 1 : 0;
        AttributeBytesListValue record(kind, children);
        record.SetIsSpecified(specified);
        out.AddAttributeBytes(AttributeBytes(ConvertToAttributeBytesId(*id), record));
        if (specified || childWritten) written = true;
        return;
    }
    if (!specified && rule != AttributeFilter::UVR_ALL) return;
    out.AddAttributeBytes(ConvertToAttributeBytes(*id, *value));
    // A value written only because of UVR_ALL leaves the flag alone, so it does not count as
    // specified content for its parents.
    if (specified) written = true;
}

// Dynamically generated ids are written by name, the others by number, and the import looks the
// names up in the dictionary. List items go by index and have no named form. An id type without a
// case throws, so a new one needs a case here and in the import's converters.
std::unique_ptr<AttributeBytesId> AttributeBytesListTranslator::ConvertToAttributeBytesId(const AttributeId& id) {
    const bool dynamic = id.IsDynamicallyGeneratedAttributeId();
    switch (id.GetAttributeIdType()) {
        case AttributeId::AIDE_FEATURE: {
            const FeatureId& feature = static_cast<const FeatureId&>(id);
            if (dynamic) return std::unique_ptr<AttributeBytesId>(new AttributeBytesNewFeatureId(feature.GetUniqueName()));
            return std::unique_ptr<AttributeBytesId>(new AttributeBytesFeatureId(feature.GetFeatureEnum()));
        }
        case AttributeId::AIDE_CAPABILITY: {
            const CapabilityId& capability = static_cast<const CapabilityId&>(id);
            const short type = static_cast<short>(capability.GetCapabilityTypeEnum());
            if (dynamic)
                return std::unique_ptr<AttributeBytesId>(
                    new AttributeBytesNewCapabilityId(capability.GetFeatureId().GetUniqueName(), type));
            return std::unique_ptr<AttributeBytesId>(new AttributeBytesCapabilityId(capability.GetFeatureEnum(), type));
        }
        case AttributeId::AIDE_LISTITEM:
            return std::unique_ptr<AttributeBytesId>(new AttributeBytesListOfValuesItemId(
                static_cast<LONG>(static_cast<const ListOfValuesItemId&>(id).GetItemIndex())));
        case AttributeId::AIDE_VALUE: {
            const ValueId& value = static_cast<const ValueId&>(id);
            if (dynamic) return std::unique_ptr<AttributeBytesId>(new AttributeBytesNewValueId(value.GetValueName()));
            return std::unique_ptr<AttributeBytesId>(new AttributeBytesValueId(value.GetValueEnum()));
        }
        default: ZLR_THROW_EMPTY(ExceptionInappropriateAttributeId);
    }
}

// Makes the record for a single value. The specified flag is copied once after the switch, so a
// case only has to fill record. Lists throw because ExportAttributeInstance builds their records
// itself, from the children that pass the filter.
AttributeBytes AttributeBytesListTranslator::ConvertToAttributeBytes(const AttributeId& id,
                                                                     const AttributeValue& value) {
    std::unique_ptr<AttributeBytesValue> record;
    switch (value.GetAttributeValueType()) {
        case AttributeValue::AVTE_OPTION:
            record.reset(new AttributeBytesOptionValue(
                ConvertToAttributeBytesId(static_cast<const OptionValue&>(value).GetValue())));
            break;
        case AttributeValue::AVTE_INTEGER:
            record.reset(new AttributeBytesIntegerValue(static_cast<const IntegerValue&>(value).GetValue()));
            break;
        case AttributeValue::AVTE_DIMENSION:
            record.reset(new AttributeBytesDimensionValue(static_cast<const DimensionValue&>(value).GetValue()));
            break;
        case AttributeValue::AVTE_STRING:
            record.reset(new AttributeBytesStringValue(value.GetAsCpssString()));
            break;
        case AttributeValue::AVTE_BOOLEAN:
            record.reset(new AttributeBytesBooleanValue(static_cast<const BooleanValue&>(value).GetValue()));
            break;
        case AttributeValue::AVTE_RANGEOFINTEGER: {
            const RangeOfIntegerValue& range = static_cast<const RangeOfIntegerValue&>(value);
            record.reset(new AttributeBytesRangeValue(range.GetLowerBound(), range.GetUpperBound()));
            break;
        }
        case AttributeValue::AVTE_RANGEOFDIMENSION: {
            const RangeOfDimensionValue& range = static_cast<const RangeOfDimensionValue&>(value);
            record.reset(new AttributeBytesRangeOfDimensionValue(range.GetLowerBound(), range.GetUpperBound()));
            break;
        }
        case AttributeValue::AVTE_RESOLUTION: {
            const ResolutionValue& resolution = static_cast<const ResolutionValue&>(value);
            record.reset(new AttributeBytesResolutionValue(resolution.GetCrossFeedDirection(),
                                                           resolution.GetFeedDirection(),
                                                           static_cast<short>(resolution.GetUnits())));
            break;
        }
        case AttributeValue::AVTE_BYTES:
            record.reset(new AttributeBytesDataBlobValue(static_cast<const BytesValue&>(value).GetValue()));
            break;
        case AttributeValue::AVTE_DATETIME:
            record.reset(new AttributeBytesDateTimeValue(static_cast<const DateTimeValue&>(value).GetValue()));
            break;
        case AttributeValue::AVTE_LISTOFVALUES:
        case AttributeValue::AVTE_LISTOFATTRIBUTES:
            ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"a value of %s has no single attribute-bytes record",
                      value.GetTypeDebugDisplayString().c_str());
        default: ZLR_THROW_EMPTY(ExceptionUnhandledSyntax);
    }
    record->SetIsSpecified(value.IsSpecified());
    return AttributeBytes(ConvertToAttributeBytesId(id), std::move(record));
}

// ---- import ------------------------------------------------------------------------------

void AttributeBytesListTranslator::ImportSettings(const AttributeBytesList& list, SourceOfTranslatorDataEnum source,
                                                  ImportListOfValuesActionEnum action) {
    ZLR_EXECUTION_CONTEXT(ECIE_ATTRIBUTE_BYTE_LIST_TRANSLATOR, CZString(u"ImportSettings"));
    // The upgrade services take part only when they also own these settings; otherwise the import
    // runs without them even though the member is set.
    TranslatorUpgradeServices* upgrade =
        m_pUpgrade && m_settings.GetOwnersPointer() == m_pUpgrade ? m_pUpgrade : nullptr;
    AttributeBytesIndexedList indexed;
    indexed.ImportFromOtherList(list);
    const DriverVersionAttributes version(indexed);
    // The lambda holds version by reference, so version has to be declared first and thereby
    // outlive it.
    ZLR_EXECUTION_CONTEXT_DEFERRED(ECIE_ATTRIBUTE_BYTE_LIST_TRANSLATOR, [&version] {
        return version.GetMultiLineDisplayString(DriverVersionAttributes::DSOE_MULTI_LINE, 1);
    });
    list.Dump(true);
    // The bound of the XML import: refused whole before the dictionary or
    // the settings change.
    std::set<std::pair<LONG, CZString>> newValueNames;
    CollectNewValueNames(list, 0, 0, kMaxRunTimeValuesPerImport, newValueNames);
    // Exactly kMaxRunTimeValuesPerImport distinct pairs pass and one more refuses the import. The
    // walk stops at one above the limit, so the size tells that the limit was passed, not by how
    // much.
    if (newValueNames.size() > kMaxRunTimeValuesPerImport) ZLR_THROW_EMPTY(ExceptionMissingOrBadAttributeBytesFormat);
    // The counter is a member; without the reset it would carry over from an earlier import and
    // make ConvertToOptionAttributeId refuse too early.
    m_uRunTimeValuesCreated = 0;
    std::unique_ptr<ImportState> base = CreateImportState(GetFilter().Clone());
    // This only points into base, which owns the object and has to live until the reports at the
    // end.
    SingleSettingsImportState* state = dynamic_cast<SingleSettingsImportState*>(base.get());
    if (!state) return;
    // Taken before the version attributes are handed over and the destination is prepared, so that
    // it sees both as they were.
    ImportDestinationSnapshot snapshot(*state, upgrade, version.GetKindOfDriverData());
    if (upgrade) upgrade->SetImportedDriverVersionAttributes(version);
    try {
        PrepareDestinationForImport(source, action, *state);
        ImportAttributeBytesList(source, action, *state, FeatureIdWithContext(), list, true, state->IsSingleList(),
                                 state->IsSingleList(), false, state->GetRootList(), 0);
        // Has to follow the whole walk, because ImportAttributeBytesList takes each list it
        // finishes off the set of parents to unspecify. It stays inside the try so that a failure
        // here is rolled back as well.
        UnspecifyTheseParents(*state);
    } catch (const ZelorException&) {
        // Each handler restores first and throws second, since nothing after the throw would run.
        // This one rethrows the exception unchanged, so the caller still sees its exact type;
        // bad_alloc is turned into the system's own exception.
        snapshot.Restore();
        throw;
    } catch (const std::bad_alloc&) {
        snapshot.Restore();
        ZLR_THROW_EMPTY(ExceptionOutOfMemory);
    } catch (...) {
        // Anything outside the system's exception family still fails the
        // whole import; it never passes for a finished one.
        snapshot.Restore();
        ZLR_THROW(ExceptionMissingOrBadAttributeBytesFormat,
                  u"the import of the attribute bytes failed with an exception of unknown type");
    }
    GetListOfAttributesFromSettings(m_settings).Dump(true);
    // Reached only when the walk succeeded, so a rolled-back import reports nothing from here on.
    // Without a notification manager the supported features join the changed values, which must
    // happen before ReportImportChanges reads the state.
    if (m_settings.GetSupportedFeatureNotificationManager())
        UseSupportedFeatureNotificationManagerToAddNotifications(state->GetFilter(), *state);
    else
        state->ValueChanged().InsertSettings(state->SupportedFeatureSet());
    ReportImportChanges(*state);
    // ImportAttributeBytesInstance adds to this set only for data marked
    // E_EXTERNAL_DATA_MAY_BE_OLD_VERSION; while the set is empty, no upgrade notice goes out.
    if (upgrade && !state->FeatureImported().IsEmpty()) {
        std::vector<SetOfSettingIds::PathPtr> imported;
        state->FeatureImported().PopulateVector(imported);
        std::vector<TranslatorUpgradeServices::SettingPtr> settings;
        // The paths are cloned so that the notice has copies of its own, independent of the import
        // state that ends with this method.
        for (const SetOfSettingIds::PathPtr& path : imported)
            settings.push_back(TranslatorUpgradeServices::SettingPtr(path->Clone().release()));
        upgrade->AddUpgradeNotification(m_settings.GetSettingsInstanceId(), settings);
        upgrade->NotifyUpgradeObservers();
    }
}

void AttributeBytesListTranslator::ImportAttributeBytesList(
    SourceOfTranslatorDataEnum source, ImportListOfValuesActionEnum action, SingleSettingsImportState& state,
    const SettingIdWithContext& context, const AttributeBytesList& list, bool specified, bool forceChanged,
    bool insideImportedParent, bool isListOfFeatures, ListValue& destination, unsigned depth) {
    // Entries do not get the flags passed in but what ProcessListValueSpecifiedState makes of
    // them, so the outcome at this level governs the next.
    bool changed = false, parentNotCreated = false;
    ProcessListValueSpecifiedState(state, context, destination, specified, forceChanged, insideImportedParent,
                                   changed, parentNotCreated);
    const bool oneEntry = list.LengthIsExactlyOne();
    // Taken before the loop, so it stays the number of items the destination held when this list
    // began, although entries added below can make it grow.
    const unsigned itemCount = destination.GetNumItems();
    for (std::unique_ptr<AttributeBytesListIterator> it = list.GetIterator(); list.IsValid(*it);) {
        const AttributeBytes entry = list.GetNextAttributeBytes(*it);
        ImportAttributeBytesInstance(source, action, state, context, entry, changed, parentNotCreated,
                                     isListOfFeatures, oneEntry, itemCount, destination, depth);
    }
    // With its entries done, this list is no longer a candidate for UnspecifyTheseParents. If an
    // entry throws, this line is not reached, but then the whole import is undone.
    state.GetParentsToUnspecify().Remove(SetOfSettingIds::PathPtr::Borrowed(context).Get());
}

void AttributeBytesListTranslator::ImportAttributeBytesInstance(
    SourceOfTranslatorDataEnum source, ImportListOfValuesActionEnum action, SingleSettingsImportState& state,
    const SettingIdWithContext& context, const AttributeBytes& entry, bool forceChanged, bool insideImportedParent,
    bool isListOfFeatures, bool oneEntry, unsigned itemCount, ListValue& destination, unsigned depth) {
    const AttributeBytesValue& value = entry.GetAttributeBytesValue();
    // Refused whatever it names: the walk into it would go deeper than any
    // settings tree does.
    if (value.IsList() && depth >= kMaxListDepth) {
        ZLR_THROW(ExceptionMissingOrBadAttributeBytesFormat, u"the attribute bytes nest lists deeper than %u below %s",
                  static_cast<unsigned>(kMaxListDepth), context.GetPathForMessage().c_str());
    }
    const bool specified = value.IsSpecified();
    const AttributeFilter& filter = state.GetFilter();
    std::unique_ptr<AttributeId> id;
    const AttributeBytesId& bytesId = entry.GetAttributeBytesId();
    // A job-sheets record with a boolean value goes to the fallback feature when the dictionary
    // has it and the filter lets it in. With another type of value, or if either condition fails,
    // id stays null and the normal conversion decides.
    if (bytesId.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_FEATURE &&
        value.GetAttributeBytesValueType() == AttributeBytesValue::ABVTE_BOOLEAN &&
        IsFeatureNumber(static_cast<const AttributeBytesFeatureId&>(bytesId).GetFeatureId(), u"job-sheets") &&
        FeatureId::DoesFeatureIdExist(CZString(u"zdrv-device-excel-formid-fallback"))) {
        const FeatureIdWithContext fallback(NamedFeature(u"zdrv-device-excel-formid-fallback"));
        if (filter.IsIncludedInImport(fallback, false))
            id.reset(new FeatureId(NamedFeature(u"zdrv-device-excel-formid-fallback")));
    }
    if (!id) id = ConvertToAttributeId(destination, bytesId, &context);
    // A null result skips this entry alone: an unknown id, a path that cannot be built or a filter
    // that excludes it leaves its siblings to be imported.
    if (!id) return;
    std::unique_ptr<SettingIdWithContext> path = GetUpdatedContextForAttribute(context, *id, true, false);
    if (!path) return;
    if (!filter.IsPassAll() && !filter.IsIncludedInImport(*path, value.IsList())) return;
    // Recorded once the filter has let the setting in but before its value is converted, so a
    // setting whose value is then skipped is still in the set.
    if (m_pUpgrade && m_settings.GetOwnersPointer() == m_pUpgrade && source == E_EXTERNAL_DATA_MAY_BE_OLD_VERSION)
        state.FeatureImported().InsertSetting(*path);
    if (!value.IsList()) {
        // The conversion has to come first, because it reads path and ImportNewAttribute takes
        // path and id over. A value that cannot be converted leaves the destination's existing
        // attribute as it is.
        std::unique_ptr<AttributeValue> converted = ConvertToAttributeValue(value, *path);
        if (!converted) return;
        converted->SetIsSpecified(specified);
        ImportNewAttribute(action, state, context, destination, SetOfSettingIds::PathPtr(path.release()),
                           forceChanged, insideImportedParent, isListOfFeatures, std::move(id), std::move(converted));
        return;
    }
    const AttributeBytesListValue& listValue = value.GetListValue();
    const AttributeValue::AttributeValueEnum type =
        listValue.GetKindOfList() == 1 ? AttributeValue::AVTE_LISTOFATTRIBUTES : AttributeValue::AVTE_LISTOFVALUES;
    bool existed = false;
    std::unique_ptr<ListValue> created;
    // The flag existed tells who owns the child: when it is false, created holds the new list
    // until it is added near the end. A null child skips the record with all its contents.
    ListValue* child =
        GetOrCreateChildAttributeList(destination, itemCount, *id, type, action, oneEntry, existed, true, created);
    if (!child) return;
    const bool features = PrepareToImportListOfFeatures(m_settings, state, *path, *child);
    const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(path.get());
    if (existed) {
        // Only a list that was there before can hold earlier content, so a new one skips these
        // steps. The replace step applies to lists of values; a list of attributes does not get it
        // under any action.
        if (child->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES && action == E_ACTION_REPLACE)
            PrepareToReplaceListOfValues(state, *path, *child, features);
        if (feature && filter.IsManagedContextParentList(*feature))
            PrepareAttributeListForImport(filter, source, action, state, *path, *child, false, true);
    }
    AttributeBytesRawList children;
    listValue.GetValue(children);
    // This entry's path becomes the context of its children, and the depth grows by one, which
    // together with the test at the top of this method bounds the recursion.
    ImportAttributeBytesList(source, action, state, *path, children, specified, forceChanged, insideImportedParent,
                             features, *child, depth + 1);
    // Done after the children, so the record's own flag has the last word over what their import
    // did to it. A change is noted only if the flag really differs.
    if (child->IsSpecified() != specified) {
        child->SetIsSpecified(specified);
        if (AreNotificationsWanted(m_settings, *path)) state.ValueChanged().InsertSetting(*path);
    }
    if (!existed) {
        if (!insideImportedParent && AreNotificationsWanted(m_settings, *path)) {
            state.ValueChanged().InsertSetting(*path);
            state.ParentSpecifiedOrCreated().InsertSetting(*path);
        }
        // The list joins the destination only now, with its entries in place. Had their import
        // thrown, created would still own the list and free it.
        std::unique_ptr<AttributeValue> owned(created.release());
        destination.AddAttribute(std::unique_ptr<Attribute>(new Attribute(std::move(id), std::move(owned))));
    }
    // Comes last so that a newly created list is already part of the destination when the
    // post-processing runs.
    if (features) DoPostProcessingForImportOfListOfFeatures(state, *path);
}

// Turns a record's id into an attribute id, or returns null to make the caller skip the record.
// The destination is not consulted, and unlike the converter for options this one adds nothing to
// the dictionary.
std::unique_ptr<AttributeId> AttributeBytesListTranslator::ConvertToAttributeId(const ListValue&,
                                                                                const AttributeBytesId& id,
                                                                                const SettingIdWithContext* context) {
    switch (id.GetAttributeBytesIdType()) {
        case AttributeBytesId::ABIDE_FEATURE:
        case AttributeBytesId::ABIDE_NEWFEATURE: return ConvertFeature(id, context);
        case AttributeBytesId::ABIDE_LISTOFVALUESITEM: {
            const LONG index = static_cast<const AttributeBytesListOfValuesItemId&>(id).GetIndexValue();
            // The cast would turn a negative index into a huge one: with a 32-bit unsigned, -1
            // would become 4294967295.
            if (index < 0) return nullptr;
            return std::unique_ptr<AttributeId>(new ListOfValuesItemId(static_cast<unsigned>(index)));
        }
        case AttributeBytesId::ABIDE_CAPABILITY: {
            const AttributeBytesCapabilityId& capability = static_cast<const AttributeBytesCapabilityId&>(id);
            const tagFeatureEnum number = static_cast<tagFeatureEnum>(capability.GetFeatureId());
            const CapabilityTypeEnum type = static_cast<CapabilityTypeEnum>(capability.GetCapabilityTypeEnum());
            // The feature is tested before a FeatureId is built from its number for the capability
            // test. A known feature without this capability is skipped too.
            if (FeatureId::IsDeprecatedFeature(number) || !FeatureId::DoesFeatureIdExist(number)) return nullptr;
            if (!CapabilityId::DoesCapabilityIdExist(FeatureId(number), type)) return nullptr;
            return std::unique_ptr<AttributeId>(new CapabilityId(number, type));
        }
        case AttributeBytesId::ABIDE_NEWCAPABILITY: {
            const AttributeBytesNewCapabilityId& capability = static_cast<const AttributeBytesNewCapabilityId&>(id);
            const CZString name = capability.GetNewFeatureId();
            if (name.IsEmpty() || !FeatureId::DoesFeatureIdExist(name)) return nullptr;
            const FeatureId feature(name);
            const CapabilityTypeEnum type = static_cast<CapabilityTypeEnum>(capability.GetCapabilityTypeEnum());
            if (!CapabilityId::DoesCapabilityIdExist(feature, type)) return nullptr;
            return std::unique_ptr<AttributeId>(new CapabilityId(feature.GetFeatureEnum(), type));
        }
        default: return nullptr;
    }
}

// An option may name a feature or a value, and numbers and names fare differently: an unknown
// number yields null and the option is skipped, while an unknown name that is not empty becomes a
// new value. The path passed in is that of the setting that holds the option, and its feature
// decides where the name is looked up.
std::unique_ptr<AttributeId> AttributeBytesListTranslator::ConvertToOptionAttributeId(
    const AttributeBytesId& id, const SettingIdWithContext& option) {
    switch (id.GetAttributeBytesIdType()) {
        case AttributeBytesId::ABIDE_FEATURE:
        case AttributeBytesId::ABIDE_NEWFEATURE: return ConvertFeature(id, nullptr);
        case AttributeBytesId::ABIDE_VALUE: {
            const tagValueEnum number =
                static_cast<tagValueEnum>(static_cast<const AttributeBytesValueId&>(id).GetValueId());
            if (!ValueId::DoesValueIdExist(number)) return nullptr;
            return std::unique_ptr<AttributeId>(new ValueId(number));
        }
        case AttributeBytesId::ABIDE_NEWVALUE: {
            const CZString name = static_cast<const AttributeBytesNewValueId&>(id).GetNewValueId();
            if (name.IsEmpty()) return nullptr;
            const FeatureId feature(option.GetSetting().GetFeatureEnum());
            // The lookup is per feature, as in CollectNewValueNames, so a name known only under
            // another feature is not found and gets a value of its own here.
            if (ValueId::DoesValueIdExist(feature, name))
                return std::unique_ptr<AttributeId>(new ValueId(ValueId::GetValueIdForStringValue(feature, name)));
            // The count before the import keeps this from being reached; it
            // holds the bound should the two readings ever differ.
            if (++m_uRunTimeValuesCreated > kMaxRunTimeValuesPerImport)
                ZLR_THROW_EMPTY(ExceptionMissingOrBadAttributeBytesFormat);
            return std::unique_ptr<AttributeId>(new ValueId(ValueId::CreateNewValue(feature, name, VALUE_ANY)));
        }
        default: return nullptr;
    }
}

// Mirrors ConvertToAttributeBytes, but a record type without a case returns null and is skipped
// where the export would throw. The caller branches lists off beforehand and sets the specified
// flag on the result, since the conversion does not carry it over.
std::unique_ptr<AttributeValue> AttributeBytesListTranslator::ConvertToAttributeValue(
    const AttributeBytesValue& value, const SettingIdWithContext& option) {
    switch (value.GetAttributeBytesValueType()) {
        case AttributeBytesValue::ABVTE_OPTION: {
            std::unique_ptr<AttributeId> id =
                ConvertToOptionAttributeId(static_cast<const AttributeBytesOptionValue&>(value).GetValue(), option);
            // An option whose id cannot be resolved gives no value at all, so an OptionValue is
            // not built around a null id.
            if (!id) return nullptr;
            return std::unique_ptr<AttributeValue>(new OptionValue(std::move(id)));
        }
        case AttributeBytesValue::ABVTE_INTEGER:
            return std::unique_ptr<AttributeValue>(
                new IntegerValue(static_cast<const AttributeBytesIntegerValue&>(value).GetValue()));
        case AttributeBytesValue::ABVTE_STRING:
            return std::unique_ptr<AttributeValue>(
                new StringValue(static_cast<const AttributeBytesStringValue&>(value).GetValue()));
        case AttributeBytesValue::ABVTE_BOOLEAN:
            return std::unique_ptr<AttributeValue>(
                new BooleanValue(static_cast<const AttributeBytesBooleanValue&>(value).GetValue()));
        case AttributeBytesValue::ABVTE_RANGE: {
            LONG low = 0, high = 0;
            static_cast<const AttributeBytesRangeValue&>(value).GetValue(low, high);
            return std::unique_ptr<AttributeValue>(new RangeOfIntegerValue(low, high));
        }
        case AttributeBytesValue::ABVTE_RANGEOFDIMENSION: {
            Dimension low, high;
            static_cast<const AttributeBytesRangeOfDimensionValue&>(value).GetValue(low, high);
            return std::unique_ptr<AttributeValue>(new RangeOfDimensionValue(low, high));
        }
        case AttributeBytesValue::ABVTE_DIMENSION:
            return std::unique_ptr<AttributeValue>(
                new DimensionValue(static_cast<const AttributeBytesDimensionValue&>(value).GetValue()));
        case AttributeBytesValue::ABVTE_RESOLUTION: {
            LONG crossFeed = 0, feed = 0;
            short units = 0;
            static_cast<const AttributeBytesResolutionValue&>(value).GetValue(crossFeed, feed, units);
            return std::unique_ptr<AttributeValue>(new ResolutionValue(crossFeed, feed, units));
        }
        case AttributeBytesValue::ABVTE_DATABLOB: {
            ByteBuffer bytes;
            static_cast<const AttributeBytesDataBlobValue&>(value).GetValue(bytes);
            return std::unique_ptr<AttributeValue>(new BytesValue(bytes));
        }
        case AttributeBytesValue::ABVTE_DATETIME:
            return std::unique_ptr<AttributeValue>(
                new DateTimeValue(static_cast<const AttributeBytesDateTimeValue&>(value).GetValue()));
        default: return nullptr;
    }
}
