// The submission: the outgoing record, the channels by method, the status
// letter of the product and the thank-you page.
#include <cstdint>

#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "platform/WinUser.h"
#include "registration/PmStrStream.h"
#include "registration/PmStringList.h"
#include "registration/RegScript.h"
#include "registration/RegWind.h"
#include "registration/TransferPump.h"

namespace {

// One row per way of sending. Register switches on a row's position in the table, so reordering
// rows means changing its cases too.
struct SubmitMethod {
    const WCHAR* name;
    BYTE sentLetter;  // 0: the letter stays 'F'
};

// Index 0 is also the method of an empty or unknown name.
const SubmitMethod kSubmitMethods[] = {
    {u";MDR", 'M'}, {u";EMR", 'E'}, {u";BRR", 'B'}, {u";FMR", 88}, {u";WEB", 0}, {u";RPC", 'R'},
};

// The comparison is exact, including the leading semicolon: ";RPC" gives 5, while "RPC" falls
// through to 0, the modem row.
int SubmitMethodIndex(const PmString& name) {
    for (int i = 0; i < static_cast<int>(sizeof(kSubmitMethods) / sizeof(kSubmitMethods[0])); ++i)
        if (name.Compare(kSubmitMethods[i].name) == 0) return i;
    return 0;
}

// Decides by the first character alone: ";MTH" is private and "PROD" is not. BuildSendList and
// WriteSendFields use it to leave such fields of the product packet out.
bool IsPrivateSendTag(const FieldTag& tag) {
    WCHAR text[8] = {};
    tag.ToWide(text);
    return text[0] == u';' || text[0] == u'_' || (text[0] >= u'a' && text[0] <= u'z');
}

// The lower-case host of an http or https address; empty for any other.
PmString SubmitAddressHost(const PmString& address) {
    PmString lower = address;
    lower.MakeLower();
    int start = -1;
    if (lower.Find(u"http://") == 0) start = 7;
    else if (lower.Find(u"https://") == 0) start = 8;
    // No known scheme means an empty host, which HandleServerCommand refuses.
    if (start < 0) return PmString();
    int end = start;
    while (end < lower.GetLength()) {
        const WCHAR c = lower.GetAt(end);
        // A backslash ends the host just as a slash does, so text behind it cannot be taken for
        // part of the host.
        if (c == u'/' || c == u'?' || c == u'#' || c == u'\\') break;
        ++end;
    }
    PmString host = lower.Mid(start, end - start);
    // The user part goes before the port is looked for, because it may hold a colon itself:
    // "a:b@host:80" becomes "host:80" and then "host".
    const int at = host.ReverseFind(u'@');
    if (at >= 0) host = host.Mid(at + 1);
    const int colon = host.Find(u':');
    if (colon >= 0) host = host.Left(colon);
    return host;
}

}  // namespace

bool RegWind::SendByModem(FieldList&) {
    WizardDebugLine(u"RegWind: the modem channel is not built; nothing sent");
    return false;
}

bool RegWind::SendByEMail(bool, bool) {
    WizardDebugLine(u"RegWind: the e-mail channel is not built; nothing sent");
    return false;
}

bool RegWind::PrintForm(int) {
    WizardDebugLine(u"RegWind: the printed form is not built; nothing printed");
    return false;
}

void RegWind::FillBlankValues(FieldList& list) const {
    for (int i = 1; i <= list.GetCount(); ++i) {
        Field* field = list.GetAt(i);
        if (field->Compare(u"_nil") == 0) {
            list.SetValue(field->GetTag(), PmString());
        } else if (field->IsEmpty()) {
            if (const Field* blank = m_blank.Find(field->GetTag())) list.SetValue(field->GetTag(), *blank);
        }
    }
}

