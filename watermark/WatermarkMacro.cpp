// Gen5xGenerateWmPDL and Gen5xGenerateWmPDLCleanup.
#include "watermark/WatermarkMacro.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "environment/ProductData.h"
#include "watermark/PCLXLEmitter.h"
#include "watermark/WatermarkDraw.h"
#include "watermark/WatermarkLayout.h"
#include "watermark/WatermarkStore.h"
#include "platform/files/WinFile.h"
#include "platform/spooler/WinPrinterDC.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTime.h"

namespace {

const UINT kNoticeText = 468;
const int kNoticeFirstYear = 2007;

// Runs vsnprintf twice: the first pass only measures, the second prints into a string of exactly
// that size. The first pass uses up its va_list, so the second needs the copy. The size + 1 lets
// the terminator land on the string's own. An encoding error or an empty result gives an empty
// string.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(&out[0], out.size() + 1, format, again);
    va_end(again);
    return out;
}

// Cuts the converted bytes at the first null, so no terminator gets into the stream header, whose
// size is counted into the PCL XL stream length.
std::string Ansi(const CZString& text) {
    std::vector<char> bytes = text.GetAsMultiByte();
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
}

// The device context of a call, deleted when it ends.
struct OwnedDc {
    HDC dc = nullptr;
    ~OwnedDc() { Reset(); }
    // Clears the handle after deleting it, so the destructor does nothing after an explicit Reset.
    void Reset() {
        if (dc) DeleteDC(dc);
        dc = nullptr;
    }
};

// A temporary file, deleted when the call ends.
struct TempFile {
    WCHAR name[MAX_PATH] = {};
    // Set once name holds a created file; until then an early return has nothing to delete.
    bool made = false;
    ~TempFile() {
        if (made) DeleteFileW(name);
    }
};

// Lays header and blocks out in one malloc, which is why a single free releases them. Offsets
// count from the start of the header, and the blocks carry no terminator, so a reader depends on
// the lengths. Without b its offset and length are 0 and C follows A directly. Null when memory
// runs out.
PDLMACRO* Assemble(DWORD drawFlags, const std::string& a, const std::string* b, const std::string& c) {
    const size_t total = sizeof(PDLMACRO) + a.size() + (b ? b->size() : 0) + c.size();
    auto* macro = static_cast<PDLMACRO*>(std::malloc(total));
    if (macro == nullptr) return nullptr;
    BYTE* bytes = reinterpret_cast<BYTE*>(macro);
    DWORD at = sizeof(PDLMACRO);
    macro->totalSize = static_cast<DWORD>(total);
    macro->drawFlags = drawFlags;
    macro->offsetA = at;
    macro->lengthA = static_cast<DWORD>(a.size());
    std::memcpy(bytes + at, a.data(), a.size());
    at += macro->lengthA;
    macro->offsetB = b ? at : 0;
    macro->lengthB = b ? static_cast<DWORD>(b->size()) : 0;
    if (b) std::memcpy(bytes + at, b->data(), b->size());
    at += macro->lengthB;
    macro->offsetC = at;
    macro->lengthC = static_cast<DWORD>(c.size());
    std::memcpy(bytes + at, c.data(), c.size());
    return macro;
}

