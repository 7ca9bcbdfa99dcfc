#pragma once
// Texts a device sends as bytes (SNMP octet strings such as the model and
// the description, the model of a 1284 device ID): read as UTF-8 when the
// bytes are valid UTF-8, else in the ANSI page, as older devices send them.
#include <cstddef>
#include <string>
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/SimpleOID.h"

namespace DeviceText {

// The characters of count bytes; empty when there are none.
KQCOMS_API std::u16string ToWide(const char* bytes, size_t count);

// count bytes as record's value, NUL-terminated: at most 255 characters of
// their text, or, when widen (addresses and other binary values), the bytes
// one by one. The character count.
KQCOMS_API int Store(SimpleOID& record, const char* bytes, size_t count, bool widen);

}  // namespace DeviceText