// Callers run this after FillBlankValues, so a derived value that comes out empty is not replaced
// by the text from m_blank.
void RegWind::AddDerivedValues(FieldList& list) {
    for (int i = 1; i <= m_derived.GetCount(); ++i) {
        const Field* derived = m_derived.GetAt(i);
        list.SetValue(derived->GetTag(), SubstituteText(*derived, false));
    }
}

// Builds the record that Register hands to the modem channel. The private tags stay in here,
// unlike in BuildSendList.
void RegWind::AssembleRecord(FieldList& list) {
    list = m_user;
    list.Merge(m_headers);
    list.Merge(m_alternate);
    FillBlankValues(list);
    AddDerivedValues(list);
    AddDefaultFields(list, 0);
}

// Rebuilds the packet from the headers alone. "_nil" becomes empty as in FillBlankValues, but
// empty fields get no text from m_blank. BuildSendList and WriteSendFields start from this packet,
// so it has to be built before they run.
void RegWind::BuildProductPacket() {
    m_productPacket = m_headers;
    for (int i = 1; i <= m_productPacket.GetCount(); ++i) {
        const Field* field = m_productPacket.GetAt(i);
        if (field->Compare(u"_nil") == 0) m_productPacket.SetValue(field->GetTag(), PmString());
    }
    AddDefaultFields(m_productPacket, 0);
}

void RegWind::BuildSendList(FieldList& list) {
    list.RemoveAll();
    for (int i = 1; i <= m_productPacket.GetCount(); ++i) {
        const Field* field = m_productPacket.GetAt(i);
        if (!IsPrivateSendTag(field->GetTag())) list.SetField(*field);
    }
    // The headers are merged in just when the packet gave no product, for instance because it has
    // not been built yet.
    if (list.GetValue(FieldTag("PROD")).IsEmpty()) list.Merge(m_headers);
    list.Merge(m_user);
    list.Merge(m_alternate);
    FillBlankValues(list);
    AddDerivedValues(list);
    AddDefaultFields(list, 0);
}

// With a list given, its fields are written as they are. Without one, a record is put together in
// the order BuildSendList uses, but without falling back to the headers when PROD is empty.
void RegWind::WriteSendFields(PmStrStream& stream, unsigned flags, WCHAR separator, const FieldList* list) {
    if (list != nullptr) {
        list->WriteBase64Fields(stream, separator, flags);
        return;
    }
    FieldList record;
    for (int i = 1; i <= m_productPacket.GetCount(); ++i) {
        const Field* field = m_productPacket.GetAt(i);
        if (!IsPrivateSendTag(field->GetTag())) record.SetField(*field);
    }
    record.Merge(m_user);
    record.Merge(m_alternate);
    FillBlankValues(record);
    AddDerivedValues(record);
    AddDefaultFields(record, 0);
    record.WriteBase64Fields(stream, separator, flags);
}

