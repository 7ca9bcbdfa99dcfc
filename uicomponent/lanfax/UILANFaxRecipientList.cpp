/*
 * Builds feature paths, reads and writes settings through them, and moves recipients from
 * edit-buffer items into FAX_RECIPIENT records and from records into list view rows. The functions
 * keep no state of their own; the caller owns the services, the list and the array of column
 * features. InsertColumns has to run before FillRow, because it fills the array by which FillRow
 * decides what goes into which cell. DialPrefix and DialSuffix supply the outer parts that
 * DialString and ExceedsDialLimit join around a number.
 */
#include "uicomponent/lanfax/UILANFaxRecipientList.h"

#include <algorithm>
#include <cstring>
#include "uicomponent/datalayer/UIControlData.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/Printer.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/ui/ActivityIndicator.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/ui/ListViewBase.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"

namespace UILANFaxRecipientList {

CZString LoadText(UINT id) { return TextResourceLoader::LoadStringW(id); }

int OptionNumber(FeatureServices& services, const FeatureIdWithContext& feature) {
    ValueId value;
    services.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return static_cast<int>(value.GetValueEnum());
}

void SetOption(FeatureServices& services, const FeatureIdWithContext& feature, int value) {
    services.GetOptionFeature(feature).SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(value)), true, false);
}

// Translates one set of option values into the other: 20176 in 2304 becomes 20173 in 2303. Any
// value outside the three cases returns early and leaves the current source as it was.
void DefaultPhonebookToSource(FeatureServices& services) {
    int source = 0;
    switch (OptionNumber(services, TopLevel(kDefaultPhonebook))) {
        case kDefaultDirectory: source = kSourceDirectory; break;
        case kDefaultPersonal: source = kSourcePersonal; break;
        case kDefaultShared: source = kSourceShared; break;
        default: return;
    }
    SetOption(services, TopLevel(kPhonebookSource), source);
}

void SubscribePhonebookList(FeatureServices& services, IObserver& observer, const std::vector<int>& events,
                            bool on) {
    // Turning off must pass the same events as turning on, since an event left out here stays
    // registered. The order keys also have to match between the two calls.
    for (int event : events) {
        const EventId id(static_cast<DataModelIds::EventEnum>(event));
        if (on)
            services.RegisterObserver(observer, id, kEventOrderKey);
        else
            services.UnregisterObserver(observer, id, kEventOrderKey);
    }
    // Ends in the wildcard instead of a particular member, so one subscription stands for the
    // whole recipient list and need not be renewed as recipients come and go.
    FeatureIdWithContext anyMember = RecipientsPath();
    anyMember.PushFeature(F(kWildcard));
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    for (const FeatureIdWithContext& feature : {TopLevel(kPhonebookSource), TopLevel(kCheckDuplicates), anyMember}) {
        if (on)
            services.RegisterObserver(observer, current, feature, kFeatureOrderKey);
        else
            services.UnregisterObserver(observer, current, feature, kFeatureOrderKey);
    }
}

void StartBusy(CActivityIndicator& indicator, UINT text, UINT interval, UINT range) {
    indicator.StartActivity(LoadText(text), CZString(), interval, range);
}

FeatureId F(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }

FeatureIdWithContext TopLevel(int number) { return FeatureIdWithContext(F(number)); }

FeatureIdWithContext RecipientsPath() {
    FeatureIdWithContext path{F(FeatureIds::kFaxOutCol)};
    path.PushFeature(F(FeatureIds::kRecipientsCol));
    return path;
}

// The item number belongs to the recipients collection, not to the member, so it is pushed
// together with it. RecipientMember(2, kFaxNumber) gives 332 > 377 with item 2 > the fax number.
FeatureIdWithContext RecipientMember(unsigned item, int member) {
    FeatureIdWithContext path{F(FeatureIds::kFaxOutCol)};
    path.PushFeature(F(FeatureIds::kRecipientsCol), ListOfValuesItemId(item));
    path.PushFeature(F(member));
    return path;
}

FeatureIdWithContext ChargeNumberPath() {
    FeatureIdWithContext path{F(FeatureIds::kFaxOutCol)};
    path.PushFeature(F(FeatureIds::kSenderCol)).PushFeature(F(FeatureIds::kChargeNumber));
    return path;
}

