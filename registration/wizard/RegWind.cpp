#include "registration/wizard/RegWind.h"

#include <algorithm>
#include <string>

#include "platform/gdi/WinBitmapResource.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/system/WinLocale.h"
#include "platform/gdi/WinPaint.h"
#include "platform/shell/WinShell.h"
#include "platform/system/WinString.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/afx/CWinApp.h"
#include "registration/probes/AccessibilitySettings.h"
#include "registration/wizard/AttachmentKeeper.h"
#include "registration/elements/Constraint.h"
#include "registration/wizard/MethodPage.h"
#include "registration/elements/PageBackground.h"
#include "registration/wizard/PmCommandLineInfo.h"
#include "registration/record/PmPrefFile.h"
#include "registration/elements/PmControl.h"
#include "registration/elements/PmPushButton.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/RegScript.h"
#include "registration/script/ScriptReader.h"

void RegisterDialogTemplatesRegistration(HINSTANCE module);

BEGIN_MESSAGE_MAP(RegWind, CDialog)
ON_MESSAGE(WM_COMMAND, OnCommandMessage)
ON_MESSAGE(WM_CLOSE, OnCloseMessage)
ON_MESSAGE(WM_LBUTTONDOWN, OnLeftButton)
ON_MESSAGE(kMessageLanguageSelected, OnLanguageSelected)
ON_MESSAGE(kMessageAutoLanguage, OnAutoLanguage)
ON_MESSAGE(WM_SETTINGCHANGE, OnSettingsChanged)
ON_MESSAGE(WM_SYSCOLORCHANGE, OnSettingsChanged)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
END_MESSAGE_MAP()

namespace {

constexpr int kValueCapacity = 256;

void DetachElementTree(PmWind* element) {
    if (element == nullptr) return;
    element->DetachAll();
    for (int i = 0; i < element->GetChildCount(); ++i) DetachElementTree(element->GetChild(i));
}

void RegisterWizardTemplatesOnce() {
    static HINSTANCE registered = reinterpret_cast<HINSTANCE>(-1);
    const HINSTANCE module = AfxGetResourceHandle();
    if (module == registered) return;
    RegisterDialogTemplatesRegistration(module);
    registered = module;
}

PmString TagText(const FieldTag& tag) {
    WCHAR text[5];
    tag.ToWide(text);
    return PmString(text);
}

bool IsDecimal(const PmString& text) {
    if (text.IsEmpty()) return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text.GetAt(i) < u'0' || text.GetAt(i) > u'9') return false;
    return true;
}

bool IsWebAddress(const PmString& address) {
    PmString lower = address;
    lower.MakeLower();
    return lower.Find(u"http://") == 0 || lower.Find(u"https://") == 0;
}

}  // namespace

