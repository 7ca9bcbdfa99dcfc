// The modem channel: the call through the telephony line, the X.25 logon
// when the number needs it, the packet exchange with the service and the
// commands of its answer, with the status window.
#include <cwchar>
#include <memory>
#include <vector>

#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/Displayer.h"
#include "registration/channels/DeploymentHosts.h"
#include "registration/channels/Dumper.h"
#include "registration/channels/Packet.h"
#include "registration/channels/PacketExchanger.h"
#include "registration/script/PmStringList.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegWind.h"
#include "registration/channels/StatusDialog.h"
#include "registration/channels/TapiHayes.h"
#include "registration/record/TextConversion.h"
#include "registration/channels/TransferPump.h"
#include "registration/channels/X25.h"

namespace {

constexpr int kIconCheckingModem = 2014;
constexpr int kIconDialled = 2016;
constexpr int kIconLoggedOn = 2035;
constexpr int kIconFinished = 2021;
constexpr int kModemNumberDigits = 40;

PmString ModemStatusText(const WCHAR* builtIn, int entry) { return GetTableText(builtIn, entry, FieldTag("RGWN")); }

// The application's title: the message boxes' caption.
PmString ModemAppTitle() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? PmString(app->m_pszAppName) : PmString();
}

// The text the status line shows now (the displayer may be null), also
// into the line's trace.
void ShowModemStatus(Displayer* status, CommDevice& device, const PmString& text) {
    if (status != nullptr) status->WriteString(text, false);
    device.Trace(text);
}

}  // namespace

void RegWind::SetModemNumbers(const PmString& defaultNumber, const PmString& directNumber) {
    m_defaultModemNumber = defaultNumber;
    m_directModemNumber = directNumber;
}

bool RegWind::NeedsX25Logon(const PmString& number) const {
    PmString digits;
    for (int i = 0; i < number.GetLength() && digits.GetLength() < kModemNumberDigits; ++i)
        if (number.GetAt(i) >= u'0' && number.GetAt(i) <= u'9') digits += PmString(number.GetAt(i));
    if (digits.GetLength() < 8) return false;
    if (!m_directModemNumber.IsEmpty() && digits.Find(m_directModemNumber.c_str()) >= 0) return false;
    return digits.Find(u"1800") != 0 && digits.Find(u"1888") != 0;
}

