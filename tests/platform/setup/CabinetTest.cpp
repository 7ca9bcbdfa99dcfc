// The cabinet library (FCI writes, FDI reads) over in-memory callbacks, the
// cabinets checked against cabextract and gcab, and the Setup iteration.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/system/MachineRoot.h"
#include "platform/setup/WinCabinet.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/setup/WinSetupApi.h"

namespace cabinet_test {

namespace {

#include "tests/platform/setup/CabinetPinnedBytes.inc"

using Bytes = std::vector<std::uint8_t>;
using kqtest::W;

// ---- Files the callbacks see: in memory, found by name or handle ----------------------
struct OpenFile {
    // Key into g_files. Handles hold the name and not a pointer, so each call looks the bytes up
    // again and two handles on one name see the same content.
    std::string name;
    // May lie past the end of the file after a MemSeek; MemRead clamps it and MemWrite grows the
    // file to meet it.
    std::size_t position = 0;
};
// Content outlives its handles: closing drops an entry from g_open but leaves the bytes here,
// which is how MakeCabinet and Notify fetch results afterwards.
std::map<std::string, Bytes> g_files;
std::map<INT_PTR, OpenFile> g_open;
// Raised before use, so the first handle is 1001. It is not reset between tests, and it can't
// collide with 0 or -1, which mean "skip" and "abort" when Notify returns a handle.
INT_PTR g_nextHandle = 1000;
int g_closes = 0;

// Failures a test can ask for.
bool g_failCabinetOpen = false;
// Acts in FciRead and not in MemRead, so FDI's reads are unaffected.
bool g_failSourceRead = false;
// FciStatus returns this for statusFile; -1 makes FCI give up with FCIERR_USER_ABORT.
LONG g_statusAnswerForFile = 0;

void* MemAlloc(ULONG size) { return std::malloc(size); }
void MemFree(void* memory) { std::free(memory); }

// Without _O_CREAT a name must already be in g_files, otherwise the open fails with -1. With it,
// operator[] makes the missing entry.
INT_PTR MemOpen(char* name, int flags, int) {
    if (flags & _O_CREAT) {
        // Opens for reading skip this branch, so the source file still opens and the failure shows
        // up at the cabinet itself.
        if (g_failCabinetOpen) return -1;
        // An existing file keeps its bytes unless _O_TRUNC is given.
        if ((flags & _O_TRUNC) || !g_files.count(name)) g_files[name].clear();
    } else if (!g_files.count(name)) {
        return -1;
    }
    g_open[++g_nextHandle] = OpenFile{name, 0};
    return g_nextHandle;
}

// Follows the _read contract: a short count near the end, 0 at the end, and -1 for an unknown
// handle. In a 100-byte file at position 90, asking for 50 gives 10.
UINT MemRead(INT_PTR handle, void* buffer, UINT size) {
    auto it = g_open.find(handle);
    if (it == g_open.end()) return static_cast<UINT>(-1);
    const Bytes& bytes = g_files[it->second.name];
    // A seek may have gone past the end; without this clamp the subtraction on the next line would
    // wrap to a huge unsigned count.
    const std::size_t from = std::min(it->second.position, bytes.size());
    const std::size_t count = std::min<std::size_t>(size, bytes.size() - from);
    // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
    if (count) std::memcpy(buffer, bytes.data() + from, count);
    it->second.position = from + count;
    return static_cast<UINT>(count);
}

UINT MemWrite(INT_PTR handle, void* buffer, UINT size) {
    auto it = g_open.find(handle);
    if (it == g_open.end()) return static_cast<UINT>(-1);
    Bytes& bytes = g_files[it->second.name];
    // Grows but does not shrink, so FCI can seek back and rewrite a header without losing what
    // follows. A gap left by a seek past the end is filled with zeros.
    if (bytes.size() < it->second.position + size) bytes.resize(it->second.position + size);
    if (size) std::memcpy(bytes.data() + it->second.position, buffer, size);
    it->second.position += size;
    return size;
}

int MemClose(INT_PTR handle) {
    ++g_closes;
    // erase returns the number of entries removed, so a second close of the same handle gives -1.
    return g_open.erase(handle) ? 0 : -1;
}

// Origin 0 counts from the start, 1 from the current position, and other values from the end. The
// answer is the new absolute position, or -1 with the position unchanged.
LONG MemSeek(INT_PTR handle, LONG distance, int origin) {
    auto it = g_open.find(handle);
    if (it == g_open.end()) return -1;
    const LONG base = origin == 0 ? 0
                      : origin == 1 ? static_cast<LONG>(it->second.position)
                                    : static_cast<LONG>(g_files[it->second.name].size());
    // Only positions before the start are refused; going past the end is allowed, as with a real
    // file.
    if (base + distance < 0) return -1;
    it->second.position = static_cast<std::size_t>(base + distance);
    return base + distance;
}

// FCI's forms of the same calls.
INT_PTR FciOpen(char* name, int flags, int mode, int* err, void*) {
    // A failed open reports 2 through err, and WriterFailuresSetTheErrorRecord expects that same 2
    // in erf.erfType.
    const INT_PTR handle = MemOpen(name, flags, mode);
    *err = handle == -1 ? 2 : 0;
    return handle;
}
UINT FciRead(INT_PTR handle, void* buffer, UINT size, int*, void*) {
    // A failing read returns before MemRead, so the file position does not move.
    return g_failSourceRead ? static_cast<UINT>(-1) : MemRead(handle, buffer, size);
}
UINT FciWrite(INT_PTR handle, void* buffer, UINT size, int*, void*) { return MemWrite(handle, buffer, size); }
int FciClose(INT_PTR handle, int*, void*) { return MemClose(handle); }
LONG FciSeek(INT_PTR handle, LONG distance, int origin, int*, void*) { return MemSeek(handle, distance, origin); }
int FciDelete(char* name, int*, void*) { return g_files.erase(name) ? 0 : -1; }
// Always refuses, so these tests depend on a writer that can build its cabinets without temporary
// files.
BOOL FciTempFile(char*, int, void*) { return FALSE; }
int FciFilePlaced(PCCAB, char*, LONG, BOOL, void*) { return 0; }
// There is no second cabinet to go on in; Parameters sets the size limits high enough that none is
// needed.
BOOL FciNextCabinet(PCCAB, ULONG, void*) { return FALSE; }
// For statusCabinet the callback's answer is a cabinet size, so cb2 is handed back unchanged.
// Folder status gets 0, which means carry on.
LONG FciStatus(UINT type, ULONG, ULONG cb2, void*) {
    if (type == statusFile) return g_statusAnswerForFile;
    return type == statusCabinet ? static_cast<LONG>(cb2) : 0;
}
// Files to add are named "src:<name>"; date 0x5A21 (1 Jan 2025), time 0x6000
// (12:00:00), attributes archive.
INT_PTR FciOpenInfo(char* name, USHORT* date, USHORT* time, USHORT* attributes, int* err, void* pv) {
    *date = 0x5A21;
    *time = 0x6000;
    *attributes = _A_ARCH;
    // Opened without _O_CREAT, so a source missing from g_files yields -1 and becomes
    // FCIERR_OPEN_SRC.
    return FciOpen(name, _O_RDONLY | _O_BINARY, 0, err, pv);
}

// The name is the one stored in the cabinet and may hold backslashes; MakeCabinet derives the
// source's own name from it.
struct Input {
    std::string name;
    Bytes data;
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// mt19937 gives the same sequence on every platform for a given seed, so a size and seed always
// name the same bytes. The pinned cabinet relies on that.
Bytes Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
}

// Words from a small vocabulary: compresses well, with matches that reach
// back across block boundaries.
Bytes Prose(std::size_t size) {
    static const char* words[] = {"cabinet ", "folder ", "block ", "window ", "printer ", "driver ", "queue\n"};
    // Seeded afresh on each call, so a shorter result is a prefix of a longer one: Prose(33)
    // equals the first 33 bytes of Prose(1000). Changing the seed or the word list changes the
    // pinned cabinet.
    std::mt19937 random(7);
    Bytes out;
    while (out.size() < size) {
        const char* word = words[random() % 7];
        out.insert(out.end(), word, word + std::strlen(word));
    }
    // Whole words are appended until the size is reached or passed; this cuts the last one to the
    // exact length.
    out.resize(size);
    return out;
}

// Both limits are at their highest so that everything lands in one folder of one cabinet. Tests
// that want several folders lower cbFolderThresh.
CCAB Parameters(const char* cabinetName) {
    CCAB ccab{};
    ccab.cb = 0x7FFFFFFF;
    ccab.cbFolderThresh = 0x7FFFFFFF;
    ccab.iCab = 1;
    ccab.setID = 12345;
    std::strcpy(ccab.szCab, cabinetName);
    return ccab;
}

// Packs the inputs into one cabinet with FCI; the cabinet's bytes, or empty
// with *erf set.
Bytes MakeCabinet(const std::vector<Input>& inputs, TCOMP compression = tcompTYPE_MSZIP, ERF* erfOut = nullptr,
                  CCAB ccab = Parameters("out.cab")) {
    // FCI keeps pointers to erf and to the local copy of ccab, so both must live until FCIDestroy.
    // Taking ccab by value leaves the caller's parameters untouched.
    ERF erf{};
    HFCI fci = FCICreate(&erf, FciFilePlaced, MemAlloc, MemFree, FciOpen, FciRead, FciWrite, FciClose, FciSeek,
                         FciDelete, FciTempFile, &ccab, nullptr);
    EXPECT_NE(fci, nullptr);
    bool ok = fci != nullptr;
    for (const Input& input : inputs) {
        // Stops at the first failure, so erf still describes that one and not a consequence of it.
        if (!ok) break;
        // FCI takes non-const char*, hence the std::string buffers. The "src:" prefix keeps an
        // input's bytes apart from the cabinet being written in the same map.
        std::string source = "src:" + input.name, stored = input.name;
        g_files[source] = input.data;
        ok = FCIAddFile(fci, source.data(), stored.data(), FALSE, FciNextCabinet, FciStatus, FciOpenInfo,
                        compression);
    }
    // The folder is flushed before the cabinet, and && skips both once something has failed.
    ok = ok && FCIFlushFolder(fci, FciNextCabinet, FciStatus);
    ok = ok && FCIFlushCabinet(fci, FALSE, FciNextCabinet, FciStatus);
    // Runs after a failure too, since the context has to be released either way; the tests then
    // check that no handle remains open.
    if (fci) {
        EXPECT_TRUE(FCIDestroy(fci));
    }
    if (erfOut) *erfOut = erf;
    if (!ok) return Bytes();
    // FCI writes the cabinet under path plus name, so the same concatenation finds it in g_files.
    std::string path = std::string(ccab.szCabPath) + ccab.szCab;
    return g_files[path];
}

// ---- Reading back with FDI -----------------------------------------------------------------
struct Extracted {
    // Keyed by the name stored in the cabinet, without the "out:" prefix used in g_files.
    std::map<std::string, Bytes> files;
    // Filled when a file is closed, not when its copy begins, so a file abandoned halfway does not
    // appear. The vectors below run parallel to it.
    std::vector<std::string> order;
    std::vector<USHORT> dates, times, attributes;
    int cabinetInfos = 0, partials = 0, nexts = 0;
    INT_PTR copyAnswer = 1;   // 1: extract; 0 skip, -1 abort
    // Answer to fdintCLOSE_FILE_INFO; FALSE makes FDICopy stop with FDIERROR_USER_ABORT.
    INT_PTR closeAnswer = TRUE;
    USHORT setId = 0;
};

// FDICopy's callback. The Extracted passed as the last argument of FDICopy arrives as n->pv,
// carrying the answers to give in and the results out.
INT_PTR Notify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION n) {
    auto& out = *static_cast<Extracted*>(n->pv);
    switch (type) {
    case fdintCABINET_INFO:
        ++out.cabinetInfos;
        out.setId = n->setID;
        return 0;
    case fdintPARTIAL_FILE:
        ++out.partials;
        return 0;
    case fdintNEXT_CABINET:
        // Counts the request but supplies no cabinet, so a file that continues in another one ends
        // in FDIERROR_CABINET_NOT_FOUND.
        ++out.nexts;
        return 0;
    case fdintCOPY_FILE: {
        // Returned before any file is made, so a skip or an abort leaves no "out:" entry.
        if (out.copyAnswer != 1) return out.copyAnswer;
        std::string name = std::string("out:") + n->psz1;
        g_files[name].clear();
        // The handle returned is what tells FDI to extract. FDI writes to it through MemWrite and
        // gives it back as n->hf at the close.
        return MemOpen(name.data(), _O_CREAT | _O_WRONLY, 0);
    }
    case fdintCLOSE_FILE_INFO: {
        // Copied out first, because MemClose erases the entry that holds it.
        const std::string name = g_open[n->hf].name;
        // On this notification the callback has to close the file; FDI leaves that to it.
        MemClose(n->hf);
        // Recorded before closeAnswer is returned, so a file whose close is answered FALSE still
        // counts as closed.
        out.files[n->psz1] = g_files[name];
        out.order.push_back(n->psz1);
        out.dates.push_back(n->date);
        out.times.push_back(n->time);
        out.attributes.push_back(n->attribs);
        return out.closeAnswer;
    }
    default:
        return 0;
    }
}

// Runs one whole extraction with its own FDI context. The error record is cleared first, and out
// keeps whatever was gathered before a failure.
BOOL ReadCabinet(const Bytes& cabinet, Extracted& out, ERF& erf) {
    erf = ERF{};
    g_files["in.cab"] = cabinet;
    HFDI fdi = FDICreate(MemAlloc, MemFree, MemOpen, MemRead, MemWrite, MemClose, MemSeek, cpu80386, &erf);
    EXPECT_NE(fdi, nullptr);
    // Arrays and not literals, because FDICopy takes non-const char*.
    char name[] = "in.cab", path[] = "";
    const BOOL ok = FDICopy(fdi, name, path, 0, Notify, nullptr, &out);
    EXPECT_TRUE(FDIDestroy(fdi));
    return ok;
}

// The callbacks work on file-scope state, so it is reset before each test. Anything added to that
// state needs a reset here as well.
class CabinetTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_files.clear();
        g_open.clear();
        g_closes = 0;
        g_failCabinetOpen = g_failSourceRead = false;
        g_statusAnswerForFile = 0;
    }
    // Covers failure paths too: a handle FDI or FCI opened and did not close after an error fails
    // the test that caused it.
    void TearDown() override { EXPECT_TRUE(g_open.empty()) << "handles left open"; }
};

