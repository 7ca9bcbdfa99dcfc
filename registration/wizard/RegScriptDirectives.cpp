// The page-script directives that build the wizard, its pages and basic
// elements, and hand it fields, headers and settings.
#include <string>

#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinProfile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "registration/probes/AccessibilitySettings.h"
#include "registration/wizard/AttachmentKeeper.h"
#include "registration/elements/CHoverButton.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/CtryDialerWind.h"
#include "registration/elements/PageBackground.h"
#include "registration/wizard/MethodPage.h"
#include "registration/wizard/ModemPage.h"
#include "registration/elements/PmBox.h"
#include "registration/elements/PmCaption.h"
#include "registration/elements/PmClearButton.h"
#include "registration/elements/PmCombo.h"
#include "registration/elements/PmDateField.h"
#include "registration/elements/PmDataHolder.h"
#include "registration/elements/PmDibWind.h"
#include "registration/elements/PmEdit.h"
#include "registration/elements/PmFont.h"
#include "registration/elements/PmGraphicButton.h"
#include "registration/elements/PmGroups.h"
#include "registration/elements/PmHorizRule.h"
#include "registration/elements/PmHyperLink.h"
#include "registration/elements/PmPopup.h"
#include "registration/elements/PmMaskEdit.h"
#include "registration/elements/PmPushButton.h"
#include "registration/elements/PmRegPage.h"
#include "registration/elements/PmStateButton.h"
#include "registration/script/PmStringTable.h"
#include "registration/elements/PmToggleButton.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/script/ScriptReader.h"
#include "registration/probes/PmSysInfo.h"
#include "registration/probes/SysParameter.h"
#include "registration/probes/WMIQuery.h"

