// The internet channel: the record as a tagged text, the status window, and
// the registration service's methods in their order.
#include <memory>

#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinUser.h"
#include "registration/script/Attachable.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringList.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegWind.h"
#include "registration/channels/StatusDialog.h"
#include "registration/channels/StreamRPCToNet.h"
#include "registration/channels/TransferPump.h"

namespace {

// Tags that never leave in the internet record.
bool IsPrivateInternetTag(const WCHAR* tag) {
    const WCHAR c = tag[0];
    return c == u';' || c == u'_' || c == u'-' || (c >= u'a' && c <= u'z');
}

void WriteInternetEntry(PmStrStream& stream, const WCHAR* tag, const PmString& value) {
    stream.Write(tag, 4);
    stream.Put(u':');
    stream.WriteText(value.c_str());
    stream.Put(u'\t');
}

}  // namespace

bool RegWind::SendByXmlRpc() {
    PmStrStream record;
    FieldList outgoing;
    BuildSendList(outgoing);
    for (int i = 1; i <= outgoing.GetCount(); ++i) {
        const Field* field = outgoing.GetAt(i);
        WCHAR tag[8] = {};
        field->GetTag().ToWide(tag);
        if (!IsPrivateInternetTag(tag)) WriteInternetEntry(record, tag, *field);
    }

    StatusDialog status(StatusDialog::kTemplate, m_hWnd);
    TransferCancelFlag() = 0;
    status.SetCancelFlag(&TransferCancelFlag());
    status.Show();
    status.SetIcon(StatusDialog::kIconControl, 2042);
    if (m_hWnd != nullptr) ::EnableWindow(m_hWnd, FALSE);
    SetIdleCallback(&StatusDialog::TickWindow, status.GetSafeHwnd());
    Displayer* sink = status.CreateStatusSink(StatusDialog::kStatusLine);
    if (sink != nullptr) {
        sink->SetReplaceMode(true);
        sink->SetDelay(5);
    }

    bool sent = false;
    PmString why;
    {
        StreamRPCToNet transport(sink);
        auto failed = [&] {
            transport.ResetHandles();
            transport.ShowStatusText(u"Internet send failed.", 8);
            return false;
        };
        [&] {
            if (!transport.Connect(m_rpcRedirect)) return failed();
            transport.ShowStatusText(u"Sending your information.", 5);
            const PmString product = m_headers.GetValue(FieldTag("PROD"));
            PmString token;
            if (!m_namedValues.empty()) {
                if (!transport.GenerateRegToken(product, token)) return failed();
                WriteInternetEntry(record, u"URID", token);
            }
            if (!BeforeInternetSend(outgoing)) return failed();
            if (!transport.SendRegistration(record)) return failed();
            for (const auto& named : m_namedValues)
                if (!transport.AssociateData(product, token, named.first, named.second)) return failed();
            transport.ShowStatusText(u"Receiving information.", 6);
            AfterInternetSend(outgoing);
            transport.ShowStatusText(u"Registration sent...closing connection.", 7);
            transport.ShowStatus(PmString(u" "));
            const PmString answer = transport.GetResult();
            const int colon = answer.Find(u':');
            if (colon >= 1) {
                PmString command = answer.Left(colon);
                command.MakeLower();
                HandleServerCommand(command, answer.Mid(colon + 1));
            }
            transport.ResetHandles();
            sent = true;
            return true;
        }();
        if (!sent) {
            transport.ShowStatus(PmString(u" "));
            // The connection's cause, then the channel's failure.
            why = transport.GetFailureText();
            AppendWithSeparator(why, GetTableText(u"Internet send failed.", 8, FieldTag("RFTP")).c_str(), u'\n');
            PerformEvent(kEventRegistrationFailed);
        }
    }
    SetIdleCallback(nullptr, nullptr);
    status.DestroyWindow();
    if (sent) PerformEvent(kEventRegistrationSent);
    // The status window is gone: a failure the user did not ask for is told
    // with its cause.
    if (!sent && TransferCancelFlag() == 0) {
        WCHAR title[256] = {};
        if (m_hWnd != nullptr) ::GetWindowTextW(m_hWnd, title, 256);
        ::MessageBoxW(m_hWnd, why.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    }
    return sent;
}