struct RoundTripCase {
    const char* label;
    std::vector<Input> inputs;
};

// Shared by the FDI, cabextract and gcab tests. The cabextract test also takes entry [1] by
// position, so new cases belong at the end.
std::vector<RoundTripCase> RoundTripCases() {
    // The sizes sit around the 32768-byte block limit. 32769 bytes make a full block and a block
    // of one byte; the last case holds 300033 bytes, which is nine full blocks and one of 5121,
    // with tail.txt sharing that final block with the end of big.txt.
    return {
        {"one file", {{"hello.txt", Text("Hello, cabinet!\n")}}},
        {"several files", {{"a.txt", Prose(1000)}, {"b.bin", Noise(5000, 1)}, {"sub\\c.txt", Prose(70000)}}},
        {"empty file", {{"empty.dat", Bytes()}}},
        {"one full block", {{"block.dat", Prose(32768)}}},
        {"one block and a byte", {{"block1.dat", Prose(32769)}}},
        {"incompressible", {{"noise.bin", Noise(100000, 2)}}},
        {"long history", {{"big.txt", Prose(300000)}, {"tail.txt", Prose(33)}}},
    };
}

// Has no bounds check; callers assert the cabinet's size first.
Bytes Field(const Bytes& cabinet, std::size_t offset, std::size_t size) {
    return Bytes(cabinet.begin() + static_cast<std::ptrdiff_t>(offset),
                 cabinet.begin() + static_cast<std::ptrdiff_t>(offset + size));
}
// Cabinet fields are little-endian: the bytes 39 30 (hex) give 0x3039, which is 12345.
unsigned U16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned long U32(const Bytes& b, std::size_t at) {
    // The top byte is widened before the shift; as a promoted int, a value of 0x80 or more would
    // be shifted into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<unsigned long>(b[at + 3]) << 24);
}

