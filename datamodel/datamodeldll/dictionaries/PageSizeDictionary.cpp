#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"

#include "datamodel/attributes/FeatureId.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryIndexes.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryRows.h"
#include "environment/User.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/dictionary/Dictionary.h"
#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/threads/ZMutex.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {

const WCHAR kApplicationName[] = u"PrinterDriver";
const WCHAR kCustomPaperSizesKey[] = u"Zelor Custom Paper Sizes";
const WCHAR kCustomFormIdsKey[] = u"Generated Custom Form Ids";
const WCHAR kNextCustomFormIdValue[] = u"Next Custom Form Id";
const LONG kFirstCustomFormId = 10000;
const DWORD kFormIdLockTimeout = 30000;  // milliseconds
const UINT kTextCustomSizeStem = 34603;

const tagFeatureEnum kMediaSizeOption = FeatureIds::kZdrvMediaSizeOption;        // "zdrv-media-size-option"
const tagValueEnum kLetter = ValueIds::kZdrvMediaSizeOption_NaLetter;            // "na-letter"
const tagValueEnum kDefaultCustom = ValueIds::kZdrvMediaSizeOption_ZelorCustom;  // "ZelorCustom"

Dimension Thousandths(double value) { return Dimension(value, Dimension::THOUSANDTHS_OF_MILLIMETERS); }

bool IsCustomKind(PageSizeTypeEnum type) {
    return type == PST_CUSTOM || type == PST_CUSTOM_OTHER || type == PST_STANDARD_MADE_CUSTOM;
}

template <class Index, class Key>
PageSizeDictionary::EntryRefs EntriesUnder(const Index& index, const Key& key) {
    return index.GetEntryRefs(key, false);
}

// The lock around the read, raise and write of "Next Custom Form Id": one
// per user store (the machine's store in the spooler), across processes.
CZString FormIdLockName(const User& user) {
    CZString name(u"Zelor Next Custom Form Id ");
    if (user.GetHKEY() == HKEY_LOCAL_MACHINE) return name + u"(machine)";
    CZString domain;
    User::GetCurrentUsersDomain(domain);
    return name + domain + u"\\" + User::GetUserNameW();
}

}  // namespace

PageSizeDictionary::PageSizeDictionary(const ProductStringLoader* loader)
    : m_entries(new Entries()),
      m_loader(loader),
      m_initialMarginValue(Thousandths(1)),
      m_defaultMargins{Thousandths(1), Thousandths(1), Thousandths(1), Thousandths(1)} {
    m_valueEnumIndex = &m_entries->AddIndex(std::make_unique<PageSizeValueEnumIndex>());
    m_dimensionIndex = &m_entries->AddIndex(std::make_unique<DimensionIndex>());
    m_typeIndex = &m_entries->AddIndex(std::make_unique<PageSizeTypeIndex>());
    AddBuiltInSizes();
    if (!DriverLoadedContext().IsSpoolerContext()) LoadUserCustomSizes();
}

PageSizeDictionary::~PageSizeDictionary() = default;

void PageSizeDictionary::AddBuiltInSizes() {
    for (std::size_t i = 0; i < PageSizeDictionaryRows::kRowCount; ++i) AddEntry(PageSizeDictionaryRows::kRows[i]);
}

void PageSizeDictionary::AddEntry(const PageSizeDictionaryRows::Row& row) {
    const tagValueEnum value = static_cast<tagValueEnum>(row.value);
    CZString overrideText = m_loader != nullptr ? m_loader->GetStringForValue(row.value) : CZString();
    m_entries->AddEntry(std::make_unique<PageSizeDictionaryEntry>(
        ValueId(value), Thousandths(row.width), Thousandths(row.length),
        ValueId(static_cast<tagValueEnum>(row.displayUnits)), overrideText, row.msId, CZString(), m_initialMarginValue,
        m_initialMarginValue, m_initialMarginValue, m_initialMarginValue, static_cast<PageSizeTypeEnum>(row.type),
        CZString(row.adobeName), CZString(row.msPageMediaSizeOptionName), row.predefinedMsOptionName,
        m_loader != nullptr));
}

