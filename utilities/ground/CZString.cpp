/*
 * Keeps UTF-16 text in reference-counted buffers that are shared on copy and split before a write.
 * A buffer is one block: a header with share count, length and capacity, then the characters and a
 * closing 0, where m_pchData points at the characters. A count above 1 means shared, 1 means one
 * owner, and a negative count marks a locked buffer or the common empty one. Edits get a buffer of
 * their own first, or fill a new one and then release the old. Lengths are stored, so a text may
 * hold embedded zeros, but the steps built on C string functions stop at the first 0.
 */
#include "utilities/ground/CZString.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include "platform/system/WinFormatMessage.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"
#include "utilities/ground/SmallBlockCache.h"

namespace {

// The shared empty buffer: constant-initialised, so it exists before any
// dynamic initialisation runs. Never counted, freed or written.
struct EmptyStorage {
    CZStringData header;
    WCHAR chars[2];
};
// The count of -1 keeps the tests for "more than 1" from seeing this buffer as shared, and the
// capacity of 0 sends any text of one character or more to a new block. Code that writes after
// CopyBeforeWrite must therefore rule this buffer out itself.
EmptyStorage g_emptyStorage = {{-1, 0, 0}, {0, 0}};

CZStringData* EmptyData() { return &g_emptyStorage.header; }

// Must stay in ascending order, because RoundAllocLength takes the first entry that is large
// enough.
const int kSizeClasses[] = {6, 12, 16, 20, 24, 32, 64, 128, 256, 512};

// Longer ANSI texts go through the code page's converter.
constexpr std::size_t kMostWidenedInPlace = 1 << 20;

// Rounds a capacity up to a size class: 13 becomes 16, while 600 is past the last class and stays
// 600.
int RoundAllocLength(int length) {
    for (int size : kSizeClasses) {
        if (size >= length) return size;
    }
    return length;
}

// The one extra code unit is the terminator, which nAllocLength does not count.
std::size_t BlockSize(int allocLength) {
    return sizeof(CZStringData) + (static_cast<size_t>(allocLength) + 1) * sizeof(WCHAR);
}

// The caller receives the block's one share. The terminator is set here, but the characters before
// it hold nothing defined until the caller fills them.
CZStringData* NewData(int length, int allocLength) {
    // Header plus allocLength + 1 code units must fit in an int-sized block.
    if (allocLength < 0 || allocLength > (INT_MAX - static_cast<int>(sizeof(CZStringData))) / 2 - 1) {
        throw std::bad_alloc();
    }
    // Blocks of the per-thread cache; FreeData gives back the same size.
    void* block = SmallBlockCache::Allocate(BlockSize(allocLength));
    CZStringData* data = static_cast<CZStringData*>(block);
    data->nRefs = 1;
    data->nDataLength = length;
    data->nAllocLength = allocLength;
    data->data()[length] = 0;
    return data;
}

// Acquire order matters when another holder has just dropped its share: once 1 is read here, that
// holder's reads of the buffer are over and this thread may write in place.
LONG LoadRefs(const CZStringData* data) { return __atomic_load_n(&data->nRefs, __ATOMIC_ACQUIRE); }

// A null set contains nothing, and the character 0 is not found either, since the walk ends at the
// set's terminator.
bool ContainsChar(const WCHAR* set, WCHAR ch) {
    for (; set != nullptr && *set; ++set) {
        if (*set == ch) return true;
    }
    return false;
}

}  // namespace

// ---- Buffer management -------------------------------------------------------

void CZString::Init() { m_pchData = EmptyData()->data(); }

// Compares the buffer, not the length: a string that was cut down to length 0 in its own block
// gives false here and may be written to.
bool CZString::IsSharedEmpty() const { return GetData() == EmptyData(); }

int CZString::SafeStrlen(const WCHAR* text) {
    return text == nullptr ? 0 : static_cast<int>(wcslen(text));
}

// Replaces m_pchData without releasing what it pointed to, so a caller with a live buffer must
// hold on to the old header and release it afterwards. The length is set at once; the characters
// are not. Length 0 yields the shared empty buffer, which must not be written.
void CZString::AllocBuffer(int length) {
    if (length == 0) {
        Init();
        return;
    }
    m_pchData = NewData(length, RoundAllocLength(length))->data();
}

// The block size is worked out again from nAllocLength, so that field must keep the value NewData
// gave it for as long as the block lives.
void CZString::FreeData(CZStringData* data) { SmallBlockCache::Release(data, BlockSize(data->nAllocLength)); }

void CZString::Release(CZStringData* data) {
    if (data == EmptyData()) return;
    // The test is "<= 0" so that a locked buffer is freed too: its count goes from -1 to -2.
    if (InterlockedDecrement(&data->nRefs) <= 0) FreeData(data);
}

// Leaves the object on the empty buffer, so it stays usable after its share is gone.
void CZString::Release() {
    Release(GetData());
    Init();
}