TEST_F(CabinetTest, WrittenCabinetsReadBackWithNamesContentAndHeader) {
    for (TCOMP compression : {TCOMP(tcompTYPE_MSZIP), TCOMP(tcompTYPE_NONE)}) {
        for (const RoundTripCase& c : RoundTripCases()) {
            SCOPED_TRACE(std::string(c.label) + (compression ? " mszip" : " none"));
            const Bytes cabinet = MakeCabinet(c.inputs, compression);
            // Everything below reads at fixed offsets, so a cabinet shorter than its 36-byte
            // header must stop the test here.
            ASSERT_GE(cabinet.size(), 36u);
            EXPECT_EQ(Field(cabinet, 0, 4), Text("MSCF"));
            EXPECT_EQ(U32(cabinet, 8), cabinet.size());
            EXPECT_EQ(U16(cabinet, 26), 1u);  // one folder
            EXPECT_EQ(U16(cabinet, 28), c.inputs.size());
            EXPECT_EQ(U16(cabinet, 32), 12345u);
            // With no reserved space the folder entry follows the header directly, and its
            // compression type is at offset 6 within it.
            EXPECT_EQ(U16(cabinet, 36 + 6), compression);

            Extracted out;
            ERF erf;
            ASSERT_TRUE(ReadCabinet(cabinet, out, erf)) << erf.erfOper;
            EXPECT_EQ(out.cabinetInfos, 1);
            EXPECT_EQ(out.setId, 12345);
            // An assertion, since the loop indexes order, dates, times and attributes by input.
            ASSERT_EQ(out.order.size(), c.inputs.size());
            for (std::size_t i = 0; i < c.inputs.size(); ++i) {
                EXPECT_EQ(out.order[i], c.inputs[i].name);
                // Compared inside EXPECT_TRUE so that a mismatch prints the name and not many
                // thousands of bytes.
                EXPECT_TRUE(out.files[c.inputs[i].name] == c.inputs[i].data) << c.inputs[i].name;
                // Date, time and attributes are the constants FciOpenInfo reported while writing.
                EXPECT_EQ(out.dates[i], 0x5A21);
                EXPECT_EQ(out.times[i], 0x6000);
                EXPECT_EQ(out.attributes[i], _A_ARCH);
            }
        }
    }
}

TEST_F(CabinetTest, IsCabinetReportsTheHeaderAndRefusesOtherBytes) {
    const Bytes cabinet = MakeCabinet({{"a", Prose(10)}, {"b", Prose(20)}});
    ERF erf{};
    HFDI fdi = FDICreate(MemAlloc, MemFree, MemOpen, MemRead, MemWrite, MemClose, MemSeek, cpu80386, &erf);
    ASSERT_NE(fdi, nullptr);
    struct Case {
        Bytes bytes;
        BOOL is;
        int error;
    } cases[] = {
        {cabinet, TRUE, 0},
        {Text("MSCF but far too short"), FALSE, FDIERROR_NOT_A_CABINET},
        {Text("PK\3\4 this is some other archive format entirely....."), FALSE, FDIERROR_NOT_A_CABINET},
        {Bytes(), FALSE, FDIERROR_NOT_A_CABINET},
    };
    // Keeps a correct signature but only 20 bytes, fewer than the 36 of the fixed header.
    cases[1].bytes.resize(20);
    for (const Case& c : cases) {
        // The context holds a pointer to this one record, so it is cleared to keep an error from
        // the previous case from being read as this one's.
        erf = ERF{};
        g_files["x"] = c.bytes;
        char name[] = "x";
        // FDIIsCabinet reads from an open handle and leaves it open, so the test closes it after
        // each case.
        const INT_PTR handle = MemOpen(name, _O_RDONLY, 0);
        FDICABINETINFO info{};
        EXPECT_EQ(FDIIsCabinet(fdi, handle, &info), c.is);
        EXPECT_EQ(erf.erfOper, c.error);
        if (c.is) {
            EXPECT_EQ(info.cbCabinet, static_cast<LONG>(cabinet.size()));
            EXPECT_EQ(info.cFolders, 1);
            EXPECT_EQ(info.cFiles, 2);
            EXPECT_EQ(info.setID, 12345);
            EXPECT_FALSE(info.hasnext || info.hasprev || info.fReserve);
        }
        MemClose(handle);
    }
    Bytes newer = cabinet;
    // Offset 24 is the minor version and 25 the major. The cabinets laid out by hand further down
    // carry 3 and 1, so 4 is a format newer than the reader knows.
    newer[24] = 4;  // minor version
    g_files["x"] = newer;
    char name[] = "x";
    const INT_PTR handle = MemOpen(name, _O_RDONLY, 0);
    FDICABINETINFO info{};
    EXPECT_FALSE(FDIIsCabinet(fdi, handle, &info));
    // erf was not cleared since the last case, which left FDIERROR_NOT_A_CABINET in it, so this
    // value must come from the call just made.
    EXPECT_EQ(erf.erfOper, FDIERROR_UNKNOWN_CABINET_VERSION);
    MemClose(handle);
    EXPECT_TRUE(FDIDestroy(fdi));
}

// Damage done to a good two-file cabinet, and the error FDICopy must give.
struct DamageCase {
    const char* label;
    // A plain function pointer, so the lambdas capture nothing and must work from fixed offsets
    // into the cabinet.
    void (*damage)(Bytes&);
    int error;
};

