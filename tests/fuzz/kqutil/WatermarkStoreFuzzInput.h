#pragma once
// One fuzz input through the watermark store: the input is the store file a
// user may have edited. Loads every kind of section, lists the store and
// hands out an id. Needs a machine root: the store is written to "C:\\fuzz".
#include <cstddef>
#include <cstdint>
#include "watermark/CWaterMark.h"
#include "watermark/WatermarkStore.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"

namespace watermarkstorefuzz {

inline void Run(const uint8_t* data, size_t size) {
    static const WCHAR kStore[] = u"C:\\fuzz\\ZlrWmV5.ini";

    CreateDirectoryW(u"C:\\fuzz", nullptr);
    SetFileAttributesW(kStore, FILE_ATTRIBUTE_NORMAL);
    const HANDLE file = CreateFileW(kStore, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);

    WCHAR name[256];
    int next = 0;
    int id = 0;
    for (int step = 0; step < 64 && zWmFindWatermark(kStore, id, name, 256, &next) == 1 && next != -2; ++step) {
        id = next;
        CTxtWaterMark text(id, kStore, nullptr, false);
        CBmpWaterMark picture(id, kStore, nullptr, false);
        text.GetLogFont();
        (void)zWmGetType(kStore, id);
        (void)zWmGetStrFromIni(u"Name", id, kStore);
    }
    (void)zWmGetMacroId(kStore);
    CTxtWaterMark fresh(-1, kStore, nullptr, false);
    fresh.Save();
}

}  // namespace watermarkstorefuzz
