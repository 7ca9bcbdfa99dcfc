/*
 * Resolves libcurl and the OpenSSL functions used beside it at run time, into one table of
 * function pointers. Load fills that table through the shared lazy loader and hands out a pointer
 * to it, or null on failure. StopThreadTls takes its function from the same table, so both depend
 * on the one load.
 */
#include "platform/src/network/CurlLibrary.h"

#include <dlfcn.h>

#include "platform/src/process/LazyLibrary.h"

namespace kqcurl {

using kqplatform::BindLazyEntry;

// Kept loaded to the end of the process: handles may outlive any owner.
const Entries* Load() {
    return kqplatform::LoadLazyEntries<Entries>(KQ_CURL_SONAME, [](void* library, Entries& entries) {
        // The && chain stops at the first name that fails to bind, so a partly filled table is not
        // accepted. The global_init call has to stay last: it goes through a pointer bound at the
        // top of the chain, and its failure rejects the table like a missing name.
        return BindLazyEntry(library, "curl_global_init", entries.global_init) &&
               BindLazyEntry(library, "curl_easy_init", entries.easy_init) &&
               BindLazyEntry(library, "curl_easy_setopt", entries.easy_setopt) &&
               BindLazyEntry(library, "curl_easy_getinfo", entries.easy_getinfo) &&
               BindLazyEntry(library, "curl_easy_pause", entries.easy_pause) &&
               BindLazyEntry(library, "curl_easy_cleanup", entries.easy_cleanup) &&
               BindLazyEntry(library, "curl_multi_init", entries.multi_init) &&
               BindLazyEntry(library, "curl_multi_add_handle", entries.multi_add_handle) &&
               BindLazyEntry(library, "curl_multi_remove_handle", entries.multi_remove_handle) &&
               BindLazyEntry(library, "curl_multi_perform", entries.multi_perform) &&
               BindLazyEntry(library, "curl_multi_poll", entries.multi_poll) &&
               BindLazyEntry(library, "curl_multi_wakeup", entries.multi_wakeup) &&
               BindLazyEntry(library, "curl_multi_info_read", entries.multi_info_read) &&
               BindLazyEntry(library, "curl_multi_cleanup", entries.multi_cleanup) &&
               BindLazyEntry(library, "curl_url", entries.url) &&
               BindLazyEntry(library, "curl_url_set", entries.url_set) &&
               BindLazyEntry(library, "curl_url_get", entries.url_get) &&
               BindLazyEntry(library, "curl_url_cleanup", entries.url_cleanup) &&
               BindLazyEntry(library, "curl_free", entries.free) &&
               BindLazyEntry(library, "curl_easy_strerror", entries.easy_strerror) &&
               BindLazyEntry(library, "curl_easy_perform", entries.easy_perform) &&
               BindLazyEntry(library, "curl_slist_append", entries.slist_append) &&
               BindLazyEntry(library, "curl_slist_free_all", entries.slist_free_all) &&
               BindLazyEntry(library, "SSL_CTX_get_cert_store", entries.ssl_ctx_get_cert_store) &&
               BindLazyEntry(library, "X509_STORE_load_locations", entries.x509_store_load_locations) &&
               BindLazyEntry(library, "OPENSSL_thread_stop", entries.openssl_thread_stop) &&
               entries.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
}

// OPENSSL_thread_stop works on the calling thread, so this has to run on the thread whose TLS work
// is over, not on another one.
void StopThreadTls() {
    // Load is tested here because Curl() dereferences its answer unchecked.
    if (const Entries* curl = Load()) curl->openssl_thread_stop();
}

}  // namespace kqcurl