// Unlike a recipient's path this needs no item number, because the buffer is a top-level feature
// holding one entry.
FeatureIdWithContext EditBufferMember(int member) {
    FeatureIdWithContext path(F(kEditBuffer));
    path.PushFeature(F(member));
    return path;
}

CZString DialString(const CZString& prefix, const CZString& number, const CZString& suffix) {
    // Joined before filtering, so brackets and blanks vanish from the prefix and suffix as well.
    // Other characters stay and count: prefix "9" and number "(555) 010-20" give "9555010-20", ten
    // characters.
    const CZString joined = prefix + number + suffix;
    CZString dialled;
    for (int i = 0; i < joined.GetLength(); ++i) {
        const WCHAR c = joined[i];
        if (c != u'(' && c != u')' && c != u' ') dialled += c;
    }
    return dialled;
}

bool ExceedsDialLimit(const CZString& prefix, const CZString& number, const CZString& suffix) {
    // Measures the filtered string, so blanks and brackets use up none of the limit: 46 remaining
    // characters pass, 47 exceed it.
    return DialString(prefix, number, suffix).GetLength() > kDialLimit;
}

bool ReadBoolean(FeatureServices& services, const FeatureIdWithContext& feature) {
    bool value = false;
    services.GetBooleanFeature(feature).GetValue(value);
    return value;
}

CZString DialPrefix(FeatureServices& services) {
    CZString prefix;
    if (ReadBoolean(services, TopLevel(kUsePrefix)))
        services.GetStringFeature(TopLevel(FeatureIds::kZdrvLanfaxPrefix)).GetValue(prefix);
    return prefix;
}

CZString DialSuffix(FeatureServices& services) {
    // Support is tested first, so neither the switch nor the number is read on a printer without a
    // charge number.
    if (!services.IsFeatureSupported(ChargeNumberPath(), true) || !ReadBoolean(services, TopLevel(kUseChargeNumber)))
        return CZString();
    ByteBuffer bytes;
    services.GetBytesFeature(ChargeNumberPath()).GetValue(bytes);
    return bytes.getAsStringValueFromAnsiBuffer();
}

CZString PrinterName(FeatureServices& services) {
    ValueId printer;
    services.GetFeatures()
        .GetOptionFeature(F(FeatureIds::kZdrvPrinterName))
        .GetValue(printer, FeatureRef::UFAE_NO_ASSERT);
    return printer.GetDisplayString();
}

CZString PrinterPort(const CZString& printerName) {
    CZString port;
    if (printerName.IsEmpty()) return port;
    // Opening the queue or asking for its port may throw; the caller then gets an empty port, the
    // same answer as for an empty name.
    try {
        Printer printer(printerName, false);
        printer.GetPrinterPort(port);
    } catch (const std::exception&) {
        port.Empty();
    }
    return port;
}

// Checks the text by hand because it may hold anything. "120" builds 1, 12, 120 and is accepted;
// "12a", "-5" and "0" give -1, as does an index past the stored widths.
int StoredColumnWidth(const std::vector<CZString>& stored, size_t index) {
    if (index >= stored.size()) return -1;
    const CZString& text = stored[index];
    // At most five digits keeps the sum at 99999 or less, so it cannot overflow an int. "40000"
    // gets through here and is refused by the range test at the end.
    if (text.IsEmpty() || text.GetLength() > 5) return -1;
    int width = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return -1;
        width = width * 10 + (text[i] - u'0');
    }
    return width >= 1 && width <= 32767 ? width : -1;
}

bool InsertColumns(ListViewBase& list, const UIListViewControlData& definition, FeatureServices& services,
                   const ListOfFeaturesRef& features, const std::vector<CZString>* stored,
                   FeatureIdWithContext (&columnFeatures)[kColumns]) {
    bool mailbox = true;
    // Resets every slot first, so that no feature from an earlier insertion remains behind the
    // columns inserted now.
    for (FeatureIdWithContext& column : columnFeatures) column = TopLevel(kWildcard);
    int inserted = 0;
    for (const auto& column : definition.getColumns()) {
        // The array has kColumns slots, so the loop stops before a seventh could be written.
        // Definition columns after that point are not examined and do not affect the answer.
        if (inserted == kColumns) break;
        const FeatureIdWithContext path = column->getFeatureIdWithContext(features);
        if (!services.IsFeatureSupported(path, true)) {
            // The answer turns false just here, so a definition that has no mailbox column at all
            // still yields true.
            if (ColumnFeature(path) == FeatureIds::kRecipientMailboxNumber) mailbox = false;
            continue;
        }
        // Stored widths count inserted columns, not those of the definition. If the second defined
        // column is unsupported, the third is inserted at index 1 and takes stored width 1.
        const int width = stored != nullptr ? StoredColumnWidth(*stored, static_cast<size_t>(inserted)) : -1;
        list.insertColumn(inserted, width, column->getTitle(), static_cast<unsigned>(column->getWidth()));
        columnFeatures[inserted] = path;
        ++inserted;
    }
    return mailbox;
}