void PageSizeDictionary::LoadUserCustomSizes() {
    User user(kApplicationName);
    std::vector<CZString> names;
    try {
        user.EnumUserKeyNames(kCustomPaperSizesKey, names, false);
    } catch (const ZelorException&) {
        // The sizes listed before the failure, if any, are still loaded.
    }
    for (const CZString& name : names) {
        const CZString key = CZString(kCustomPaperSizesKey) + u"\\" + name;
        const LONG width = user.GetUserDataLongFromRegistry(key, u"WidthInThousandthsOfAMillimeter", 0, false);
        const LONG length = user.GetUserDataLongFromRegistry(key, u"LengthInThousandthsOfAMillimeter", 0, false);
        const bool metric = user.GetUserDataBooleanFromRegistry(key, u"IsMetricUnits", false, false);
        AddCustomSize(name, Thousandths(width), Thousandths(length),
                      metric ? PageSizeDictionaryEntry::kMillimeters : PageSizeDictionaryEntry::kInches,
                      GetCustomSizeMsId(name));
    }
}

void PageSizeDictionary::GetDefaultMargins(Dimension& margin1, Dimension& margin2, Dimension& margin3,
                                           Dimension& margin4) const {
    margin1 = m_defaultMargins[0];
    margin2 = m_defaultMargins[1];
    margin3 = m_defaultMargins[2];
    margin4 = m_defaultMargins[3];
}

void PageSizeDictionary::SetDefaultMargins(const Dimension& margin1, const Dimension& margin2,
                                           const Dimension& margin3, const Dimension& margin4) {
    m_defaultMargins[0] = margin1;
    m_defaultMargins[1] = margin2;
    m_defaultMargins[2] = margin3;
    m_defaultMargins[3] = margin4;
}

bool PageSizeDictionary::Exists(const ValueId& value) const {
    return value.GetValueEnum() == kDefaultCustom || m_valueEnumIndex->Exists(value.GetValueEnum());
}

const PageSizeDictionaryEntry& PageSizeDictionary::GetPageSizeEntryRef(const ValueId& value) const {
    if (value.GetValueEnum() == kDefaultCustom) return GetCustomPageSizeDictionaryEntryRef();
    try {
        return m_valueEnumIndex->GetEntryRef(value.GetValueEnum());
    } catch (const ZelorException&) {
        return m_valueEnumIndex->GetEntryRef(kLetter);
    }
}

bool PageSizeDictionary::AnyExist(const Dimension& width, const Dimension& length) const {
    return m_dimensionIndex->AnyExist(m_dimensionIndex->CreateUniqueIdFromWidthAndLength(width, length));
}

PageSizeDictionary::EntryRefs PageSizeDictionary::GetPageSizeEntryRefs(const Dimension& width,
                                                                        const Dimension& length) const {
    return EntriesUnder(*m_dimensionIndex, m_dimensionIndex->CreateUniqueIdFromWidthAndLength(width, length));
}

bool PageSizeDictionary::AnyExist(PageSizeTypeEnum type) const { return m_typeIndex->AnyExist(type); }

PageSizeDictionary::EntryRefs PageSizeDictionary::GetPageSizeEntryRefs(PageSizeTypeEnum type) const {
    return EntriesUnder(*m_typeIndex, static_cast<int>(type));
}

bool PageSizeDictionary::AnyExist(int msId) const { return msId != 0 && GetPageSizeMsIdIndex().AnyExist(msId); }

PageSizeDictionary::EntryRefs PageSizeDictionary::GetPageSizeEntryRefs(int msId) const {
    if (msId == 0) return EntryRefs();
    return EntriesUnder(GetPageSizeMsIdIndex(), msId);
}

bool PageSizeDictionary::AnyExist(const CZString& name) const {
    return GetPageSizeZelorNameIndex().AnyExist(name) || GetPageSizeMsFormNameIndex().AnyExist(name);
}

PageSizeDictionary::EntryRefs PageSizeDictionary::GetPageSizeEntryRefs(const CZString& name) const {
    EntryRefs refs = EntriesUnder(GetPageSizeZelorNameIndex(), name);
    EntryRefs byForm = EntriesUnder(GetPageSizeMsFormNameIndex(), name);
    refs.insert(refs.end(), byForm.begin(), byForm.end());
    return refs;
}

const PageSizeMsIdIndex& PageSizeDictionary::GetPageSizeMsIdIndex() const {
    if (m_msIdIndex == nullptr)
        m_msIdIndex = &m_entries->AddIndexWithThreadProtection(std::make_unique<PageSizeMsIdIndex>());
    return *m_msIdIndex;
}

