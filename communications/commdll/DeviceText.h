#pragma once
// Texts a device sends as bytes (SNMP octet strings such as the model, the
// description, the name and the location; the model of a 1284 device ID):
// read as UTF-8 when the bytes are valid UTF-8, else in the ANSI page, as
// older devices send them.
//
// The SNMP records themselves keep every octet string in the ANSI page,
// which gives each byte back unchanged (Windows-1252 round-trips all 256),
// so binary values such as an error state stay readable as bytes; the
// readers of texts take them through FromRecord.
#include <cstddef>
#include <string>
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/SimpleOID.h"

namespace DeviceText {

// The characters of count bytes; empty when there are none.
std::u16string ToWide(const char* bytes, size_t count);

// The text of a record's value (its octets, as Store kept them, read again
// by ToWide).
std::u16string FromRecord(const SimpleOID& record);

// count bytes as record's value, NUL-terminated: at most 255 characters in
// the ANSI page, or, when widen (addresses and other binary values), the
// bytes one by one. The character count.
int Store(SimpleOID& record, const char* bytes, size_t count, bool widen);

}  // namespace DeviceText
