#pragma once
// libcurl's entry points, bound on first use: a process that never opens an
// HTTP session never loads libcurl nor the many libraries it needs, which
// would otherwise make every load of the platform layer slower.
#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

// The run-time name libcurl is loaded by (the build reads it from the library).
#ifndef KQ_CURL_SONAME
#define KQ_CURL_SONAME "libcurl.so.4"
#endif

namespace kqcurl {

struct Entries {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_pause) easy_pause;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_free) free;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    // Of libssl, which libcurl's TLS needs: the store of a transfer's TLS
    // context.
    decltype(&::SSL_CTX_get_cert_store) ssl_ctx_get_cert_store;
    // Of libcrypto, which libssl needs: extra authorities into that store, and
    // the end of a thread's TLS state.
    decltype(&::X509_STORE_load_locations) x509_store_load_locations;
    decltype(&::OPENSSL_thread_stop) openssl_thread_stop;
};

// The entry points, loaded and curl_global_init run once per process; null
// when the library or one of its entry points is missing (tried once).
const Entries* Load();

// The entry points once Load has answered them.
inline const Entries& Curl() { return *Load(); }

// Ends the TLS library's state of this thread (its error queue), where libcurl
// is loaded.
void StopThreadTls();

}  // namespace kqcurl
