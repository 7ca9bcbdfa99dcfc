#pragma once
// The LDAP client calls ("wldap32.dll", a built-in library whose
// GetProcAddress answers them by name and by ordinal, see WinLibrary.h) on
// OpenLDAP's client library. Windows names, values and result codes; text
// is UTF-16 (the W forms).
//
// The calls code uses: open a handle (ldap_initW, a ":port" in the host
// wins over the port argument; nothing is sent yet), options (protocol
// version, size limit, time limit, referrals), connect with a time-out,
// bind (simple; negotiate as SASL GSSAPI, which needs a Kerberos ticket;
// digest with the current user's credentials, which do not exist here, so
// it answers LDAP_INVALID_CREDENTIALS without a network exchange), a
// bounded synchronous search whose size-limit answer keeps the partial
// result, the walk over entries, attributes and values, the frees, unbind.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

struct LDAP;
struct LDAPMessage;
struct BerElement;
typedef LDAP* PLDAP;
typedef LDAPMessage* PLDAPMessage;

struct l_timeval {
    LONG tv_sec;
    LONG tv_usec;
};

// Result codes.
#define LDAP_SUCCESS 0x00
#define LDAP_OPERATIONS_ERROR 0x01
#define LDAP_TIMELIMIT_EXCEEDED 0x03
#define LDAP_SIZELIMIT_EXCEEDED 0x04
#define LDAP_AUTH_METHOD_NOT_SUPPORTED 0x07
#define LDAP_NO_SUCH_OBJECT 0x20
#define LDAP_INVALID_CREDENTIALS 0x31
#define LDAP_UNWILLING_TO_PERFORM 0x35
#define LDAP_OTHER 0x50
#define LDAP_SERVER_DOWN 0x51
#define LDAP_LOCAL_ERROR 0x52
#define LDAP_ENCODING_ERROR 0x53
#define LDAP_DECODING_ERROR 0x54
#define LDAP_TIMEOUT 0x55
#define LDAP_AUTH_UNKNOWN 0x56
#define LDAP_FILTER_ERROR 0x57
#define LDAP_USER_CANCELLED 0x58
#define LDAP_PARAM_ERROR 0x59
#define LDAP_NO_MEMORY 0x5a
#define LDAP_CONNECT_ERROR 0x5b
#define LDAP_NOT_SUPPORTED 0x5c

#define LDAP_PORT 389
#define LDAP_VERSION3 3

// Options.
#define LDAP_OPT_SIZELIMIT 0x03
#define LDAP_OPT_TIMELIMIT 0x04
#define LDAP_OPT_REFERRALS 0x08
#define LDAP_OPT_PROTOCOL_VERSION 0x11
#define LDAP_OPT_VERSION LDAP_OPT_PROTOCOL_VERSION
#define LDAP_OPT_OFF (reinterpret_cast<const void*>(0))
#define LDAP_OPT_ON (reinterpret_cast<const void*>(1))

// Bind methods.
#define LDAP_AUTH_SIMPLE 0x80
#define LDAP_AUTH_SASL 0x83
#define LDAP_AUTH_NEGOTIATE (LDAP_AUTH_SASL | 0x0400)
#define LDAP_AUTH_DIGEST (LDAP_AUTH_SASL | 0x4000)

// Search scopes.
#define LDAP_SCOPE_BASE 0x00
#define LDAP_SCOPE_ONELEVEL 0x01
#define LDAP_SCOPE_SUBTREE 0x02

// Null with the reason in LdapGetLastError when the host is empty or not a
// host name or address (only letters, digits, '.', '-', '_' and a ":port").
KQPLATFORM_API PLDAP ldap_initW(PCWSTR hostName, ULONG portNumber);
KQPLATFORM_API ULONG LdapGetLastError();
// invalue points to a ULONG for the numeric options; the referrals option
// takes LDAP_OPT_ON or LDAP_OPT_OFF. Others: LDAP_PARAM_ERROR.
KQPLATFORM_API ULONG ldap_set_optionW(PLDAP ld, int option, const void* invalue);
// Null time-out: the default of 10 s. The same bound applies to each later
// wait for the server's answers.
KQPLATFORM_API ULONG ldap_connect(PLDAP ld, l_timeval* timeout);
// credentials: the password for LDAP_AUTH_SIMPLE; null (the current user)
// for negotiate and digest.
KQPLATFORM_API ULONG ldap_bind_sW(PLDAP ld, PCWSTR dn, PCWSTR credentials, ULONG method);
// attributes: null-terminated, null for all. Controls are not supported
// (must be null). sizeLimit 0 takes the handle's option. A null time-out
// takes the handle's time limit, or 10 s. LDAP_SIZELIMIT_EXCEEDED hands out
// the entries received; free *result with ldap_msgfree in every case.
KQPLATFORM_API ULONG ldap_search_ext_sW(PLDAP ld, PCWSTR base, ULONG scope, PCWSTR filter, PWSTR* attributes,
                                        ULONG attributesOnly, void** serverControls, void** clientControls,
                                        l_timeval* timeout, ULONG sizeLimit, PLDAPMessage* result);
KQPLATFORM_API ULONG ldap_search_sW(PLDAP ld, PCWSTR base, ULONG scope, PCWSTR filter, PWSTR* attributes,
                                    ULONG attributesOnly, PLDAPMessage* result);
KQPLATFORM_API ULONG ldap_count_entries(PLDAP ld, PLDAPMessage result);
KQPLATFORM_API PLDAPMessage ldap_first_entry(PLDAP ld, PLDAPMessage result);
KQPLATFORM_API PLDAPMessage ldap_next_entry(PLDAP ld, PLDAPMessage entry);
// Names to free with ldap_memfreeW; the cursor with ber_free.
KQPLATFORM_API PWSTR ldap_first_attributeW(PLDAP ld, PLDAPMessage entry, BerElement** cursor);
KQPLATFORM_API PWSTR ldap_next_attributeW(PLDAP ld, PLDAPMessage entry, BerElement* cursor);
// Values as UTF-16 (the server's UTF-8 converted), null-terminated; null
// when the entry has no such attribute. Free with ldap_value_freeW.
KQPLATFORM_API PWSTR* ldap_get_valuesW(PLDAP ld, PLDAPMessage entry, PCWSTR attribute);
KQPLATFORM_API ULONG ldap_count_valuesW(PWSTR* values);
KQPLATFORM_API ULONG ldap_value_freeW(PWSTR* values);
KQPLATFORM_API void ldap_memfreeW(PWSTR block);
KQPLATFORM_API void ber_free(BerElement* cursor, int freeBuffer);
KQPLATFORM_API ULONG ldap_msgfree(PLDAPMessage result);
KQPLATFORM_API ULONG ldap_unbind(PLDAP ld);