RegWind::RegWind(PmStrStream& stream) : PmWind() {
    m_dataFileName = u"Tamrel.dat";
    m_mailRecipient = KQ_DEPLOYMENT_MAIL_RECIPIENT;
    m_registryKeyTag.AssignNarrow("PRNM");
    m_reminderLinkName = u"<PRNM> Registration";
    SetTag(ReadTag(stream));
    long left = 0, top = 0, width = 0, height = 0, style = 0;
    ReadNumber(stream, left);
    ReadNumber(stream, top);
    ReadNumber(stream, width);
    ReadNumber(stream, height);
    ReadNumber(stream, style, true);
    m_windStyle = static_cast<unsigned>(style);
    PmString caption = ReadTextArg(stream);
    if (caption.GetLength() > 100) caption = caption.Left(100);

    OpenDataFile();

    RegisterWizardTemplatesOnce();
    if (!Create(u"BASE", nullptr)) return;
    SetWindow(this);
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    RECT rect{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + static_cast<short>(width)),
              static_cast<LONG>(top + static_cast<short>(height))};
    if (m_windStyle & kWindClientRect) {
        RECT window{}, client{};
        GetWindowRect(m_hWnd, &window);
        GetClientRect(m_hWnd, &client);
        rect.right += (window.right - window.left) - client.right;
        rect.bottom += (window.bottom - window.top) - client.bottom;
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    SetWindowPos(m_hWnd, nullptr, (screenWidth - w) / 2, (screenHeight - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);

    const PageBackground& inForce = PageBackgroundInForce();
    if (!inForce.bitmapName.IsEmpty()) {
        m_background = LoadBitmapW(AfxGetResourceHandle(), inForce.bitmapName.c_str());
        m_backgroundStyle = inForce.style;
    }
    m_colour = inForce.colour;
    SetWindowTextW(m_hWnd, caption.c_str());
    if (m_windStyle & kWindTopmost) SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

RegWind::~RegWind() {
    StorePrivateFields(u"privatePrefFields");
    SaveDataFile();
    DestroyPages();
    if (m_productKey != nullptr) RegCloseKey(m_productKey);
    if (m_background != nullptr) DeleteObject(m_background);
    if (m_hWnd != nullptr) DestroyWindow();
}

RegWind* RegWind::WizardOf(PmWind* element) { return dynamic_cast<RegWind*>(PmWind::FindRoot(element)); }

PmRegPage* RegWind::GetPage(int index) const {
    return index >= 0 && index < m_pageCount ? m_pages[index] : nullptr;
}

// ---- Pages -------------------------------------------------------------------------------

void RegWind::AddPage(PmRegPage* page, int kind) {
    if (page == nullptr) return;
    if (m_pageCount >= kMaxPages) {
        WizardDebugLine(u"RegWind: a page past the twentieth is not added");
        delete page;
        return;
    }
    m_pages[m_pageCount++] = page;
    if (kind == 2) m_methodPage = page;
    if (m_pageCount == 1)
        OnFirstPage();
    else
        page->Show(false);
}

void RegWind::OnFirstPage() {
    OpenProductFields();
    CreateSerialNumber();
    // A page-script update saved by an earlier online update.
    LoadSavedUpdate();
}

void RegWind::CreateSerialNumber() {
    const PmString mode = m_headers.GetValue(FieldTag("snCR"));
    if (mode.GetLength() != 1) {
        m_serialActive = 0;
        return;
    }
    m_serialActive = 1;
    const FieldTag serial("SRNM");
    const PmString remembered = mode.GetAt(0) != u't' ? m_productFields->GetValue(serial) : PmString();
    if (remembered.GetLength() > 1) {
        m_serial.SetNumber(remembered);
    } else {
        m_serial.SetMode(mode.GetAt(0));
        m_serial.SetAffixes(m_headers.GetValue(FieldTag("snPR")), m_headers.GetValue(FieldTag("snSF")));
        m_serial.SetLocation(m_headers.GetValue(FieldTag("snFL")));
    }
    const PmString number = m_serial.GetNumber();
    m_user.SetValue(serial, number);
    m_productFields->SetValue(serial, number);
}

void RegWind::StorePendingSerialNumber() {
    if (m_serialPending == 0 || m_serialActive == 0) return;
    const PmString number = m_serial.GetNumber();
    if (m_hasSerialTarget != 0) {
        m_headers.SetValue(m_serialTarget, number);
        m_user.SetValue(m_serialTarget, number);
    }
    m_serialPending = 0;
}

void RegWind::SetConstraintRequired(const WCHAR* name, bool on) {
    if (Constraint* constraint = FindConstraint(name))
    {
        const uint32_t required = kConstraintRequired;
        constraint->ChangeFlags(on ? required : 0u, on ? 0u : required);
    }
}

void RegWind::DestroyPages() {
    DetachAll();
    for (int i = m_pageCount - 1; i >= 0; --i) {
        delete m_pages[i];
        m_pages[i] = nullptr;
    }
    m_pageCount = 0;
    m_currentPage = -1;
    m_serverAnswered = 0;
    m_methodPage = nullptr;
    m_cancelTemplate = 0;
    m_serialActive = 0;
    m_derived.RemoveAll();
    DeleteAllConstraints();
    // Elements made outside a page stay; they let go of the attachments
    // before these go.
    for (int i = 0; i < GetChildCount(); ++i) DetachElementTree(GetChild(i));
    AttachmentKeeper::Get().DeleteAll();
}

int RegWind::FindPageNamed(const PmString& name) const {
    FieldTag wanted;
    wanted.AssignWide(name.c_str());
    for (int i = 0; i < m_pageCount; ++i) {
        FieldTag tag;
        m_pages[i]->GetTag(&tag);
        if (name.GetLength() >= 4 && tag == wanted) return i;
        if (name.GetLength() < 4 && TagText(tag) == name) return i;
    }
    return -1;
}

void RegWind::FillPage(const FieldList& list, bool initial) {
    for (int i = 1; i <= list.GetCount(); ++i) {
        const Field* field = list.GetAt(i);
        if (field->GetTag().CharAt(0) == '-') continue;
        SetPageFieldValue(field->GetTag(), field->c_str(), initial ? 2 : 0);
    }
}

void RegWind::SetPageFieldValue(const FieldTag& tag, const WCHAR* value, int flags) {
    PmRegPage* page = GetPage(m_currentPage);
    if (page == nullptr) return;
    PmWind* element = page->FindByTag(tag);
    if (element == nullptr) return;
    if (flags & 2) {
        const unsigned style = element->GetStyle();
        if (style & 0x200) return;
        if ((style & 0x8000) && !m_productMatches) return;
        if (element->GetOwner() != nullptr && (element->GetOwner()->GetStyle() & 0x100)) return;
    }
    element->SetValue(value);
}

bool RegWind::CollectElement(PmWind* element, FieldList& list, bool check) {
    FieldTag tag;
    element->GetTag(&tag);
    if (PmStringTable* names = FindStringTable(FieldTag("FLDN"), FieldTag("ENGL"))) {
        const PmString prefix = TagText(tag) + PmString(u":");
        for (int i = 0; i < names->GetCount(); ++i) {
            const PmString* entry = names->GetAt(i);
            if (entry != nullptr && entry->Find(prefix.c_str()) == 0) {
                element->SetName(entry->Mid(prefix.GetLength()).c_str());
                break;
            }
        }
    }
    if (check && m_noSend.Find(tag) == nullptr && !element->Validate()) {
        if (!(ValidationQuiet() & 2)) element->SelectText(0, 32767);
        return false;
    }
    if (tag.CharAt(0) != '-') {
        WCHAR value[kValueCapacity] = {};
        WCHAR secondBuffer[kValueCapacity] = {};
        WCHAR* second = secondBuffer;
        element->GetValueAndSecond(value, kValueCapacity, &second, kValueCapacity);
        list.SetValue(tag, PmString(value));
        if (second != nullptr) m_alternate.SetValue(tag, PmString(second));
    }
    if (element->GetStyle() & 0x100) return true;
    for (int i = 0; i < element->GetChildCount(); ++i)
        if (!CollectElement(element->GetChild(i), list, check)) return false;
    return true;
}

bool RegWind::CollectPage(bool check) {
    PmRegPage* page = GetPage(m_currentPage);
    if (page == nullptr) return false;
    FieldList collected;
    const PmErrorHandler& handler = page->GetErrorHandler();
    const int quiet = ValidationQuiet();
    if (handler.IsSet()) ValidationQuiet() = 1;
    const bool collectedAll = CollectElement(page, collected, check);
    ValidationQuiet() = quiet;
    if (collectedAll) {
        m_user.Merge(collected);
        if (!page->IsNotYetShown()) m_saved.Merge(m_user);
        return true;
    }
    if (!handler.IsSet()) return false;
    const BYTE checkOnForward = m_checkOnForward;
    m_checkOnForward = 0;
    WCHAR header[kValueCapacity] = {};
    if (PmWind* text = FindByTag(FieldTag("-HDR"))) text->GetValue(header, kValueCapacity);
    m_previousPage = m_currentPage;
    GoToPageNamed(TagText(handler.GetTag()));
    SetPageFieldValue(FieldTag("-HDR"), header, 0);
    m_checkOnForward = checkOnForward;
    return false;
}

bool RegWind::LeavePage(int index) {
    m_previousPage = m_currentPage;
    if (PmRegPage* page = GetPage(index))
        for (int i = 0; i < page->GetChildCount(); ++i) page->GetChild(i)->OnPageLeft();
    return true;
}

int RegWind::GoToPage(int index) {
    if (m_pageCount == 0) return m_currentPage;
    if (index < 0) index = 0;
    if (index > m_pageCount - 1) index = m_pageCount - 1;
    if (index == m_currentPage) return m_currentPage;
    if (auto* methodPage = dynamic_cast<MethodPage*>(m_methodPage);
        methodPage != nullptr && GetPage(m_currentPage) == m_methodPage) {
        PmString method;
        methodPage->GetMethod(&method);
        m_user.SetValue(FieldTag(";MTH"), method);
    }
    if (PmRegPage* old = GetPage(m_currentPage)) {
        if (!CollectPage(m_checkOnForward && m_currentPage < index)) return m_currentPage;
        // A failed check may have moved to the error page.
        if (GetPage(m_currentPage) != old) return m_currentPage;
        if (!LeavePage(m_currentPage)) return m_currentPage;
        old->Show(false);
        // The area the old page uncovered is painted now, not over the new one.
        if (m_hWnd != nullptr) UpdateWindow(m_hWnd);
        old->PerformEvent(kEventPageLeft);
    }
    m_currentPage = index;
    PmRegPage* page = m_pages[index];
    const bool notYetShown = page->IsNotYetShown();
    FillPage(m_saved, notYetShown);
    FillPage(m_headers, notYetShown);
    page->SetShownOnce();
    SubstitutePageTexts();
    page->Show(true);
    WCHAR caption[101] = {};
    page->GetText(caption, 101);
    if (caption[0] != 0) SetWindowTextW(m_hWnd, caption);
    if (PmWind* button = page->GetDefaultButton(); button != nullptr && button->GetHwnd() != nullptr)
        SendMessageW(m_hWnd, DM_SETDEFID, static_cast<WPARAM>(button->GetControlId()), 0);
    page->Activate();
    page->PerformEvent(kEventShown);
    return m_currentPage;
}

void RegWind::GoToPageNamed(const PmString& name) {
    const int index = FindPageNamed(name);
    if (index >= 0) GoToPage(index);
}

void RegWind::GoToSuccessPage() {
    const PmString name = TagText(m_successPage);
    if (name == u"QUIT") {
        Quit(true);
        return;
    }
    const int index = name.GetAt(0) == u'?' ? -1 : FindPageNamed(name);
    GoToPage(index >= 0 ? index : m_pageCount - 1);
}

void RegWind::SubstitutePageTexts() {
    if (PmRegPage* page = GetPage(m_currentPage)) SubstituteElementTexts(page);
}

void RegWind::SubstituteElementTexts(PmWind* element) {
    const unsigned style = element->GetStyle();
    if ((style & kStyleKeepsTemplate) && element->GetTextTemplate() != nullptr)
        element->SetText(SubstituteText(*element->GetTextTemplate(), false).c_str());
    if (style & 0x100) return;
    for (int i = 0; i < element->GetChildCount(); ++i) SubstituteElementTexts(element->GetChild(i));
}

void RegWind::ConditionalNext() {
    PmRegPage* page = GetPage(m_currentPage);
    if (page == nullptr || page->GetExtraLines().GetCount() == 0) return;
    PmString* rule = nullptr;
    page->GetExtraLines().GetAt(0, &rule);
    PmStrStream line(rule->str());
    const PmString word = ReadWord(line);
    const FieldTag tag = ReadTag(line);
    long ifSet = 0, otherwise = 0;
    ReadNumber(line, ifSet);
    ReadNumber(line, otherwise);
    if (word != u"NXTC") return;
    PmWind* element = page->FindByTag(tag);
    if (element == nullptr) return;
    WCHAR value[kValueCapacity] = {};
    element->GetValue(value, kValueCapacity);
    const bool set = value[0] != 0 && value[0] != u'0';
    GoToPage(static_cast<int>(set ? ifSet : otherwise));
}

void RegWind::StepPage(int command) {
    if (command == 2012) HandleCommand(this, kCommandBack, 0);
    else if (command == 2013) HandleCommand(this, kCommandNext, 0);
}

// ---- The start ---------------------------------------------------------------------------

void RegWind::ShowWizard(int page) {
    int start = m_startPages[0];
    if (m_startedForReminder && m_startPages[1] != 0) start = m_startPages[1];
    if (m_externalStart && m_startPages[2] != 0) start = m_startPages[2];
    if (page > 0) start = page;
    PerformEvent(kEventShown);
    const BYTE checkOnForward = m_checkOnForward;
    m_checkOnForward = 0;
    GoToPage(start);
    m_checkOnForward = checkOnForward;
    if (!(m_windStyle & kWindStartHidden) && m_hWnd != nullptr) ShowWindow(SW_SHOW);
    OfferOnlineUpdate();
}

bool RegWind::PerformCommandLine(const PmCommandLineInfo& commandLine) {
    OpenProductRegistryKey();
    std::map<PmString, PmString> options;
    commandLine.GetOptions(options);
    for (const auto& option : options)
        if (!ApplySetting(option.first, option.second)) return false;
    std::vector<int> commands;
    commandLine.GetCommands(commands);
    if (commands.empty()) return RunCommand(-1);
    for (int command : commands)
        if (!RunCommand(command)) return false;
    return true;
}

bool RegWind::RunCommand(int command) {
    OpenProductRegistryKey();
    if (command == PmCommandLineInfo::kRemind) {
        m_startedForReminder = 1;
        return CheckReminder();
    }
    if (command == PmCommandLineInfo::kUninstall) {
        Uninstall();
        return false;
    }
    return true;
}

void RegWind::OpenProductRegistryKey() {
    const PmString keyValue = LookupValue(m_registryKeyTag);
    if (keyValue.IsEmpty()) return;
    PmString path(kRegAppRegistryKey);
    for (const WCHAR* tag : {u"MFGR", u"PROD"}) {
        FieldTag field;
        field.AssignWide(tag);
        PmString code = m_headers.GetValue(field);
        FieldTag asTag;
        asTag.AssignWide(code.c_str());
        path += PmString(u"\\") + (code.GetLength() >= 4 ? TagText(asTag) : code);
    }
    path += PmString(u"\\") + keyValue + PmString(u"\\") + LookupValue(FieldTag("VERS"));
    if (m_productKey != nullptr) RegCloseKey(m_productKey);
    m_productKey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_productKey,
                        nullptr) != ERROR_SUCCESS)
        m_productKey = nullptr;
    m_productKeyPath = path;
}

