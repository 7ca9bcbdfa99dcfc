#include "registration/channels/MAPIMailer.h"

#include <memory>
#include <string>

#include "platform/files/WinFile.h"
#include "platform/windows/WinInput.h"
#include "platform/process/WinLibrary.h"
#include "platform/network/WinMapi.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinProfile.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CWinApp.h"
#include "registration/script/FieldTag.h"
#include "registration/script/PmStringList.h"
#include "registration/script/PmStringTable.h"
#include "registration/record/TextConversion.h"

namespace {

void CopyMailText(WCHAR (&to)[256], const WCHAR* from) {
    size_t i = 0;
    for (; from != nullptr && from[i] != 0 && i < 255; ++i) to[i] = from[i];
    to[i] = 0;
}

// Loaded once for the process; null when it could not be (the box shown).
LPMAPISENDMAIL MapiSendEntry() {
    static HMODULE library = nullptr;
    static LPMAPISENDMAIL entry = nullptr;
    if (entry != nullptr) return entry;
    if (library == nullptr) library = LoadLibraryW(u"MAPI32.DLL");
    if (library == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_MAPI_LOAD, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    entry = PlatformProcAs<LPMAPISENDMAIL>(GetProcAddress(library, "MAPISendMail"));
    if (entry == nullptr) AfxMessageBox(AFX_IDP_INVALID_MAPI_DLL, MB_OK | MB_ICONEXCLAMATION);
    return entry;
}

}  // namespace

MAPIMailer::MAPIMailer() = default;

MAPIMailer::~MAPIMailer() {
    if (m_ownsBody) delete[] m_body;
}

int MAPIMailer::IsAvailable() { return CheckMapi(); }

int MAPIMailer::CheckMapi() {
    if (m_availability == -3) {
        WCHAR path[MAX_PATH];
        m_availability = GetProfileIntW(u"MAIL", u"MAPI", 0) != 0 &&
                                 SearchPathW(nullptr, u"MAPI32.DLL", nullptr, MAX_PATH, path, nullptr) != 0
                             ? 1
                             : 0;
    }
    return m_availability;
}

void MAPIMailer::SetAddresses(const WCHAR* sender, const WCHAR* recipient, const WCHAR* subject) {
    CopyMailText(m_sender, sender);
    CopyMailText(m_recipient, recipient);
    CopyMailText(m_subject, subject);
}

void MAPIMailer::SetBody(char* text, bool owned) {
    if (m_ownsBody) delete[] m_body;
    m_body = text;
    m_ownsBody = owned;
}

bool MAPIMailer::SendMail() {
    CheckMapi();
    if (m_sender[0] == 0 || m_recipient[0] == 0 || m_subject[0] == 0 || m_availability != 1) return false;
    LPMAPISENDMAIL send = MapiSendEntry();
    if (send == nullptr) return false;

    std::unique_ptr<char[]> senderName(WideToAnsi(m_sender));
    std::unique_ptr<char[]> recipientName(WideToAnsi(m_recipient));
    std::u16string address = std::u16string(u"SMTP:") + m_recipient;
    std::unique_ptr<char[]> recipientAddress(WideToAnsi(address.c_str()));
    std::unique_ptr<char[]> subject(WideToAnsi(m_subject));
    char messageType[] = "IPM.Note";
    char dateReceived[] = "1998/03/15 10:12";
    char empty[] = "";
    MapiRecipDesc originator{0, MAPI_ORIG, senderName.get(), nullptr, 0, nullptr};
    MapiRecipDesc recipient{0, MAPI_TO, recipientName.get(), recipientAddress.get(), 0, nullptr};
    MapiMessage message{};
    message.lpszSubject = subject.get();
    message.lpszNoteText = m_body != nullptr ? m_body : empty;
    message.lpszMessageType = messageType;
    message.lpszDateReceived = dateReceived;
    message.lpOriginator = &originator;
    message.nRecipCount = 1;
    message.lpRecips = &recipient;

    // Modal for the whole application while the call blocks.
    CWinApp* app = AfxGetApp();
    HWND owner = m_owner;
    if (owner == nullptr && app != nullptr && app->m_pMainWnd != nullptr) owner = app->m_pMainWnd->m_hWnd;
    HWND top = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (app != nullptr) app->EnableModeless(FALSE);
    if (owner != nullptr) {
        SetCapture(owner);
        SetFocus(nullptr);
        EnableWindow(owner, FALSE);
    }
    const ULONG result = send(0, reinterpret_cast<ULONG_PTR>(owner), &message, MAPI_LOGON_UI, 0);
    if (owner != nullptr) {
        ReleaseCapture();
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
        SetFocus(owner);
    }
    if (top != nullptr && top != owner) EnableWindow(top, TRUE);
    if (app != nullptr) app->EnableModeless(TRUE);

    if (result == SUCCESS_SUCCESS) return true;
    if (result != MAPI_USER_ABORT && result != MAPI_E_LOGIN_FAILURE) {
        PmString text = GetTableText(u"Email submission attempt failed.", 16, FieldTag("RGWN"));
        // The server's own reason when it refused the message; else the
        // machine's mail setting that is missing, when one is.
        WCHAR reply[512] = {};
        MAPIServerReplyW(reply, 512);
        WCHAR server[256] = {}, sender[256] = {};
        GetPrivateProfileStringW(u"MAIL", u"SMTPServer", u"", server, 256, u"WIN.INI");
        GetPrivateProfileStringW(u"MAIL", u"SMTPSender", u"", sender, 256, u"WIN.INI");
        if (reply[0] != 0) AppendWithSeparator(text, (std::u16string(u"The mail server answered: ") + reply).c_str(), u'\n');
        else if (server[0] == 0) AppendWithSeparator(text, u"This computer's mail setting names no mail server.", u'\n');
        else if (sender[0] == 0) AppendWithSeparator(text, u"This computer's mail setting names no sender address.", u'\n');
        MessageBoxW(owner, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    }
    return false;
}
