#pragma once
// One fax recipient as both phonebooks hand it to the LAN-fax pages.
// Texts are zero-terminated UTF-16, cut to fit.
#include <cstdint>
#include <vector>
#include "platform/system/WinTypes.h"
#include "utilities/ground/SharedPtr.h"

struct FAX_RECIPIENT {
    int32_t id;                  // LDAP hits are numbered from 1
    WCHAR name[32];
    WCHAR faxNumber[47];         // shown as "destination-uri"
    WCHAR organization[60];      // "recipient-organization"
    WCHAR voicePhoneNumber[47];  // "recipient-voice-phone-number"
    WCHAR emailAddress[60];      // "recipient-email-address"
    int32_t mailboxNumber;       // 0: none; shown "%03d" ("recipient-mailbox-number")
    int32_t kind;                // one of the FaxRecipientKind values
};

enum FaxRecipientKind : int32_t {
    kFaxRecipientPersonalGroup = 20184,
    kFaxRecipientPersonalEntry = 20185,
    kFaxRecipientSharedGroup = 20186,
    kFaxRecipientSharedEntry = 20187,
    kFaxRecipientLdapEntry = 20188,
};

using FaxRecipientList = std::vector<SharedPtr<FAX_RECIPIENT>>;