// Copies are made before the old share is dropped, so a holder on another
// thread releasing its share at the same moment cannot free what is read.
void CZString::CopyBeforeWrite() {
    CZStringData* old = GetData();
    // A count of 1 or below passes through untouched, which covers a sole owner, a locked buffer
    // and the shared empty one. The copy is sized by the text's length, so spare room in the old
    // buffer is not carried over.
    if (LoadRefs(old) > 1) {
        CZStringData* fresh = NewData(old->nDataLength, RoundAllocLength(old->nDataLength));
        std::memcpy(fresh->data(), old->data(), (old->nDataLength + 1) * sizeof(WCHAR));
        m_pchData = fresh->data();
        Release(old);
    }
}

// Provides a writable buffer for text that is about to be replaced: when a new one is needed, the
// old characters are not copied. When the present one suffices, its stored length stays as it was
// and the caller has to set it.
void CZString::AllocBeforeWrite(int length) {
    CZStringData* old = GetData();
    if (LoadRefs(old) > 1 || length > old->nAllocLength) {
        AllocBuffer(length);
        Release(old);
    }
}

// Fills dest with copyLength characters from copyIndex and leaves extraLength unset places behind
// them. The range must already be clamped to this text, and dest must hold no buffer of its own,
// since its pointer is simply overwritten.
void CZString::AllocCopy(CZString& dest, int copyLength, int copyIndex, int extraLength) const {
    int newLength = copyLength + extraLength;
    if (newLength == 0) {
        dest.Init();
        return;
    }
    dest.AllocBuffer(newLength);
    std::memcpy(dest.m_pchData, m_pchData + copyIndex, copyLength * sizeof(WCHAR));
}

void CZString::AssignCopy(int length, const WCHAR* text) {
    CZStringData* old = GetData();
    if (LoadRefs(old) > 1 || length > old->nAllocLength) {
        // A new buffer; text may lie in the old one, which is still alive.
        AllocBuffer(length);
        if (length > 0) std::memcpy(m_pchData, text, length * sizeof(WCHAR));
        Release(old);
    } else if (old != EmptyData()) {
        // The text may be part of this very buffer, as when a string is assigned its own tail, so
        // the ranges can overlap and memmove is needed.
        if (length > 0) std::memmove(m_pchData, text, length * sizeof(WCHAR));
    }
    // With length 0 the buffer may be the shared empty one, which already has the right length and
    // terminator and must stay unwritten.
    if (!IsSharedEmpty()) {
        GetData()->nDataLength = length;
        m_pchData[length] = 0;
    }
}

// Meant for a freshly constructed result: the pointer is overwritten without a release, which
// loses nothing while the object is on the shared empty buffer.
void CZString::ConcatCopy(int length1, const WCHAR* text1, int length2, const WCHAR* text2) {
    int newLength = length1 + length2;
    if (newLength == 0) return;
    AllocBuffer(newLength);
    std::memcpy(m_pchData, text1, length1 * sizeof(WCHAR));
    std::memcpy(m_pchData + length1, text2, length2 * sizeof(WCHAR));
}

// Appends in the present buffer when this string is its sole user and the room suffices; otherwise
// it builds a larger one. A length of 0 returns early, so a null text with length 0 is not read.
void CZString::ConcatInPlace(int length, const WCHAR* text) {
    if (length == 0) return;
    CZStringData* old = GetData();
    if (LoadRefs(old) > 1 || old->nDataLength + length > old->nAllocLength) {
        if (length > INT_MAX - old->nDataLength) throw std::bad_alloc();
        const int newLength = old->nDataLength + length;
        // A text that keeps growing past the size classes gets room for half
        // as much again, so appends in a loop copy it a bounded number of times.
        int allocLength = RoundAllocLength(newLength);
        // Equality holds for lengths past 512 and also for a length that is exactly a size class:
        // 600 gets room for 900, and 64 gets 96. The first append to an empty string gets no such
        // extra.
        if (old->nDataLength > 0 && allocLength == newLength) {
            const int most = (INT_MAX - static_cast<int>(sizeof(CZStringData))) / 2 - 1;
            // The half is added only while the sum stays within NewData's limit; a longer text
            // gets exactly its own length rather than failing for the sake of spare room.
            allocLength = newLength <= most - newLength / 2 ? newLength + newLength / 2 : newLength;
        }
        CZStringData* fresh = NewData(newLength, allocLength);
        std::memcpy(fresh->data(), old->data(), old->nDataLength * sizeof(WCHAR));
        // The text may lie in the old buffer, as when a string is appended to itself, so the old
        // share is released after this copy.
        std::memcpy(fresh->data() + old->nDataLength, text, length * sizeof(WCHAR));
        m_pchData = fresh->data();
        Release(old);
    } else {
        // This overwrites the old terminator, which does no harm to a string appended to itself
        // because the length was taken beforehand.
        std::memmove(m_pchData + old->nDataLength, text, length * sizeof(WCHAR));
        old->nDataLength += length;
        m_pchData[old->nDataLength] = 0;
    }
}

// ---- Construction and assignment ------------------------------------------------

CZString::CZString() { Init(); }

// Takes a share of the source's buffer where that is possible. An empty source gives the shared
// empty buffer, even if the source has spare capacity or is locked.
CZString::CZString(const CZString& source) {
    CZStringData* data = source.GetData();
    if (data->nDataLength == 0) {
        Init();
    } else if (LoadRefs(data) >= 0) {
        m_pchData = source.m_pchData;
        InterlockedIncrement(&data->nRefs);
    } else {
        Init();
        // The source is locked, so its holder may be writing through the raw pointer and sharing
        // is ruled out. The text is copied up to its first 0, and no further than the stored
        // length.
        int length = static_cast<int>(wcsnlen(source.m_pchData, data->nDataLength));
        AllocBuffer(length);
        std::memcpy(m_pchData, source.m_pchData, length * sizeof(WCHAR));
    }
}

