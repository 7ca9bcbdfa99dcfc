#include "installer/installer2/pages/ContactLocationDlg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "communications/commdll/CSNMPTransaction.h"
#include "installer/installer2/texts/InstallerResources.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"

namespace {

// Copies text into a record's field of capacity characters (the last one the
// terminator).
void CopyInto(WCHAR* field, size_t capacity, const CZString& text) {
    const size_t length = std::min(static_cast<size_t>(text.GetLength()), capacity - 1);
    std::memcpy(field, text.c_str(), length * sizeof(WCHAR));
    field[length] = 0;
}

// A record holding the OID, for a GET.
void PrepareRecord(SimpleOID& record, const CZString& oid) {
    std::memset(&record, 0, sizeof record);
    CopyInto(record.oid, 512, oid);
}

// A record's value for a SET: the text (at most 255 characters) as an
// OCTET STRING of its length.
void SetRecordText(SimpleOID& record, const CZString& text) {
    CopyInto(record.value, 256, text);
    record.length = static_cast<INT32>(std::u16string(record.value).size());
    record.type = SNMP_TYPE_OCTET_STRING;
    record.intValue = 0;
}

}  // namespace

ContactLocationDlg::ContactLocationDlg(HINSTANCE module) : instance(module) {}

void ContactLocationDlg::Configure(const PageResources& pageResources, int mode, const CZString& address,
                                   const CZString& contactOid, const CZString& locationOid,
                                   const CZString& contactDefault, const CZString& locationDefault, int fields) {
    resources = &pageResources;
    offerMode = mode;
    deviceAddress = address;
    PrepareRecord(contactRecord, contactOid);
    PrepareRecord(locationRecord, locationOid);
    defaultContact = contactDefault;
    defaultLocation = locationDefault;
    format = fields;
}

bool ContactLocationDlg::IsAvailable() {
    if (contactRecord.oid[0] == 0 || locationRecord.oid[0] == 0 || offerMode == 0) return false;
    if (offerMode == 1) return true;
    ReadDeviceContactAndLocation();
    if (format != 1 && format != 2) return false;
    const bool defaults = printerContact == defaultContact && printerLocation == defaultLocation;
    const bool none = printerContact.IsEmpty() && printerLocation.IsEmpty();
    return defaults || none;
}

void ContactLocationDlg::ReadDeviceContactAndLocation() {
    rest = CZString();
    if (deviceAddress.IsBlank() || contactRecord.oid[0] == 0 || locationRecord.oid[0] == 0) return;
    printerContact = printerLocation = adminPhone = adminLocation = CZString();
    const CZString contactOid(contactRecord.oid), locationOid(locationRecord.oid);
    PrepareRecord(contactRecord, contactOid);
    PrepareRecord(locationRecord, locationOid);
    CSNMPTransaction transaction;
    transaction.ExecuteOneOID(deviceAddress, &contactRecord);
    transaction.ExecuteOneOID(deviceAddress, &locationRecord);
    const CZString contact(contactRecord.value);
    if (format == 1) {
        printerContact = contact;
    } else if (format == 2) {
        CZString joined = contact;
        joined.Replace(u"; ", u";");
        std::vector<CZString> parts;
        int start = 0;
        for (;;) {
            const int semicolon = joined.Find(u';', start);
            if (semicolon < 0) {
                parts.push_back(joined.Mid(start));
                break;
            }
            parts.push_back(joined.Mid(start, semicolon - start));
            start = semicolon + 1;
        }
        if (parts.size() > 0) printerContact = parts[0];
        if (parts.size() > 1) adminPhone = parts[1];
        if (parts.size() > 2) adminLocation = parts[2];
        for (size_t i = 3; i < parts.size(); ++i) {
            rest += u" ";
            rest += parts[i];
            rest += u";";
        }
        while (!rest.IsEmpty() && rest[0] == u' ') rest = rest.Mid(1);
        rest.TrimRight(u';');
    }
    printerLocation = CZString(locationRecord.value);
}

CZString ContactLocationDlg::FieldText(int id) const {
    WCHAR text[512] = {};
    GetDlgItemTextW(window, id, text, 512);
    return CZString(text);
}

