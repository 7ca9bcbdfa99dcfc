#pragma once
// The wizard: one modeless dialog that owns the pages, the field lists of
// the registration record and the page script's settings, and the command
// handler of every page element. It is the root of the element tree.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>

#include "platform/registry/WinRegistry.h"
#include "platform/system/WinTime.h"
#include "platform/afx/CDialog.h"
#include "registration/channels/DeploymentHosts.h"
#include "registration/record/FieldList.h"
#include "registration/script/LangCode.h"
#include "registration/script/WizardDebugLine.h"
#include "registration/elements/PmRegPage.h"
#include "registration/elements/PmWind.h"
#include "registration/elements/TextSubstitution.h"
#include "registration/record/RegFile.h"
#include "registration/record/SerialNumberSource.h"

class Displayer;
class PmCommandLineInfo;
class PmStrStream;
class StatusDialog;
class TapiHayes;
class RegScript;

// The wizard's own messages.
constexpr UINT kMessageLanguageCheck = 0x433;     // WM_USER + 51: AUTOLANGUAGE
constexpr UINT kMessageLanguageSelected = 1074;   // the "-Lng" element chose one
constexpr UINT kMessageAutoLanguage = 1075;

// Style bits of the WIND line.
constexpr unsigned kWindNoDataFile = 0x200;
constexpr unsigned kWindTopmost = 0x10000;
constexpr unsigned kWindStartHidden = 0x20000;
constexpr unsigned kWindClientRect = 0x400000;

class RegWind : public CDialog, public PmWind, public TextSubstitution {
public:
    static constexpr int kMaxPages = 20;
    static constexpr int kCommandBack = 2000;
    static constexpr int kCommandNext = 2001;

    // Reads tag, rectangle, style (hexadecimal) and caption from the WIND
    // line and makes the window from the template "BASE", hidden.
    explicit RegWind(PmStrStream& stream);
    ~RegWind() override;

    // The wizard at the root of the element's owner chain, or null.
    static RegWind* WizardOf(PmWind* element);

    // ---- The operations other parts and the server use -------------------------------
    // Flag 2 (the initial fill) skips elements of style 0x200, of 0x8000
    // unless the product matches, and those whose owner has 0x100.
    virtual void SetPageFieldValue(const FieldTag& tag, const WCHAR* value, int flags);
    virtual PmString PassThroughValue(const PmString&, const PmString& second) { return second; }
    // One manipulate record of size bytes (host order).
    virtual void ExecuteManipulate(const BYTE* record, size_t size);
    // Page-script lines from the server: the directives that read files or
    // the registry or move the data file are refused.
    virtual void RunScriptText(const PmString& text);
    virtual void ChangeLanguage(const LangCode& language);
    virtual void AddHeaders(const FieldList& list) { m_headers.Merge(list); }
    virtual void StepPage(int command);
    virtual void GoToFirstPage() { GoToPage(0); }
    virtual void ShowWizard(int page);
    PmString SubstituteText(const PmString& text, bool urlEncode) override;
    // buffer holds 1024 characters.
    virtual void SubstituteInPlace(WCHAR* buffer, bool urlEncode);
    virtual PmString LookupValue(const FieldTag& tag);
    virtual void CopySavedValueToUser(const FieldTag& tag);
    virtual void Quit(bool quit);
    virtual bool CheckReminder();
    // CheckReminder calls it when the reminder is due.
    virtual void OnReminderDue() {}
    virtual void OpenProductRegistryKey();
    virtual bool RunCommand(int command);
    virtual bool ApplySetting(const PmString&, const PmString&) { return true; }
    // Asks (update mode 1) or not (2) and runs the update dialog, once per
    // process; nothing in mode 0.
    virtual void OfferOnlineUpdate();
    // At the first page: the stored update's script replaces the built-in
    // one (throws RegWindLoadedUpdate to the parser once it was read).
    void LoadSavedUpdate();
    virtual void ClearField(const FieldTag& tag, bool alsoLists);
    virtual void SetNoSend(const FieldTag& tag, bool on);
    virtual void SetFieldEverywhere(const FieldTag& tag, const PmString& value);
    virtual void SetNamedValue(const PmString& name, const PmString& value) { m_namedValues[name] = value; }
    virtual PmString SubstituteAppValue(const PmString& name);
    virtual void Uninstall();
    virtual PmString GetRelaunchArguments() const { return m_relaunchArguments; }
    // True: close the wizard.
    virtual bool ConfirmCancel(bool fromButton);
    // The backup-method dialog (2150): true when the user chose to send by it.
    virtual bool OfferBackupMethod();
    // Command 819: the reminder scheduled REMINDDAYS ahead, status 'L'.
    void RemindLater();
    // The reminders of the substituted reminder link name removed.
    void CancelWizardReminders();
    virtual void SubstitutePageTexts();
    virtual bool LeavePage(int index);
    virtual void SwapPages(int mode, const PmString& firstTag, const PmString& secondTag);
    virtual void AddDefaultFields(FieldList& list, int flag);

