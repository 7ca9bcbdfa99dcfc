#pragma once
// CZString: the shared UTF-16 string of every interface. Reference-counted
// and copy-on-write; copies may live on different threads (atomic counts),
// one object is written by one thread at a time.
#include <cstdarg>
#include <vector>
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

// The header that precedes the characters of every string buffer.
struct CZStringData {
    LONG nRefs;         // -1: locked for direct writing, or the shared empty buffer
    int nDataLength;    // characters in use, without the terminator
    int nAllocLength;   // characters the buffer holds, without the terminator
    WCHAR* data() { return reinterpret_cast<WCHAR*>(this + 1); }
};

class KQUTIL_API CZString {
public:
    CZString();
    CZString(const CZString& source);
    CZString(const WCHAR* text);
    CZString(const WCHAR* text, int count);
    CZString(WCHAR ch, int count);
    CZString(const char* ansi);
    CZString(const char* ansi, int count);
    ~CZString();

    CZString& operator=(const CZString& source);
    CZString& operator=(const WCHAR* text);
    CZString& operator=(WCHAR ch);
    CZString& operator=(const char* ansi);

    // Size and access
    int GetLength() const { return GetData()->nDataLength; }
    int GetAllocLength() const { return GetData()->nAllocLength; }
    bool IsEmpty() const { return GetData()->nDataLength == 0; }
    bool IsBlank() const;
    bool IsContainNumericCharsOnly() const;
    void Empty();
    WCHAR GetAt(int index) const { return m_pchData[index]; }
    WCHAR operator[](int index) const { return m_pchData[index]; }
    void SetAt(int index, WCHAR ch);
    operator const WCHAR*() const { return m_pchData; }
    const WCHAR* c_str() const { return m_pchData; }

    // Comparison: ordinal by code unit / ASCII case-insensitive
    int Compare(const WCHAR* text) const;
    int compare(const WCHAR* text) const { return Compare(text); }
    int CompareNoCase(const WCHAR* text) const;

    // Concatenation
    const CZString& operator+=(const CZString& text);
    const CZString& operator+=(const WCHAR* text);
    const CZString& operator+=(WCHAR ch);
    friend KQUTIL_API CZString operator+(const CZString& a, const CZString& b);
    friend KQUTIL_API CZString operator+(const CZString& a, const WCHAR* b);
    friend KQUTIL_API CZString operator+(const WCHAR* a, const CZString& b);
    friend KQUTIL_API CZString operator+(const CZString& a, WCHAR b);
    friend KQUTIL_API CZString operator+(WCHAR a, const CZString& b);

    // Searching (-1: not found)
    int Find(WCHAR ch) const { return Find(ch, 0); }
    int Find(WCHAR ch, int start) const;
    int Find(const WCHAR* text) const { return Find(text, 0); }
    int Find(const WCHAR* text, int start) const;
    int ReverseFind(WCHAR ch) const;

    // Substrings
    CZString Mid(int first, int count) const;
    CZString Mid(int first) const;
    CZString Left(int count) const;
    CZString Right(int count) const;
    CZString SpanIncluding(const WCHAR* set) const;
    CZString SpanExcluding(const WCHAR* set) const;

    // Editing
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimLeft();
    void TrimRight();
    void TrimLeft(WCHAR ch);
    void TrimRight(WCHAR ch);
    void TrimLeft(const WCHAR* set);
    void TrimRight(const WCHAR* set);
    int Insert(int index, WCHAR ch);
    int Insert(int index, const WCHAR* text);
    int Delete(int index, int count = 1);  // returns the length before the call
    int Remove(WCHAR ch);
    int Replace(WCHAR oldChar, WCHAR newChar);
    int Replace(const WCHAR* oldText, const WCHAR* newText);
    int Filter(CZString& remove);
    int Filter(bool letters, bool digits, CZString& extra);

    std::vector<CZString> Tokenize(WCHAR separator) const;

    // Formatting (Windows printf conventions: %s is UTF-16 text)
    void FormatV(const WCHAR* format, va_list args);
    void Format(const WCHAR* format, ...);
    void Format(HINSTANCE module, UINT id, ...);
    // Message-style formatting with %1, %2, ... inserts.
    void FormatMessage(const WCHAR* format, ...);
    void FormatMessage(HINSTANCE module, UINT id, ...);

    // Resources and windows
    BOOL LoadString(HINSTANCE module, UINT id);
    BOOL SetWindowText(HWND window) const;
    int GetWindowText(HWND window);

    // Direct buffer access
    WCHAR* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    WCHAR* GetBufferSetLength(int length);
    void FreeExtra();
    WCHAR* LockBuffer();
    void UnlockBuffer();

    // ANSI output (the configured ANSI code page)
    unsigned GetAsMultiByte(char* out, unsigned size) const;
    std::vector<char> GetAsMultiByte() const;

    // h = h * 31 + c over the code units up to the first 0.
    unsigned int GetHashValue() const;

protected:
    void Init();
    CZStringData* GetData() const { return reinterpret_cast<CZStringData*>(m_pchData) - 1; }
    static int SafeStrlen(const WCHAR* text);
    void AllocBuffer(int length);
    void Release();
    static void Release(CZStringData* data);
    static void FreeData(CZStringData* data);
    void CopyBeforeWrite();
    void AllocBeforeWrite(int length);
    void AllocCopy(CZString& dest, int copyLength, int copyIndex, int extraLength) const;
    void AssignCopy(int length, const WCHAR* text);
    void ConcatCopy(int length1, const WCHAR* text1, int length2, const WCHAR* text2);
    void ConcatInPlace(int length, const WCHAR* text);

private:
    bool IsSharedEmpty() const;
    void AssignFromAnsi(const char* ansi);

    WCHAR* m_pchData;
};

// Ordinal comparisons of the texts (never of the pointers the implicit
// conversion would give), so strings work as keys of ordered containers.
KQUTIL_API bool operator==(const CZString& a, const CZString& b);
KQUTIL_API bool operator==(const CZString& a, const WCHAR* b);
KQUTIL_API bool operator!=(const CZString& a, const CZString& b);
KQUTIL_API bool operator!=(const CZString& a, const WCHAR* b);
KQUTIL_API bool operator<(const CZString& a, const CZString& b);

static_assert(sizeof(CZString) == sizeof(void*), "a CZString is one pointer");
