#pragma once
// Standard base64 (RFC 4648 alphabet, '=' padding) as the record's text
// forms write it: a line feed after every 57 input bytes (76 characters),
// also at the very end when the length is a multiple of 57.
#include <cstddef>
#include <string>

std::string Base64Encode(const void* bytes, size_t count, bool noLineFeeds = false);
// A terminated narrow text, with line feeds.
std::string Base64EncodeText(const char* text);