namespace {

int DirectiveCode(const char16_t* name) { return LookupKeyword(PmString(name)); }

// The codes, looked up once.
struct DirectiveCodes {
    int wind = DirectiveCode(u"WIND"), page = DirectiveCode(u"PAGE"), methodPage = DirectiveCode(u"METHODPAGE"),
        modemPage = DirectiveCode(u"MODEMPAGE"), caption = DirectiveCode(u"CAPTION"),
        subcaption = DirectiveCode(u"SUBCAPTION"), pushButton = DirectiveCode(u"PUSHBUTTON"),
        graphic = DirectiveCode(u"GRAPHIC"), box = DirectiveCode(u"BOX"), clearButton = DirectiveCode(u"CLEARBUTTON"),
        dataHolder = DirectiveCode(u"DATAHOLDER"), rule = DirectiveCode(u"RULE"),
        errorHandler = DirectiveCode(u"SETERRORHANDLER"), endGroup = DirectiveCode(u"ENDGROUP"),
        cmnt = DirectiveCode(u"CMNT"), autoLanguage = DirectiveCode(u"AUTOLANGUAGE"),
        setField = DirectiveCode(u"SETFIELD"), setHeader = DirectiveCode(u"SETHEADER"),
        setInitial = DirectiveCode(u"SETINITIALVALUE"), setBlank = DirectiveCode(u"SETBLANKVALUE"),
        commandLineHeaders = DirectiveCode(u"GETCOMMANDLINEHEADERS"), derive = DirectiveCode(u"DERIVE"),
        outputOrder = DirectiveCode(u"OUTPUTORDER"), listSubs = DirectiveCode(u"DOLISTSUBS"),
        wmiQuery = DirectiveCode(u"WMIQUERY"), systemInfo = DirectiveCode(u"SYSTEMINFO"),
        sysParameter = DirectiveCode(u"SYSPARAMETER"), getRegistry = DirectiveCode(u"GETREGISTRY"),
        fieldFromIni = DirectiveCode(u"FIELDFROMINI"), listFromIni = DirectiveCode(u"LISTFROMINI"),
        externalFields = DirectiveCode(u"GETEXTERNALFIELDS"), startPages = DirectiveCode(u"SETSTARTPAGES"),
        successPage = DirectiveCode(u"REGSUCCESSPAGE"), cancelCommand = DirectiveCode(u"DEFAULTCANCELCMD"),
        remindId = DirectiveCode(u"REMINDID"), remindLink = DirectiveCode(u"REMINDLINK"),
        remindDays = DirectiveCode(u"REMINDDAYS"), remindFlags = DirectiveCode(u"REMINDFLAGS"),
        webRegSite = DirectiveCode(u"WEBREGSITE"), setMail = DirectiveCode(u"SETMAIL"),
        setPhones = DirectiveCode(u"SETPHONES"), ftpRedirect = DirectiveCode(u"FTPREDIRECTLOC"),
        ipRedirect = DirectiveCode(u"IPREDIRECTLOC"), rpcRedirect = DirectiveCode(u"RPCREDIRECTLOC"),
        tokenId = DirectiveCode(u"GENUNIQUEREGID"), tokenKey = DirectiveCode(u"GENUNIQUEREGKEY"),
        backupMethod = DirectiveCode(u"BACKUPREGMETHOD"), appCleanup = DirectiveCode(u"APPCLEANUP"),
        resUpdate = DirectiveCode(u"RESUPDATE"), pageColour = DirectiveCode(u"SETPAGECOLOR"),
        pageBackground = DirectiveCode(u"SETPAGEBACKGROUND"), defaultFlag = DirectiveCode(u"DEFAULTFLAG"),
        accessibility = DirectiveCode(u"ACCESSIBILITY"), prefFile = DirectiveCode(u"PREFFILE"),
        serialTarget = DirectiveCode(u"SERNUMCREATE"), registryKey = DirectiveCode(u"REGKEY"),
        constraint = DirectiveCode(u"CONSTRAINT"), mask = DirectiveCode(u"MASK"),
        mfgrConstraint = DirectiveCode(u"MFGRCONSTRAINT"), setConstraint = DirectiveCode(u"SETCONSTRAINT"),
        setConstraintTries = DirectiveCode(u"SETCONSTRAINTTRIES"), edit = DirectiveCode(u"EDIT"),
        maskEdit = DirectiveCode(u"MASKEDIT"), combo = DirectiveCode(u"COMBO"),
        countryDialer = DirectiveCode(u"COUNTRYDIALER"),
        checkBox = DirectiveCode(u"CHECKBOX"), radioButton = DirectiveCode(u"RADIOBUTTON"),
        basicGroup = DirectiveCode(u"BASICGROUP"), checkGroup = DirectiveCode(u"CHECKGROUP"),
        group = DirectiveCode(u"GROUP"), multiGroup = DirectiveCode(u"MULTIGROUP"),
        radioColour = DirectiveCode(u"SETRADIOCOLOR"), popup = DirectiveCode(u"POPUP"),
        dateField = DirectiveCode(u"DATEFIELD"), font = DirectiveCode(u"FONT"), useFont = DirectiveCode(u"USEFONT"),
        fontWeight = DirectiveCode(u"SETFONTWEIGHT"), fontColour = DirectiveCode(u"SETFONTCOLOR"),
        hoverButton = DirectiveCode(u"HOVERBUTTON"), graphicButton = DirectiveCode(u"GRAPHICBUTTON"),
        toggleButton = DirectiveCode(u"TOGGLEBUTTON"), hyperlink = DirectiveCode(u"HYPERLINK"),
        horizRule = DirectiveCode(u"HORIZRULE"), attachment = DirectiveCode(u"ATTACHMENT"),
        attach = DirectiveCode(u"ATTACH");
};

const DirectiveCodes& Codes() {
    static const DirectiveCodes* codes = new DirectiveCodes;
    return *codes;
}

PmString ValueText(PmString text) {
    text.Trim();
    if (text == u"_") text.Empty();
    return text;
}

long ReadDecimal(PmStrStream& stream) {
    long value = 0;
    ReadNumber(stream, value);
    return value;
}

long ReadHexadecimal(PmStrStream& stream) {
    long value = 0;
    ReadNumber(stream, value, true);
    return value;
}

// The rest of the current line, without consuming it.
PmString PeekLine(const PmStrStream& stream) {
    const std::u16string& text = stream.Str();
    const size_t from = stream.Tell();
    size_t to = text.find(u'\n', from);
    if (to == std::u16string::npos) to = text.size();
    return PmString(text.substr(from, to - from));
}

// The rest of the line after a word: nothing when the word's reader took
// the line feed that ends it.
PmString RestOfWordLine(PmStrStream& stream, int maxKept) {
    if (stream.Previous() == u'\n') return PmString();
    return ReadTrimmedLine(stream, maxKept);
}

}  // namespace

unsigned& ReminderFlagsInForce() {
    static unsigned flags = 3;  // the remind time and the task or shortcut
    return flags;
}

