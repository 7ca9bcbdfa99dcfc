#pragma once
// ContactLocationDlg: the contact-and-location page (template 108): the
// printer's contact and location, read over SNMP when the page starts and
// written back on "OK". Format 1 is one contact field and the
// location; format 2 keeps printer contact, administrator phone and
// administrator location in the contact value, "; " between them, and
// writes any further parts back unchanged behind them.
#include "communications/commdll/SimpleOID.h"
#include "installer/installer2/pages/BaseWindow.h"

class ContactLocationDlg final : public BaseWindow {
public:
    static constexpr int kContactId = 1074;
    static constexpr int kAdminPhoneId = 1075;
    static constexpr int kAdminLocationId = 1076;
    static constexpr int kLocationId = 1077;
    static constexpr int kContactLabelId = 1078;
    static constexpr int kAdminPhoneLabelId = 1079;
    static constexpr int kAdminLocationLabelId = 1080;
    static constexpr int kLocationLabelId = 1081;
    static constexpr int kOkId = 1087;
    // The fields take at most this many characters.
    static constexpr int kFieldLimit = 250;

    explicit ContactLocationDlg(HINSTANCE instance);

    // offerMode: 0 never offer the page, 1 always, 2 while the printer
    // carries the default texts (or none).
    void Configure(const PageResources& resources, int offerMode, const CZString& deviceAddress,
                   const CZString& contactOid, const CZString& locationOid, const CZString& defaultContact,
                   const CZString& defaultLocation, int format);
    bool IsAvailable();
    // The GETs of both objects and the split of the contact value.
    void ReadDeviceContactAndLocation();
    // The SETs of both objects from the fields; results ignored.
    void WriteContactAndLocation();
    // Modal without owner; 0.
    INT_PTR Show();

    const CZString& PrinterContact() const { return printerContact; }
    const CZString& PrinterLocation() const { return printerLocation; }
    const CZString& AdminPhone() const { return adminPhone; }
    const CZString& AdminLocation() const { return adminLocation; }
    const CZString& Rest() const { return rest; }
    int OfferMode() const { return offerMode; }

    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void LoadTexts() override;

private:
    // The field's text, as many characters as the record takes.
    CZString FieldText(int id) const;

    HINSTANCE instance;
    int offerMode = 0;
    CZString deviceAddress;
    CZString defaultContact;
    CZString defaultLocation;
    int format = 0;
    const PageResources* resources = nullptr;
    SimpleOID contactRecord{};
    SimpleOID locationRecord{};
    CZString printerContact;
    CZString printerLocation;
    CZString adminPhone;
    CZString adminLocation;
    CZString rest;
};