// ---- Values ------------------------------------------------------------------------------

PmString RegWind::LookupValue(const FieldTag& tag) {
    CollectPage(false);
    if (const Field* field = m_alternate.Find(tag)) return *field;
    if (const Field* field = m_headers.Find(tag)) return *field;
    if (const Field* field = m_user.Find(tag)) return *field;
    return PmString();
}

void RegWind::CopySavedValueToUser(const FieldTag& tag) {
    if (LookupValue(tag).IsEmpty()) {
        if (const Field* saved = m_saved.Find(tag)) m_user.SetValue(tag, *saved);
    }
}

FieldList& RegWind::GetListByNumber(int number) {
    switch (number) {
    case 1: return m_headers;
    case 2: return m_saved;
    case 3: return m_alternate;
    case 4: return m_blank;
    case 5: return m_external;
    case 6: return m_derived;
    default: return m_user;
    }
}

void RegWind::SetFieldOfKind(char kind, const FieldTag& tag, const PmString& value) {
    switch (kind) {
    case 'U': m_user.SetValue(tag, value); break;
    case 'P': m_saved.SetValue(tag, value); break;
    case 'H': m_headers.SetValue(tag, value); break;
    case 'B': m_blank.SetValue(tag, value); break;
    default: break;
    }
}

void RegWind::ClearField(const FieldTag& tag, bool alsoLists) {
    if (PmWind* element = FindByTag(tag)) element->Clear();
    if (!alsoLists) return;
    m_user.Remove(tag);
    m_saved.Remove(tag);
    m_headers.Remove(tag);
    m_alternate.Remove(tag);
}