RegWind* RegScript::ReleaseWizard() {
    RegWind* wizard = m_wizard;
    m_wizard = nullptr;
    m_page = nullptr;
    m_modemPage = nullptr;
    m_parent = nullptr;
    if (wizard != nullptr) wizard->SetParser(nullptr);
    return wizard;
}

void RegScript::SetCurrentPage(PmRegPage* page) {
    m_page = page;
    m_parent = page != nullptr ? static_cast<PmWind*>(page) : static_cast<PmWind*>(m_wizard);
}

void RegScript::ParseServerText(const PmString& text, PmRegPage* page) {
    PmStrStream* savedStream = m_stream;
    PmRegPage* savedPage = m_page;
    PmWind* savedParent = m_parent;
    const bool wasNested = m_nested, wasServer = m_serverText;
    SetCurrentPage(page);
    m_nested = true;
    m_serverText = true;
    PmStrStream stream(text.str());
    ParseScript(&stream);
    m_serverText = wasServer;
    m_nested = wasNested;
    m_stream = savedStream;
    m_page = savedPage;
    m_parent = savedParent;
}

bool RegScript::Refused(const WCHAR* directive) {
    if (!m_serverText) return false;
    WizardDebugLine(PmString(u"RegScript: ") + PmString(directive) + PmString(u" from the server is refused"));
    SkipRestOfLine(*m_stream);
    return true;
}

// The picture name is the word after the tag, decimals decimal numbers and
// a hexadecimal one (GRAPHIC), or the first word (decimals -1).
bool RegScript::RefusesPicture(int decimals) {
    if (!m_serverText) return false;
    PmStrStream line(PeekLine(*m_stream).str());
    if (decimals >= 0) {
        ReadTag(line);
        for (int i = 0; i < decimals; ++i) ReadDecimal(line);
        ReadHexadecimal(line);
    }
    PmString name = ReadWord(line);
    name.MakeLower();
    if (name.Find(u"file:") != 0) return false;
    return Refused(u"a picture from a file");
}

void RegScript::MakePage(int kind) {
    if (m_wizard == nullptr) return;
    PmRegPage* page = kind == 2   ? new MethodPage(*m_stream, m_wizard)
                      : kind == 3 ? static_cast<PmRegPage*>(new ModemPage(*m_stream, m_wizard))
                                  : new PmRegPage(*m_stream, m_wizard);
    if (kind == 3) m_modemPage = page;
    m_wizard->AddPage(page, kind == 2 ? 2 : 0);
    if (m_wizard->GetPageCount() > 0 && m_wizard->GetPage(m_wizard->GetPageCount() - 1) == page)
        SetCurrentPage(page);
}

void RegScript::SetFieldDirective(char kind) {
    const FieldTag tag = ReadTag(*m_stream);
    const PmString value = ValueText(ReadTextArg(*m_stream));
    if (m_wizard != nullptr && !value.IsEmpty()) m_wizard->SetFieldOfKind(kind, tag, value);
}

void RegScript::GetRegistry() {
    const FieldTag tag = ReadTag(*m_stream);
    const PmString hive = ReadPlainWord(*m_stream);
    const PmString kind = ReadPlainWord(*m_stream);
    const long flags = ReadHexadecimal(*m_stream);
    SkipBlanks(*m_stream);
    PmString pathAndName = ReadTrimmedLine(*m_stream, 255);
    if (pathAndName.GetLength() > 0 && pathAndName.GetAt(pathAndName.GetLength() - 1) == u'\r')
        pathAndName = pathAndName.Left(pathAndName.GetLength() - 1);
    if (m_wizard == nullptr) return;
    HKEY root = nullptr;
    switch (hive.GetAt(0)) {
    case u'L': root = HKEY_LOCAL_MACHINE; break;
    case u'U': root = HKEY_CURRENT_USER; break;
    case u'A':
        m_wizard->SetDefaultHeaders();
        m_wizard->OpenProductRegistryKey();
        root = m_wizard->GetProductKey();
        break;
    default: break;
    }
    if (root == nullptr) return;
    PmString value;
    if (!ReadRegistryValue((flags & 1) != 0, root, pathAndName, value) || value.IsEmpty()) return;
    m_wizard->SetFieldOfKind(kind.GetAt(0) == u'H' ? 'H' : 'U', tag, value);
}

