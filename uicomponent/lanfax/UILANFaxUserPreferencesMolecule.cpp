/*
 * Carries out the commands of a preferences dialog that arrive as data model events: picking a
 * phonebook file, starting the editor on it, showing directory information and storing the
 * personal path. registerForNotifications subscribes to the events, ProcessNotification passes
 * them to their handlers, and the handlers read and write the paths as string features of
 * m_featureServices. initialize has to come first, since the handlers need the parent window,
 * printer name and port it works out. Directory reachability comes in separately, as window
 * messages to handleMessage, which keeps the last answer for ShowDirectoryInformation.
 */
#include "uicomponent/lanfax/UILANFaxUserPreferencesMolecule.h"

#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIFileSelectionDialog.h"
#include "uicomponent/lanfax/UILANFaxRecipientList.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/PrintDriver.h"
#include "environment/User.h"
#include "lanfax/ldapphonebook/PhonebookDB.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/registry/DataCache.h"
#include "utilities/utilitiesdll/ui/ActivityIndicator.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/threads/ZProcess.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/windows/WinMessageBox.h"

namespace {

constexpr int kConversionDialog = 107;
constexpr int kDirectoryDialog = 102;
constexpr ULONG kPreferencesCacheSeed = 0xFFFFFFFFu;
constexpr DWORD kPhonebookDialogFlags = 0x180C;
constexpr int kDocumentsFolder = 5;
const WCHAR kEditorName[] = u"kqfpb02.exe";

// subscribe walks this one table both to register and to unregister, so the two stay matched. An
// event listed here needs its case in ProcessNotification, and a case there is reached only when
// its event is listed here.
const DataModelIds::EventEnum kPreferencesEvents[] = {
    DataModelIds::EVENT_DRIVER_UI_LANFAX_SEL_PERSONAL_PHONEBOOK, DataModelIds::EVENT_DRIVER_UI_LANFAX_OPEN_PERSONAL_PHONEBOOK,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_SEL_SHARED_PHONEBOOK,   DataModelIds::EVENT_DRIVER_UI_LANFAX_OPEN_SHARED_PHONEBOOK,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_LDAP_INFO_OPEN,         DataModelIds::EVENT_DRIVER_UI_LANFAX_PREFERENCES_OK,
};

int PathFeature(bool personal) {
    return personal ? UILANFaxRecipientList::kPersonalPhonebookPath : UILANFaxRecipientList::kSharedPhonebookPath;
}

// caught is null when the exception was not a std::exception, as in the catch-all of
// LaunchPhonebookApp.
void PreferencesFailure(const std::exception* caught, int line, const char16_t* function, HWND owner) {
    UILANFaxRecipientList::ShowFailure(caught, "uicomponent/uilanfaxuserpreferencesmolecule", line, function, owner);
}

}  // namespace

UILANFaxUserPreferencesMolecule::UILANFaxUserPreferencesMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init) {}

UILANFaxUserPreferencesMolecule::~UILANFaxUserPreferencesMolecule() {
    // An observer left registered would be notified after its destruction. After
    // unregisterForNotifications the flag is already false and nothing is undone twice.
    if (m_registered) subscribe(false);
}

UIMolecule* UILANFaxUserPreferencesMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UILANFaxUserPreferencesMolecule(init);
}

void UILANFaxUserPreferencesMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_parentWindow = dialog;
    // The order matters: the port is looked up from the printer name, and the directory needs
    // both.
    m_printerName = UILANFaxRecipientList::PrinterName(*m_featureServices);
    m_printerPort = UILANFaxRecipientList::PrinterPort(m_printerName);
    m_directory.Initialize(dialog, m_printerName, m_printerPort);
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
}

void UILANFaxUserPreferencesMolecule::subscribe(bool on) {
    for (DataModelIds::EventEnum event : kPreferencesEvents) {
        if (on)
            m_featureServices->RegisterObserver(*this, EventId(event), UILANFaxRecipientList::kEventOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, EventId(event), UILANFaxRecipientList::kEventOrderKey);
    }
}

void UILANFaxUserPreferencesMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    // Subscribing comes before the event below is processed, and the personal path is read last,
    // so that a value which handling the event puts into the feature is the one kept in
    // m_personalPhonebookPath.
    subscribe(true);
    m_registered = true;
    m_featureServices->ProcessEvent(
        EventNotification(EventId(DataModelIds::EVENT_OBTAIN_LANFAX_REGISTRY_VALUES), m_parentWindow));
    m_directory.CheckLDAPSettings();
    m_featureServices->GetStringFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kPersonalPhonebookPath))
        .GetValue(m_personalPhonebookPath);
}

void UILANFaxUserPreferencesMolecule::unregisterForNotifications() {
    UICompositeMolecule::unregisterForNotifications();
    if (!m_registered) return;
    // Cleared first, so that neither a second call nor the destructor unsubscribes again.
    m_registered = false;
    subscribe(false);
}