    // The channels: true when the record was sent.
    virtual bool SendByModem(FieldList& list);
    // Whether the number is reached through the X.25 network: 8 digits or
    // more, not the service's direct number, not toll-free 1800 or 1888.
    bool NeedsX25Logon(const PmString& number) const;
    // The number dialled when "_CAL" is empty, and the direct number
    // (the deployment's at start).
    void SetModemNumbers(const PmString& defaultNumber, const PmString& directNumber);
    bool GetX25Flag() const { return m_x25 != 0; }
    virtual bool SendByEMail(bool quiet, bool withStatus);
    // Kind 1 the mail form, 0 the fax form.
    virtual bool PrintForm(int kind);
    virtual bool SendByXmlRpc();
    // The e-mail channel's RGWN 7 box, and its text file in the ANSI code
    // page ('?' for what the page lacks); false when the file could not be
    // created or written whole.
    void ShowMailNotSent();
    bool SaveMailText(const WCHAR* path, const std::u16string& text);
    // Run by the internet channel before sendRegistration and after the
    // associations; false fails the registration.
    virtual bool BeforeInternetSend(FieldList&) { return true; }
    virtual bool AfterInternetSend(FieldList&) { return true; }

    int HandleCommand(PmWind* source, int command, int parameter) override;

    // ---- Pages ---------------------------------------------------------------------------
    // Clamped to the pages; the new current index.
    int GoToPage(int index);
    void GoToPageNamed(const PmString& name);
    void GoToSuccessPage();
    bool CollectPage(bool check);
    // Kind 2 makes it the method page. A page past the twentieth is deleted.
    void AddPage(PmRegPage* page, int kind);
    void DestroyPages();
    // Sets or clears the required flag of the named constraint.
    void SetConstraintRequired(const WCHAR* name, bool on);
    void FillPage(const FieldList& list, bool initial);
    void ConditionalNext();
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetPreviousPage() const { return m_previousPage; }
    PmRegPage* GetPage(int index) const;
    PmRegPage* GetMethodPage() const { return m_methodPage; }

    // Only http and https addresses, shown without activation.
    void OpenUrl(const PmString& address);

    // ---- The start -----------------------------------------------------------------------
    bool PerformCommandLine(const PmCommandLineInfo& commandLine);
    void SetRelaunchArguments(const PmString& arguments) { m_relaunchArguments = arguments; }
    void SetParser(RegScript* parser) { m_parser = parser; }
    RegScript* GetParser() const { return m_parser; }

    // ---- The record ----------------------------------------------------------------------
    // Sends with the named method, or the ";MTH" choice when the name is
    // empty; records the outcome for the product. True when sent.
    bool Register(const PmString& method);
    // User, header and alternate lists, blanks filled, derived values and
    // the defaults added.
    void AssembleRecord(FieldList& list);
    void BuildProductPacket();
    const FieldList& GetProductPacket() const { return m_productPacket; }
    // The record the internet and e-mail channels send.
    void BuildSendList(FieldList& list);
    // list null: the record as BuildSendList makes it, without the header
    // list for a missing PROD.
    void WriteSendFields(PmStrStream& stream, unsigned flags, WCHAR separator, const FieldList* list);
    void FillBlankValues(FieldList& list) const;
    void AddDerivedValues(FieldList& list);
    // "RegStatus" of the product key and the wizard's letter; an 'F' does
    // not replace an 'L'.
    void RecordStatus(BYTE letter);
    PmString MakeThankYouToken() const;
    void OpenThankYouPages();
    void HandleServerCommand(const PmString& command, const PmString& text);
    // 0 user, 1 header, 2 saved, 3 alternate, 4 blank, 5 external; others the user list.
    FieldList& GetListByNumber(int number);
    FieldList& GetDerivedFields() { return m_derived; }
    const FieldList& GetNoSendList() const { return m_noSend; }
    // 'U', 'P', 'H' or 'B'; other letters set nothing.
    void SetFieldOfKind(char kind, const FieldTag& tag, const PmString& value);
    void SetDefaultHeaders();
    void RecordInstallType();
    // null: just SRNM.
    void StorePrivateFields(const WCHAR* listName);
    FieldList& GetProductFields() { return *m_productFields; }
    void AddSavedField(const Field& field) { m_saved.SetField(field); }
    void SubstituteListItems(const PmString& listName);