// Picks the method, runs its channel, then stores the outcome and reports it by command 1006. The
// letter starts as 'F' and changes when a channel succeeds, so a path that leaves it alone is
// recorded as 'F'. An empty method means the one chosen in the user's or the alternate fields
// under ";MTH".
bool RegWind::Register(const PmString& method) {
    PmString methodText = method;
    if (methodText.IsEmpty()) {
        FieldList chosen = m_user;
        chosen.Merge(m_alternate);
        methodText = chosen.GetValue(FieldTag(";MTH"));
    }
    const int index = SubmitMethodIndex(methodText);
    BYTE letter = 'F';
    // Takes the window out of the topmost layer while the channel works, so that other windows can
    // come in front; it goes back below if its style asks for that.
    if (m_hWnd != nullptr) SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FieldList record;
    AssembleRecord(record);
    BuildProductPacket();
    bool result = false;
    const BYTE sent = kSubmitMethods[index].sentLetter;
    switch (index) {
    case 0: {
        AddDefaultFields(record, 0);
        m_pageChangedByServer = 0;
        // Set before the send and tested after it, so a send that clears the flag suppresses the
        // success page.
        m_goToSuccessPage = 1;
        result = SendByModem(record);
        if (!result) m_goToSuccessPage = 0;
        else letter = sent;
        // If m_pageChangedByServer became nonzero during the send, the success page is not shown
        // over that page and the result turns false.
        if (result && m_pageChangedByServer != 0) {
            m_goToSuccessPage = 0;
            result = false;
        }
        if (m_goToSuccessPage != 0) GoToSuccessPage();
        break;
    }
    case 1:
    case 2:
    case 3:
        // Row 1 goes by e-mail; rows 2 and 3 print, with 1 for ";BRR" and 0 for ";FMR".
        result = index == 1 ? SendByEMail(false, true) : PrintForm(index == 2 ? 1 : 0);
        if (result) {
            letter = sent;
            GoToSuccessPage();
        }
        break;
    case 5:
        result = SendByXmlRpc();
        if (result) {
            letter = sent;
            GoToSuccessPage();
            // Comes before command 1006 is sent below, so m_quitAfterCommand is already set by
            // then if a page was opened.
            OpenThankYouPages();
        }
        break;
    // Row 4, ";WEB", sends nothing here: it counts as a success, yet the letter stays 'F'.
    default: result = true; break;
    }
    if ((m_windStyle & kWindTopmost) && m_hWnd != nullptr)
        SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A failure not cancelled by the user may be sent by the backup method instead.
    if (!result && TransferCancelFlag() == 0 && !m_backupMethod.IsEmpty() && m_backupMethod != methodText &&
        method.IsEmpty() && OfferBackupMethod())
        return Register(m_backupMethod);
    // The key has to be open before RecordStatus, which skips the registry when m_productKey is
    // null.
    OpenProductRegistryKey();
    SaveDataFile();
    RecordStatus(letter);
    // The command's argument carries the letter after the 'R'.
    SendCommand(1006, static_cast<int>(letter));
    return result;
}

// A failure never replaces an 'L', whether it is held in memory or stored in the registry; any
// other letter overwrites what is there.
void RegWind::RecordStatus(BYTE letter) {
    if (letter == 'F') {
        if (m_statusLetter == 'L') return;
        if (m_productKey != nullptr) {
            WCHAR current[64] = {};
            // The size offered is one character less than the buffer, so the zeroed last character
            // still ends the text if the stored value has no terminator.
            DWORD size = sizeof(current) - sizeof(WCHAR), type = 0;
            if (RegQueryValueExW(m_productKey, u"RegStatus", nullptr, &type, reinterpret_cast<BYTE*>(current),
                                 &size) == ERROR_SUCCESS &&
                type == REG_SZ && current[0] == u'L')
                return;
        }
    }
    m_statusLetter = letter;
    if (m_productKey == nullptr) return;
    SYSTEMTIME now{};
    if (!WizardLocalTime(&now)) now = SYSTEMTIME{};
    PmString value;
    // The letter, a space, then two digits each for year, month, day, hour and minute. If the
    // clock cannot be read, the time is all zeros and 'R' gives "R 0000000000".
    value.Format(u"%c %02.2d%02.2d%02.2d%02.2d%02.2d", static_cast<int>(letter), now.wYear % 100, now.wMonth, now.wDay,
                 now.wHour, now.wMinute);
    // The byte count includes the closing zero, as REG_SZ data requires.
    RegSetValueExW(m_productKey, u"RegStatus", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.GetLength() + 1) * sizeof(WCHAR)));
}