// Turns the two directory messages into the enabling or disabling event and remembers which of
// them came last. The result is false even for these two.
bool UILANFaxUserPreferencesMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == LDAPPhonebook::kMessageDirectoryReachable ||
        message.message == LDAPPhonebook::kMessageDirectoryNotReachable) {
        m_directoryReachable = message.message == LDAPPhonebook::kMessageDirectoryReachable;
        m_featureServices->ProcessEvent(EventNotification(
            EventId(m_directoryReachable ? DataModelIds::EVENT_ENABLE_LANFAX_LDAP_COLLECTION
                                         : DataModelIds::EVENT_DISABLE_LANFAX_LDAP_COLLECTION),
            m_parentWindow));
    }
    return false;
}

void UILANFaxUserPreferencesMolecule::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event == nullptr) return;
    // The handlers open files, show dialogs and write features. A standard exception from one of
    // them is reported here and does not travel on into the code that sent the notification.
    try {
        switch (event->GetEventId().GetEventEnum()) {
            case DataModelIds::EVENT_DRIVER_UI_LANFAX_SEL_PERSONAL_PHONEBOOK: SelectPhonebookFile(true); break;
            case DataModelIds::EVENT_DRIVER_UI_LANFAX_SEL_SHARED_PHONEBOOK: SelectPhonebookFile(false); break;
            case DataModelIds::EVENT_DRIVER_UI_LANFAX_OPEN_PERSONAL_PHONEBOOK: LaunchPhonebookApp(true); break;
            case DataModelIds::EVENT_DRIVER_UI_LANFAX_OPEN_SHARED_PHONEBOOK: LaunchPhonebookApp(false); break;
            case DataModelIds::EVENT_DRIVER_UI_LANFAX_LDAP_INFO_OPEN: ShowDirectoryInformation(); break;
            case DataModelIds::EVENT_DRIVER_UI_LANFAX_PREFERENCES_OK: SavePersonalPhonebookPath(); break;
            default: break;
        }
    } catch (const std::exception& e) {
        PreferencesFailure(&e, __LINE__, u"UILANFaxUserPreferencesMolecule::ProcessNotification", m_parentWindow);
    }
}

// ---- Choosing a phonebook file -----------------------------------------------------------------

CZString UILANFaxUserPreferencesMolecule::initialFolder(const CZString& path) const {
    // With no path stored yet the dialog starts in the documents folder, or in the profile
    // directory when asking for that folder throws.
    if (path.IsEmpty()) {
        User user(u"PrinterDriver");
        try {
            return user.GetPersonalFolderPath(kDocumentsFolder);
        } catch (const std::exception&) {
            return user.GetUserProfileDirectory();
        }
    }
    // Example: C:\fax\a.zpb has its last backslash at 6, which gives C:\fax. A name without a
    // backslash gives -1, and one whose only backslash comes first gives 0; both yield an empty
    // folder, and the caller then sets no initial directory.
    const int slash = path.ReverseFind(u'\\');
    return slash >= 2 ? path.Left(slash) : CZString();
}

bool UILANFaxUserPreferencesMolecule::acceptPhonebook(CZString& path, bool personal) {
    // A write-protected personal phonebook is refused before it is opened; a shared one is not
    // tested for this.
    if (personal && OperatingSystem::FileIsReadOnly(path)) {
        CZString text;
        // Shows the bare file name. Without a backslash ReverseFind gives -1, and Mid(0) keeps the
        // whole text.
        text.Format(UILANFaxRecipientList::LoadText(1365).c_str(), path.Mid(path.ReverseFind(u'\\') + 1).c_str());
        MessageBeep(MB_ICONWARNING);
        MessageBoxW(m_parentWindow, text.c_str(), UILANFaxRecipientList::LoadText(1364).c_str(), MB_ICONWARNING);
        return false;
    }
    PhonebookDB phonebook;
    phonebook.Initialize(m_parentWindow, m_printerName, !personal);
    // The personal phonebook is opened for writing: the conversion needs it so.
    if (!phonebook.IsReady() || !phonebook.OpenPhonebook(path, !personal)) return false;
    // A shared file is taken in whatever format it opens; a personal one passes at once only when
    // it is already Unicode. Otherwise the user has to agree to the conversion, and declining
    // counts as not accepting the file.
    if (!personal || phonebook.IsPhonebookUnicode()) {
        phonebook.ClosePhonebook();
        return true;
    }
    if (!m_eventProcessor->displayDialog(kConversionDialog, m_featureServices->GetFeatures(), m_parentWindow)) {
        phonebook.ClosePhonebook();
        return false;
    }
    CActivityIndicator indicator(m_parentWindow, IndicatorCentered);
    UILANFaxRecipientList::StartBusy(indicator, 1648, 100, 200);
    const bool converted = phonebook.ConvertPhonebook();
    indicator.StopActivity();
    // The caller stores path, so from here on it must name the converted file. After a failed
    // conversion it keeps the chosen name, and the false result opens the chooser again.
    if (converted) path = phonebook.GetPhonebook();
    phonebook.ClosePhonebook();
    return converted;
}