// The paper of the job: the device mode's own width and length, else the
// driver's paper record of its paper id or form name, else the country's.
void PaperSize(const DEVMODEW& dm, const WCHAR* printerName, LONG& width, LONG& length) {
    // Both field bits are needed; with only one of them the size is looked up as if neither were
    // there.
    if ((dm.dmFields & DM_PAPERWIDTH) && (dm.dmFields & DM_PAPERLENGTH)) {
        width = dm.dmPaperWidth;
        length = dm.dmPaperLength;
        return;
    }
    // The first call, without a buffer, only asks for the number of records; the second fills
    // them. Taking the smaller of the two answers keeps the loops below inside the buffer sized
    // from the first.
    int count = DeviceCapabilitiesW(printerName, nullptr, kWmPaperCapability, nullptr, &dm);
    std::vector<BYTE> records;
    if (count > 0) {
        records.assign(static_cast<size_t>(count) * kWmPaperRecordSize, 0);
        int again = DeviceCapabilitiesW(printerName, nullptr, kWmPaperCapability,
                                        reinterpret_cast<LPWSTR>(records.data()), &dm);
        // -1 (or any failure) means no records.
        count = again > 0 ? std::min(count, again) : 0;
    } else {
        count = 0;
    }
    // Copies byte by byte because a field need not be aligned in the byte buffer. Starting from 0
    // leaves the upper half clear for a two-byte field. Record 2, offset 4 is read at byte 2 x 152
    // + 4 = 308.
    auto word = [&](int record, size_t offset, size_t size) {
        DWORD v = 0;
        std::memcpy(&v, records.data() + static_cast<size_t>(record) * kWmPaperRecordSize + offset, size);
        return v;
    };
    auto take = [&](int record) {
        width = static_cast<LONG>(word(record, 4, 4));
        length = static_cast<LONG>(word(record, 8, 4));
    };
    // Every record is tried by paper id before any is tried by name, and the first match wins. The
    // cast matters for ids above 32767: 40000 is held in the signed dmPaperSize as -25536 and
    // would not match otherwise.
    for (int i = 0; i < count; ++i)
        if (static_cast<short>(word(i, 0, 2)) == dm.dmPaperSize) return take(i);
    // Form names hold at most CCHFORMNAME characters, terminated or not.
    const WCHAR* form = dm.dmFormName;
    // The search stops at CCHFORMNAME, since a name that fills the field has no terminator to
    // find.
    const size_t formLength = std::find(form, form + CCHFORMNAME, u'\0') - form;
    for (int i = 0; i < count; ++i) {
        WCHAR name[CCHFORMNAME];
        // The name is 32 two-byte characters, so it covers bytes 24 to 87 of the 152-byte record.
        std::memcpy(name, records.data() + static_cast<size_t>(i) * kWmPaperRecordSize + 24, sizeof name);
        const size_t nameLength = std::find(name, name + CCHFORMNAME, u'\0') - name;
        if (nameLength == formLength && std::equal(name, name + nameLength, form)) return take(i);
    }
    // Last resort, in tenths of a millimetre: Letter is 215.9 x 279.4 mm, A4 is 210 x 297 mm.
    if (OperatingSystem().UseEnglishPaperSizes()) {
        width = 2159;
        length = 2794;
    } else {
        width = 2100;
        length = 2970;
    }
}

// Appends blocks of up to 64 KB until a read succeeds with 0 bytes, which marks the end of the
// file. A failed read answers false and may leave part of the file in content, so the caller must
// check the answer first.
bool ReadWhole(const WCHAR* name, std::string& content) {
    HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[65536];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr) != FALSE) && read > 0) content.append(buffer, read);
    CloseHandle(file);
    return ok;
}