void RegWind::SetNoSend(const FieldTag& tag, bool on) {
    if (on)
        m_noSend.SetValue(tag, PmString(u"1"));
    else
        m_noSend.Remove(tag);
}

void RegWind::SetFieldEverywhere(const FieldTag& tag, const PmString& value) {
    for (FieldList* list : {&m_user, &m_saved, &m_headers})
        if (list->Find(tag) != nullptr) list->SetValue(tag, value);
}

void RegWind::AddDefaultFields(FieldList& list, int) {
    for (int i = 1; i <= m_noSend.GetCount(); ++i) list.Remove(m_noSend.GetAt(i)->GetTag());
}

namespace {

enum class CountryGroup { Europe, NorthAmerica, Other };

CountryGroup GroupOfCountry(const PmString& country) {
    static const WCHAR* const kEurope[] = {u"NL", u"UK", u"IE", u"FR", u"ES", u"PT", u"PL", u"DE", u"AT", u"CH", u"BE",
                                          u"LU", u"IT", u"GR", u"CY", u"NO", u"FI", u"DK", u"SZ", u"CZ", u"EE", u"HU",
                                          u"LV", u"LT", u"MT", u"PO", u"SK", u"SI", u"BG", u"RO", u"TR"};
    for (const WCHAR* code : kEurope)
        if (country.Compare(code) == 0) return CountryGroup::Europe;
    if (country.Compare(u"US") == 0 || country.Compare(u"CA") == 0) return CountryGroup::NorthAmerica;
    return CountryGroup::Other;
}

}  // namespace

