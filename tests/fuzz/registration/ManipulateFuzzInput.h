#pragma once
// One fuzz input as a run of manipulate records from the registration
// server: each record is a 2-byte little-endian size and that many bytes
// (cut at the input's end), executed by a wizard of two pages. No record
// may be read past its size, and the wizard must stay on one of its pages.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/PlatformTesting.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"

namespace manipulatefuzz {

inline const char16_t* WizardScript() {
    return u">WIND -REG 0 0 300 200 0 Fuzz\r\n"
           u">PAGE -P00 0 0 300 200 1 First\r\n>DATAHOLDER FNAM _\r\n"
           u">PUSHBUTTON -NXT 200 160 80 24 101 2001 8 Next\r\n"
           u">PAGE -P01 0 0 300 200 1 Second\r\n>CAPTION -CAP 10 10 200 20 Text\r\n>END\r\n";
}

inline bool Run(const std::uint8_t* data, std::size_t size) {
    bool sane = true;
    {
        PmStrStream stream{std::u16string(WizardScript())};
        RegScript script(&stream, PmString(), LangCode("EN"));
        script.ParseScript();
        std::unique_ptr<RegWind> wizard(script.ReleaseWizard());
        if (!wizard) return false;
        wizard->SetParser(&script);
        std::size_t at = 0;
        while (at + 2 <= size) {
            std::size_t length = data[at] | (data[at + 1] << 8);
            at += 2;
            if (length > size - at) length = size - at;
            // An exact-size copy: a read past the record is a sanitizer finding.
            std::unique_ptr<std::uint8_t[]> record(new std::uint8_t[length ? length : 1]);
            std::copy(data + at, data + at + length, record.get());
            wizard->ExecuteManipulate(record.get(), length);
            at += length;
            const int page = wizard->GetCurrentPage();
            if (page < 0 || page >= wizard->GetPageCount()) sane = false;
        }
        wizard->SetParser(nullptr);
        PlatformPumpMessagesUntilIdle(0);
    }
    ClearStringTables();
    PlatformResetMessageBoxes();
    return sane;
}

}  // namespace manipulatefuzz
