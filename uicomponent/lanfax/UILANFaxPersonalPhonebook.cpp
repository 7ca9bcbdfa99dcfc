// The recipients molecule's link to the user's personal phonebook: the
// first-run set-up (found, created, taken over or converted), the path kept
// in 2301 and in the printer's data cache, storing the edit buffer or a
// group of recipients in the file.
#include "uicomponent/lanfax/UILANFaxRecipientsMolecule.h"

#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "lanfax/ldapphonebook/OldPhonebook.h"
#include "uicomponent/framework/UIDebugLog.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/registry/DataCache.h"
#include "utilities/utilitiesdll/ui/ActivityIndicator.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

using namespace UILANFaxRecipientList;

namespace {

// PersonalPhonebookCache hands this to DataCache for reading and writing alike, so values stored
// by one function are looked up by the others under the same arguments.
constexpr ULONG kCacheSeed = 0xFFFFFFFFu;
constexpr int kSaveAsGroupDialog = 97;
constexpr int kSaveEntryDialog = 98;
// Shown in place of kOldConvertDialog when the old file opens and turns out to be Unicode already
// or read-only.
constexpr int kOldUnicodeDialog = 105;
constexpr int kOldConvertDialog = 106;
constexpr UINT kConvertingText = 1648;

// The set-up, readPersonalPhonebookPath and personalPhonebookPathChanged share this name and the
// next one. Changing the text would leave values already stored in a printer's cache unread.
const WCHAR kCachedPath[] = u"ZFaxPersonalPhonebook";
const WCHAR kCachedFirstRun[] = u"ZFaxFirstRun";

ValueId LanFaxOptionValue(int number) { return ValueId(static_cast<DataModelIds::tagValueEnum>(number)); }

// Reads the option back as a plain number so that the set-up can compare it with the Value
// constants after a dialog has run.
int LanFaxOptionNumber(FeatureServices& services, int feature) {
    ValueId value;
    services.GetOptionFeature(TopLevel(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return static_cast<int>(value.GetValueEnum());
}

}  // namespace

// The printer's cache under the port's key: where the set-up and the
// preferences keep the path and the first-run flag.
static DataCache PersonalPhonebookCache(const CZString& printerName, const CZString& printerPort) {
    // The port name is turned into a registry key here and nowhere else in this class's phonebook
    // code; building a cache elsewhere with the raw port name could address a different key.
    return DataCache(printerName, ZelorUtilities::ConvertPortNameToRegistryKey(printerPort), kCacheSeed, true);
}

// The path in the settings wins over the cached one. With 2301 empty and a path in the cache, the
// cached path goes into both the member and 2301; with 2301 filled, the cached value is read but
// dropped. A cache failure leaves cached empty, so the last step is skipped.
void UILANFaxRecipientsMolecule::readPersonalPhonebookPath() {
    m_featureServices->GetStringFeature(TopLevel(kPersonalPhonebookPath)).GetValue(m_personalPhonebookPath);
    CZString cached;
    try {
        const DataCache cache = PersonalPhonebookCache(m_printerName, m_printerPort);
        cached = cache.GetCachedStringValue(kCachedPath, m_personalPhonebookPath);
    } catch (const ExceptionDataCacheFailure& failure) {
        // No cache for this printer: the path in the settings stands.
        UIWriteDebugLine(failure.GetExceptionMesage(), u"UILANFaxRecipientsMolecule::readPersonalPhonebookPath");
    }
    if (!cached.IsEmpty() && m_personalPhonebookPath.IsEmpty()) {
        m_personalPhonebookPath = cached;
        m_featureServices->GetStringFeature(TopLevel(kPersonalPhonebookPath)).SetValue(cached);
    }
}

// path goes in as the file to convert and comes out as the file to use. It changes when both the
// open and the conversion succeed; otherwise the caller keeps the unconverted file's path. With
// the library not ready nothing happens, not even the indicator.
void UILANFaxRecipientsMolecule::convertPhonebook(CZString& path) {
    if (!m_phonebook.IsReady()) return;
    m_phonebook.SetPhonebook(path);
    CActivityIndicator indicator(m_parentWindow, IndicatorCentered);
    indicator.StartActivity(TextResourceLoader::LoadStringW(kConvertingText), CZString(), 100, 200);
    // The library converts the phonebook it has open in the old form.
    if (m_phonebook.OpenPhonebook(path, false) && m_phonebook.ConvertPhonebook()) path = m_phonebook.GetPhonebook();
    // Reached after a failed open or conversion too, so the callers go on with a closed phonebook.
    // GetPhonebook has been asked by then.
    m_phonebook.ClosePhonebook();
    indicator.StopActivity();
}

// Settles which file is the personal phonebook and writes the result to the member, 2301, the
// first-run setting and, when a search was needed, the cache. It starts from
// m_personalPhonebookPath, so readPersonalPhonebookPath has to fill that first for a known path to
// be kept.
void UILANFaxRecipientsMolecule::setUpPersonalPhonebook() {
    FeatureIdWithContext firstTimePath{F(FeatureIds::kFaxOutCol)};
    firstTimePath.PushFeature(F(FeatureIds::kZdrvLanfaxFirsttime));
    bool firstTime = ReadBoolean(*m_featureServices, firstTimePath);
    CZString path = m_personalPhonebookPath;
    // An existing file ends the search: path and firstTime stay as read and are written back
    // unchanged at the end. An empty path on a first run always goes to the search, whatever
    // FileExists answers for it.
    if (OperatingSystem::FileExists(path) && !(firstTime && path.IsEmpty())) {
        // Nothing to set up.
    } else {
        // Declared ahead of the try because the handler still needs it to name the new location
        // when the cache fails.
        OldPhonebook old;
        try {
            DataCache cache = PersonalPhonebookCache(m_printerName, m_printerPort);
            firstTime = cache.GetCachedBoolValue(kCachedFirstRun, firstTime);
            cache.GetCachedStringValue(kCachedPath, path);
            path = old.GetNewPhonebook();
            // The order of preference is a file already at the new location, then the ZPD file,
            // then the old file as the user decides, and last a newly created one. Each later
            // choice is tried when the earlier ones found nothing.
            if (!OperatingSystem::FileExists(path)) {
                if (old.FoundZPDPhonebookFile()) {
                    path = old.GetZPDPhonebook();
                    // This file is converted without asking, unlike the old file below. If the
                    // conversion fails, path still names the ZPD file and that is what gets
                    // stored.
                    convertPhonebook(path);
                } else if (old.FoundOldPhonebookFile()) {
                    bool noConversion = false;
                    // The Unicode and read-only questions concern the open phonebook, so they are
                    // asked after a successful open. A file that cannot be opened leaves
                    // noConversion false and leads to kOldConvertDialog.
                    if (m_phonebook.IsReady() && !old.GetOldPhonebookFile().IsEmpty() &&
                        m_phonebook.OpenPhonebook(old.GetOldPhonebookFile(), false)) {
                        noConversion = m_phonebook.IsPhonebookUnicode() || m_phonebook.isPhonebookReadOnly();
                    }
                    m_phonebook.ClosePhonebook();
                    FeatureServices& s = *m_featureServices;
                    // These values are the dialog's starting state and must be set before it is
                    // shown; the answers are read from the same two options afterwards. Without
                    // the presets, choices from an earlier dialog could show up as this one's.
                    s.GetOptionFeature(TopLevel(kPhonebookFormat))
                        .SetValue(LanFaxOptionValue(noConversion ? kNoConversion : kUseNewFormat), true, false);
                    s.GetOptionFeature(TopLevel(kOldPhonebookOption))
                        .SetValue(LanFaxOptionValue(kUseOldPhonebook), true, false);
                    s.GetStringFeature(TopLevel(kOldPhonebookLocation)).SetValue(old.GetOldPhonebookFile());
                    s.GetStringFeature(TopLevel(kMovedPhonebookLocation)).SetValue(old.GetOldPhonebookInNewLocation());
                    s.GetStringFeature(TopLevel(kNewPhonebookLocation)).SetValue(old.GetNewPhonebook());
                    // If the dialog is declined, path keeps the new location although no file was
                    // found there. AddRecipientToPhonebook and the group save create the file when
                    // they first need it.
                    if (m_eventProcessor->displayDialog(noConversion ? kOldUnicodeDialog : kOldConvertDialog,
                                                        s.GetFeatures(), m_parentWindow)) {
                        switch (LanFaxOptionNumber(s, kOldPhonebookOption)) {
                            case kUseOldPhonebook:
                                path = old.GetOldPhonebookFile();
                                break;
                            case kMoveOldPhonebook:
                                path = old.MoveOldFileToNewLocation();
                                break;
                            default:
                                path = old.GetNewPhonebook();
                                break;
                        }
                        // Runs after the switch so that it works on the chosen file: a moved
                        // phonebook is converted at its new place, not where it was.
                        if (LanFaxOptionNumber(s, kPhonebookFormat) == kUseNewFormat) convertPhonebook(path);
                    }
                } else if (m_phonebook.IsReady() && !OperatingSystem::FileExists(path)) {
                    // Created and closed at once; the functions that store recipients open the
                    // file themselves each time.
                    m_phonebook.CreatePhonebook(path, true);
                    m_phonebook.ClosePhonebook();
                }
            }
            // Cleared once a path has been settled, so the cache, and below the setting, record
            // that the first run is over.
            firstTime = false;
            cache.SetCachedValue(kCachedFirstRun, false, false);
            cache.SetCachedValue(kCachedPath, path, false);
        } catch (const ExceptionDataCacheFailure&) {
            path = old.GetNewPhonebook();
        }
    }
    m_personalPhonebookPath = path;
    m_featureServices->GetStringFeature(TopLevel(kPersonalPhonebookPath)).SetValue(path);
    m_featureServices->GetBooleanFeature(firstTimePath).SetValue(firstTime);
}

// Carries the settings to the cache, the opposite direction of readPersonalPhonebookPath. The
// member is refreshed first and keeps the new path even if the cache cannot be written.
void UILANFaxRecipientsMolecule::personalPhonebookPathChanged() {
    m_featureServices->GetStringFeature(TopLevel(kPersonalPhonebookPath)).GetValue(m_personalPhonebookPath);
    FeatureIdWithContext firstTimePath{F(FeatureIds::kFaxOutCol)};
    firstTimePath.PushFeature(F(FeatureIds::kZdrvLanfaxFirsttime));
    const bool firstTime = ReadBoolean(*m_featureServices, firstTimePath);
    try {
        // The cache the set-up and the preferences read.
        DataCache cache = PersonalPhonebookCache(m_printerName, m_printerPort);
        cache.SetCachedValue(kCachedFirstRun, firstTime, false);
        cache.SetCachedValue(kCachedPath, m_personalPhonebookPath, false);
    } catch (const ExceptionDataCacheFailure&) {
        // The path stays in the settings; the next show asks again.
    }
}

// Stores what the edit buffer holds at the moment of the call, so the caller must fill the buffer
// beforehand. Answers AddEntry's result, or false when the library is not ready, no path is set,
// the open fails or something is thrown.
bool UILANFaxRecipientsMolecule::AddRecipientToPhonebook() {
    bool added = false;
    try {
        if (!m_phonebook.IsReady() || m_personalPhonebookPath.IsEmpty()) return false;
        // The path can outlive its file, or name one that the set-up never created; the missing
        // file is made here so that the open below has something to open.
        if (!OperatingSystem::FileExists(m_personalPhonebookPath)) m_phonebook.CreatePhonebook(m_personalPhonebookPath, true);
        if (m_phonebook.OpenPhonebook(m_personalPhonebookPath, false)) {
            ListOfFeaturesRef buffer = m_featureServices->GetListOfFeatures(TopLevel(kEditBuffer));
            // The record is needed just for its mailbox number, which ReadRecipient reduces to 1
            // to 999 or 0. The texts are read straight from the buffer, since the record's
            // fixed-size fields would cut long ones.
            const SharedPtr<FAX_RECIPIENT> record = ReadRecipient(buffer, m_mailboxInUse);
            added = m_phonebook.AddEntry(
                ReadText(buffer, FeatureIds::kRecipientName), ReadText(buffer, kFaxNumber),
                ReadText(buffer, FeatureIds::kRecipientOrganization), ReadText(buffer, kVoiceNumber),
                ReadText(buffer, FeatureIds::kRecipientEmailAddress), record->mailboxNumber, true);
        }
        m_phonebook.ClosePhonebook();
    } catch (const std::exception& e) {
        // Closed before the message box, so the phonebook is not held open while the user reads
        // the message.
        m_phonebook.ClosePhonebook();
        ShowFailure(&e, __FILE__, __LINE__, u"UILANFaxRecipientsMolecule::AddRecipientToPhonebook", m_parentWindow);
        return false;
    } catch (...) {
        m_phonebook.ClosePhonebook();
        ShowFailure(nullptr, __FILE__, __LINE__, u"UILANFaxRecipientsMolecule::AddRecipientToPhonebook",
                    m_parentWindow);
        return false;
    }
    return added;
}

// Passes the selected recipient through the edit buffer: copied in, shown and possibly changed in
// the dialog, then read out again by AddRecipientToPhonebook. If the dialog is declined, the
// phonebook is not touched.
void UILANFaxRecipientsMolecule::ProcessSaveRecipientEntryEvent() {
    const int row = selectedRow();
    if (row < 0) return;
    // The row's item parameter, not the row number, is the index into m_recipients. A negative
    // parameter becomes a huge unsigned value and fails the range check below.
    const unsigned index = static_cast<unsigned>(m_listView->getItemParamSelection(row));
    if (index >= m_recipients.size() || m_recipients[index].Get() == nullptr) return;
    copyToEditBuffer(*m_recipients[index]);
    if (m_eventProcessor->displayDialog(kSaveEntryDialog, m_featureServices->GetFeatures(), m_parentWindow))
        AddRecipientToPhonebook();
}

void UILANFaxRecipientsMolecule::ProcessSaveRecipientAsGroupEvent() {
    // Collected before the dialog opens. The list shares the records with m_recipients, and null
    // or out-of-range entries are left out because the loop below dereferences each member.
    FaxRecipientList group;
    for (unsigned index : selectedItems()) {
        if (index < m_recipients.size() && m_recipients[index].Get() != nullptr) group.push_back(m_recipients[index]);
    }
    // The dialog gets the address of group, and the loop below uses the list as it stands when the
    // dialog returns. Nothing is saved if the dialog is declined or the job's recipient list is
    // empty.
    if (!m_eventProcessor->displayCustomDialog(kSaveAsGroupDialog, m_featureServices->GetFeatures(), m_parentWindow,
                                               &group) ||
        m_featureServices->GetListOfValues(RecipientsPath()).GetNumItems() == 0) {
        return;
    }
    try {
        CZString name;
        m_featureServices->GetStringFeature(TopLevel(kGroupName)).GetValue(name);
        if (!m_phonebook.IsReady() || m_personalPhonebookPath.IsEmpty()) return;
        if (!OperatingSystem::FileExists(m_personalPhonebookPath)) m_phonebook.CreatePhonebook(m_personalPhonebookPath, true);
        int16_t id = 0;
        // The open must come before AddGroup, and id is what ties the members to the new group in
        // the loop. If either call fails, no member is written.
        if (m_phonebook.OpenPhonebook(m_personalPhonebookPath, false) && m_phonebook.AddGroup(name, id, true)) {
            for (const SharedPtr<FAX_RECIPIENT>& member : group) {
                const FAX_RECIPIENT& r = *member;
                if (!m_phonebook.AddEntryToGroup(id, CZString(r.name), CZString(r.faxNumber), CZString(r.organization),
                                                 CZString(r.voicePhoneNumber), CZString(r.emailAddress),
                                                 m_mailboxInUse ? r.mailboxNumber : 0)) {
                    // The first refused member ends the loop. Members added before it are not
                    // taken back here: if the third of five is refused, two have been added.
                    break;
                }
            }
        }
        m_phonebook.ClosePhonebook();
    } catch (const std::exception& e) {
        m_phonebook.ClosePhonebook();
        ShowFailure(&e, __FILE__, __LINE__, u"UILANFaxRecipientsMolecule::ProcessSaveRecipientAsGroupEvent",
                    m_parentWindow);
    } catch (...) {
        m_phonebook.ClosePhonebook();
        ShowFailure(nullptr, __FILE__, __LINE__, u"UILANFaxRecipientsMolecule::ProcessSaveRecipientAsGroupEvent",
                    m_parentWindow);
    }
}
