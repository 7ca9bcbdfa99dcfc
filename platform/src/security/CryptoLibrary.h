#pragma once
// libcrypto's entry points, bound on first use: data protection and signature
// checks load it with their first call, not every load of the platform layer
// (libcrypto alone makes a third of what loading the layer costs).
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// The run-time name libcrypto is loaded by (the build reads it from the library).
#ifndef KQ_CRYPTO_SONAME
#define KQ_CRYPTO_SONAME "libcrypto.so.3"
#endif

namespace kqcrypto {

struct Entries {
    decltype(&::OPENSSL_cleanse) cleanse;
    decltype(&::RAND_bytes) rand_bytes;
    decltype(&::EVP_aes_256_gcm) aes_256_gcm;
    decltype(&::EVP_CIPHER_CTX_new) cipher_ctx_new;
    decltype(&::EVP_CIPHER_CTX_free) cipher_ctx_free;
    decltype(&::EVP_CIPHER_CTX_ctrl) cipher_ctx_ctrl;
    decltype(&::EVP_EncryptInit_ex) encrypt_init;
    decltype(&::EVP_EncryptUpdate) encrypt_update;
    decltype(&::EVP_EncryptFinal_ex) encrypt_final;
    decltype(&::EVP_DecryptInit_ex) decrypt_init;
    decltype(&::EVP_DecryptUpdate) decrypt_update;
    decltype(&::EVP_DecryptFinal_ex) decrypt_final;
    decltype(&::BIO_new_mem_buf) bio_new_mem_buf;
    decltype(&::BIO_free) bio_free;
    decltype(&::d2i_CMS_ContentInfo) d2i_cms;
    decltype(&::CMS_ContentInfo_free) cms_free;
    decltype(&::CMS_get0_type) cms_get0_type;
    decltype(&::CMS_is_detached) cms_is_detached;
    decltype(&::CMS_verify) cms_verify;
    decltype(&::CMS_get0_signers) cms_get0_signers;
    decltype(&::OBJ_obj2nid) obj2nid;
    decltype(&::OPENSSL_sk_num) sk_num;
    decltype(&::OPENSSL_sk_value) sk_value;
    decltype(&::OPENSSL_sk_free) sk_free;
    decltype(&::X509_STORE_new) store_new;
    decltype(&::X509_STORE_free) store_free;
    decltype(&::X509_STORE_load_file) store_load_file;
    decltype(&::X509_STORE_set_purpose) store_set_purpose;
    decltype(&::X509_get_extension_flags) get_extension_flags;
    decltype(&::X509_get_extended_key_usage) get_extended_key_usage;
    decltype(&::X509_get_key_usage) get_key_usage;
};

// The entry points, loaded once per process; null when the library or one of
// its entry points is missing (tried once).
const Entries* Load();

// The entry points once Load has answered them.
inline const Entries& Crypto() { return *Load(); }

}  // namespace kqcrypto