std::string Block(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Wraps the drawn bytes for one language. The flags are tested in the order PostScript, PCL, PCL
// XL and the first one set wins; with none set the answer is null. Except for PostScript bitmaps,
// C defines something under the macro id and A invokes it by that id, so both must be built from
// the same number.
PDLMACRO* BuildMacro(const std::string& file, DWORD drawFlags, DWORD languageFlags, const WCHAR* storePath, int id,
                     const ProductData* productData) {
    const int macroId = zWmGetMacroId(storePath);
    if (languageFlags & kWmPdlPostScript) {
        if (zWmGetType(storePath, id) == ZWMTYPE_TEXT) {
            // This form defines a plain procedure under its own name, without the n-up hooks of
            // the general text form below.
            if (drawFlags & kWmGreyPalette) {
                const std::string c = Format("\n%%%%Zelor Text Watermark (Gen5)\n/DoLanFaxWatermark_%d 30 dict\nbegin {\n",
                                             macroId) + file + "} end def\n";
                return Assemble(drawFlags, Format("DoLanFaxWatermark_%d\n", macroId), nullptr, c);
            }
            // The head leaves work open that the tail must close. The saved global mode and a
            // globaldict stay on the operand stack while the n-up flags are set; the tail's put
            // then stores the procedure in that globaldict, and setglobal restores the saved mode.
            // Changing one end without the other unbalances the stack. The doubled percent signs
            // come out of Format as single ones.
            const std::string head = Format(
                "\n%%%%Zelor Nup Watermark (Gen5)/ZlrNupWmLHProc {gsave 1 0 0 setrgbcolor 2 setlinewidth clippath "
                "stroke DoWatermark_%d(ZlrWmLHProc invoked) print flush grestore } bind def /nupshowpage where { begin "
                "/realshowpage_xorig /realshowpage load def /realshowpage {(real showpage called) print flush "
                "ZlrNupWmLHProc realshowpage_xorig } bind def /LH {(LH redefinition) print flush ZlrNupWmLHProc showpage "
                "} bind def /nupshowpage_xorig /nupshowpage load def /nupshowpage { (nupshowpage invoked) print flush "
                "ZlrNupWmLHProc nupshowpage_xorig} bind def end }if \n%%%%Zelor Text Watermark (Gen5)\ncurrentglobal "
                "true setglobal globaldict\n/ZWMStateFlag where {pop globaldict/ZWMStateFlag undef}if\nglobaldict/"
                "ZWMNupFlag /nupv where {pop true}{false}ifelse put ZWMNupFlag{globaldict/ZWMStateFlag true put}if\n/"
                "DoWatermark_%d 30 dict begin {\n",
                macroId, macroId);
            return Assemble(drawFlags, Format("DoWatermark_%d\n", macroId), nullptr,
                            head + file + "} end put setglobal\n");
        }
        // A bitmap is not made into a procedure: its drawn bytes are block A itself, and C holds
        // just a comment line.
        return Assemble(drawFlags, "\n%%ZLR Bitmap Watermark (Gen5)\n" + file, nullptr,
                        "\n%%ZLR Bitmap Watermark Initialization (Gen5)\n");
    }
    if (languageFlags & kWmPdlPcl) {
        // All three blocks first select the macro id. B deletes the macro, A calls it, and C
        // records the file between the start and stop commands. The cursor move to 0,0 comes after
        // the start command, so it is part of the macro and is repeated at each call.
        const std::string b = Format("\033&f%dY\033&f8X", macroId);
        return Assemble(drawFlags, Format("\033&f%dY\033&f3X", macroId), &b,
                        Format("\033&f%dY\033&f0X\033*p0x0Y", macroId) + file + "\033&f1X");
    }
    if (languageFlags & kWmPdlPclXl) {
        // Without product data both levels stay empty and the header is still written, with
        // nothing between its semicolons.
        CZString high, low;
        if (productData != nullptr) {
            productData->GetInfo(ProductData::InfoPcl6LanguageLevelHigh, high);
            productData->GetInfo(ProductData::InfoPcl6LanguageLevelLow, low);
        }
        FILETIME stamp{};
        GetSystemTimeAsFileTime(&stamp);
        SYSTEMTIME now{};
        FileTimeToSystemTime(&stamp, &now);
        CZString notice;
        // The loaded text is itself the format, so a translation must keep two integer places: the
        // first year and the current UTC year.
        const CZString format = TextResourceLoader::LoadStringW(kNoticeText);
        notice.Format(format.c_str(), kNoticeFirstYear, static_cast<int>(now.wYear));
        const std::string header = Format(") HP-PCL XL;%s;%s;Comment %s\n", Ansi(high).c_str(), Ansi(low).c_str(),
                                          Ansi(notice).c_str());
        const CZString name = CZString(Format("ZlRUserStream %d", macroId).c_str());
        // The embedded data is the header followed by the file, so the length must cover both: a
        // 60-byte header and a 1000-byte file give 1060. It has to be known before the stream's
        // opening is written.
        const ULONG length = static_cast<ULONG>(file.size() + header.size());
        PCLXLEmitter xl;
        ByteBuffer c, a;
        bool ok = xl.xl_beginstream(name, c) && xl.xl_readstream(length, c) && xl.xl_embeddeddata_hdr(length, c) &&
                  xl.xlputstring(CZString(header.c_str()), c);
        // Runs even after a failed step; the buffer is then dropped by the null return below.
        c.insert(c.end(), file.begin(), file.end());
        ok = ok && xl.xl_endstream(c);
        // The pushed graphics state confines the origin and raster operation to the watermark. The
        // clip is set after the pop, so it stays in force for what follows.
        ok = ok && xl.xl_pushgs(a) && xl.xl_setpageorigin(static_cast<short>(0), static_cast<short>(0), a);
        if (ok && (drawFlags & kWmTransparent)) ok = xl.xl_setrop(204, a);
        ok = ok && xl.xl_execstream(name, a) && xl.xl_popgs(a) && xl.xl_setcliptopage(a);
        if (!ok) return nullptr;
        return Assemble(drawFlags, Block(a), nullptr, Block(c));
    }
    return nullptr;
}

}  // namespace