void ContactLocationDlg::WriteContactAndLocation() {
    if (deviceAddress.IsBlank() || contactRecord.oid[0] == 0 || locationRecord.oid[0] == 0) return;
    SetRecordText(locationRecord, FieldText(kLocationId));
    if (format == 1) {
        SetRecordText(contactRecord, FieldText(kContactId));
    } else {
        CZString contact;
        contact.Format(u"%s; %s; %s; %s", FieldText(kContactId).c_str(), FieldText(kAdminPhoneId).c_str(),
                       FieldText(kAdminLocationId).c_str(), rest.c_str());
        SetRecordText(contactRecord, contact);
    }
    CSNMPTransaction transaction;
    transaction.ExecuteSetOneOID(deviceAddress, &contactRecord);
    transaction.ExecuteSetOneOID(deviceAddress, &locationRecord);
}

INT_PTR ContactLocationDlg::Show() {
    DialogBoxParamW(instance, MAKEINTRESOURCEW(kContactLocationDialog), nullptr, &BaseWindow::DialogProc,
                    reinterpret_cast<LPARAM>(this));
    return 0;
}

void ContactLocationDlg::LoadTexts() {
    SetWindowTextW(window, Text(40518).c_str());
    SetDlgItemTextW(window, kContactLabelId, Text(40515).c_str());
    SetDlgItemTextW(window, kAdminPhoneLabelId, Text(40516).c_str());
    SetDlgItemTextW(window, kAdminLocationLabelId, Text(40517).c_str());
    SetDlgItemTextW(window, kLocationLabelId, Text(40513).c_str());
    SetDlgItemTextW(window, kCancelId, Text(192).c_str());
    SetDlgItemTextW(window, kOkId, Text(191).c_str());
}

INT_PTR ContactLocationDlg::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR handled = 0;
    switch (message) {
    case WM_INITDIALOG: {
        InitializeDialog(dialog,
                         resources != nullptr && resources->smallIcon != nullptr ? *resources->smallIcon : nullptr,
                         resources != nullptr && resources->largeIcon != nullptr ? *resources->largeIcon : nullptr,
                         true);
        const int labels[] = {kContactLabelId, kAdminPhoneLabelId, kAdminLocationLabelId, kLocationLabelId};
        const int fields[] = {kContactId, kAdminPhoneId, kAdminLocationId, kLocationId};
        for (int id : labels) {
            ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
            EnableWindow(GetDlgItem(dialog, id), FALSE);
        }
        for (int id : fields) {
            ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
            EnableWindow(GetDlgItem(dialog, id), FALSE);
            SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kFieldLimit, 0);
        }
        ReadDeviceContactAndLocation();
        auto show = [&](int label, int field, const CZString& text) {
            for (int id : {label, field}) {
                ShowWindow(GetDlgItem(dialog, id), SW_SHOW);
                EnableWindow(GetDlgItem(dialog, id), TRUE);
            }
            SetDlgItemTextW(dialog, field, text.c_str());
        };
        if (format == 1) {
            show(kContactLabelId, kContactId, printerContact);
            show(kLocationLabelId, kLocationId, printerLocation);
            AlignControlWith(GetDlgItem(dialog, kLocationLabelId), dialog, GetDlgItem(dialog, kAdminPhoneLabelId),
                             nullptr, true);
            AlignControlWith(GetDlgItem(dialog, kLocationId), dialog, GetDlgItem(dialog, kAdminPhoneId), nullptr,
                             true);
        } else if (format == 2) {
            show(kContactLabelId, kContactId, printerContact);
            show(kAdminPhoneLabelId, kAdminPhoneId, adminPhone);
            show(kAdminLocationLabelId, kAdminLocationId, adminLocation);
            show(kLocationLabelId, kLocationId, printerLocation);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kOkId) {
            WriteContactAndLocation();
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            return TRUE;
        }
        if (LOWORD(wParam) == kCancelId || LOWORD(wParam) == IDCANCEL) {
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        ReleaseResources();
        return TRUE;
    default:
        break;
    }
    if (resources != nullptr && HandleCommonMessage(dialog, message, wParam, lParam, *resources, handled))
        return handled;
    return FALSE;
}