TEST_F(CabinetTest, DamagedCabinetsAreRefusedWithoutCompletingAFile) {
    // The folder holds 40050 bytes, so first.txt runs from the first 32768-byte block into the
    // second. Damage in the first block therefore strikes before any file can be complete.
    const Bytes good = MakeCabinet({{"first.txt", Prose(40000)}, {"second.txt", Prose(50)}});
    // Layout: header 36, folder 8 (data at +0), files from 44.
    const std::size_t dataAt = U32(good, 36);
    // Each case breaks one field. Offset 8 is the cabinet size, 16 the file table's offset and 26
    // the folder count. Byte 44 + 3 is the top byte of first.txt's size: 0x10 there turns 40000
    // into 268475456, far past the folder's 40050 bytes.
    const DamageCase cases[] = {
        {"cut short", [](Bytes& b) { b.resize(b.size() - 10); }, FDIERROR_CORRUPT_CABINET},
        {"size beyond the bytes", [](Bytes& b) { b[8] = 0xFF, b[9] = 0xFF, b[10] = 0xFF; }, FDIERROR_CORRUPT_CABINET},
        {"signature", [](Bytes& b) { b[0] = 'X'; }, FDIERROR_NOT_A_CABINET},
        {"major version", [](Bytes& b) { b[25] = 2; }, FDIERROR_UNKNOWN_CABINET_VERSION},
        {"file table beyond the end", [](Bytes& b) { b[16] = 0xF0, b[17] = 0xFF, b[18] = 0x7F; },
         FDIERROR_CORRUPT_CABINET},
        {"many folders", [](Bytes& b) { b[26] = 0xFF, b[27] = 0xFF; }, FDIERROR_CORRUPT_CABINET},
        {"folder index", [](Bytes& b) { b[44 + 8] = 5; }, FDIERROR_CORRUPT_CABINET},
        {"file past the folder's data", [](Bytes& b) { b[44 + 3] = 0x10; }, FDIERROR_CORRUPT_CABINET},
        {"data beyond the end", [](Bytes& b) { b[36 + 3] = 0x7F; }, FDIERROR_CORRUPT_CABINET},
        {"compression type", [](Bytes& b) { b[36 + 6] = 3; }, FDIERROR_BAD_COMPR_TYPE},
        {"name without terminator",
         [](Bytes& b) {
             // The first entry's fixed part is 16 bytes, so its name starts at 60. The cabinet
             // then ends after ten letters with no zero byte.
             b.resize(70);
             std::fill(b.begin() + 60, b.end(), 'n');
             // The size field is set to match the new length, so the refusal comes from the name
             // and not from the size check.
             b[8] = 70, b[9] = b[10] = b[11] = 0;
         },
         FDIERROR_CORRUPT_CABINET},
    };
    auto run = [&](const char* label, const Bytes& cabinet, int error) {
        SCOPED_TRACE(label);
        Extracted out;
        ERF erf;
        EXPECT_FALSE(ReadCabinet(cabinet, out, erf));
        EXPECT_TRUE(erf.fError);
        EXPECT_EQ(erf.erfOper, error);
        // No file reached fdintCLOSE_FILE_INFO. One may have been opened, and TearDown checks that
        // FDI closed it again.
        EXPECT_TRUE(out.order.empty());
    };
    for (const DamageCase& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        run(c.label, bytes, c.error);
    }
    // Inside the first data block (checksum 4, cbData 2, cbUncomp 2, "CK", deflate data).
    struct BlockDamage {
        const char* label;
        // Offset from the start of the data block, so values below 8 strike its header.
        std::size_t at;
        std::uint8_t value;
        bool keepChecksum;
        int error;
    } blockCases[] = {
        {"data byte under a checksum", 8 + 100, 0x55, true, FDIERROR_CORRUPT_CABINET},
        {"checksum", 0, 0x01, true, FDIERROR_CORRUPT_CABINET},
        // Without a checksum the damage reaches the decoder: a final deflate
        // block of the reserved type, a wrong signature, an oversized block.
        {"deflate data", 8 + 2, 0x07, false, FDIERROR_MDI_FAIL},
        {"block signature", 8, 'X', false, FDIERROR_MDI_FAIL},
        {"block larger than 32 KiB", 7, 0x90, false, FDIERROR_CORRUPT_CABINET},
    };
    for (const BlockDamage& c : blockCases) {
        Bytes bytes = good;
        if (c.keepChecksum) {
            // XOR with a nonzero value changes the byte whatever it was; a plain assignment could
            // happen to store the same value.
            bytes[dataAt + c.at] ^= c.value;
        } else {
            // A stored checksum of zero means the block is unchecked, which lets the change made
            // next get past that test.
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(dataAt), 4, 0);
            // For the oversized block this sets the high byte of cbUncomp: 32768 is 0x8000, and
            // 0x90 makes it 0x9000, which is 36864.
            bytes[dataAt + c.at] = c.value;
        }
        run(c.label, bytes, c.error);
    }
}

TEST_F(CabinetTest, NotificationAnswersSkipOrAbort) {
    const Bytes cabinet = MakeCabinet({{"a", Prose(10)}, {"b", Prose(20)}});
    struct Case {
        INT_PTR copy, close;
        BOOL ok;
        int error;
        // How many files should reach the close notification before the copy ends.
        std::size_t closed;
    } cases[] = {
        {0, TRUE, TRUE, 0, 0},                     // every file skipped
        {-1, TRUE, FALSE, FDIERROR_USER_ABORT, 0}, // abort at the first
        {1, FALSE, FALSE, FDIERROR_USER_ABORT, 1}, // close answers false
    };
    for (const Case& c : cases) {
        Extracted out;
        out.copyAnswer = c.copy;
        out.closeAnswer = c.close;
        ERF erf;
        EXPECT_EQ(ReadCabinet(cabinet, out, erf), c.ok);
        EXPECT_EQ(erf.erfOper, c.error);
        EXPECT_EQ(out.order.size(), c.closed);
        EXPECT_TRUE(g_open.empty());
    }
    // The second file marked as begun in an earlier cabinet, then as going
    // on in a later one: the first is skipped, the second cannot be read.
    struct Continued {
        // The two bytes of the folder index, low first. 0xFFFD marks a file continued from the
        // previous cabinet and 0xFFFE one continued to the next; neither is an index into the
        // folder table.
        std::uint8_t low, high;
        BOOL ok;
        int error, partials, nexts;
    } continued[] = {{0xFD, 0xFF, TRUE, 0, 1, 0}, {0xFE, 0xFF, FALSE, FDIERROR_CABINET_NOT_FOUND, 0, 1}};
    for (const Continued& c : continued) {
        Bytes marked = cabinet;
        // Entry "a" takes 16 fixed bytes plus its name and terminator, so the second entry starts
        // at 62 and its folder index is at 70 and 71.
        marked[44 + 16 + 2 + 8] = c.low;  // after the entry "a"
        marked[44 + 16 + 2 + 9] = c.high;
        Extracted out;
        ERF erf;
        EXPECT_EQ(ReadCabinet(marked, out, erf), c.ok);
        EXPECT_EQ(erf.erfOper, c.error);
        // In both cases "a" is extracted before the marked entry matters, even when the copy then
        // fails.
        EXPECT_EQ(out.order, std::vector<std::string>{"a"});
        EXPECT_EQ(out.partials, c.partials);
        EXPECT_EQ(out.nexts, c.nexts);
    }
    ERF erf{};
    HFDI fdi = FDICreate(MemAlloc, MemFree, MemOpen, MemRead, MemWrite, MemClose, MemSeek, cpu80386, &erf);
    // Not in g_files, so MemOpen returns -1 when FDICopy opens the cabinet.
    char missing[] = "missing.cab", path[] = "";
    Extracted out;
    EXPECT_FALSE(FDICopy(fdi, missing, path, 0, Notify, nullptr, &out));
    EXPECT_EQ(erf.erfOper, FDIERROR_CABINET_NOT_FOUND);
    FDIDestroy(fdi);
}