void ZelorRegWind::AddDefaultFields(FieldList& list, int flag) {
    RegWind::AddDefaultFields(list, flag);
    const FieldTag related("YSNL"), maker("NEML"), postcode("ZIPC"), europeanMail("NEUE");
    if (list.GetValue(related).Compare(u"Y") != 0) list.SetValue(related, PmString(u"N"));
    const PmString country = list.GetValue(FieldTag("CTRY"));
    switch (GroupOfCountry(country)) {
    case CountryGroup::Europe:
        list.SetValue(maker, list.GetValue(FieldTag("_NME")));
        list.SetValue(postcode, list.GetValue(FieldTag("_OZP")));
        list.Remove(related);
        break;
    case CountryGroup::NorthAmerica:
        list.SetValue(maker, PmString(list.GetValue(FieldTag("_NMY")).Compare(u"Y") == 0 ? u"Y" : u"N"));
        if (country.Compare(u"US") == 0)
            list.SetValue(postcode, list.GetValue(FieldTag("_ZPC")) + list.GetValue(FieldTag("_ZP4")));
        else
            list.SetValue(postcode, list.GetValue(FieldTag("_CZP")));
        list.Remove(europeanMail);
        break;
    case CountryGroup::Other:
        list.SetValue(maker, PmString(list.GetValue(FieldTag("_NMN")).Compare(u"N") == 0 ? u"N" : u"Y"));
        list.SetValue(postcode, list.GetValue(FieldTag("_OZP")));
        list.Remove(europeanMail);
        break;
    }
}