CZString::CZString(const WCHAR* text) {
    Init();
    int length = SafeStrlen(text);
    if (length > 0) {
        AllocBuffer(length);
        std::memcpy(m_pchData, text, length * sizeof(WCHAR));
    }
}

// Copies exactly count code units, embedded zeros included. The text needs no terminator, but
// count units must be readable.
CZString::CZString(const WCHAR* text, int count) {
    Init();
    if (count > 0 && text != nullptr) {
        AllocBuffer(count);
        std::memcpy(m_pchData, text, count * sizeof(WCHAR));
    }
}

CZString::CZString(WCHAR ch, int count) {
    Init();
    if (count > 0) {
        AllocBuffer(count);
        for (int i = 0; i < count; ++i) m_pchData[i] = ch;
    }
}

CZString::CZString(const char* ansi) {
    Init();
    AssignFromAnsi(ansi);
}

CZString::CZString(const char* ansi, int count) {
    Init();
    if (ansi == nullptr || count <= 0) return;
    // The first call measures and the second converts. The count is given explicitly, so the
    // result has no terminator of its own and the length counts characters alone.
    int length = MultiByteToWideChar(CP_ACP, 0, ansi, count, nullptr, 0);
    if (length <= 0) return;
    AllocBuffer(length);
    int produced = MultiByteToWideChar(CP_ACP, 0, ansi, count, m_pchData, length);
    if (produced <= 0) {
        // The new buffer's characters are still undefined after a failed conversion, so it is
        // dropped and the string ends up empty.
        Release();
        return;
    }
    GetData()->nDataLength = produced;
    m_pchData[produced] = 0;
}