// The steps depend on each other: the paper size goes into a private copy of the device mode, the
// context is created from that copy, the setup escape precedes the draw, and the file is read back
// only after the context is gone. The caller's device mode is not changed.
PDLMACRO* Gen5xGenerateWmPDL(HDC, const DEVMODEW* devmode, const WCHAR* printerName, const WCHAR* storePath, int id,
                             int scalePercent, DWORD drawFlags, DWORD languageFlags, const ByteBuffer* matrix,
                             const ProductData* productData, int useScreen) {
    if (id <= 0 || devmode == nullptr || printerName == nullptr || storePath == nullptr) return nullptr;
    // The copy: public part (at least the whole structure) and the driver's bytes.
    const size_t publicSize = std::max<size_t>(devmode->dmSize, sizeof(DEVMODEW));
    // The driver's bytes begin at dmSize, so one copy of dmSize + dmDriverExtra brings both parts.
    // The buffer is never smaller than DEVMODEW, which keeps access to its members in range.
    std::vector<BYTE> copyBytes(publicSize + devmode->dmDriverExtra, 0);
    std::memcpy(copyBytes.data(), devmode, static_cast<size_t>(devmode->dmSize) + devmode->dmDriverExtra);
    auto* copy = reinterpret_cast<DEVMODEW*>(copyBytes.data());
    LONG width = 0, length = 0;
    PaperSize(*copy, printerName, width, length);
    // Forces portrait at 100 percent, whatever the job asked for.
    if (drawFlags & kWmGreyPalette) {
        copy->dmFields |= DM_ORIENTATION | DM_SCALE;
        copy->dmOrientation = 1;
        copy->dmScale = 100;
    }
    // Marks the size as explicit, so a size found through a paper id or form name is now stated in
    // the copy as well.
    copy->dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    copy->dmPaperWidth = static_cast<short>(width);
    copy->dmPaperLength = static_cast<short>(length);

    // The printer handle and the device context are closed on every path.
    Printer printer;
    HANDLE handle = INVALID_HANDLE_VALUE;
    try {
        handle = printer.CreateHandle(CZString(printerName));
    } catch (const ZelorException&) {
        return nullptr;
    }
    // Declared after printer, so it is destroyed first on every return.
    OwnedDc dc;
    try {
        PrintDriver driver;
        const CZString driverName = driver.GetDriverName(handle);
        dc.dc = CreateDCW(driverName.c_str(), printerName, nullptr, copy);
    } catch (const ExceptionPrintDriverFailure&) {
        dc.dc = nullptr;
    }
    // Second try without a driver name; it serves both a failed name lookup and a failed first
    // CreateDCW.
    if (dc.dc == nullptr) dc.dc = CreateDCW(nullptr, printerName, nullptr, copy);
    if (dc.dc == nullptr) return nullptr;

    // 32-bit 11, the payload's length, the payload (32-bit 1), zero-filled to payload + 11 bytes.
    const ByteBuffer payload = ByteBuffer::createFromLongValue(1);
    // With the 4-byte payload this is 15 bytes: two 4-byte words, the payload and 3 zero bytes.
    std::vector<BYTE> setup(payload.size() + 11, 0);
    const DWORD eleven = 11, payloadLength = static_cast<DWORD>(payload.size());
    std::memcpy(setup.data(), &eleven, 4);
    std::memcpy(setup.data() + 4, &payloadLength, 4);
    std::memcpy(setup.data() + 8, payload.data(), payload.size());
    ExtEscape(dc.dc, static_cast<int>(kWmEscapeSetup), static_cast<int>(setup.size()),
              reinterpret_cast<LPCSTR>(setup.data()), 0, nullptr);
    if (!(languageFlags & kWmPdlPostScript)) {
        // Uses the macro layout for a pair of marker texts: 32 + 15 + 17 = 64 bytes, with A at 32
        // and C at 47. It is freed right after the escape.
        PDLMACRO* marker = Assemble(32, "EnDZlRWaTeRmArK", nullptr, "BeGiNZlRWaTeRmArK");
        if (marker != nullptr)
            ExtEscape(dc.dc, static_cast<int>(kWmEscapeMarker), static_cast<int>(marker->totalSize),
                      reinterpret_cast<LPCSTR>(marker), 0, nullptr);
        Gen5xGenerateWmPDLCleanup(marker);
    }

    TempFile temp;
    WCHAR folder[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, u"ZWM", 0, temp.name) == 0) return nullptr;
    // GetTempFileNameW with a unique number of 0 has already created the file, so it must be
    // deleted even when the open below fails.
    temp.made = true;
    HANDLE file = CreateFileW(temp.name, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // The draw closes the file.
    zWmDraw(handle, dc.dc, id, drawFlags, now, copy, scalePercent, storePath, file,
            static_cast<BYTE>(languageFlags & 0xFF), matrix, useScreen);
    dc.Reset();

    std::string content;
    // The draw's own answer is not used; an empty file is what shows that nothing was drawn.
    if (!ReadWhole(temp.name, content) || content.empty()) return nullptr;
    return BuildMacro(content, drawFlags, languageFlags, storePath, id, productData);
}

// Pairs with the malloc in Assemble. The null answer lets a caller clear its pointer in the same
// statement.
PDLMACRO* Gen5xGenerateWmPDLCleanup(PDLMACRO* macro) {
    std::free(macro);
    return nullptr;
}