void UILANFaxUserPreferencesMolecule::SelectPhonebookFile(bool personal) {
    const FeatureIdWithContext feature = UILANFaxRecipientList::TopLevel(PathFeature(personal));
    CZString current;
    m_featureServices->GetStringFeature(feature).GetValue(current);
    // Taken once from the stored path, so a rejected choice does not change the folder handed to
    // the next chooser.
    const CZString folder = initialFolder(current);
    for (;;) {
        UIFileSelectionDialog chooser(false, CZString(), CZString(), kPhonebookDialogFlags,
                                      BuildFileDialogFilter(102, CZString(u"*.zpb; *.pb")), m_parentWindow);
        chooser.setTitle(UILANFaxRecipientList::LoadText(651));
        if (!folder.IsEmpty()) chooser.setInitialDirectory(folder);
        DWORD error = 0;
        // The way out without a choice: the feature keeps its old path.
        if (!chooser.run(&error)) return;
        CZString path = chooser.getSelectedPath();
        // An empty or refused choice starts another round. The feature is written only for an
        // accepted file, with the path as acceptPhonebook left it.
        if (path.IsEmpty() || !acceptPhonebook(path, personal)) continue;
        m_featureServices->GetStringFeature(feature).SetValue(path);
        return;
    }
}

// ---- The phonebook editor ----------------------------------------------------------------------

CZString UILANFaxUserPreferencesMolecule::PhonebookEditorCommandLine(const CZString& program, const CZString& path,
                                                                     bool personal) {
    if (path.Find(u'"') >= 0) {
        ZLR_THROW(ExceptionInvalidArgument, u"the phonebook path %s holds a quotation mark: the editor is not started",
                  path.c_str());
    }
    // Example for a shared phonebook: program kqfpb02.exe and path C:\fax\a.zpb give kqfpb02.exe
    // -f "C:\fax\a.zpb" -t "title" -^ "shared", where title stands for text 10424. For a personal
    // phonebook the line ends after the title.
    CZString line = program + u" -f \"" + path + u"\" -t \"" + UILANFaxRecipientList::LoadText(10424) + u"\"";
    if (!personal) line += u" -^ \"shared\"";
    return line;
}

void UILANFaxUserPreferencesMolecule::LaunchPhonebookApp(bool personal) {
    try {
        CZString path;
        // Without a path there is nothing to edit, and the command ends with no message.
        if (!m_featureServices->GetStringFeature(UILANFaxRecipientList::TopLevel(PathFeature(personal))).GetValue(path) ||
            path.IsEmpty()) {
            return;
        }
        CZString program;
        // Only a driver failure falls back to the bare program name; another exception goes to the
        // outer handlers, and no editor is started.
        try {
            program = PrintDriver().GetDriverFiles(m_printerName, PrintDriver::FT_FAX_PHONEBOOK_EDITOR, CZString());
        } catch (const ExceptionPrintDriverFailure&) {
            program = kEditorName;
        }
        const CZString line = PhonebookEditorCommandLine(program, path, personal);
        STARTUPINFOW startup = {};
        startup.cb = 68;
        // Windows ignores wShowWindow unless STARTF_USESHOWWINDOW is set. The other flag shows the
        // busy cursor while the editor starts.
        startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION process = {};
        ZProcess spawner;
        spawner.SpawnProcess(line, startup, process, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr);
        // Closing the handles does not end the editor, which runs on by itself; left open, they
        // would leak with each launch.
        if (process.hThread != nullptr) CloseHandle(process.hThread);
        if (process.hProcess != nullptr) CloseHandle(process.hProcess);
    } catch (const std::exception& e) {
        PreferencesFailure(&e, __LINE__, u"UILANFaxUserPreferencesMolecule::LaunchPhonebookApp", m_parentWindow);
    } catch (...) {
        PreferencesFailure(nullptr, __LINE__, u"UILANFaxUserPreferencesMolecule::LaunchPhonebookApp", m_parentWindow);
    }
}

// ---- Directory and confirmation ----------------------------------------------------------------

void UILANFaxUserPreferencesMolecule::ShowDirectoryInformation() {
    // The flag starts false, so the warning also appears while no directory message has come in
    // yet. The second test asks the directory object itself just before the dialog opens.
    if (m_directoryReachable && m_directory.IsLDAPConnectionUp()) {
        m_eventProcessor->displayDialog(kDirectoryDialog, m_featureServices->GetFeatures(), m_parentWindow);
        return;
    }
    MessageBeep(MB_ICONWARNING);
    MessageBoxW(m_parentWindow, UILANFaxRecipientList::LoadText(34600).c_str(),
                UILANFaxRecipientList::LoadText(34601).c_str(), MB_ICONWARNING);
}

void UILANFaxUserPreferencesMolecule::SavePersonalPhonebookPath() {
    // Read again, as the user may have picked another file since registerForNotifications filled
    // the member.
    m_featureServices->GetStringFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kPersonalPhonebookPath))
        .GetValue(m_personalPhonebookPath);
    DataCache cache(m_printerName, ZelorUtilities::ConvertPortNameToRegistryKey(m_printerPort), kPreferencesCacheSeed,
                    true);
    cache.SetCachedValue(u"ZFaxPersonalPhonebook", m_personalPhonebookPath, false);
}
