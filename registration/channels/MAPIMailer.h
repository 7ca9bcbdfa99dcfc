#pragma once
// One e-mail through Simple MAPI ("MAPI32.DLL"), which stays loaded for the
// process once loaded. Texts are kept to 255 characters.
#include "platform/system/WinTypes.h"
#include "platform/afx/CObject.h"

class MAPIMailer : public CObject {
public:
    MAPIMailer();
    ~MAPIMailer() override;
    MAPIMailer(const MAPIMailer&) = delete;
    MAPIMailer& operator=(const MAPIMailer&) = delete;

    // CheckMapi's answer.
    virtual int IsAvailable();
    // Always 0.
    virtual int Reserved() const { return 0; }
    // The window the call is modal for (null: the application's main window).
    virtual void SetOwner(HWND owner) { m_owner = owner; }
    virtual void SetAddresses(const WCHAR* sender, const WCHAR* recipient, const WCHAR* subject);
    // The narrow body (UTF-8); owned: freed with delete[] by the mailer.
    virtual void SetBody(char* text, bool owned);
    // Sends the message (sender as originator, one MAPI_TO recipient).
    // False without a message when a text is empty or MAPI is not usable;
    // the framework's box when the library is missing or invalid; the
    // RGWN 16 box for a failure other than a cancelled or refused logon.
    virtual bool SendMail();
    // -3 not asked yet, then 1 when WIN.INI's [MAIL] MAPI is non-zero and
    // "MAPI32.DLL" is on the search path, else 0.
    virtual int CheckMapi();

    const WCHAR* GetRecipient() const { return m_recipient; }

private:
    WCHAR m_recipient[256] = {};
    WCHAR m_sender[256] = {};
    WCHAR m_subject[256] = {};
    char* m_body = nullptr;
    int m_availability = -3;
    bool m_ownsBody = false;
    HWND m_owner = nullptr;
};