void RegScript::FieldFromIni() {
    const FieldTag tag = ReadTag(*m_stream);
    PmString words[4];
    for (PmString& word : words) word = ReadWord(*m_stream);
    if (m_wizard == nullptr) return;
    for (PmString& word : words) word = m_wizard->SubstituteText(word, false);
    WCHAR value[1024] = {};
    GetPrivateProfileStringW(words[1].c_str(), words[2].c_str(), words[3].c_str(), value, 1024, words[0].c_str());
    m_wizard->SetFieldOfKind('U', tag, PmString(value));
}

void RegScript::ListFromIni() {
    const PmString name = ReadWord(*m_stream);
    PmString file = ReadWord(*m_stream);
    PmString section = ReadWord(*m_stream);
    PmStringList* list = FindList(name);
    if (list == nullptr) {
        list = new PmStringList(name);
        m_lists.push_back(list);
    }
    if (m_wizard != nullptr) {
        file = m_wizard->SubstituteText(file, false);
        section = m_wizard->SubstituteText(section, false);
    }
    PmStringList rebuilt(name);
    int marker = -1;
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetAt(i)->CompareNoCase(u"<loadeditems>") == 0) {
            marker = i;
            break;
        }
        rebuilt.Add(*list->GetAt(i));
    }
    for (int n = 0;; ++n) {
        WCHAR value[1024] = {};
        PmString key;
        key.Format(u"%d", n);
        GetPrivateProfileStringW(section.c_str(), key.c_str(), u"<missing>", value, 1024, file.c_str());
        if (PmString(value) == u"<missing>") break;
        rebuilt.Add(PmString(value));
    }
    if (marker >= 0)
        for (int i = marker + 1; i < list->GetCount(); ++i) rebuilt.Add(*list->GetAt(i));
    list->RemoveAll();
    list->AddAll(rebuilt);
}

void RegScript::GetExternalFields() {
    ReadPlainWord(*m_stream);
    const PmString name = ReadPlainWord(*m_stream);
    ReadPlainWord(*m_stream);
    ReadDecimal(*m_stream);
    if (m_wizard == nullptr) return;
    WCHAR folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    HANDLE file = INVALID_HANDLE_VALUE;
    if (length > 0 && length <= MAX_PATH && length + name.GetLength() < MAX_PATH && !name.IsEmpty())
        file = CreateFileW((PmString(folder) + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const PmString text = GetTableText(u"An external reg file is missing.", 1, FieldTag("PARS"));
        MessageBoxW(nullptr, text.c_str(), u"", MB_OK | MB_ICONQUESTION | MB_TOPMOST);
        return;
    }
    std::u16string text;
    BYTE buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        for (DWORD i = 0; i < got; ++i) text += static_cast<char16_t>(buffer[i]);
    CloseHandle(file);
    FieldList plain, equals;
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find(u'\r', from);
        if (to == std::u16string::npos) to = text.size();
        std::u16string record = text.substr(from, to - from);
        if (!record.empty() && record[0] == u'\n') record.erase(0, 1);
        if (record.size() > 519) record.resize(519);
        Field field;
        field.SetFromText(record.c_str());
        if (field.GetTag().CharAt(0) != '\0') (field.GetTag().CharAt(0) == '=' ? equals : plain).SetField(field);
        from = to + 1;
    }
    FieldList& headers = m_wizard->GetListByNumber(1);
    headers.RemoveAll();
    headers.Merge(plain);
    m_wizard->GetListByNumber(2).Merge(plain);
    m_wizard->GetListByNumber(5).Merge(equals);
    const Field* start = equals.Find(FieldTag("=SRM"));
    m_wizard->SetExternalStart(start != nullptr && start->GetAt(0) == u'1');
}

void RegScript::Accessibility() {
    const PmString line = ReadTrimmedLine(*m_stream, 1023);
    AccessibilitySettings& settings = AccessibilitySettings::Get();
    int from = 0;
    while (from <= line.GetLength()) {
        int comma = line.Find(u',', from);
        if (comma < 0) comma = line.GetLength();
        PmString item = line.Mid(from, comma - from);
        item.Trim();
        from = comma + 1;
        if (item.IsEmpty()) continue;
        const bool set = item.GetAt(0) == u'+';
        PmString word = item.Mid(1);
        word.Trim();
        uint8_t flags = 0;
        if (word.CompareNoCase(u"all") == 0) flags = 0xFF;
        else if (word.CompareNoCase(u"scaling") == 0) flags = AccessibilitySettings::kScaleToScreen;
        else if (word.CompareNoCase(u"contrast") == 0) flags = AccessibilitySettings::kFollowContrast;
        if (set) settings.SetFlags(flags);
        else settings.ClearFlags(flags);
    }
    settings.Refresh();
}