TEST_F(CabinetTest, ReaderTakesAZlibStreamLaidOutAsAnUncheckedBlockAndIgnoresTrailingBytes) {
    // A zlib stream as older versions stored it: header, one stored deflate
    // block, Adler-32 of the data (most significant byte first).
    const Bytes original = Prose(20000);
    // Two bytes of zlib header, then 01: a final deflate block of the stored type.
    Bytes zlib = {0x78, 0x01, 0x01};
    // A stored block gives its length and then the complement, both low byte first. 20000 is
    // 0x4E20, so the bytes are 20 4E DF B1.
    zlib.push_back(original.size() & 0xFF), zlib.push_back(original.size() >> 8);
    zlib.push_back(~original.size() & 0xFF), zlib.push_back((~original.size() >> 8) & 0xFF);
    zlib.insert(zlib.end(), original.begin(), original.end());
    unsigned long a = 1, b = 0;
    // Adler-32 keeps two sums modulo 65521, with a starting at 1. b must add the already updated
    // a, so the order within the statement matters.
    for (std::uint8_t byte : original) a = (a + byte) % 65521, b = (b + a) % 65521;
    const unsigned long adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8) zlib.push_back((adler >> shift) & 0xFF);
    Bytes block = Text("CK");
    // "CK" takes the place of the two zlib header bytes. The block is 2 + 5 + 20000 + 4 = 20011
    // bytes, of which the last four are not deflate data and must be ignored.
    block.insert(block.end(), zlib.begin() + 2, zlib.end());  // the Adler-32 trailer stays

    Bytes cab;
    auto put16 = [&](unsigned v) { cab.push_back(v & 0xFF), cab.push_back((v >> 8) & 0xFF); };
    auto put32 = [&](unsigned long v) { put16(v & 0xFFFF), put16(v >> 16); };
    cab = Text("MSCF");
    // Fills offsets 4 to 23. The total size is 91 plus the block: 36 for the header, 8 for the
    // folder, 16 + 21 + 2 for the file entry and 8 for the block header.
    put32(0), put32(91 + block.size()), put32(0), put32(44), put32(0);
    cab.push_back(3), cab.push_back(1);
    put16(1), put16(1), put16(0), put16(0), put16(0);
    // The folder: data at offset 83, one block, MSZIP.
    put32(83), put16(1), put16(1);
    put32(original.size()), put32(0), put16(0), put16(0x226C), put16(0x59BA), put16(0);
    const std::string name = "//Uncompressed-Data//";
    cab.insert(cab.end(), name.begin(), name.end());
    // The first zero ends the name at offset 81; the second fills the gap up to 83, so the reader
    // has to go by the folder's data offset and not assume the data follows the last name.
    cab.push_back(0), cab.push_back(0);
    // Block header: no checksum, then the stored and the uncompressed length.
    put32(0), put16(block.size()), put16(original.size());
    cab.insert(cab.end(), block.begin(), block.end());
    ASSERT_EQ(cab.size(), 91 + block.size());
    // Added after the size field was fixed, so these bytes lie outside the cabinet as its header
    // describes it.
    const Bytes footer = {2, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x4E, 0x20, 'C', 'O', 'M', '5'};
    cab.insert(cab.end(), footer.begin(), footer.end());

    Extracted out;
    ERF erf;
    ASSERT_TRUE(ReadCabinet(cab, out, erf)) << erf.erfOper;
    EXPECT_TRUE(out.files[name] == original);
}

struct FciFailureCase {
    const char* label;
    TCOMP compression;
    const char* storedName;
    bool failRead, failCabinetOpen;
    // Goes into g_statusAnswerForFile.
    LONG statusAnswer;
    int error;
};

TEST_F(CabinetTest, WriterFailuresSetTheErrorRecord) {
    const FciFailureCase cases[] = {
        {"compression type", 3, "a", false, false, 0, FCIERR_BAD_COMPR_TYPE},
        {"empty stored name", tcompTYPE_MSZIP, "", false, false, 0, FCIERR_OPEN_SRC},
        {"source read", tcompTYPE_MSZIP, "a", true, false, 0, FCIERR_READ_SRC},
        {"cabinet open", tcompTYPE_MSZIP, "a", false, true, 0, FCIERR_CAB_FILE},
        {"status aborts", tcompTYPE_MSZIP, "a", false, false, -1, FCIERR_USER_ABORT},
    };
    for (const FciFailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Called by hand because all the cases share one test: files and failure switches from the
        // previous case would otherwise carry over.
        SetUp();
        g_failSourceRead = c.failRead;
        g_failCabinetOpen = c.failCabinetOpen;
        g_statusAnswerForFile = c.statusAnswer;
        ERF erf{};
        // An empty result is MakeCabinet's sign of failure.
        EXPECT_TRUE(MakeCabinet({{c.storedName, Prose(100)}}, c.compression, &erf).empty());
        EXPECT_TRUE(erf.fError);
        EXPECT_EQ(erf.erfOper, c.error);
        EXPECT_TRUE(g_open.empty());
    }
    // A source that cannot be opened.
    CCAB ccab = Parameters("out.cab");
    ERF erf{};
    HFCI fci = FCICreate(&erf, FciFilePlaced, MemAlloc, MemFree, FciOpen, FciRead, FciWrite, FciClose, FciSeek,
                         FciDelete, FciTempFile, &ccab, nullptr);
    // Never put into g_files, so FciOpenInfo can't open it.
    char source[] = "src:none", stored[] = "none";
    EXPECT_FALSE(FCIAddFile(fci, source, stored, FALSE, FciNextCabinet, FciStatus, FciOpenInfo, tcompTYPE_MSZIP));
    EXPECT_EQ(erf.erfOper, FCIERR_OPEN_SRC);
    // The value FciOpen wrote through err, passed on by FCI.
    EXPECT_EQ(erf.erfType, 2);
    FCIDestroy(fci);
}

// Reserved areas shift every later offset, so this checks that writer and reader agree on where
// folders, files and data blocks begin.
TEST_F(CabinetTest, FolderThresholdAndReserveAreHonoured) {
    CCAB ccab = Parameters("out.cab");
    ccab.cbFolderThresh = 1;  // every file closes its folder
    ccab.cbReserveCFHeader = 20;
    ccab.cbReserveCFFolder = 3;
    ccab.cbReserveCFData = 5;
    // The first file needs two data blocks, so the per-block reserve is also stepped over in the
    // middle of a folder.
    const std::vector<Input> inputs = {{"a", Prose(40000)}, {"b", Noise(300, 3)}, {"c", Prose(5)}};
    const Bytes cabinet = MakeCabinet(inputs, tcompTYPE_MSZIP, nullptr, ccab);
    ASSERT_FALSE(cabinet.empty());
    EXPECT_EQ(U16(cabinet, 26), 3u);
    EXPECT_EQ(U16(cabinet, 30), 0x0004u);  // reserve present
    // With the reserve flag set, four bytes follow the 36-byte header: the header reserve as 16
    // bits, then one byte each for folder and data block.
    EXPECT_EQ(U16(cabinet, 36), 20u);
    EXPECT_EQ(cabinet[38], 3);
    EXPECT_EQ(cabinet[39], 5);
    Extracted out;
    ERF erf;
    ASSERT_TRUE(ReadCabinet(cabinet, out, erf)) << erf.erfOper;
    for (const Input& input : inputs) EXPECT_TRUE(out.files[input.name] == input.data) << input.name;
}