void RegWind::SubstituteListItems(const PmString& listName) {
    PmStringList* list = m_parser != nullptr ? m_parser->FindList(listName) : nullptr;
    if (list == nullptr) return;
    for (int i = 0; i < list->GetCount(); ++i) {
        PmString item = list->GetAt(i)->Left(511);
        list->SetAt(i, SubstituteText(item, false).c_str());
    }
}

void RegWind::RecordInstallType() {
    const PmString type = m_headers.GetValue(FieldTag("itcd"));
    if (type.IsEmpty()) return;
    const WCHAR letter = type.GetAt(0);
    const FieldTag registered("rgit");
    if (const Field* field = m_productFields->Find(registered)) {
        if (field->Find(letter) >= 0) return;
        m_productFields->SetValue(registered, *field + PmString(letter));
    } else {
        m_productFields->SetValue(registered, type);
    }
}

void RegWind::StorePrivateFields(const WCHAR* listName) {
    const PmString name = m_headers.GetValue(FieldTag("pvPR"));
    if (name.IsEmpty()) return;
    FieldList fields;
    const PmStringList* tags =
        listName != nullptr && m_parser != nullptr ? m_parser->FindList(PmString(listName)) : nullptr;
    if (tags == nullptr) {
        if (const Field* serial = m_user.Find(FieldTag("SRNM"))) fields.SetField(*serial);
    } else {
        for (int i = 0; i < tags->GetCount(); ++i) {
            FieldTag tag;
            if (const PmString* text = tags->GetAt(i)) tag.AssignWide(text->c_str());
            if (const Field* field = m_user.Find(tag)) fields.SetField(*field);
        }
    }
    PmPrefFile file(name, true);
    file.WriteFields(fields);
}

void RegWind::OpenDataFile() {
    if (m_windStyle & kWindNoDataFile) {
        m_saved.RemoveAll();
        return;
    }
    m_productFields = &m_ownProductFields;
    m_dataFile = std::make_unique<RegFile>(m_dataFileName);
    m_dataFile->Load();
    m_saved.Merge(m_dataFile->GetFields());
    if (m_pageCount > 0) OpenProductFields();
}

void RegWind::UseDataFile(const PmString& name) {
    m_saved.RemoveAll();
    m_dataFileName = name;
    OpenDataFile();
}

void RegWind::OpenProductFields() {
    if (!m_dataFile) {
        m_productMatches = 0;
        return;
    }
    FieldTag manufacturer, product;
    manufacturer.AssignWide(m_headers.GetValue(FieldTag("MFGR")).c_str());
    product.AssignWide(m_headers.GetValue(FieldTag("PROD")).c_str());
    m_productFields = &m_dataFile->FindProductList(manufacturer, product);
    m_productMatches = m_dataFile->ProductMatches() ? 1 : 0;
}

bool RegWind::SaveDataFile() {
    if ((m_windStyle & kWindNoDataFile) || !m_dataFile) return true;
    m_dataFile->MergeFields(m_saved);
    m_dataFile->MergeProductFields(m_headers);
    return m_dataFile->Save();
}

void RegWind::TellDataNotKept() {
    if (m_toldDataNotKept || !m_dataFile) return;
    m_toldDataNotKept = true;
    // The system's text on one line.
    std::u16string reason = FormatSystemMessage(m_dataFile->GetSaveError()).str();
    reason.erase(std::remove_if(reason.begin(), reason.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }),
                 reason.end());
    PmString text(u"Your entries could not be kept for the next time: ");
    text += reason.c_str();
    const PmString path = m_dataFile->GetFilePath();
    if (!path.IsEmpty()) text += PmString(u" (") + path + u")";
    MessageBoxW(m_hWnd, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
}

// ---- Settings ----------------------------------------------------------------------------

void RegWind::SetMailOptions(const PmString& flags, const PmString& recipient) {
    if (flags.Find(u'N') >= 0) m_tryMapi = 0;
    if (!recipient.IsEmpty()) m_mailRecipient = recipient;
}

void RegWind::SetCleanupFlags(const PmString& letters) {
    m_cleanupFlags = 0;
    for (int i = 0; i < letters.GetLength(); ++i) {
        switch (letters.GetAt(i)) {
        case u'S': m_cleanupFlags += 1; break;
        case u'N': m_cleanupFlags += 2; break;
        case u'R': m_cleanupFlags += 4; break;
        case u'P': m_cleanupFlags += 8; break;
        case u'D': m_cleanupFlags += 16; break;
        default: break;
        }
    }
}

