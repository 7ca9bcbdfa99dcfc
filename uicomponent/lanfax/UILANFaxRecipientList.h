#pragma once
// UILANFaxRecipientList: what the LAN-fax recipient molecules share: the
// feature numbers of the job's recipient list ("fax-out-col" >
// "recipients-col") and of the edit buffer, the dial-string rule, the
// shared list view's columns (stored widths read as outside input) and
// rows, a recipient read from a list item, and the display of a caught
// failure. UI thread only.
#include <string>
#include <vector>
#include "lanfax/ldapphonebook/FAX_RECIPIENT.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"
#include "datamodel/ground/FeatureIds.h"

class CActivityIndicator;
class FeatureServices;
class IObserver;
class ListViewBase;
class UIListViewControlData;

namespace UILANFaxRecipientList {

enum Feature : int {
    kWildcard = 1,
    kMaximum = FeatureIds::kMaxRecipientsColSupported,
    kCheckDuplicates = FeatureIds::kZdrvLanfaxAddDuplicateRecipientsPrompt,
    kConfirmRemoval = FeatureIds::kZdrvLanfaxRemoveRecipientPrompt,
    kFaxNumber = FeatureIds::kDestinationUri,
    kVoiceNumber = FeatureIds::kRecipientVoicePhoneNumber,
    kItemCount = 2101,
    kSelectionCount = 2102,
    kItemCount2 = 2103,
    kSelectionCount2 = 2104,
    kEditBuffer = 2107,
    kAddToPersonal = 2108,
    kGroupName = 2109,
    kDirectorySearchText = 2111,
    kSearchMessage = 2113,
    kPhonebookItemCount = 2114,
    kPhonebookSelectionCount = 2115,
    kItemCount3 = 2123,
    kSelectionCount3 = 2124,
    kGroupSelectionCount = 2217,
    kOldPhonebookOption = 2152,
    kNewPhonebookLocation = 2153,
    kOldPhonebookLocation = 2154,
    kMovedPhonebookLocation = 2155,
    kPhonebookFormat = 2198,
    kLdapState = 2298,
    kUsePrefix = 2299,
    kUseChargeNumber = 2300,
    kPersonalPhonebookPath = 2301,
    kSharedPhonebookPath = 2302,
    kPhonebookSource = 2303,
    kDefaultPhonebook = 2304,
    kEntryIndex = 2316,
    kEntryKind = 2317,
};

enum Value : int {
    kUseOldPhonebook = 20178,
    kMoveOldPhonebook = 20179,
    kSourceDirectory = 20172,
    kSourcePersonal = 20173,
    kSourceShared = 20174,
    kDefaultDirectory = 20175,
    kDefaultPersonal = 20176,
    kDefaultShared = 20177,
    kLdapUnavailable = 20181,
    kLdapAvailable = 20182,
    kBidiOff = 7751,
    kPersonalIndividual = 20185,
    kUseNewFormat = 20203,
    kNoConversion = 20204,
    kNoMailbox = 5001,  // the edit buffer's mailbox when none is typed
};

// Characters a dial string may have after '(' ')' and blanks are removed.
constexpr int kDialLimit = 46;
// The list's six columns at most.
constexpr int kColumns = 6;
// Room of a cell read back from the list.
constexpr int kCellRoom = 260;
// Order keys of the molecules' event and feature-change subscriptions.
constexpr unsigned kEventOrderKey = 26022;
constexpr unsigned kFeatureOrderKey = 26017;
// The list stands below the molecule's label line.
constexpr int kListOffset = 9;
constexpr int kRecipientDialog = 95;

CZString LoadText(UINT id);
// The value number of an option feature (0 when it has none).
int OptionNumber(FeatureServices& services, const FeatureIdWithContext& feature);
void SetOption(FeatureServices& services, const FeatureIdWithContext& feature, int value);
// 2303 from the default phonebook (2304) when it names one.
void DefaultPhonebookToSource(FeatureServices& services);
// The phonebook lists' subscriptions (on) or their end: the events given,
// then the phonebook source (2303), the duplicate check and every recipient.
void SubscribePhonebookList(FeatureServices& services, IObserver& observer,
                                      const std::vector<int>& events, bool on);
// The phonebook dialogs' busy indicator (texts by number).
void StartBusy(CActivityIndicator& indicator, UINT text, UINT interval, UINT range);

FeatureId F(int number);
FeatureIdWithContext TopLevel(int number);
// 332 > 377, optionally > item > member.
FeatureIdWithContext RecipientsPath();
FeatureIdWithContext RecipientMember(unsigned item, int member);
// 332 > 823 > 346.
FeatureIdWithContext ChargeNumberPath();
FeatureIdWithContext EditBufferMember(int member);

// prefix + number + suffix without '(' ')' and blanks.
CZString DialString(const CZString& prefix, const CZString& number, const CZString& suffix);
bool ExceedsDialLimit(const CZString& prefix, const CZString& number, const CZString& suffix);
// The prefix (345) while 2299 is set, else empty.
CZString DialPrefix(FeatureServices& services);
// The charge number (332 > 823 > 346, ANSI bytes) while it is supported and
// 2300 is set, else empty.
CZString DialSuffix(FeatureServices& services);

// The display string of 255, the queue name.
CZString PrinterName(FeatureServices& services);
// The queue's port; empty when it cannot be read.
CZString PrinterPort(const CZString& printerName);

// Stored width number index as a width: a whole decimal number from 1 to
// 32767, else -1 (the column's percent).
int StoredColumnWidth(const std::vector<CZString>& stored, size_t index);

// Inserts the supported columns of the definition in order (stored widths
// by inserted index when given, else -1); columnFeatures[i] becomes the
// feature of inserted column i (the wildcard for the rest). Answers false
// when the mailbox column is unsupported.
bool InsertColumns(ListViewBase& list, const UIListViewControlData& definition, FeatureServices& services,
                             const ListOfFeaturesRef& features, const std::vector<CZString>* stored,
                             FeatureIdWithContext (&columnFeatures)[kColumns]);
// The feature number of a column (the last of its path).
int ColumnFeature(const FeatureIdWithContext& column);
// Fills the cells of row from record as the columns' features say.
void FillRow(ListViewBase& list, int row, const FAX_RECIPIENT& record,
                       const FeatureIdWithContext (&columnFeatures)[kColumns]);

// Copies text into a record's field of size units, cut and terminated.
void CopyField(WCHAR* field, size_t size, const CZString& text);
template <size_t N>
void CopyField(WCHAR (&field)[N], const CZString& text) {
    CopyField(field, N, text);
}
// A zeroed record with the item's texts (and mailbox when asked).
SharedPtr<FAX_RECIPIENT> ReadRecipient(const ListOfFeaturesRef& item, bool mailbox);
CZString ReadText(const ListOfFeaturesRef& list, int member);
bool ReadBoolean(FeatureServices& services, const FeatureIdWithContext& feature);

// A caught failure (null: unknown) in a message box owned by owner.
void ShowFailure(const std::exception* caught, const char* file, int line, const char16_t* function,
                           HWND owner);

}  // namespace UILANFaxRecipientList