    // ---- Settings ------------------------------------------------------------------------
    // Also the method page's next link.
    void SetWebRegSite(const PmString& address);
    void SetMailOptions(const PmString& flags, const PmString& recipient);
    void SetPhones(const PmString& phones) { m_phones = phones; }
    void SetIpRedirect(const PmString& address) { m_ipRedirect = address; }
    void SetRpcRedirect(const PmString& address) { m_rpcRedirect = address; }
    void SetFtpRedirect(const PmString& address) { m_ftpRedirect = address; }
    void SetOutputOrder(const FieldList& order) { m_outputOrder = std::make_unique<FieldList>(order); }
    void SetCleanupFlags(const PmString& letters);
    void SetUpdateMode(WCHAR letter);
    void SetStartPages(int normal, int reminder, int external);
    void SetReminderLinkName(const PmString& name) { m_reminderLinkName = name; }
    void SetReminderDays(int days) { m_remindDays = days; }
    void SetRegistryKeyTag(const FieldTag& tag) { m_registryKeyTag = tag; }
    void SetSuccessPage(const FieldTag& tag) { m_successPage = tag; }
    void SetDefaultCancelCommand(int command) { m_defaultCancelCommand = command; }
    void SetCancelTemplate(int id) { m_cancelTemplate = id; }
    void SetTokenSettings(int length, const PmString& tags) {
        m_tokenLength = length;
        m_tokenTags = tags;
    }
    void SetTokenKey(const PmString& key) { m_tokenKey = key; }
    void SetBackupMethod(const PmString& method) { m_backupMethod = method; }
    void SetExternalStart(bool on) { m_externalStart = on ? 1 : 0; }
    void SetStartedForReminder(int on) { m_startedForReminder = on; }
    void SetCheckOnForward(bool on) { m_checkOnForward = on ? 1 : 0; }
    // SERNUMCREATE: the tag that receives the serial number.
    void SetSerialTarget(const FieldTag& tag) {
        m_serialTarget = tag;
        m_hasSerialTarget = 1;
    }
    // With a one-character "snCR" header: the number remembered for the
    // product, or a new one from the serial-number headers.
    void CreateSerialNumber();
    SerialNumberSource& GetSerialSource() { return m_serial; }
    bool IsSerialSourceActive() const { return m_serialActive != 0; }
    // ---- The data file -------------------------------------------------------------------
    // Without style 0x200: a new data file object for the data file name,
    // read, its general list merged into the saved values; with it the
    // saved values are emptied.
    void OpenDataFile();
    // PREFFILE: the saved values emptied, the name taken, the file opened.
    void UseDataFile(const PmString& name);
    const PmString& GetDataFileName() const { return m_dataFileName; }
    RegFile* GetDataFile() const { return m_dataFile.get(); }
    // The data file's list of the header list's MFGR and PROD becomes the
    // product fields.
    void OpenProductFields();

    // Once per run: the language-check message was asked for.
    bool TakeAutoLanguage();