void RegWind::SetUpdateMode(WCHAR letter) {
    if (letter == u'A') m_updateMode = 1;
    else if (letter == u'F') m_updateMode = 2;
    else if (letter == u'N') m_updateMode = 0;
}

void RegWind::SetStartPages(int normal, int reminder, int external) {
    m_startPages[0] = normal;
    m_startPages[1] = reminder;
    m_startPages[2] = external;
}

bool RegWind::TakeAutoLanguage() {
    if (m_autoLanguageAsked) return false;
    m_autoLanguageAsked = 1;
    return true;
}

// ---- Language ----------------------------------------------------------------------------

void RegWind::ChangeLanguage(const LangCode& language) {
    SetCurrentLanguage(language);
    if (m_currentPage >= 0) CollectPage(false);
    const int index = m_currentPage;
    DestroyPages();
    if (m_parser != nullptr) m_parser->Reload(language);
    if (index >= 0) GoToPage(index);
}

LRESULT RegWind::OnLanguageSelected(WPARAM wParam, LPARAM) {
    PmWind* element = FindByTag(FieldTag("-Lng"));
    if (element == nullptr) return 0;
    WCHAR value[100] = {};
    WCHAR secondBuffer[100] = {};
    WCHAR* second = secondBuffer;
    element->GetValueAndSecond(value, 100, &second, 100);
    PmString code(second != nullptr && second[0] != 0 ? second : value);
    code = code.Right(2);
    LangCode language;
    language.AssignWide(code.c_str());
    ChangeLanguage(language);
    if (auto* chooser = dynamic_cast<PmControl*>(FindByTag(FieldTag("-Lng"))))
        chooser->SetState(static_cast<int>(wParam));
    return 0;
}

LRESULT RegWind::OnAutoLanguage(WPARAM, LPARAM) {
    if (m_autoLanguageDone) return 0;
    m_autoLanguageDone = 1;
    WCHAR name[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, name, 16);
    PmString upper(name);
    upper.MakeUpper();
    LangCode language;
    language.AssignWide(upper.c_str());
    if (MapLanguage(language) != MapLanguage(GetCurrentLanguage())) ChangeLanguage(language);
    return 0;
}

// ---- Commands ----------------------------------------------------------------------------

void RegWind::Quit(bool quit) {
    if (quit) PostQuitMessage(0);
}

void RegWind::CloseWizard() {
    if (m_hWnd != nullptr) ::SetFocus(m_hWnd);
    CollectPage(false);
    SaveDataFile();
    Quit(true);
}

void RegWind::QuitAfterCommand() {
    if (!m_quitAfterCommand) return;
    CollectPage(false);
    Quit(true);
}

void RegWind::SetWebRegSite(const PmString& address) {
    m_webRegSite = address;
    if (auto* methodPage = dynamic_cast<MethodPage*>(m_methodPage)) methodPage->AddLink(address);
}

void RegWind::OpenUrl(const PmString& address) {
    if (!IsWebAddress(address)) {
        WizardDebugLine(PmString(u"RegWind: only http and https addresses are opened, not ") + address);
        return;
    }
    ShellExecuteW(m_hWnd, u"open", address.c_str(), nullptr, nullptr, SW_SHOWNOACTIVATE);
}