bool RegWind::SendByModem(FieldList& fields) {
    const PmString deviceName = fields.GetValue(FieldTag("CmDv"));
    StatusDialog status(StatusDialog::kTemplate, m_hWnd);
    TransferCancelFlag() = 0;
    status.SetCancelFlag(&TransferCancelFlag());
    status.Show();
    if (m_hWnd != nullptr) ::EnableWindow(m_hWnd, FALSE);
    SetIdleCallback(&StatusDialog::TickWindow, status.GetSafeHwnd());
    Displayer* sink = status.CreateStatusSink(StatusDialog::kStatusLine);
    if (sink != nullptr) {
        sink->SetEnabled(true);
        // The line shows the latest text alone.
        sink->SetReplaceMode(true);
    }

    FileDisplayer traceFile;
    TapiHayes device(deviceName);
    if (PmWind* modems = FindByTag(FieldTag("_MDM"))) {
        WCHAR text[1025] = {};
        modems->GetValue(text, 1025);
        fields.SetValue(FieldTag("CmDv"), PmString(text));
        const PmString line = fields.GetValue(FieldTag("_MDM"));
        if (!line.IsEmpty()) device.SetLineId(std::wcstol(reinterpret_cast<const wchar_t*>(line.c_str()), nullptr, 10));
    }
    if (sink != nullptr) sink->SetDelay(15);
    PacketExchanger exchanger(false, &device);
    Packet packet;
    FieldList local;
    device.SetStatusDisplayer(sink);
    device.SetTraceDisplayer(gTraceDisplayer);
    Dumper dumper(gTraceDisplayer);
    PmString firstName = fields.GetValue(FieldTag("FNAM"));
    if (firstName.CompareNoCase(u"LineTrace") == 0) {
        if (traceFile.Open("LineTrace.txt") != nullptr) {
            dumper.SetDisplayer(&traceFile);
            device.SetTraceDisplayer(&traceFile);
            device.SetTraceEnabled(1);
        }
        MessageBeep(1);
    }
    device.SetDumper(&dumper);

    PmString number = fields.GetValue(FieldTag("_CAL"));
    if (number.IsEmpty()) number = m_defaultModemNumber;
    m_x25 = NeedsX25Logon(number) ? 1 : 0;
    const PmString prefix = fields.GetValue(FieldTag("dlpr"));
    if (!prefix.IsEmpty()) number = prefix + number;

    PmString leading;
    for (int i = 0; i < number.GetLength() && leading.GetLength() < 3; ++i)
        if (number.GetAt(i) >= u'0' && number.GetAt(i) <= u'9') leading += PmString(number.GetAt(i));
    if (leading == PmString(u"911")) {
        DelayTenths(10);
        SetIdleCallback(nullptr, nullptr);
        status.DestroyWindow();
        PmString message;
        message.Format(ModemStatusText(u"%s is not a valid dialing prefix.", 15).c_str(), leading.c_str());
        MessageBoxW(m_hWnd, message.c_str(), ModemAppTitle().c_str(), MB_OK | MB_ICONERROR);
        return false;
    }

    bool result = true;
    // The channel's failure as the status line said it last.
    PmString failure = ModemStatusText(u"Connection failed.", 6);
    const auto cancelled = [] { return TransferCancelFlag() != 0; };
    try {
        ShowModemStatus(sink, device, ModemStatusText(u"Checking for modem.", 1));
        status.SetIcon(StatusDialog::kIconControl, kIconCheckingModem);
        std::unique_ptr<char[]> dial(WideToAnsi(number.c_str()));
        if (!device.Dial(dial.get())) {
            device.HangUp();
            ShowModemStatus(sink, device, cancelled() ? ModemStatusText(u"Connection Cancelled.", 12) : ModemStatusText(u"Connection failed.", 6));
            DelayTenths(35);
            device.Close();
            result = false;
            if (status.GetSafeHwnd() != nullptr) ::ShowWindow(status.GetSafeHwnd(), SW_HIDE);
            if (!cancelled()) PerformEvent(kEventRegistrationFailed);
        } else {
            status.SetIcon(StatusDialog::kIconControl, kIconDialled);
            device.Trace(PmString(u"Before Flush"));
            DelayTenths(5);
            device.TossInput(10, 0);
            device.Trace(PmString(u"After Flush"));
            bool loggedOn = true;
            if (m_x25 != 0) {
                X25 network(&device);
                if (network.Logon() != 0) {
                    loggedOn = false;
                    result = false;
                    ShowModemStatus(sink, device, PmString(u"X25"));
                    failure = ModemStatusText(u"X25 Connection failed.", 6);
                    ShowModemStatus(sink, device, failure);
                    DelayTenths(20);
                } else {
                    status.SetIcon(StatusDialog::kIconControl, kIconLoggedOn);
                }
            }
            if (loggedOn) {
                // A line that dropped while settling is not reopened by the
                // exchange's start.
                if (!device.IsConnected()) throw PacketExchangeFailure{};
                exchanger.WaitForStartNak();
                device.Trace(PmString(u"After Exchg"));
                local.SetValue(FieldTag("TYPE"), PmString(m_serverAnswered != 0 ? u"Order" : u"Register"));
                packet.Start(Packet::kData);
                std::vector<BYTE> typeEntry;
                local.GetAt(1)->WriteTo(typeEntry);
                packet.Append(typeEntry.data(), static_cast<LONG>(typeEntry.size()));
                packet.Finish();
                exchanger.SendPacket(packet);

                ShowModemStatus(sink, device, ModemStatusText(u"Sending product information.", 3));
                status.StartAnimation(StatusDialog::kIconControl, 2017, 2018);
                if (m_productPacket.GetCount() > 0) {
                    Packet product;
                    WriteFieldsToPacket(&product, &m_productPacket, 0);
                    product.Finish();
                    exchanger.SendPacket(product);
                }
                packet.Start(Packet::kData);
                WriteFieldsToPacket(&packet, &fields, 2);
                packet.Finish();
                ShowModemStatus(sink, device, ModemStatusText(u"Sending your information.", 4));
                exchanger.SendPacket(packet);
                status.StartAnimation(StatusDialog::kIconControl, 2019, 2020);
                ShowModemStatus(sink, device, ModemStatusText(u"Receiving information.", 5));

                exchanger.ReceivePacket(packet, true, false, 0);
                status.StopAnimation(kIconCheckingModem);
                DelayTenths(20);
                device.HangUp();
                device.Close();
                status.SetIcon(StatusDialog::kIconControl, kIconFinished);

                packet.SetPosition(0);
                BYTE* record = nullptr;
                uint32_t length = 0;
                while (Packet::NextRecord(&packet, &record, &length)) ExecuteManipulate(record, length);
                m_serverAnswered = 1;
            } else {
                device.HangUp();
                device.Close();
            }
        }
    } catch (const PacketExchangeFailure&) {
        FailModemExchange(status, sink, device);
        result = false;
    }
    SetIdleCallback(nullptr, nullptr);
    status.DestroyWindow();
    if (m_hWnd != nullptr) {
        SetForegroundWindow(m_hWnd);
        SetActiveWindow(m_hWnd);
    }
    if (result) PerformEvent(kEventRegistrationSent);
    // The status window is gone: a failure the user did not ask for is told
    // with the line's reason when it gave one.
    if (!result && !cancelled()) {
        PmString why = device.LineManager()->EndReason();
        AppendWithSeparator(why, failure.c_str(), u'\n');
        WCHAR title[256] = {};
        if (m_hWnd != nullptr) ::GetWindowTextW(m_hWnd, title, 256);
        ::MessageBoxW(m_hWnd, why.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    }
    return result;
}

void RegWind::FailModemExchange(StatusDialog& status, Displayer* sink, TapiHayes& device) {
    const bool cancelled = TransferCancelFlag() != 0;
    if (cancelled) {
        ShowModemStatus(sink, device, ModemStatusText(u"Connection cancelled.", 12));
    } else {
        ShowModemStatus(sink, device, ModemStatusText(u"Connection failed.", 6));
        if (status.GetSafeHwnd() != nullptr) ::ShowWindow(status.GetSafeHwnd(), SW_HIDE);
        PerformEvent(kEventRegistrationFailed);
    }
    device.SetCancelled(false);
    if (cancelled) DelayTenths(35);
    device.HangUp();
    device.Close();
}