// ---- Real peers ---------------------------------------------------------------------------------
int RunTool(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // system returns a wait status, not an exit code. A tool ended by a signal gives -1, which
    // can't pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SaveBytes(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, closed at the end of this statement, so a tool started next sees
    // the whole file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A path that can't be opened reads as empty Bytes.
Bytes LoadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stored names use backslashes; the tools and the Linux side of the tests see "sub\c.txt" as
// "sub/c.txt".
std::string LinuxName(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

TEST_F(CabinetTest, CabextractTestsListsAndExtractsWrittenCabinets) {
    KQ_REQUIRE_TOOL("cabextract");
    kqtest::TempFolder temp;
    int n = 0;
    for (TCOMP compression : {TCOMP(tcompTYPE_MSZIP), TCOMP(tcompTYPE_NONE)}) {
        for (const RoundTripCase& c : RoundTripCases()) {
            SCOPED_TRACE(c.label);
            // n runs on across both compression types, so no case finds output left by another.
            const std::string dir = temp.Path() + "/" + std::to_string(n++);
            const std::string cab = dir + "/test.cab";
            SaveBytes(cab, MakeCabinet(c.inputs, compression));
            EXPECT_EQ(RunTool("cabextract -t " + cab), 0);
            EXPECT_EQ(RunTool("cabextract -l " + cab), 0);
            // Asserted, because the comparisons below need the extracted files.
            ASSERT_EQ(RunTool("cabextract -q -d " + dir + "/out " + cab), 0);
            for (const Input& input : c.inputs)
                EXPECT_TRUE(LoadBytes(dir + "/out/" + LinuxName(input.name)) == input.data) << input.name;
        }
    }
    // Reserved space and one folder per file.
    CCAB ccab = Parameters("out.cab");
    ccab.cbFolderThresh = 1;
    ccab.cbReserveCFHeader = 20;
    ccab.cbReserveCFFolder = 3;
    ccab.cbReserveCFData = 5;
    // The "several files" case: three files become three folders, one of them with a path and more
    // than two blocks of data.
    const std::vector<Input> inputs = RoundTripCases()[1].inputs;
    const std::string cab = temp.Path() + "/reserve.cab";
    SaveBytes(cab, MakeCabinet(inputs, tcompTYPE_MSZIP, nullptr, ccab));
    EXPECT_EQ(RunTool("cabextract -t " + cab), 0);
    ASSERT_EQ(RunTool("cabextract -q -d " + temp.Path() + "/reserve " + cab), 0);
    for (const Input& input : inputs)
        EXPECT_TRUE(LoadBytes(temp.Path() + "/reserve/" + LinuxName(input.name)) == input.data) << input.name;
}

TEST_F(CabinetTest, GcabListsAndExtractsWrittenCabinets) {
    KQ_REQUIRE_TOOL("gcab");
    kqtest::TempFolder temp;
    int n = 0;
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.label);
        const std::string dir = temp.Path() + "/" + std::to_string(n++);
        const std::string cab = dir + "/test.cab";
        SaveBytes(cab, MakeCabinet(c.inputs));
        EXPECT_EQ(RunTool("gcab -t " + cab), 0);
        // Made beforehand because gcab is told to change into it before extracting.
        std::filesystem::create_directories(dir + "/out");
        ASSERT_EQ(RunTool("gcab -x -C " + dir + "/out " + cab), 0);
        for (const Input& input : c.inputs)
            EXPECT_TRUE(LoadBytes(dir + "/out/" + LinuxName(input.name)) == input.data) << input.name;
    }
}

TEST_F(CabinetTest, ReaderReadsCabinetsGcabWrites) {
    KQ_REQUIRE_TOOL("gcab");
    kqtest::TempFolder temp;
    const std::vector<Input> inputs = {
        {"small.txt", Text("x")}, {"prose.txt", Prose(200000)}, {"noise.bin", Noise(70000, 4)}, {"empty", Bytes()}};
    // With -z gcab compresses with MSZIP and without it stores the data, so both decoders are
    // tried.
    for (const char* options : {"-c -z -n", "-c -n"}) {
        SCOPED_TRACE(options);
        // Runs inside the folder so that the inputs can be given by bare name and are stored that
        // way.
        std::string command = std::string("cd ") + temp.Path() + " && gcab " + options + " made.cab";
        for (const Input& input : inputs) {
            SaveBytes(temp.Path() + "/" + input.name, input.data);
            command += " " + input.name;
        }
        ASSERT_EQ(RunTool(command), 0);
        Extracted out;
        ERF erf;
        ASSERT_TRUE(ReadCabinet(LoadBytes(temp.Path() + "/made.cab"), out, erf)) << erf.erfOper;
        ASSERT_EQ(out.order.size(), inputs.size());
        for (const Input& input : inputs) EXPECT_TRUE(out.files[input.name] == input.data) << input.name;
    }
}

// ---- Setup iteration ---------------------------------------------------------------------------------
struct Iteration {
    std::u16string folder;           // Windows form, no trailing backslash
    UINT answer = FILEOP_DOIT;       // to every file
    DWORD abortError = NO_ERROR;     // last error left when answering FILEOP_ABORT
    // names holds every file offered, extracted the target path of every file reported afterwards;
    // errors runs parallel to extracted. Skipped files appear in names alone.
    std::vector<std::u16string> names, extracted;
    std::vector<UINT> errors;
    int cabinetInfos = 0;
};

// The context is the Iteration given to SetupIterateCabinetW. For each file it records the name,
// supplies a target path and returns the chosen answer.
UINT CALLBACK SetupCallback(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR) {
    auto& it = *static_cast<Iteration*>(context);
    if (notification == SPFILENOTIFY_CABINETINFO) {
        ++it.cabinetInfos;
        return NO_ERROR;
    }
    if (notification == SPFILENOTIFY_FILEINCABINET) {
        auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_W*>(param1);
        it.names.push_back(info->NameInCabinet);
        const std::u16string target = it.folder + u"\\" + info->NameInCabinet;
        std::u16string parent = target.substr(0, target.rfind(u'\\'));
        // Creates the last level only, enough for "out\sub". Failure is ignored because the folder
        // usually exists already; a target two levels deep stays missing, which
        // SkipAbortAndUnwritableTargets uses.
        CreateDirectoryW(parent.c_str(), nullptr);
        // The extra character is the terminator. FullTargetName is a fixed-size array, so the
        // test's paths must be short enough to fit.
        std::char_traits<char16_t>::copy(info->FullTargetName, target.c_str(), target.size() + 1);
        // Set last, since CreateDirectoryW above may change the last error itself.
        if (it.answer == FILEOP_ABORT) SetLastError(it.abortError);
        return it.answer;
    }
    if (notification == SPFILENOTIFY_FILEEXTRACTED) {
        auto* paths = reinterpret_cast<FILEPATHS_W*>(param1);
        it.extracted.push_back(paths->Target);
        it.errors.push_back(paths->Win32Error);
    }
    // Also the answer to a file reported with an error, so the iteration goes on to the next one.
    return NO_ERROR;
}

