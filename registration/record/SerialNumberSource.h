#pragma once
// Where the registration's serial number comes from: created from the
// clock, read from the machine's registry, or set from a remembered value.
#include <cstdint>

#include "registration/script/PmString.h"

class SerialNumberSource {
public:
    static constexpr int kMaxNumber = 50;
    static constexpr int kMaxAffix = 40;
    static constexpr int kMaxLocation = 128;

    SerialNumberSource() { Reset(); }

    // No number, no mode, creation time now, every text empty.
    void Reset();
    // 'A', 'C', 'M', 'm', 'R', 'T' or 't'; any other character becomes 'A'.
    void SetMode(WCHAR mode);
    void SetAffixes(const PmString& prefix, const PmString& suffix);
    void SetLocation(const PmString& location);
    void SetNumber(const PmString& number);
    // Creates the number first when there is none yet.
    PmString GetNumber();
    void Create();
    // True with a number, or when no mode is set; the modes that need an
    // outside value say what is missing ('T' and 't' also quit).
    bool Check();

    bool HasNumber() const { return m_hasNumber != 0; }
    WCHAR GetMode() const { return static_cast<WCHAR>(m_mode); }
    bool IsFreshEachRun() const { return m_freshEachRun != 0; }
    int64_t GetCreationTime() const { return m_creationTime; }
    // Tests fix the creation time.
    void SetCreationTime(int64_t seconds) { m_creationTime = seconds; }

private:
    bool ReadFromRegistry(const PmString& location);

    int32_t m_hasNumber = 0;
    int32_t m_mode = 0;
    int64_t m_creationTime = 0;
    PmString m_prefix;
    PmString m_suffix;
    PmString m_number;
    PmString m_location;
    int32_t m_freshEachRun = 0;
};
