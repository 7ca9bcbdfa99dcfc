// libFuzzer entry for LDAP answers (see LdapAnswerFuzzInput.h), on a scratch
// machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqcore/LdapAnswerFuzzInput.h"

// libldap keeps a request it found for an answer without an operation
// (ber_peek_tag fails after ldap_find_request_by_msgid took a reference), so
// the request's bytes are never freed: a leak inside the library, a few
// KiB per such answer, that the client cannot release.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:ldap_send_server_request\n"; }
// liblber is built without frame pointers: the fast unwinder stops inside it,
// before the frame the suppression names.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ldapanswerfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