const PageSizeMsFormNameIndex& PageSizeDictionary::GetPageSizeMsFormNameIndex() const {
    if (m_msFormNameIndex == nullptr)
        m_msFormNameIndex = &m_entries->AddIndexWithThreadProtection(std::make_unique<PageSizeMsFormNameIndex>());
    return *m_msFormNameIndex;
}

const PageSizeZelorNameIndex& PageSizeDictionary::GetPageSizeZelorNameIndex() const {
    if (m_zelorNameIndex == nullptr)
        m_zelorNameIndex = &m_entries->AddIndexWithThreadProtection(std::make_unique<PageSizeZelorNameIndex>());
    return *m_zelorNameIndex;
}

PageSizeDictionaryEntry PageSizeDictionary::NewEntry(const ValueId& value, const Dimension& width,
                                                     const Dimension& length, const ValueId& units,
                                                     const CZString& overrideText, PageSizeTypeEnum type,
                                                     int msId) const {
    return PageSizeDictionaryEntry(value, width, length, units, overrideText, msId, CZString(), m_initialMarginValue,
                                   m_initialMarginValue, m_initialMarginValue, m_initialMarginValue, type,
                                   CZString(), CZString(), false, true);
}

const PageSizeDictionaryEntry& PageSizeDictionary::AddNewEntry(const PageSizeDictionaryEntry& entry) {
    return m_entries->AddEntryWithThreadProtection(std::make_unique<PageSizeDictionaryEntry>(entry));
}

const PageSizeDictionaryEntry& PageSizeDictionary::AddNewEntry(const Dimension& width, const Dimension& length,
                                                               const ValueId& displayUnits, PageSizeTypeEnum type,
                                                               const CZString& displayName, int msId,
                                                               const CZString& formName) {
    if (!IsCustomKind(type)) {
        for (const PageSizeDictionaryEntry* stored : GetPageSizeEntryRefs(width, length)) {
            if (IsCustomKind(stored->GetType())) continue;
            PageSizeDictionaryEntry copy(*stored);
            if (!displayName.IsEmpty()) copy.SetOverrideDisplayString(displayName);
            if (!formName.IsEmpty()) copy.SetMsFormName(formName);
            if (msId != 0) copy.SetMsId(msId);
            return Replace(*stored, copy);
        }
    }
    const CZString base = displayName.IsEmpty() ? formName : displayName;
    const CZString stem = base.IsEmpty() ? TextResourceLoader::LoadStringW(kTextCustomSizeStem) : base;
    ValueId value;
    for (int n = 1;; ++n) {
        CZString candidate;
        if (!base.IsEmpty() && n == 1)
            candidate = base;
        else
            candidate.Format(u"%s %d", stem.c_str(), n);
        value = ValueId::GetValueIdForStringValue(FeatureId(kMediaSizeOption), candidate);
        if (!Exists(value)) break;
    }
    auto entry = std::make_unique<PageSizeDictionaryEntry>(
        NewEntry(value, width, length, displayUnits, displayName, type, 0));
    if (!formName.IsEmpty()) entry->SetMsFormName(formName);
    if (msId != 0) entry->SetMsId(msId);
    return m_entries->AddEntry(std::move(entry));
}

bool PageSizeDictionary::AddCustomSize(CZString name, const Dimension& width, const Dimension& length,
                                       tagValueEnum displayUnits, int msId) {
    const ValueId value =
        ValueId::GetValueIdForStringValue(FeatureId(kMediaSizeOption), CreateCustomSizeValueString(name));
    if (Exists(value)) return false;
    AddNewEntry(NewEntry(value, width, length, ValueId(displayUnits), name, PST_CUSTOM, msId));
    return true;
}

