#pragma once
// DriverVersion: the four-word version stamped on stored settings, most
// significant word first. Its binary form is 8 bytes, each word little-endian.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API DriverVersion {
public:
    DriverVersion() = default;
    DriverVersion(WORD w0, WORD w1, WORD w2, WORD w3) : m_words{w0, w1, w2, w3} {}
    // The words of the Windows file-version pair: high and low word of each.
    DriverVersion(LONG mostSignificant, LONG leastSignificant);
    DriverVersion(const DriverVersion&) = default;
    DriverVersion& operator=(const DriverVersion&) = default;

    void GetWordComponents(WORD& w0, WORD& w1, WORD& w2, WORD& w3) const;
    void GetLongComponents(LONG& mostSignificant, LONG& leastSignificant) const;

    bool operator==(const DriverVersion& other) const;
    // Word by word from the most significant, unsigned.
    bool operator<(const DriverVersion& other) const;

    // "w0/1000.w0%1000.w1/100.w1%100.w2/100.w2%100.w3/100"; the last two
    // decimal digits of w3 are not shown.
    CZString GetVersionDisplayString() const;
    CZString GetDumpDisplayString() const;
    void Dump() const {}

    ByteBuffer GetVersionAsByteBuffer() const;
    // Reads the 8-byte form and advances; fewer than 8 bytes raise
    // ExceptionNotEnoughBytesForDesiredDataType and leave both unchanged.
    static DriverVersion WalkBufferToGetDriverVersion(unsigned char*& cursor, unsigned int& remaining);

private:
    WORD m_words[4] = {0, 0, 0, 0};
};

// The version of the running build (the project version), stamped on
// everything it stores.
extern KQUTIL_API const DriverVersion gkoCurrentBuildDriverVersion;