// Setup works on real files, so this fixture adds a folder on disk, which the tests name both as a
// Linux path and as a Windows path.
class SetupIterateCabinetTest : public CabinetTest {
protected:
    void SetUp() override {
        CabinetTest::SetUp();
        // Clears what an earlier test or run left, so checks that a file does not exist mean
        // something. Only "out" is then created.
        std::filesystem::remove_all(Linux(""));
        std::filesystem::create_directories(Linux("out"));
    }
    // Gives the same place as Windows(): drive_c under the machine root stands for C:\.
    static std::string Linux(const std::string& relative) {
        return PlatformMachineRoot() + "/drive_c/cabtest/" + LinuxName(relative);
    }
    static std::u16string Windows(const std::string& relative) { return W(("C:\\cabtest\\" + relative).c_str()); }
};

TEST_F(SetupIterateCabinetTest, ExtractsEveryFileWithItsTimeAndReportsEachOne) {
    const std::vector<Input> inputs = {{"a.txt", Prose(1000)}, {"sub\\b.bin", Noise(40000, 5)}, {"e", Bytes()}};
    SaveBytes(Linux("test.cab"), MakeCabinet(inputs));
    Iteration it;
    it.folder = Windows("out");
    // A stale error set on purpose; finding NO_ERROR afterwards shows that the call itself cleared
    // it.
    SetLastError(ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(SetupIterateCabinetW(Windows("test.cab").c_str(), 0, SetupCallback, &it));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(it.cabinetInfos, 1);
    ASSERT_EQ(it.names.size(), inputs.size());
    ASSERT_EQ(it.extracted.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(it.names[i], W(inputs[i].name.c_str()));
        EXPECT_EQ(it.errors[i], 0u);
        const std::string path = Linux("out/" + inputs[i].name);
        EXPECT_TRUE(LoadBytes(path) == inputs[i].data) << inputs[i].name;
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        std::tm local{};
        localtime_r(&st.st_mtime, &local);
        // In DOS form the date 0x5A21 splits into year 45 from 1980, month 1 and day 1; the time
        // 0x6000 has 12 in its hour bits. It carries no time zone, hence localtime_r.
        EXPECT_EQ(local.tm_year + 1900, 2025);  // 0x5A21 12:00:00, local time
        EXPECT_EQ(local.tm_mon, 0);
        EXPECT_EQ(local.tm_mday, 1);
        EXPECT_EQ(local.tm_hour, 12);
        EXPECT_EQ(local.tm_min, 0);
    }
}

TEST_F(SetupIterateCabinetTest, SkipAbortAndUnwritableTargets) {
    SaveBytes(Linux("test.cab"), MakeCabinet({{"a.txt", Prose(10)}, {"b.txt", Prose(20)}}));
    Iteration skip;
    skip.folder = Windows("out");
    skip.answer = FILEOP_SKIP;
    // Skipping every file still counts as success.
    EXPECT_TRUE(SetupIterateCabinetW(Windows("test.cab").c_str(), 0, SetupCallback, &skip));
    EXPECT_EQ(skip.names.size(), 2u);
    EXPECT_TRUE(skip.extracted.empty());
    EXPECT_FALSE(std::filesystem::exists(Linux("out/a.txt")));

    // An abort keeps the error the callback left; when it left none, ERROR_OPERATION_ABORTED takes
    // its place.
    for (DWORD callbackError : {DWORD(NO_ERROR), DWORD(ERROR_DISK_FULL)}) {
        Iteration abort;
        abort.folder = Windows("out");
        abort.answer = FILEOP_ABORT;
        abort.abortError = callbackError;
        EXPECT_FALSE(SetupIterateCabinetW(Windows("test.cab").c_str(), 0, SetupCallback, &abort));
        EXPECT_EQ(GetLastError(), callbackError ? callbackError : DWORD(ERROR_OPERATION_ABORTED));
        // The second file is not offered after an abort.
        EXPECT_EQ(abort.names.size(), 1u);
    }

    // The target's folder is missing: the failure reaches the callback, which goes on.
    Iteration missing;
    missing.folder = Windows("out\\none\\deeper");
    EXPECT_TRUE(SetupIterateCabinetW(Windows("test.cab").c_str(), 0, SetupCallback, &missing));
    // Both files are reported, so the first failure did not end the iteration.
    ASSERT_EQ(missing.errors.size(), 2u);
    EXPECT_NE(missing.errors[0], 0u);
}

TEST_F(SetupIterateCabinetTest, RefusesMissingDamagedAndEscapingCabinets) {
    SaveBytes(Linux("junk.cab"), Text("not a cabinet at all, just some words in a file"));
    Bytes cut = MakeCabinet({{"a.txt", Prose(50000)}});
    // The header still gives the full size, which the remaining half can't satisfy.
    cut.resize(cut.size() / 2);
    SaveBytes(Linux("cut.cab"), cut);
    struct Case {
        const char* label;
        std::string cabinet;
        std::vector<Input> inputs;  // written to the cabinet when not empty
        DWORD error;
    } cases[] = {
        {"missing", "none.cab", {}, ERROR_FILE_NOT_FOUND},
        {"not a cabinet", "junk.cab", {}, ERROR_INVALID_DATA},
        {"cut short", "cut.cab", {}, ERROR_INVALID_DATA},
        {"parent folder", "up.cab", {{"ok.txt", Prose(5)}, {"..\\escaped.txt", Prose(5)}}, ERROR_INVALID_DATA},
        {"absolute", "abs.cab", {{"\\escaped.txt", Prose(5)}}, ERROR_INVALID_DATA},
        {"drive", "drive.cab", {{"C:escaped.txt", Prose(5)}}, ERROR_INVALID_DATA},
        {"inner dot-dot", "inner.cab", {{"sub\\..\\..\\escaped.txt", Prose(5)}}, ERROR_INVALID_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.inputs.empty()) SaveBytes(Linux(c.cabinet), MakeCabinet(c.inputs));
        Iteration it;
        it.folder = Windows("out");
        EXPECT_FALSE(SetupIterateCabinetW(Windows(c.cabinet).c_str(), 0, SetupCallback, &it));
        EXPECT_EQ(GetLastError(), c.error);
        // No file is offered at all, not even ok.txt, which comes before the escaping name in
        // up.cab. So names have to be checked before the first callback.
        EXPECT_TRUE(it.names.empty());
    }
    // Where "..\escaped.txt" would land when joined to the "out" folder.
    EXPECT_FALSE(std::filesystem::exists(Linux("escaped.txt")));
    EXPECT_FALSE(std::filesystem::exists(Linux("out/ok.txt")));
}

Bytes FromHex(const char* hex) {
    Bytes out;
    // Handles digits and upper-case letters only: "4D" gives 4 * 16 + 13 = 77.
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    // hex[0] is tested first so that hex[1] is not read past the terminator; a single digit left
    // at the end is dropped.
    for (; hex[0] != 0 && hex[1] != 0; hex += 2) out.push_back(static_cast<std::uint8_t>(digit(hex[0]) * 16 + digit(hex[1])));
    return out;
}

TEST_F(CabinetTest, WrittenBytesStayAsPinned) {
    // Several blocks with history reaching back across them, a stretch that
    // does not compress, and a short last block.
    const std::vector<Input> inputs = {
        {"a.txt", Prose(1000)}, {"noise.bin", Noise(3000, 5)}, {"big.txt", Prose(80000)}, {"tail.txt", Prose(33)}};
    const Bytes cabinet = MakeCabinet(inputs);
    const Bytes pinned = FromHex(kPinnedCabinetHex);
    // std::mismatch below takes no end for the second range, so the sizes must be equal before it
    // runs.
    ASSERT_EQ(cabinet.size(), pinned.size());
    EXPECT_TRUE(cabinet == pinned) << "first difference at byte "
                                   << (std::mismatch(cabinet.begin(), cabinet.end(), pinned.begin()).first -
                                       cabinet.begin());
    Extracted out;
    ERF erf;
    // Reads the pinned bytes and not the fresh ones, so the reader is checked even against a
    // cabinet the writer no longer produces.
    ASSERT_TRUE(ReadCabinet(pinned, out, erf)) << erf.erfOper;
    for (const Input& input : inputs) EXPECT_TRUE(out.files[input.name] == input.data) << input.name;
}

// Deflate blocks written bit by bit: stored blocks, and fixed-code blocks
// made only of copies from the history.
class DeflateBits {
public:
    void Put(unsigned value, int count) {  // least significant bit first
        for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
    }
    void PutCode(unsigned code, int length) {  // Huffman codes go most significant bit first
        for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
    }
    Bytes Finish() {
        // A partly filled last byte goes out with its upper bits zero.
        if (m_count) m_bytes.push_back(m_byte);
        m_byte = 0, m_count = 0;
        return std::move(m_bytes);
    }

private:
    void PutBit(unsigned bit) {
        // m_count is the next free bit, 0 to 7, filled from the low end as deflate requires.
        m_byte |= static_cast<std::uint8_t>(bit << m_count);
        if (++m_count == 8) m_bytes.push_back(m_byte), m_byte = 0, m_count = 0;
    }
    Bytes m_bytes;
    std::uint8_t m_byte = 0;
    int m_count = 0;
};

Bytes StoredBlock(const Bytes& data) {
    DeflateBits bits;
    bits.Put(1, 1), bits.Put(0, 2);
    // A stored block's length starts on a byte boundary; Finish pads the three header bits out to
    // one byte.
    Bytes out = bits.Finish();
    const unsigned n = static_cast<unsigned>(data.size());
    // Length, then its complement, low byte first: 1000 is 0x03E8 and gives E8 03 17 FC. The size
    // must fit in 16 bits.
    for (unsigned v : {n & 0xFF, n >> 8, ~n & 0xFF, (~n >> 8) & 0xFF}) out.push_back(static_cast<std::uint8_t>(v));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// count copies of 258 bytes from distance back (distance code, base, extra bits).
Bytes CopyBlock(int count, unsigned distanceCode, unsigned distanceBase, int extraBits, unsigned distance) {
    DeflateBits bits;
    // Final block, type 1: the fixed Huffman codes, so no code tables are written.
    bits.Put(1, 1), bits.Put(1, 2);
    for (int i = 0; i < count; ++i) {
        // In the fixed code, symbols 280 to 287 are eight bits starting at 0xC0, so 285 is 0xC5.
        // It stands for 258 with no extra bits.
        bits.PutCode(0xC0 + (285 - 280), 8);  // length 258
        bits.PutCode(distanceCode, 5);
        // The offset within the distance code's range: 1000 - 769 = 231 in 8 bits, and 32768 -
        // 24577 = 8191, the most that 13 bits can hold.
        bits.Put(distance - distanceBase, extraBits);
    }
    bits.PutCode(0, 7);  // end of block
    return bits.Finish();
}

// Short blocks in the middle of a folder: the next block's history is the
// last 32 KiB of everything before it, across blocks of any size.
TEST_F(CabinetTest, ShortBlocksInsideAFolderKeepTheirHistory) {
    struct Block {
        Bytes deflate;
        // Uncompressed length, written to the block header; for a CopyBlock it is count * 258.
        std::size_t size;
    };
    Bytes expected;
    auto copies = [&](int count, std::size_t distance) {
        // Byte by byte, so a run longer than its distance reads bytes this same loop has just
        // added, as a deflate copy does.
        for (int i = 0; i < count * 258; ++i) expected.push_back(expected[expected.size() - distance]);
    };
    std::vector<Block> blocks;
    const Bytes first = Prose(1000);
    expected = first;
    blocks.push_back({StoredBlock(first), first.size()});
    copies(10, 1000);  // a short block primed with a short history
    blocks.push_back({CopyBlock(10, 19, 769, 8, 1000), 2580});
    // Noise hardly repeats, so a history that is off by even one byte gives visibly wrong output.
    const Bytes full = Noise(32768, 9);
    expected.insert(expected.end(), full.begin(), full.end());
    blocks.push_back({StoredBlock(full), full.size()});
    // The distance is the longest deflate allows and reaches exactly the first byte of the full
    // block.
    copies(5, 32768);  // a short block after a full one
    blocks.push_back({CopyBlock(5, 29, 24577, 13, 32768), 1290});
    // Starts 1290 bytes into the full block, so the reader must have kept its end together with
    // the short block after it.
    copies(5, 32768);  // history spanning the full block and the short one
    blocks.push_back({CopyBlock(5, 29, 24577, 13, 32768), 1290});
    // The two short blocks before it hold 2580 bytes, so 3000 back begins 420 bytes before the
    // full block's end and runs on into the first short one.
    copies(3, 3000);
    blocks.push_back({CopyBlock(3, 22, 2049, 10, 3000), 774});

    Bytes cab = Text("MSCF");
    auto put16 = [&](unsigned v) { cab.push_back(v & 0xFF), cab.push_back((v >> 8) & 0xFF); };
    auto put32 = [&](unsigned long v) { put16(v & 0xFFFF), put16(v >> 16); };
    const std::string name = "blocks.bin";
    // 36 + 8 + 16 + 10 + 1 = 71: header, folder, file entry, name and terminator.
    const unsigned long dataStart = 36 + 8 + 16 + name.size() + 1;
    std::size_t total = dataStart;
    // Each block adds its 8-byte header and the two bytes of "CK".
    for (const Block& block : blocks) total += 8 + 2 + block.deflate.size();
    put32(0), put32(total), put32(0), put32(44), put32(0);
    cab.push_back(3), cab.push_back(1);
    put16(1), put16(1), put16(0), put16(7), put16(0);
    put32(dataStart), put16(static_cast<unsigned>(blocks.size())), put16(tcompTYPE_MSZIP);
    put32(expected.size()), put32(0), put16(0), put16(0x226C), put16(0x59BA), put16(0);
    cab.insert(cab.end(), name.begin(), name.end());
    cab.push_back(0);
    for (const Block& block : blocks) {
        // No checksum, so the bytes need not be summed here. The uncompressed length is below
        // 32768 in every block but the third.
        put32(0), put16(static_cast<unsigned>(2 + block.deflate.size())), put16(static_cast<unsigned>(block.size));
        cab.push_back('C'), cab.push_back('K');
        cab.insert(cab.end(), block.deflate.begin(), block.deflate.end());
    }
    // Confirms that the offsets and sizes written into the header match the bytes laid out.
    ASSERT_EQ(cab.size(), total);

    Extracted out;
    ERF erf;
    ASSERT_TRUE(ReadCabinet(cab, out, erf)) << erf.erfOper;
    const Bytes& read = out.files[name];
    // Makes the std::mismatch below valid, as it assumes equal lengths.
    ASSERT_EQ(read.size(), expected.size());
    EXPECT_TRUE(read == expected) << "first difference at byte "
                                  << (std::mismatch(read.begin(), read.end(), expected.begin()).first - read.begin());
}

}  // namespace

}  // namespace cabinet_test