const PageSizeDictionaryEntry& PageSizeDictionary::Replace(const PageSizeDictionaryEntry& stored,
                                                           PageSizeDictionaryEntry& copy) {
    return m_entries->ReplaceEntryAndReIndex(stored, copy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::ReplaceEntry(const PageSizeDictionaryEntry& stored,
                                                                const PageSizeDictionaryEntry& newValues) {
    PageSizeDictionaryEntry copy(newValues);
    return Replace(stored, copy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetDimensions(const PageSizeDictionaryEntry& entry,
                                                                 const Dimension& width, const Dimension& length) {
    PageSizeDictionaryEntry copy(entry);
    copy.SetDimensions(width, length);
    return Replace(entry, copy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetDisplayUnits(const PageSizeDictionaryEntry& entry,
                                                                   const ValueId& units) {
    PageSizeDictionaryEntry copy(entry);
    copy.SetDisplayUnits(units);
    return Replace(entry, copy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetOverrideDisplayString(const PageSizeDictionaryEntry& entry,
                                                                            const CZString& text) {
    PageSizeDictionaryEntry copy(entry);
    copy.SetOverrideDisplayString(text);
    return Replace(entry, copy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetMsId(const PageSizeDictionaryEntry& entry, int msId) {
    PageSizeDictionaryEntry copy(entry);
    copy.SetMsId(msId);
    return Replace(entry, copy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetMsFormName(const PageSizeDictionaryEntry& entry,
                                                                 const CZString& name) {
    PageSizeDictionaryEntry copy(entry);
    copy.SetMsFormName(name);
    return Replace(entry, copy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetPageSizeType(const PageSizeDictionaryEntry& entry,
                                                                   PageSizeTypeEnum type) {
    PageSizeDictionaryEntry copy(entry);
    copy.SetType(type);
    return Replace(entry, copy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetMargins(const PageSizeDictionaryEntry& entry,
                                                              const Dimension& margin1, const Dimension& margin2,
                                                              const Dimension& margin3, const Dimension& margin4) {
    // On the heap: gcc, inlining the change, takes the stored row for a local.
    const std::unique_ptr<PageSizeDictionaryEntry> copy = std::make_unique<PageSizeDictionaryEntry>(entry);
    copy->SetMargins(margin1, margin2, margin3, margin4);
    return m_entries->ChangeNonKeyValuesInEntry(entry, *copy);
}

void PageSizeDictionary::DefaultCustomSizeUnitsChanged(const ValueId& units) {
    const bool inches = units.GetValueEnum() == PageSizeDictionaryEntry::kInches;
    const Dimension width = Thousandths(inches ? 215900 : 210000);
    const Dimension length = Thousandths(inches ? 279400 : 297000);
    const CZString overrideText = m_loader != nullptr ? m_loader->GetStringForValue(kDefaultCustom) : CZString();
    PageSizeDictionaryEntry entry =
        NewEntry(ValueId(kDefaultCustom), width, length, units, overrideText, PST_DEFAULT_CUSTOM, 0);
    // In place: references handed out for "ZelorCustom" stay valid.
    if (m_defaultCustomEntry)
        *m_defaultCustomEntry = entry;
    else
        m_defaultCustomEntry = std::make_unique<PageSizeDictionaryEntry>(entry);
}

const PageSizeDictionaryEntry& PageSizeDictionary::GetCustomPageSizeDictionaryEntryRef() const {
    if (!m_defaultCustomEntry) {
        const bool inches = OperatingSystem().UseEnglishPaperSizes();
        const_cast<PageSizeDictionary*>(this)->DefaultCustomSizeUnitsChanged(
            ValueId(inches ? PageSizeDictionaryEntry::kInches : PageSizeDictionaryEntry::kMillimeters));
    }
    return *m_defaultCustomEntry;
}

CZString PageSizeDictionary::CreateCustomSizeValueString(const CZString& name) {
    return CZString(u"custom_size[") + name + u"]";
}

int PageSizeDictionary::GetCustomSizeMsId(const CZString& name) {
    User user(kApplicationName);
    LONG id = user.GetUserDataLongFromRegistry(kCustomFormIdsKey, name, 0, false);
    if (id >= kFirstCustomFormId) return id;

    ZMutex lock(FormIdLockName(user));
    const DWORD waited = lock.Wait(kFormIdLockTimeout);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        ZLR_THROW(ExceptionUserFailure, u"the lock of the custom form numbers could not be taken (%lu)",
                  waited);
    // Another process may have numbered this name while we waited.
    id = user.GetUserDataLongFromRegistry(kCustomFormIdsKey, name, 0, false);
    if (id >= kFirstCustomFormId) return id;
    LONG next = user.GetUserDataLongFromRegistry(kCustomFormIdsKey, kNextCustomFormIdValue, 0, false);
    if (next < kFirstCustomFormId) next = kFirstCustomFormId;
    user.StoreUserDataLongInRegistry(kCustomFormIdsKey, name, false, next, false);
    user.StoreUserDataLongInRegistry(kCustomFormIdsKey, kNextCustomFormIdValue, false, next + 1, false);
    return next;
}
