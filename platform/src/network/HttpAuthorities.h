#pragma once
// The authorities the platform's HTTP clients trust beyond the system's: the
// PEM file the machine value "ExtraCAFile" of
// HKLM\Software\Zelor\Platform\WinHttp names.
#include <curl/curl.h>
#include <string>

namespace kqplatform {

// The Linux path of the extra authorities' file; empty when none is set.
std::string ExtraCaFile();
// CURLOPT_SSL_CTX_FUNCTION adding the file (a std::string* as user data) to
// the TLS context's store; a file that cannot be loaded adds nothing.
CURLcode AddExtraAuthorities(CURL* easy, void* sslContext, void* userData);

}  // namespace kqplatform