    unsigned GetWindStyle() const { return m_windStyle; }
    unsigned GetCleanupFlags() const { return m_cleanupFlags; }
    int GetUpdateMode() const { return m_updateMode; }
    const PmString& GetReminderLinkName() const { return m_reminderLinkName; }
    const PmString& GetMailRecipient() const { return m_mailRecipient; }
    // Replaces the recipient, also with an empty text (SETMAIL keeps it then).
    void SetMailRecipient(const PmString& recipient) { m_mailRecipient = recipient; }
    // The saved-file message: the pattern's "%%s" is the path, its "%s" the
    // recipient, "%%" a percent sign; neither value is read as a format.
    static PmString MailSavedMessage(const PmString& pattern, const PmString& path, const PmString& recipient);
    bool GetTryMapi() const { return m_tryMapi != 0; }
    int GetExternalStart() const { return m_externalStart; }
    int GetStartPage(int which) const { return m_startPages[which]; }
    BYTE GetPageChangedByServer() const { return m_pageChangedByServer; }
    BYTE GetQuitAfterCommand() const { return m_quitAfterCommand; }
    void SetQuitAfterCommand(BYTE on) { m_quitAfterCommand = on; }
    BYTE GetStatusLetter() const { return m_statusLetter; }
    void SetStatusLetter(BYTE letter) { m_statusLetter = letter; }
    HKEY GetProductKey() const { return m_productKey; }
    const PmString& GetProductKeyPath() const { return m_productKeyPath; }
    const std::map<PmString, PmString>& GetNamedValues() const { return m_namedValues; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnCommandMessage(WPARAM, LPARAM);
    LRESULT OnLeftButton(WPARAM, LPARAM) { return 0; }
    LRESULT OnLanguageSelected(WPARAM, LPARAM);
    LRESULT OnAutoLanguage(WPARAM, LPARAM);
    LRESULT OnSettingsChanged(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    LRESULT OnCloseMessage(WPARAM, LPARAM);
    void OnCancel() override;
    void OnOK() override {}

private:
    void OnFirstPage();
    bool CollectElement(PmWind* element, FieldList& list, bool check);
    void SubstituteElementTexts(PmWind* element);
    int FindPageNamed(const PmString& name) const;
    void MoveBy(int delta) { GoToPage(m_currentPage + delta); }
    void QuitAfterCommand();
    void CloseWizard();
    // False when the entries could not be kept (the data file's error says why).
    bool SaveDataFile();
    // Once per run, after a registration attempt: the user hears that the
    // entries could not be kept for the next run, and why.
    void TellDataNotKept();
    // Once per run: the number under the serial target in the header and
    // user lists.
    void StorePendingSerialNumber();
    // A failure raised during a modem call: the texts, the event, the line
    // hung up and the port closed.
    void FailModemExchange(StatusDialog& status, Displayer* sink, TapiHayes& device);

    unsigned m_windStyle = 0;
    PmRegPage* m_pages[kMaxPages] = {};
    int m_pageCount = 0;
    int m_currentPage = -1;
    int m_previousPage = -1;
    FieldList m_user;
    FieldList m_saved;
    FieldList m_headers;
    FieldList m_alternate;
    FieldList m_blank;
    FieldList m_external;
    FieldList m_derived;
    FieldList m_noSend;
    // The data file's list of this product; the wizard's own without a file.
    FieldList m_ownProductFields;
    FieldList* m_productFields = &m_ownProductFields;
    std::unique_ptr<RegFile> m_dataFile;
    bool m_toldDataNotKept = false;
    BYTE m_checkOnForward = 1;
    BYTE m_pageChangedByServer = 0;
    BYTE m_serverAnswered = 0;
    BYTE m_quitAfterCommand = 0;
    BYTE m_productMatches = 0;
    BYTE m_tryMapi = 1;
    BYTE m_statusLetter = 0;
    BYTE m_autoLanguageAsked = 0;
    BYTE m_autoLanguageDone = 0;
    PmString m_dataFileName;
    PmString m_webRegSite;
    PmRegPage* m_methodPage = nullptr;
    int m_cancelTemplate = 0;
    int m_externalStart = 0;
    int m_startPages[3] = {};
    PmString m_phones;
    FieldTag m_successPage;
    PmString m_ftpRedirect;
    int m_defaultCancelCommand = 0;
    PmString m_relaunchArguments;
    unsigned m_cleanupFlags = 0;
    PmString m_ipRedirect;
    PmString m_rpcRedirect;
    PmString m_tokenTags;
    int m_tokenLength = 0;
    PmString m_tokenKey;
    PmString m_mailRecipient;
    PmString m_reminderLinkName;
    FieldTag m_registryKeyTag;
    int m_remindDays = 14;
    int m_updateMode = 0;
    BYTE m_updateLoaded = 0;
    int m_startedForReminder = 0;
    std::unique_ptr<FieldList> m_outputOrder;
    HBITMAP m_background = nullptr;
    unsigned m_backgroundStyle = 0;
    std::optional<COLORREF> m_colour;
    std::map<PmString, PmString> m_namedValues;
    PmString m_backupMethod;
    RegScript* m_parser = nullptr;
    HKEY m_productKey = nullptr;
    PmString m_productKeyPath;
    SerialNumberSource m_serial;
    FieldTag m_serialTarget;
    BYTE m_hasSerialTarget = 0;
    BYTE m_serialActive = 0;
    BYTE m_serialPending = 1;
    BYTE m_goToSuccessPage = 0;
    FieldList m_productPacket;
    PmString m_scriptThankYouHost;
    PmString m_defaultModemNumber = DeployedModemNumber();
    PmString m_directModemNumber = DeployedDirectModemNumber();
    BYTE m_x25 = 0;
};

// The wizard the application makes.
class ZelorRegWind : public RegWind {
public:
    explicit ZelorRegWind(PmStrStream& stream) : RegWind(stream) {}
    // The country-dependent opt-ins and postcode as the service expects them.
    void AddDefaultFields(FieldList& list, int flag) override;
};

// ---- Substitution helpers --------------------------------------------------------------
// Replaces old by new from left to right; the count.
int ReplaceAll(PmString& text, const PmString& oldText, const PmString& newText);
// UTF-8 bytes: letters and digits kept, every other byte "%XX".
PmString UrlEncode(const PmString& text);
// The manipulate command's index 0-22, or 9999.
int LookupManipulateCommand(const char* name);
// The local time the application values read (tests set one); null
// restores the system's.
using WizardClock = bool (*)(SYSTEMTIME*);
void SetWizardClock(WizardClock clock);
bool WizardLocalTime(SYSTEMTIME* out);