int RegWind::HandleCommand(PmWind* source, int command, int parameter) {
    switch (command) {
    case 809:
        CollectPage(false);
        SaveDataFile();
        Quit(true);
        break;
    case 810:
    case 824:
        if (!CollectPage(command == 824)) return 0;
        if (Register(PmString())) {
            RecordInstallType();
            StorePrivateFields(nullptr);
            CancelWizardReminders();
            if (m_cleanupFlags & 1) Uninstall();
        }
        break;
    case 811:
    case 812:
        if (ConfirmCancel(command == 812)) CloseWizard();
        break;
    case 813:
        CancelWizardReminders();
        RecordStatus('N');
        HandleCommand(source, 2999, 0);
        break;
    case 819:
        RemindLater();
        Quit(true);
        break;
    case 823:
        if (CollectPage(true)) {
            HandleCommand(source, kCommandNext, 0);
            OpenUrl(SubstituteText(m_webRegSite, true));
        }
        break;
    case 825:
        OpenProductRegistryKey();
        RecordStatus('I');
        CancelWizardReminders();
        PerformEvent(kEventRegistrationSent);
        if (m_cleanupFlags & 1) Uninstall();
        Quit(true);
        break;
    case 826:
        if (source != nullptr) {
            WCHAR buffer[2049] = {};
            WCHAR* second = source->GetSecondValue(buffer, 2049);
            if (second == nullptr || second[0] == 0) source->GetValue(buffer, 2049);
            OpenUrl(SubstituteText(PmString(buffer), true));
        }
        break;
    case 827:
        // Only a sent letter or the user's own choice ('I', 'N', 'L') closes
        // at once; a failed attempt still asks.
        if ((m_statusLetter != 0 && m_statusLetter != 'F') || ConfirmCancel(false)) CloseWizard();
        break;
    case 1002: {
        FieldTag tag;
        if (source != nullptr) source->GetTag(&tag);
        if (source != nullptr && tag == FieldTag("-Lng"))
            PostMessageW(m_hWnd, kMessageLanguageSelected, static_cast<WPARAM>(parameter), 0);
        return 0;
    }
    case kCommandBack:
        if (m_currentPage > 0) GoToPage(m_currentPage - 1);
        break;
    case kCommandNext:
        if (m_currentPage + 1 < m_pageCount) {
            if (m_serialPending != 0 || m_serial.Check()) GoToPage(m_currentPage + 1);
            StorePendingSerialNumber();
        }
        break;
    case 2002:
    case 2003:
        if (CollectPage(command == 2003)) {
            PmString target;
            if (parameter != 0) {
                target.Format(u"%d", parameter);
            } else if (source != nullptr) {
                WCHAR second[21] = {};
                if (source->GetSecondValue(second, 21) != nullptr) target = second;
            }
            const BYTE checkOnForward = m_checkOnForward;
            m_checkOnForward = 0;
            if (IsDecimal(target))
                GoToPage(static_cast<int>(wcstol(target.c_str(), nullptr, 10)));
            else
                GoToPageNamed(target);
            m_checkOnForward = checkOnForward;
        }
        break;
    case 2004: MoveBy(-2); break;
    case 2005: MoveBy(2); break;
    case 2006:
        if (m_previousPage >= 0) GoToPage(m_previousPage);
        break;
    case 2007: MoveBy(-3); break;
    case 2008: MoveBy(3); break;
    case 2009: MoveBy(-5); break;
    case 2010: MoveBy(5); break;
    case 2011:
        StorePendingSerialNumber();
        if (m_serial.Check()) ConditionalNext();
        break;
    case 2012:
    case 2013: StepPage(command); break;
    case 2014: MoveBy(-4); break;
    case 2015: MoveBy(4); break;
    case 2018: MoveBy(-6); break;
    case 2020: MoveBy(6); break;
    case 2021: MoveBy(-7); break;
    case 2022: MoveBy(7); break;
    case 2023: MoveBy(-8); break;
    case 2024: MoveBy(8); break;
    case 2025: MoveBy(-9); break;
    case 2026: MoveBy(9); break;
    case 2027: MoveBy(-10); break;
    case 2028: MoveBy(10); break;
    case 2999:
        CollectPage(false);
        Quit(true);
        break;
    default: break;
    }
    QuitAfterCommand();
    return 0;
}

// ---- Window messages ---------------------------------------------------------------------

LRESULT RegWind::OnCommandMessage(WPARAM wParam, LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    // The keyboard presses a page's button by its id (Return, the default
    // button), which is no child of the wizard's own.
    if (control == nullptr && LOWORD(wParam) != IDCANCEL) {
        if (PmRegPage* page = GetPage(m_currentPage); page != nullptr && page->GetHwnd() != nullptr)
            control = ::GetDlgItem(page->GetHwnd(), LOWORD(wParam));
    }
    if (PmPushButton::ReflectClick(control, HIWORD(wParam))) return 0;
    if (LOWORD(wParam) == IDCANCEL) OnCancel();
    return 0;
}

LRESULT RegWind::OnCloseMessage(WPARAM, LPARAM) {
    OnCancel();
    return 0;
}

void RegWind::OnCancel() {
    if (m_defaultCancelCommand != 0) HandleCommand(this, m_defaultCancelCommand, 0);
}

LRESULT RegWind::OnSettingsChanged(WPARAM, LPARAM) {
    AccessibilitySettings::Get().Refresh();
    Refresh();
    return 0;
}

LRESULT RegWind::OnEraseBackground(WPARAM wParam, LPARAM) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const COLORREF* colour = m_colour ? &*m_colour : nullptr;
    if (m_background == nullptr && colour == nullptr) {
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    DrawPageBackground(reinterpret_cast<HDC>(wParam), m_background, m_backgroundStyle, colour, client);
    return 1;
}