void RegScript::Attach() {
    const FieldTag tag = ReadTag(*m_stream);
    const PmString name = ReadWord(*m_stream);
    const long mask = ReadHexadecimal(*m_stream);
    if (m_wizard == nullptr) return;
    PmWind* element = tag == FieldTag("!REG") ? m_wizard : m_wizard->FindByTag(tag);
    Attachment* attachment = AttachmentKeeper::Get().Find(name);
    if (element != nullptr && attachment != nullptr) element->Attach(attachment, static_cast<int>(mask));
}

void RegScript::ApplyFontToNew(PmWind* parent, int before) {
    if (m_font == nullptr || parent == nullptr) return;
    for (int i = before; i < parent->GetChildCount(); ++i)
        if (PmWind* element = parent->GetChild(i)) element->ApplyFont(m_font);
}

void RegScript::ReadConstraintRef() {
    const FieldTag tag = ReadTag(*m_stream);
    // The name may be empty (the nameless free-text constraint): the blanks
    // before it stay on the line.
    while (m_stream->Peek() == u' ' || m_stream->Peek() == u'\t') m_stream->Get();
    const PmString name = RestOfWordLine(*m_stream, 49);
    Constraint* constraint = FindConstraint(name.c_str());
    if (constraint == nullptr) return;
    if (m_wizard != nullptr)
        if (PmWind* element = m_wizard->FindByTag(tag)) element->SetConstraint(constraint);
    if (m_page != nullptr)
        if (PmWind* element = m_page->FindByTag(tag)) element->SetConstraint(constraint);
}

void RegScript::SetConstraintTries() {
    const PmString name = ReadWord(*m_stream);
    const long limit = ReadDecimal(*m_stream);
    const FieldTag table = ReadTag(*m_stream);
    const long entry = ReadDecimal(*m_stream);
    if (Constraint* constraint = FindConstraint(name.c_str()))
        constraint->SetTries(static_cast<int>(limit), table, static_cast<int>(entry));
}