// Joins the user's values for the tags in m_tokenTags, mixes the first m_tokenLength characters
// with the key and appends a checksum. The key must be at least as long as the token, since it is
// indexed without wrapping; otherwise the token is empty.
PmString RegWind::MakeThankYouToken() const {
    if (m_tokenLength <= 0 || m_tokenTags.GetLength() <= 3 || m_tokenKey.GetLength() < m_tokenLength)
        return PmString();
    PmString plain;
    int start = 0;
    while (start <= m_tokenTags.GetLength()) {
        int end = m_tokenTags.Find(u' ', start);
        if (end < 0) end = m_tokenTags.GetLength();
        // Skips the empty pieces that double or trailing spaces produce.
        if (end > start) {
            FieldTag tag;
            tag.AssignWide(m_tokenTags.Mid(start, end - start).c_str());
            plain += m_user.GetValue(tag);
        }
        start = end + 1;
    }
    PmString token;
    uint32_t sum = 0;
    for (int i = 0; i < m_tokenLength; ++i) {
        // A short text is padded with spaces (32) and a long one is cut at m_tokenLength.
        const unsigned c = i < plain.GetLength() ? plain.GetAt(i) : 32u;
        PmString digits;
        // Each character gives at least two hex digits, and more if the XOR exceeds 0xFF.
        digits.Format(u"%02x", (c ^ m_tokenKey.GetAt(i)) & 0xFFFFu);
        token += digits;
        // The sum weighs each unmixed character by its position, so swapped characters change it.
        // "AB" with a length of 3 gives 65*1 + 66*2 + 32*3 = 293, written as "0125".
        sum += c * static_cast<uint32_t>(i + 1);
    }
    PmString checksum;
    checksum.Format(u"%04X", sum);
    return token + checksum;
}

// Opens the first entry of the script's "thankyouURLs" list, which HandleServerCommand may have
// replaced. A missing list or an empty address opens nothing and leaves m_quitAfterCommand alone.
void RegWind::OpenThankYouPages() {
    PmStringList* list = m_parser != nullptr ? m_parser->FindList(PmString(u"thankyouURLs")) : nullptr;
    if (list == nullptr || list->GetCount() == 0 || list->GetAt(0) == nullptr) return;
    // The cut to 2048 characters applies before substitution, so the final address can be longer.
    PmString address = SubstituteText(list->GetAt(0)->Left(2048), true);
    if (address.IsEmpty()) return;
    const int token = address.Find(u"%u");
    if (token >= 0) address = address.Left(token) + MakeThankYouToken() + address.Mid(token + 3);
    OpenUrl(address);
    m_quitAfterCommand = 1;
}

// Acts on "newthanks" alone, and needs the script's list to exist: it replaces the list's first
// entry, the one OpenThankYouPages reads.
void RegWind::HandleServerCommand(const PmString& command, const PmString& text) {
    if (command.Compare(u"newthanks") != 0) return;
    PmStringList* list = m_parser != nullptr ? m_parser->FindList(PmString(u"thankyouURLs")) : nullptr;
    if (list == nullptr) return;
    // The page carries the user's name and address: only to the script's
    // own thank-you host or a service host.
    if (m_scriptThankYouHost.IsEmpty() && list->GetCount() > 0 && list->GetAt(0) != nullptr)
        m_scriptThankYouHost = SubmitAddressHost(*list->GetAt(0));
    const PmString host = SubmitAddressHost(text);
    bool trusted = false;
    if (!host.IsEmpty()) {
        for (const PmString* known : {&m_scriptThankYouHost, &m_webRegSite, &m_rpcRedirect, &m_ipRedirect}) {
            // m_scriptThankYouHost already holds a bare host, while the other three are whole
            // addresses and must be reduced first. Both sides are in lower case, so the exact
            // comparison ignores case.
            const PmString knownHost = known == &m_scriptThankYouHost ? *known : SubmitAddressHost(*known);
            if (!knownHost.IsEmpty() && knownHost.Compare(host.c_str()) == 0) trusted = true;
        }
    }
    if (!trusted) {
        WizardDebugLine(PmString(u"RegWind: a new thank-you address on another host is refused: ") + text);
        return;
    }
    if (list->GetCount() == 0) list->Add(text);
    else list->SetAt(0, text.c_str());
}
