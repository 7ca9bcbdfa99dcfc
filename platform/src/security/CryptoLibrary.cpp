/*
 * Resolves libcrypto's functions by name at run time and hands them out as one table of typed
 * pointers. Load passes the library name and a binding callback to LoadLazyEntries, and other code
 * calls through the table it returns. Crypto() dereferences that result without a check, so a
 * caller must first have seen Load return non-null. CryptProtectData and CryptUnprotectData do
 * this before they create a Key, because even its destructor calls cleanse through the table.
 */
#include "platform/src/security/CryptoLibrary.h"

#include "platform/src/process/LazyLibrary.h"

namespace kqcrypto {

using kqplatform::BindLazyEntry;

// Kept loaded to the end of the process: keys and contexts may outlive any owner.
const Entries* Load() {
    return kqplatform::LoadLazyEntries<Entries>(KQ_CRYPTO_SONAME, [](void* library, Entries& entries) {
        // The chain stops at the first name that fails to bind and leaves the later fields
        // unbound, so the callback's false must rule out the whole table. A new function needs
        // both a field in Entries and a line here. The compiler cannot compare the string with the
        // field: a wrong but existing name would bind a function of another signature. The names
        // must be exported symbols, hence OPENSSL_sk_num rather than the typed sk_ wrappers of the
        // headers.
        return BindLazyEntry(library, "OPENSSL_cleanse", entries.cleanse) &&
               BindLazyEntry(library, "RAND_bytes", entries.rand_bytes) &&
               BindLazyEntry(library, "EVP_aes_256_gcm", entries.aes_256_gcm) &&
               BindLazyEntry(library, "EVP_CIPHER_CTX_new", entries.cipher_ctx_new) &&
               BindLazyEntry(library, "EVP_CIPHER_CTX_free", entries.cipher_ctx_free) &&
               BindLazyEntry(library, "EVP_CIPHER_CTX_ctrl", entries.cipher_ctx_ctrl) &&
               BindLazyEntry(library, "EVP_EncryptInit_ex", entries.encrypt_init) &&
               BindLazyEntry(library, "EVP_EncryptUpdate", entries.encrypt_update) &&
               BindLazyEntry(library, "EVP_EncryptFinal_ex", entries.encrypt_final) &&
               BindLazyEntry(library, "EVP_DecryptInit_ex", entries.decrypt_init) &&
               BindLazyEntry(library, "EVP_DecryptUpdate", entries.decrypt_update) &&
               BindLazyEntry(library, "EVP_DecryptFinal_ex", entries.decrypt_final) &&
               BindLazyEntry(library, "BIO_new_mem_buf", entries.bio_new_mem_buf) &&
               BindLazyEntry(library, "BIO_free", entries.bio_free) &&
               BindLazyEntry(library, "d2i_CMS_ContentInfo", entries.d2i_cms) &&
               BindLazyEntry(library, "CMS_ContentInfo_free", entries.cms_free) &&
               BindLazyEntry(library, "CMS_get0_type", entries.cms_get0_type) &&
               BindLazyEntry(library, "CMS_is_detached", entries.cms_is_detached) &&
               BindLazyEntry(library, "CMS_verify", entries.cms_verify) &&
               BindLazyEntry(library, "CMS_get0_signers", entries.cms_get0_signers) &&
               BindLazyEntry(library, "OBJ_obj2nid", entries.obj2nid) &&
               BindLazyEntry(library, "OPENSSL_sk_num", entries.sk_num) &&
               BindLazyEntry(library, "OPENSSL_sk_value", entries.sk_value) &&
               BindLazyEntry(library, "OPENSSL_sk_free", entries.sk_free) &&
               BindLazyEntry(library, "X509_STORE_new", entries.store_new) &&
               BindLazyEntry(library, "X509_STORE_free", entries.store_free) &&
               BindLazyEntry(library, "X509_STORE_load_file", entries.store_load_file) &&
               BindLazyEntry(library, "X509_STORE_set_purpose", entries.store_set_purpose) &&
               BindLazyEntry(library, "X509_get_extension_flags", entries.get_extension_flags) &&
               BindLazyEntry(library, "X509_get_extended_key_usage", entries.get_extended_key_usage) &&
               BindLazyEntry(library, "X509_get_key_usage", entries.get_key_usage);
    });
}

}  // namespace kqcrypto