void RegScript::ExecuteDirective(int code, bool& firstEdit) {
    const DirectiveCodes& c = Codes();
    PmStrStream& s = *m_stream;
    if (code == c.cmnt) {
        SkipRestOfLine(s);
    } else if (code == c.wind) {
        if (m_wizard != nullptr) return;
        m_wizard = m_windFactory ? m_windFactory(s) : new RegWind(s);
        m_wizard->SetParser(this);
        m_parent = m_wizard;
    } else if (code == c.page || code == c.methodPage || code == c.modemPage) {
        MakePage(code == c.page ? 0 : code == c.methodPage ? 2 : 3);
        firstEdit = true;
    } else if (code == c.caption || code == c.subcaption) {
        if (m_parent != nullptr) new PmCaption(s, m_parent, code == c.subcaption);
    } else if (code == c.pushButton) {
        if (m_parent == nullptr) return;
        auto* button = new PmPushButton(s, m_parent);
        if ((button->GetStyle() & kStyleDefaultButton) && m_page != nullptr) m_page->SetDefaultButton(button);
    } else if (code == c.graphic) {
        if (m_parent != nullptr && !RefusesPicture(2)) new PmDibWind(s, m_parent);
    } else if (code == c.box) {
        if (m_parent != nullptr) new PmBox(s, m_parent);
    } else if (code == c.clearButton) {
        if (m_parent != nullptr) new PmClearButton(s, m_parent);
    } else if (code == c.dataHolder) {
        if (m_parent != nullptr) new PmDataHolder(s, m_parent);
    } else if (code == c.rule) {
        SkipBlanks(s);
        const PmString line = ReadTrimmedLine(s, 99);
        if (m_page != nullptr) m_page->AddExtraLine(line.c_str());
    } else if (code == c.errorHandler) {
        const PmString tag = ReadWord(s);
        const PmString letter = ReadWord(s);
        if (m_page != nullptr) {
            FieldTag page;
            page.AssignWide(tag.c_str());
            m_page->SetErrorPage(page, letter.GetAt(0));
        }
    } else if (code == c.endGroup) {
        if (auto* group = dynamic_cast<PmBasicGroup*>(m_parent)) group->EndGroup();
        if (m_parent != nullptr && m_parent->GetOwner() != nullptr) m_parent = m_parent->GetOwner();
    } else if (code == c.checkBox || code == c.radioButton) {
        if (m_parent == nullptr) return;
        new PmStateButton(s, m_parent, code == c.checkBox ? PmStateButton::kCheckBox : PmStateButton::kRadio);
    } else if (code == c.basicGroup || code == c.checkGroup || code == c.group || code == c.multiGroup) {
        if (m_parent == nullptr) return;
        if (code == c.basicGroup) m_parent = new PmBasicGroup(s, m_parent, true);
        else if (code == c.checkGroup) m_parent = new PmChkGroupWindow(s, m_parent);
        else if (code == c.group) m_parent = new PmGroupWindow(s, m_parent);
        else m_parent = new PmMultiGroup(s, m_parent);
    } else if (code == c.radioColour) {
        const long red = ReadDecimal(s), green = ReadDecimal(s), blue = ReadDecimal(s);
        PmStateButton::SetRadioColor(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
    } else if (code == c.autoLanguage) {
        if (m_wizard != nullptr && m_wizard->GetHwnd() != nullptr)
            PostMessageW(m_wizard->GetHwnd(), kMessageLanguageCheck, 0, 0);
    } else if (code == c.setField) {
        SetFieldDirective('U');
    } else if (code == c.setHeader) {
        SetFieldDirective('H');
    } else if (code == c.setInitial) {
        SetFieldDirective('P');
    } else if (code == c.setBlank) {
        SetFieldDirective('B');
    } else if (code == c.commandLineHeaders) {
        if (m_wizard != nullptr && m_commandLineHeaders != nullptr) m_wizard->AddHeaders(*m_commandLineHeaders);
    } else if (code == c.derive) {
        FieldTag tag;
        tag.AssignWide(ReadPlainWord(s).c_str());
        const PmString value = RestOfWordLine(s, 99).Trim();
        if (m_wizard != nullptr) m_wizard->GetDerivedFields().SetValue(tag, value);
    } else if (code == c.outputOrder) {
        const PmStringList* list = FindList(ReadWord(s));
        if (list == nullptr || m_wizard == nullptr) return;
        FieldList order;
        for (int i = 0; i < list->GetCount(); ++i) {
            FieldTag tag;
            tag.AssignWide(list->GetAt(i)->c_str());
            order.SetValue(tag, PmString());
        }
        m_wizard->SetOutputOrder(order);
    } else if (code == c.listSubs) {
        const PmString name = ReadPlainWord(s);
        if (m_wizard != nullptr) m_wizard->SubstituteListItems(name);
    } else if (code == c.systemInfo) {
        const PmString tag = ReadPlainWord(s);
        ReadHexadecimal(s);
        SkipRestOfLine(s);
        const int item = SystemInfoItemOfTag(tag.c_str());
        if (item < 0 || m_wizard == nullptr) return;
        PmSysInfo info;
        FieldTag field;
        field.AssignWide(tag.c_str());
        m_wizard->SetFieldOfKind('U', field, info.GetItem(static_cast<unsigned>(item)));
    } else if (code == c.sysParameter) {
        const PmString name = ReadPlainWord(s);
        const FieldTag tag = ReadTag(s);
        WCHAR answer[200] = {};
        GetSysParameter(name.c_str(), answer, 200);
        if (m_wizard != nullptr) m_wizard->AddSavedField(Field(tag, PmString(answer)));
    } else if (code == c.wmiQuery) {
        const FieldTag tag = ReadTag(s);
        const PmString query = ReadWord(s);
        const PmString property = ReadWord(s);
        PmStrStream rest(RestOfWordLine(s, 99).str());
        const long flags = ReadHexadecimal(rest);
        const PmString fallback = ReadWord(rest);
        PmString answer;
        try {
            WMIQuery wmi;
            answer = wmi.GetFirstValue(query.c_str(), property.c_str());
            if (flags & 1) answer.Trim();
        } catch (...) {
            answer.Empty();
        }
        if (answer.IsEmpty()) answer = fallback;
        if (m_wizard != nullptr && !answer.IsEmpty()) m_wizard->SetFieldOfKind('H', tag, answer);
    } else if (code == c.getRegistry) {
        if (!Refused(u"GETREGISTRY")) GetRegistry();
    } else if (code == c.fieldFromIni) {
        if (!Refused(u"FIELDFROMINI")) FieldFromIni();
    } else if (code == c.listFromIni) {
        if (!Refused(u"LISTFROMINI")) ListFromIni();
    } else if (code == c.externalFields) {
        if (!Refused(u"GETEXTERNALFIELDS")) GetExternalFields();
    } else if (code == c.prefFile) {
        const PmString name = ReadWord(s);
        if (!Refused(u"PREFFILE") && m_wizard != nullptr && !name.IsEmpty()) m_wizard->UseDataFile(name);
    } else if (code == c.startPages) {
        const long normal = ReadDecimal(s), reminder = ReadDecimal(s), external = ReadDecimal(s);
        if (m_wizard != nullptr)
            m_wizard->SetStartPages(static_cast<int>(normal), static_cast<int>(reminder), static_cast<int>(external));
    } else if (code == c.registryKey) {
        const FieldTag tag = ReadTag(s);
        if (m_wizard != nullptr) m_wizard->SetRegistryKeyTag(tag);
    } else if (code == c.serialTarget) {
        const FieldTag tag = ReadTag(s);
        if (m_wizard != nullptr) m_wizard->SetSerialTarget(tag);
    } else if (code == c.successPage) {
        const FieldTag tag = ReadTag(s);
        if (m_wizard != nullptr) m_wizard->SetSuccessPage(tag);
    } else if (code == c.cancelCommand || code == c.remindId) {
        const long number = ReadDecimal(s);
        SkipRestOfLine(s);
        if (m_wizard == nullptr) return;
        if (code == c.cancelCommand) m_wizard->SetDefaultCancelCommand(static_cast<int>(number));
        else m_wizard->SetCancelTemplate(static_cast<int>(number));
    } else if (code == c.remindLink) {
        SkipBlanks(s);
        s.Get();
        const PmString name = ResolvedText(ReadTrimmedLine(s, 259));
        if (m_wizard != nullptr) m_wizard->SetReminderLinkName(name);
    } else if (code == c.remindDays) {
        const long days = ReadDecimal(s);
        if (m_wizard != nullptr) m_wizard->SetReminderDays(static_cast<int>(days));
    } else if (code == c.remindFlags) {
        ReminderFlagsInForce() = static_cast<unsigned>(ReadHexadecimal(s));
        SkipRestOfLine(s);
    } else if (code == c.webRegSite) {
        const PmString address = ReadWord(s);
        if (m_wizard != nullptr) m_wizard->SetWebRegSite(address);
    } else if (code == c.setMail) {
        const PmString flags = ReadPlainWord(s);
        const PmString recipient = RestOfWordLine(s, 199);
        PmString trimmed = recipient;
        trimmed.Trim();
        if (m_wizard != nullptr) m_wizard->SetMailOptions(flags, trimmed);
    } else if (code == c.setPhones) {
        const PmString first = ReadPlainWord(s);
        const PmString second = ReadPlainWord(s);
        if (auto* modemPage = dynamic_cast<ModemPage*>(m_modemPage)) modemPage->SetPhones(first, second);
        if (m_wizard != nullptr) m_wizard->SetPhones(first);
    } else if (code == c.ftpRedirect || code == c.ipRedirect || code == c.rpcRedirect || code == c.tokenKey) {
        SkipBlanks(s);
        const PmString line = ReadTrimmedLine(s, 99);
        if (m_wizard == nullptr) return;
        if (code == c.ftpRedirect) m_wizard->SetFtpRedirect(line);
        else if (code == c.ipRedirect) m_wizard->SetIpRedirect(line);
        else if (code == c.rpcRedirect) m_wizard->SetRpcRedirect(line);
        else m_wizard->SetTokenKey(line);
    } else if (code == c.tokenId) {
        const long length = ReadDecimal(s);
        SkipBlanks(s);
        const PmString tags = ReadTrimmedLine(s, 99);
        if (m_wizard != nullptr) m_wizard->SetTokenSettings(static_cast<int>(length), tags);
    } else if (code == c.backupMethod) {
        const PmString method = ReadWord(s);
        if (m_wizard != nullptr) m_wizard->SetBackupMethod(method);
    } else if (code == c.appCleanup) {
        const PmString letters = ReadPlainWord(s);
        if (m_wizard != nullptr) m_wizard->SetCleanupFlags(letters);
    } else if (code == c.resUpdate) {
        SkipBlanks(s);
        const int letter = s.Get();
        if (m_wizard != nullptr && letter != PmStrStream::kEnd) m_wizard->SetUpdateMode(static_cast<WCHAR>(letter));
    } else if (code == c.pageColour) {
        const long red = ReadDecimal(s), green = ReadDecimal(s), blue = ReadDecimal(s);
        if (red == -1 && green == -1 && blue == -1)
            PageBackgroundInForce().colour.reset();
        else
            PageBackgroundInForce().colour = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
    } else if (code == c.pageBackground) {
        if (RefusesPicture(-1)) return;
        PageBackgroundInForce().bitmapName = ReadWord(s);
        PageBackgroundInForce().style = static_cast<unsigned>(ReadHexadecimal(s));
    } else if (code == c.defaultFlag) {
        DefaultControlFlags() = static_cast<unsigned>(ReadHexadecimal(s));
        SkipRestOfLine(s);
    } else if (code == c.edit || code == c.maskEdit) {
        if (m_parent == nullptr) return;
        if (code == c.edit) new PmEdit(s, m_parent, firstEdit);
        else new PmMaskEdit(s, m_parent, firstEdit);
        firstEdit = false;
    } else if (code == c.combo) {
        const PmStringList* list = FindList(ReadWord(s));
        if (list == nullptr || m_parent == nullptr) {
            SkipRestOfLine(s);
            return;
        }
        auto* combo = new PmCombo(s, m_parent);
        combo->SetList(*list);
        if (!combo->GetInitialText().IsEmpty()) combo->SetValue(combo->GetInitialText().c_str());
    } else if (code == c.countryDialer) {
        if (m_parent != nullptr) new CtryDialerWind(s, m_parent, m_language);
    } else if (code == c.popup) {
        const PmStringList* list = FindList(ReadWord(s));
        if (list == nullptr || m_parent == nullptr) {
            SkipRestOfLine(s);
            return;
        }
        (new PmPopup(s, m_parent))->SetList(*list);
    } else if (code == c.dateField) {
        const PmString monthName = ReadWord(s).Left(100), yearName = ReadWord(s).Left(100);
        if (m_parent == nullptr) return;
        auto* field = new PmDateField(s, m_parent);
        const PmStringList* months = FindList(monthName);
        const PmStringList* years = FindList(yearName);
        if (months != nullptr && years != nullptr) field->SetLists(*months, *years);
    } else if (code == c.constraint) {
        AddConstraint(new Constraint(s));
    } else if (code == c.mask) {
        AddConstraint(new MaskConstraint(s));
    } else if (code == c.mfgrConstraint) {
        SkipRestOfLine(s);
        AddConstraint(new MFGRConstraint);
    } else if (code == c.setConstraint) {
        ReadConstraintRef();
    } else if (code == c.setConstraintTries) {
        SetConstraintTries();
    } else if (code == c.accessibility) {
        SkipBlanks(s);
        Accessibility();
    } else if (code == c.font) {
        m_font = PmFontMgr::Get().AddFont(s);
    } else if (code == c.useFont) {
        m_font = PmFontMgr::Get().FindFont(ReadPlainWord(s));
    } else if (code == c.fontWeight) {
        SetFontWeight(static_cast<int>(ReadDecimal(s)));
        SkipRestOfLine(s);
    } else if (code == c.fontColour) {
        const long red = ReadDecimal(s), green = ReadDecimal(s), blue = ReadDecimal(s);
        SetFontColor(static_cast<unsigned short>(red), static_cast<unsigned short>(green),
                     static_cast<unsigned short>(blue));
        SkipRestOfLine(s);
    } else if (code == c.hoverButton) {
        if (m_parent != nullptr) new CHoverButton(s, m_parent);
    } else if (code == c.graphicButton) {
        if (m_parent != nullptr) new PmGraphicButton(s, m_parent);
    } else if (code == c.toggleButton) {
        if (m_parent != nullptr) new PmToggleButton(s, m_parent);
    } else if (code == c.hyperlink) {
        if (m_parent != nullptr) new PmHyperLink(s, m_parent);
    } else if (code == c.horizRule) {
        if (m_parent != nullptr) new PmHorizRule(s, m_parent);
    } else if (code == c.attachment) {
        AttachmentKeeper::Get().Define(s);
    } else if (code == c.attach) {
        Attach();
    }
    // Directives of later parts are read over.
}