int ColumnFeature(const FeatureIdWithContext& column) {
    return static_cast<int>(column.GetFeatureId().GetFeatureEnum());
}

// Walks the cells in a fixed order and moves to the next column on a match, so the columns must
// follow that order: name, fax number, organization, voice number, e-mail, mailbox. Gaps are fine:
// with fax number, organization and mailbox, c goes 0, 1, 2 while the voice and e-mail cells are
// passed over. A column out of order would never match and would hold up those behind it.
void FillRow(ListViewBase& list, int row, const FAX_RECIPIENT& record,
             const FeatureIdWithContext (&columnFeatures)[kColumns]) {
    int c = 0;
    if (ColumnFeature(columnFeatures[0]) == FeatureIds::kRecipientName) {
        list.changeRowData(row, 0, CZString(record.name));
        c = 1;
    }
    CZString mailbox;
    // Padded to three digits, so 7 shows as "007"; 0 means no mailbox and leaves the cell blank.
    if (record.mailboxNumber != 0) mailbox.Format(u"%03d", record.mailboxNumber);
    const struct {
        int feature;
        CZString text;
    } cells[] = {
        {kFaxNumber, CZString(record.faxNumber)},
        {FeatureIds::kRecipientOrganization, CZString(record.organization)},
        {kVoiceNumber, CZString(record.voicePhoneNumber)},
        {FeatureIds::kRecipientEmailAddress, CZString(record.emailAddress)},
        {FeatureIds::kRecipientMailboxNumber, mailbox},
    };
    for (const auto& cell : cells) {
        if (c < kColumns && ColumnFeature(columnFeatures[c]) == cell.feature) {
            list.changeRowData(row, c, cell.text);
            ++c;
        }
    }
}

// size counts characters, not bytes, and must be at least 1, as size - 1 would wrap at 0. With
// size 4, "Anna" is stored as "Ann" and the terminator.
void CopyField(WCHAR* field, size_t size, const CZString& text) {
    const size_t length = std::min(static_cast<size_t>(text.GetLength()), size - 1);
    std::memcpy(field, text.c_str(), length * sizeof(WCHAR));
    field[length] = 0;
}

CZString ReadText(const ListOfFeaturesRef& list, int member) {
    CZString text;
    list.GetStringFeature(F(member)).GetValue(text);
    return text;
}

SharedPtr<FAX_RECIPIENT> ReadRecipient(const ListOfFeaturesRef& item, bool mailbox) {
    // The braces zero the whole record, so mailboxNumber is 0 unless a mailbox is asked for and
    // valid. The CopyField calls take each field's size from its array type.
    SharedPtr<FAX_RECIPIENT> record(new FAX_RECIPIENT{});
    CopyField(record->name, ReadText(item, FeatureIds::kRecipientName));
    CopyField(record->faxNumber, ReadText(item, kFaxNumber));
    CopyField(record->organization, ReadText(item, FeatureIds::kRecipientOrganization));
    CopyField(record->voicePhoneNumber, ReadText(item, kVoiceNumber));
    CopyField(record->emailAddress, ReadText(item, FeatureIds::kRecipientEmailAddress));
    if (mailbox) {
        int number = 0;
        item.GetIntegerFeature(F(FeatureIds::kRecipientMailboxNumber)).GetValue(number);
        // 5001 stands for none in the edit buffer; a mailbox has three digits.
        record->mailboxNumber = number >= 1 && number <= 999 ? number : 0;
    }
    return record;
}

// Uses the calling thread's execution context stack, so call it on the thread that caught the
// failure.
void ShowFailure(const std::exception* caught, const char* file, int line, const char16_t* function, HWND owner) {
    ZelorException::DisplayExceptionMessage(false, false, caught, CZString(file), line, CZString(function),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), owner,
                                            CZString(), CZString());
}

}  // namespace UILANFaxRecipientList