void CZString::AssignFromAnsi(const char* ansi) {
    if (ansi == nullptr || *ansi == '\0') {
        AssignCopy(0, nullptr);
        return;
    }
    // Bytes below 0x80 are the same characters in every ANSI page: widened
    // straight into the buffer.
    std::size_t ascii = 0;
    while (ascii < kMostWidenedInPlace && ansi[ascii] != '\0' && static_cast<unsigned char>(ansi[ascii]) < 0x80) ++ascii;
    // The scan ended on the terminator, so the whole text is ASCII. Any other stop, at a byte from
    // 0x80 up or at the length limit, goes on to the converter.
    if (ansi[ascii] == '\0') {
        const int length = static_cast<int>(ascii);
        CZStringData* old = GetData();
        // The length is at least 1 here, so the shared empty buffer with its capacity of 0 fails
        // this test and is replaced before the writes below.
        if (LoadRefs(old) > 1 || length > old->nAllocLength) {
            AllocBuffer(length);
            Release(old);
        }
        for (int i = 0; i < length; ++i) m_pchData[i] = static_cast<WCHAR>(static_cast<unsigned char>(ansi[i]));
        GetData()->nDataLength = length;
        m_pchData[length] = 0;
        return;
    }
    // With -1 as the input length the result counts the terminator, so even an empty text would
    // need 1, and 0 means failure.
    int needed = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    if (needed <= 0) {
        AssignCopy(0, nullptr);
        return;
    }
    std::u16string converted(static_cast<size_t>(needed), u'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, converted.data(), needed);
    AssignCopy(static_cast<int>(wcslen(converted.c_str())), converted.c_str());
}

// The pointer is not reset, as the object ends here.
CZString::~CZString() { Release(GetData()); }

CZString& CZString::operator=(const CZString& source) {
    // Covers self-assignment, two strings that already share a buffer, and two that are both on
    // the shared empty one.
    if (m_pchData == source.m_pchData) return *this;
    CZStringData* mine = GetData();
    CZStringData* theirs = source.GetData();
    // Text is copied instead of shared in two cases: a locked destination has to keep its buffer
    // while there is room in it, and a source with a negative count cannot hand out shares. The
    // second case includes the shared empty buffer, so assigning an empty string to a sole owner
    // sets its length to 0 and keeps its capacity.
    if ((LoadRefs(mine) < 0 && mine != EmptyData()) || LoadRefs(theirs) < 0) {
        AssignCopy(theirs->nDataLength, source.m_pchData);
    } else {
        InterlockedIncrement(&theirs->nRefs);
        Release(mine);
        m_pchData = source.m_pchData;
    }
    return *this;
}

CZString& CZString::operator=(const WCHAR* text) {
    AssignCopy(SafeStrlen(text), text);
    return *this;
}

CZString& CZString::operator=(WCHAR ch) {
    AssignCopy(1, &ch);
    return *this;
}

CZString& CZString::operator=(const char* ansi) {
    AssignFromAnsi(ansi);
    return *this;
}

// A locked buffer stays where it is and just gets length 0, so pointers handed out by LockBuffer
// remain valid. Any other non-empty buffer is given up together with its capacity.
void CZString::Empty() {
    CZStringData* data = GetData();
    if (data->nDataLength == 0) return;
    if (LoadRefs(data) < 0) {
        data->nDataLength = 0;
        m_pchData[0] = 0;
    } else {
        Release();
    }
}

// ---- Access --------------------------------------------------------------------------

bool CZString::IsBlank() const {
    // Only the space character counts as blank: a tab gives false. The walk ends at the first 0 or
    // at the length, so an empty text is blank.
    for (int i = 0; i < GetLength() && m_pchData[i] != 0; ++i) {
        if (m_pchData[i] != u' ') return false;
    }
    return true;
}

// An empty text gives false, and so does an embedded 0, because the full length is examined.
// Digits are '0' to '9' alone.
bool CZString::IsContainNumericCharsOnly() const {
    if (IsEmpty()) return false;
    for (int i = 0; i < GetLength(); ++i) {
        if (m_pchData[i] < u'0' || m_pchData[i] > u'9') return false;
    }
    return true;
}

// The index must lie within the text; it is not checked.
void CZString::SetAt(int index, WCHAR ch) {
    CopyBeforeWrite();
    m_pchData[index] = ch;
}

// Orders by code unit value and stops at the first 0, so text behind an embedded 0 plays no part.
// Only the sign of the result matters: "ab" against "abc" gives 0 - 99 = -99. Null compares as an
// empty text.
int CZString::Compare(const WCHAR* text) const {
    const WCHAR* a = m_pchData;
    const WCHAR* b = text != nullptr ? text : u"";
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int CZString::CompareNoCase(const WCHAR* text) const { return _wcsicmp(m_pchData, text != nullptr ? text : u""); }

// ---- Concatenation -------------------------------------------------------------------

const CZString& CZString::operator+=(const CZString& text) {
    ConcatInPlace(text.GetLength(), text.m_pchData);
    return *this;
}

const CZString& CZString::operator+=(const WCHAR* text) {
    ConcatInPlace(SafeStrlen(text), text);
    return *this;
}

const CZString& CZString::operator+=(WCHAR ch) {
    ConcatInPlace(1, &ch);
    return *this;
}

CZString operator+(const CZString& a, const CZString& b) {
    CZString result;
    result.ConcatCopy(a.GetLength(), a.m_pchData, b.GetLength(), b.m_pchData);
    return result;
}

CZString operator+(const CZString& a, const WCHAR* b) {
    CZString result;
    result.ConcatCopy(a.GetLength(), a.m_pchData, CZString::SafeStrlen(b), b);
    return result;
}

CZString operator+(const WCHAR* a, const CZString& b) {
    CZString result;
    result.ConcatCopy(CZString::SafeStrlen(a), a, b.GetLength(), b.m_pchData);
    return result;
}

CZString operator+(const CZString& a, WCHAR b) {
    CZString result;
    result.ConcatCopy(a.GetLength(), a.m_pchData, 1, &b);
    return result;
}

CZString operator+(WCHAR a, const CZString& b) {
    CZString result;
    result.ConcatCopy(1, &a, b.GetLength(), b.m_pchData);
    return result;
}

// Equality rests on Compare and so ends at the first 0. GetHashValue stops at the same place,
// which hash tables need: strings that are equal here have equal hashes.
bool operator==(const CZString& a, const CZString& b) { return a.Compare(b) == 0; }
bool operator==(const CZString& a, const WCHAR* b) { return a.Compare(b) == 0; }
bool operator!=(const CZString& a, const CZString& b) { return a.Compare(b) != 0; }
bool operator!=(const CZString& a, const WCHAR* b) { return a.Compare(b) != 0; }
bool operator<(const CZString& a, const CZString& b) { return a.Compare(b) < 0; }

// ---- Searching -------------------------------------------------------------------------

int CZString::Find(WCHAR ch, int start) const {
    // Searches the full stored length, past embedded zeros, whereas the text overload below stops
    // at the first 0 after start.
    int length = GetLength();
    for (int i = start; i < length; ++i) {
        if (m_pchData[i] == ch) return i;
    }
    return -1;
}

int CZString::Find(const WCHAR* text, int start) const {
    // A start equal to the length is allowed: it points at the terminator, where an empty text is
    // found.
    if (start > GetLength()) return -1;
    const WCHAR* hit = wcsstr(m_pchData + start, text);
    return hit == nullptr ? -1 : static_cast<int>(hit - m_pchData);
}

int CZString::ReverseFind(WCHAR ch) const {
    // The search ends at the first 0, and that 0 belongs to it: looking for 0 in "abc" gives 3.
    const WCHAR* hit = wcsrchr(m_pchData, ch);
    return hit == nullptr ? -1 : static_cast<int>(hit - m_pchData);
}

// ---- Substrings --------------------------------------------------------------------------

CZString CZString::Mid(int first, int count) const {
    int length = GetLength();
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    if (first > length) return CZString();
    // Comparing with length - first avoids adding first and count, which could overflow. On
    // "abcdef", Mid(4, 5) has its count cut to 2 and gives "ef".
    if (count > length - first) count = length - first;
    // The whole text is asked for, so the result can share this buffer instead of copying it.
    if (first == 0 && count == length) return *this;
    CZString result;
    AllocCopy(result, count, first, 0);
    return result;
}

// A negative first is counted as 0 here too, so Mid(-3) yields the whole text. A first past the
// end makes the count negative, which the other overload turns into an empty result.
CZString CZString::Mid(int first) const { return Mid(first, GetLength() - (first < 0 ? 0 : first)); }

CZString CZString::Left(int count) const {
    if (count < 0) count = 0;
    if (count >= GetLength()) return *this;
    CZString result;
    AllocCopy(result, count, 0, 0);
    return result;
}

// A count that reaches the length returns a copy of the string itself, which also keeps length -
// count from going negative.
CZString CZString::Right(int count) const {
    if (count < 0) count = 0;
    int length = GetLength();
    if (count >= length) return *this;
    CZString result;
    AllocCopy(result, count, length - count, 0);
    return result;
}

CZString CZString::SpanIncluding(const WCHAR* set) const {
    return Left(static_cast<int>(wcsspn(m_pchData, set != nullptr ? set : u"")));
}

// A null or empty set excludes nothing, so the result is the text up to its first 0; for
// SpanIncluding the same set gives an empty result.
CZString CZString::SpanExcluding(const WCHAR* set) const {
    return Left(static_cast<int>(wcscspn(m_pchData, set != nullptr ? set : u"")));
}

// ---- Editing ---------------------------------------------------------------------------------

void CZString::MakeUpper() {
    CopyBeforeWrite();
    // CopyBeforeWrite leaves the shared empty buffer in place, hence the check before the in-place
    // call.
    if (!IsSharedEmpty()) _wcsupr(m_pchData);
}

void CZString::MakeLower() {
    CopyBeforeWrite();
    if (!IsSharedEmpty()) _wcslwr(m_pchData);
}

void CZString::MakeReverse() {
    CopyBeforeWrite();
    if (!IsSharedEmpty()) _wcsrev(m_pchData);
}

namespace {
template <class Pred>
int LeadingRun(const WCHAR* text, int length, Pred pred) {
    int n = 0;
    while (n < length && pred(text[n])) ++n;
    return n;
}
// Counts back from the last character; the bound on n keeps the index from dropping below 0 when
// the whole text matches.
template <class Pred>
int TrailingRun(const WCHAR* text, int length, Pred pred) {
    int n = 0;
    while (n < length && pred(text[length - 1 - n])) ++n;
    return n;
}
}  // namespace

// Removes count characters at index (within the text), unsharing first.
#define KQ_CUT(index, count)                                                                    \
    do {                                                                                        \
        CopyBeforeWrite();                                                                      \
        int length_ = GetLength();                                                              \
        std::memmove(m_pchData + (index), m_pchData + (index) + (count),                        \
                     (length_ - (index) - (count) + 1) * sizeof(WCHAR));                        \
        GetData()->nDataLength = length_ - (count);                                             \
    } while (0)

void CZString::TrimLeft() {
    int n = LeadingRun(m_pchData, GetLength(), [](WCHAR c) { return iswspace(c) != 0; });
    // A run above 0 proves the text is not empty, so the cut does not touch the shared empty
    // buffer. With nothing to trim, the string keeps sharing its buffer.
    if (n > 0) KQ_CUT(0, n);
}

void CZString::TrimRight() {
    int n = TrailingRun(m_pchData, GetLength(), [](WCHAR c) { return iswspace(c) != 0; });
    // For "ab" followed by two spaces, the length is 4 and n is 2: the cut starts at 2 and moves 4
    // - 2 - 2 + 1 = 1 unit, the terminator. The macro evaluates its index before it stores the new
    // length, so GetLength() still gives 4 there.
    if (n > 0) KQ_CUT(GetLength() - n, n);
}

void CZString::TrimLeft(WCHAR ch) {
    int n = LeadingRun(m_pchData, GetLength(), [ch](WCHAR c) { return c == ch; });
    if (n > 0) KQ_CUT(0, n);
}

void CZString::TrimRight(WCHAR ch) {
    int n = TrailingRun(m_pchData, GetLength(), [ch](WCHAR c) { return c == ch; });
    if (n > 0) KQ_CUT(GetLength() - n, n);
}

// A null or empty set trims nothing.
void CZString::TrimLeft(const WCHAR* set) {
    int n = LeadingRun(m_pchData, GetLength(), [set](WCHAR c) { return ContainsChar(set, c); });
    if (n > 0) KQ_CUT(0, n);
}

void CZString::TrimRight(const WCHAR* set) {
    int n = TrailingRun(m_pchData, GetLength(), [set](WCHAR c) { return ContainsChar(set, c); });
    if (n > 0) KQ_CUT(GetLength() - n, n);
}

// The value returned is the length read on entry, before the cut. On "abcdef", Delete(4, 10) has
// its count cut to 2, leaves "abcd" and returns 6. A negative index becomes 0 with the count
// unchanged.
int CZString::Delete(int index, int count) {
    int length = GetLength();
    if (index < 0) index = 0;
    if (count > 0 && index < length) {
        if (count > length - index) count = length - index;
        KQ_CUT(index, count);
    }
    return length;
}

#undef KQ_CUT

// The character goes through a terminated text, so inserting 0 adds nothing and returns the
// present length.
int CZString::Insert(int index, WCHAR ch) { return Insert(index, std::u16string(1, ch).c_str()); }

// Opens a gap at index and fills it, returning the new length. An index out of range is moved to
// the nearer end. Inserting "cd" at 2 into "abef" moves "ef" to position 4, fills positions 2 and
// 3, and returns 6.
int CZString::Insert(int index, const WCHAR* text) {
    int insertLength = SafeStrlen(text);
    int length = GetLength();
    if (insertLength == 0) return length;
    if (index < 0) index = 0;
    if (index > length) index = length;
    if (insertLength > INT_MAX - length) throw std::bad_alloc();
    std::u16string inserted(text, static_cast<size_t>(insertLength));  // text may lie in this buffer
    int newLength = length + insertLength;
    CZStringData* old = GetData();
    if (LoadRefs(old) > 1 || newLength > old->nAllocLength) {
        CZStringData* fresh = NewData(newLength, RoundAllocLength(newLength));
        std::memcpy(fresh->data(), old->data(), index * sizeof(WCHAR));
        std::memcpy(fresh->data() + index + insertLength, old->data() + index, (length - index) * sizeof(WCHAR));
        m_pchData = fresh->data();
        Release(old);
    } else {
        // The ranges can overlap, so this has to be memmove. The extra unit carries the terminator
        // along.
        std::memmove(m_pchData + index + insertLength, m_pchData + index, (length - index + 1) * sizeof(WCHAR));
    }
    std::memcpy(m_pchData + index, inserted.data(), insertLength * sizeof(WCHAR));
    GetData()->nDataLength = newLength;
    m_pchData[newLength] = 0;
    return newLength;
}

namespace {
// Keeps the characters for which keep() holds; returns the number removed.
template <class Keep>
int Compact(WCHAR* text, int length, Keep keep, int& newLength) {
    // The write position does not get ahead of the read position, so the text can be compacted in
    // place. The buffer must be writable and belong to one string, since a 0 is written even when
    // nothing is removed.
    int out = 0;
    for (int i = 0; i < length; ++i) {
        if (keep(text[i])) text[out++] = text[i];
    }
    text[out] = 0;
    newLength = out;
    return length - out;
}
}  // namespace

int CZString::Remove(WCHAR ch) {
    // Returning early avoids an unneeded copy of a shared buffer and also keeps the shared empty
    // buffer away from Compact, which writes to it.
    if (Find(ch) < 0) return 0;
    CopyBeforeWrite();
    int newLength = 0;
    int removed = Compact(m_pchData, GetLength(), [ch](WCHAR c) { return c != ch; }, newLength);
    GetData()->nDataLength = newLength;
    return removed;
}

int CZString::Replace(WCHAR oldChar, WCHAR newChar) {
    if (oldChar == newChar) return 0;
    int count = 0;
    for (int i = 0; i < GetLength(); ++i) {
        if (m_pchData[i] == oldChar) {
            // Unshares at the first hit, so a text without oldChar stays shared. The loop reads
            // m_pchData afresh on each pass and thus goes on in the new buffer.
            if (count++ == 0) CopyBeforeWrite();
            m_pchData[i] = newChar;
        }
    }
    return count;
}

int CZString::Replace(const WCHAR* oldText, const WCHAR* newText) {
    int oldLength = SafeStrlen(oldText);
    if (oldLength == 0) return 0;
    // Both texts may lie in this string's own buffer.
    std::u16string find(oldText, static_cast<size_t>(oldLength));
    std::u16string replacement(newText != nullptr ? newText : u"");

    // Occurrences are sought in every 0-terminated segment up to the length.
    std::u16string result;
    int count = 0;
    const WCHAR* cursor = m_pchData;
    const WCHAR* end = m_pchData + GetLength();
    while (cursor < end) {
        const WCHAR* hit;
        while ((hit = wcsstr(cursor, find.c_str())) != nullptr) {
            result.append(cursor, hit);
            result.append(replacement);
            // The search resumes behind the match, so matches do not overlap and inserted text is
            // not searched again: replacing "aa" by "b" in "aaa" gives "ba" with a count of 1.
            cursor = hit + oldLength;
            ++count;
        }
        size_t segment = wcslen(cursor);
        result.append(cursor, segment);
        cursor += segment;
        // Puts back the embedded 0 that ended this segment. At the end of the text the 0 is the
        // terminator, which AssignCopy supplies.
        if (cursor < end) result.push_back(0);
        ++cursor;
    }
    if (count == 0) return 0;
    AssignCopy(static_cast<int>(result.size()), result.c_str());
    return count;
}

// Returns the length that is left, unlike Remove, which returns the number of characters taken
// out.
int CZString::Filter(CZString& remove) {
    CopyBeforeWrite();
    if (IsSharedEmpty()) return 0;
    const WCHAR* set = remove.m_pchData;
    int newLength = 0;
    Compact(m_pchData, GetLength(), [set](WCHAR c) { return !ContainsChar(set, c); }, newLength);
    GetData()->nDataLength = newLength;
    return newLength;
}

// Keeps ASCII letters and digits as the flags allow, plus the characters of extra whatever the
// flags say. With digits alone and "-" as extra, "Tel 12-34" becomes "12-34" and 5 is returned.
int CZString::Filter(bool letters, bool digits, CZString& extra) {
    CopyBeforeWrite();
    if (IsSharedEmpty()) return 0;
    const WCHAR* set = extra.m_pchData;
    auto keep = [=](WCHAR c) {
        bool isLetter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        bool isDigit = c >= u'0' && c <= u'9';
        return (letters && isLetter) || (digits && isDigit) || ContainsChar(set, c);
    };
    int newLength = 0;
    Compact(m_pchData, GetLength(), keep, newLength);
    GetData()->nDataLength = newLength;
    return newLength;
}

std::vector<CZString> CZString::Tokenize(WCHAR separator) const {
    std::vector<CZString> pieces;
    int start = 0;
    int length = GetLength();
    for (int i = 0; i < length; ++i) {
        if (m_pchData[i] == separator) {
            pieces.emplace_back(m_pchData + start, i - start);
            start = i + 1;
        }
    }
    // The rest after the last separator is added even when empty, so n separators give n + 1
    // pieces: "a,,b" yields "a", an empty piece and "b", and an empty text yields one empty piece.
    pieces.emplace_back(m_pchData + start, length - start);
    return pieces;
}

// ---- Formatting ----------------------------------------------------------------------------

// The text is measured with the arguments' real types, then printed into a
// separate buffer, so the format and the string arguments may be this
// string's own text.
void CZString::FormatV(const WCHAR* format, va_list args) {
    if (format == nullptr) {
        Empty();
        return;
    }
    // Measuring and printing each use up an argument list, so both work on copies; the caller
    // still ends its own list.
    va_list measureArgs;
    va_copy(measureArgs, args);
    int needed = _vscwprintf(format, measureArgs);
    va_end(measureArgs);
    // Covers a failed measurement as well as an output of no characters; both leave the string
    // empty.
    if (needed <= 0) {
        AssignCopy(0, nullptr);
        return;
    }
    std::u16string out(static_cast<size_t>(needed) + 1, u'\0');
    va_list printArgs;
    va_copy(printArgs, args);
    int printed = _vsnwprintf(out.data(), out.size(), format, printArgs);
    va_end(printArgs);
    if (printed < 0) printed = needed;
    // As after ReleaseBuffer(-1): the text ends at its first 0.
    AssignCopy(static_cast<int>(wcsnlen(out.c_str(), static_cast<size_t>(printed))), out.c_str());
}

void CZString::Format(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CZString::Format(HINSTANCE module, UINT id, ...) {
    // The loaded format is a separate string that lives until the call returns. If nothing is
    // loaded it is empty, and so is the result.
    CZString format;
    format.LoadString(module, id);
    va_list args;
    va_start(args, id);
    FormatV(format, args);
    va_end(args);
}

namespace {
// FormatMessageW into a system buffer; false when the call fails.
bool FormatMessageFromString(const WCHAR* format, va_list* args, CZString& out) {
    WCHAR* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function expects the address of a pointer in the
    // buffer parameter, hence the cast. The block it stores there must be freed with LocalFree.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, format, 0, 0,
                                  reinterpret_cast<WCHAR*>(&buffer), 0, args);
    // A message of length 0 is treated like a failed call, so the callers throw in that case too.
    if (length == 0 || buffer == nullptr) {
        if (buffer != nullptr) LocalFree(buffer);
        return false;
    }
    out = CZString(buffer, static_cast<int>(length));
    LocalFree(buffer);
    return true;
}
}  // namespace

void CZString::FormatMessage(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    CZString result;
    bool ok = FormatMessageFromString(format, &args, result);
    va_end(args);
    // Throws a plain character pointer, so a handler has to catch const char*. The string still
    // has its former text at this point, because the message was built in a separate result.
    if (!ok) throw "CZString::FormatMessage(LPCTSTR...): Failed call to FormatMessage() API!\r\n";
    *this = result;
}

void CZString::FormatMessage(HINSTANCE module, UINT id, ...) {
    CZString format;
    format.LoadString(module, id);
    va_list args;
    va_start(args, id);
    CZString result;
    bool ok = FormatMessageFromString(format, &args, result);
    va_end(args);
    if (!ok) throw "CZString::FormatMessage(HINSTANCE,UINT,...): Failed call to FormatMessage() API!\r\n";
    *this = result;
}

// ---- Resources and windows -------------------------------------------------------------------

BOOL CZString::LoadString(HINSTANCE module, UINT id) {
    WCHAR scratch[256];
    int loaded = LoadStringW(module, id, scratch, 256);
    if (loaded < 0) loaded = 0;
    scratch[loaded < 256 ? loaded : 255] = 0;
    // Fewer than 255 characters means the text fitted with its terminator. Exactly 255 fill the
    // scratch buffer, so the text may have been cut and is loaded again below. When nothing is
    // loaded, the string becomes empty and the result is false.
    if (loaded < 255) {
        *this = scratch;
        return loaded > 0;
    }
    int size = 256;
    do {
        // Grows by 256 until at least one place stays unused, which shows that nothing was cut: at
        // size 512, 511 loaded characters cause another round and 510 end the loop.
        size += 256;
        WCHAR* buffer = GetBuffer(size - 1);
        loaded = LoadStringW(module, id, buffer, size);
    } while (size - loaded <= 1);
    ReleaseBuffer(-1);
    return GetLength() > 0;
}

BOOL CZString::SetWindowText(HWND window) const { return SetWindowTextW(window, m_pchData); }

int CZString::GetWindowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    WCHAR* buffer = GetBuffer(length);
    int copied = GetWindowTextW(window, buffer, length + 1);
    // The length asked for beforehand can be larger than the text actually copied, so the stored
    // length comes from the copy's own count.
    ReleaseBuffer(copied >= 0 ? copied : 0);
    return copied;
}

// ---- Direct buffer access -------------------------------------------------------------------

WCHAR* CZString::GetBuffer(int minLength) {
    // Returns a writable buffer with room for minLength characters plus the terminator and with
    // the present text kept. The stored length does not change, so a caller that writes a text of
    // another length must follow up with ReleaseBuffer.
    CZStringData* old = GetData();
    if (LoadRefs(old) > 1 || minLength > old->nAllocLength) {
        int length = old->nDataLength;
        // A shared buffer may be copied for a smaller request, such as GetBuffer(0); the new one
        // must still hold the whole present text.
        if (minLength < length) minLength = length;
        CZStringData* fresh = NewData(length, RoundAllocLength(minLength));
        std::memcpy(fresh->data(), old->data(), (length + 1) * sizeof(WCHAR));
        m_pchData = fresh->data();
        Release(old);
    }
    return m_pchData;
}

void CZString::ReleaseBuffer(int newLength) {
    CopyBeforeWrite();
    if (IsSharedEmpty()) return;
    int allocLength = GetAllocLength();
    if (newLength < 0 || newLength > allocLength) {
        // A negative or too large length means "find the end": the first 0 within the capacity, or
        // the capacity itself if there is none. The block has a place for the terminator there
        // too.
        newLength = static_cast<int>(wcsnlen(m_pchData, static_cast<size_t>(allocLength)));
    }
    GetData()->nDataLength = newLength;
    m_pchData[newLength] = 0;
}

// Sets the length at once, so no ReleaseBuffer is needed. Characters beyond the former text are
// undefined until the caller writes them.
WCHAR* CZString::GetBufferSetLength(int length) {
    GetBuffer(length);
    if (!IsSharedEmpty()) {
        GetData()->nDataLength = length;
        m_pchData[length] = 0;
    }
    return m_pchData;
}

void CZString::FreeExtra() {
    CZStringData* old = GetData();
    if (old->nDataLength >= old->nAllocLength) return;
    if (old->nDataLength == 0) {
        Release();
        return;
    }
    // Calls NewData with the exact length and skips the size classes: a text of 100 in a buffer
    // for 128 moves to one for 100. If the old buffer was shared, the other holders keep it.
    CZStringData* fresh = NewData(old->nDataLength, old->nDataLength);
    std::memcpy(fresh->data(), old->data(), (old->nDataLength + 1) * sizeof(WCHAR));
    m_pchData = fresh->data();
    Release(old);
}

WCHAR* CZString::LockBuffer() {
    // GetBuffer(0) first makes this string the sole owner, so overwriting the count with -1 loses
    // no other string's share. From then on copies of the string duplicate the text.
    WCHAR* buffer = GetBuffer(0);
    if (!IsSharedEmpty()) GetData()->nRefs = -1;
    return buffer;
}

void CZString::UnlockBuffer() {
    // Call this only on a buffer that LockBuffer locked: the count is set to 1 without a look at
    // its former value, which would wipe out the shares of other holders.
    if (!IsSharedEmpty()) GetData()->nRefs = 1;
}

// ---- ANSI output and hash ---------------------------------------------------------------------

unsigned CZString::GetAsMultiByte(char* out, unsigned size) const {
    if (out == nullptr || size == 0) return 0;
    int needed = WideCharToMultiByte(CP_ACP, 0, m_pchData, -1, nullptr, 0, nullptr, nullptr);
    // The needed size counts the terminator, and the text is written whole or not at all: "abc"
    // takes a size of 4 and returns 4, while a size of 3 returns 0 and leaves out untouched.
    if (needed <= 0 || static_cast<unsigned>(needed) > size) return 0;
    int written = WideCharToMultiByte(CP_ACP, 0, m_pchData, -1, out, static_cast<int>(size), nullptr, nullptr);
    if (written <= 0) return 0;
    out[written - 1] = '\0';
    return static_cast<unsigned>(written);
}

std::vector<char> CZString::GetAsMultiByte() const {
    int needed = WideCharToMultiByte(CP_ACP, 0, m_pchData, -1, nullptr, 0, nullptr, nullptr);
    // A failed conversion still gives one 0 byte, so the vector's data can be used as a terminated
    // text.
    if (needed <= 0) return std::vector<char>(1, '\0');
    std::vector<char> out(static_cast<size_t>(needed));
    WideCharToMultiByte(CP_ACP, 0, m_pchData, -1, out.data(), needed, nullptr, nullptr);
    out.back() = '\0';
    return out;
}

unsigned int CZString::GetHashValue() const {
    unsigned int hash = 0;
    // Unsigned arithmetic wraps on long texts, which is well defined. "ab" gives 97 * 31 + 98 =
    // 3105, and an empty text gives 0.
    for (const WCHAR* p = m_pchData; *p != 0; ++p) hash = hash * 31u + *p;
    return hash;
}
