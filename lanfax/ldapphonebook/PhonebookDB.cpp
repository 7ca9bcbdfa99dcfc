/*
 * Reads and edits a phonebook file through an external library that comes in two forms, one with
 * wide and one with narrow strings. Public methods turn recipient records into a form-neutral
 * entry, and the implementation object copies that entry into a record of the open file's form,
 * makes the library call and copies the result back. The library must be loaded and a file opened
 * or created before entry calls work; until then they fail without touching the library. The
 * current group is a copy held in memory, so it is read again after membership changes. Conversion
 * runs two further instances side by side, one reading the old file and one writing the new.
 */
#include "lanfax/ldapphonebook/PhonebookDB.h"
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include "environment/PrintDriver.h"
#include "platform/kqfpd02/PhonebookRecords.h"
#include "platform/windows/WinCursor.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/ui/UserMessage.h"

using namespace kqphonebook;

namespace {

// Texts of the language table.
constexpr UINT kTextFullTitle = 1046;
constexpr UINT kTextFullMessage = 1048;
constexpr UINT kTextDeleteOneTitle = 1265;
constexpr UINT kTextDeleteManyTitle = 1266;
constexpr UINT kTextDeleteGroup = 1267;
constexpr UINT kTextDeleteEntry = 1268;
constexpr UINT kTextDeleteMany = 1269;
constexpr UINT kTextEntryExistsTitle = 1270;
constexpr UINT kTextEntryExists = 1271;
constexpr UINT kTextGroupExists = 1272;
constexpr UINT kTextGroupStem = 1278;
constexpr UINT kTextOpenFailed = 1392;
constexpr UINT kTextOpenFailedTitle = 1393;
constexpr UINT kTextGroupExistsTitle = 1623;
constexpr UINT kTextConvertTitle = 1631;
constexpr UINT kTextEntryExistsNarrowTitle = 10374;
constexpr UINT kTextLanguage = 40586;
constexpr UINT kTextConvertTargetReadOnly = 41029;
constexpr UINT kTextConvertReplace = 41030;

// Upper limit that Accept puts on the extra field count read from a file's header, so a bad count
// cannot make each Buffer arbitrarily large.
constexpr uint16_t kMaxFields = 16;
// LoadPhonebook stops collecting at this size, one more than a full phonebook holds, even if the
// library would go on returning entries.
constexpr size_t kListRoom = PhonebookDB::kMaxEntries + 1;
// Bounds the search for a free generated name in AddGroup, which would otherwise go on for as long
// as the library reports each name as taken.
constexpr int kGroupNameTries = 100;

// An entry in neither form.
struct Entry {
    // The library assigns ids: Add overwrites this with the id in the record it gets back.
    int16_t id = 0;
    uint8_t type = kTypeIndividual;
    std::u16string name;
    std::u16string fax;
    std::u16string fields[kKnownFields];
    // Ids of a group's members. The ids belong to one phonebook file and mean nothing in another,
    // which is why ConvertPhonebook matches members by name and fax.
    std::vector<int16_t> members;
};

// Shortens text so that a terminator still fits in width units; text that already fits comes back
// unchanged. With width 32, 40 units are cut to 31, or to 30 if unit 31 would be the first half of
// a pair. The width must be at least 1, since width - 1 is computed unsigned.
std::u16string Cut(std::u16string text, size_t width) {
    if (text.size() >= width) {
        size_t length = width - 1;
        // Never keep the first half of a surrogate pair.
        if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
        text.resize(length);
    }
    return text;
}

// Stops at the terminator or at width, whichever comes first, so a fixed array filled to its last
// unit is read without running past it.
std::u16string FromWide(const WCHAR* text, size_t width) {
    size_t length = 0;
    while (length < width && text[length] != 0) ++length;
    return std::u16string(text, length);
}

std::u16string FromNarrow(const char* text, size_t width) {
    size_t length = 0;
    while (length < width && text[length] != 0) ++length;
    if (length == 0) return std::u16string();
    // Two UTF-16 units of room are given per input byte, and the string is then shrunk to the
    // number really made. A failed conversion returns 0 and so gives an empty string.
    std::u16string out(length * 2, u'\0');
    int made = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), &out[0], static_cast<int>(out.size()));
    out.resize(made > 0 ? static_cast<size_t>(made) : 0);
    return out;
}

// Converts in two calls, the first only to learn the byte count. Characters that the system's ANSI
// code page lacks are replaced, so text stored in a narrow phonebook may not read back the same.
std::string Narrow(const std::u16string& text) {
    if (text.empty()) return std::string();
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
    }
    return out;
}

// Clears the whole field before copying. This supplies the terminator, as Cut leaves at least one
// unit free, and removes any remains of a longer earlier text.
void Put(const std::u16string& text, WCHAR* out, size_t width) {
    std::memset(out, 0, width * sizeof(WCHAR));
    std::u16string cut = Cut(text, width);
    std::copy(cut.begin(), cut.end(), out);
}

// The limit counts bytes after conversion, not characters: in a field of 32, at most 31 bytes are
// kept, which may be fewer than 31 characters in a multi-byte code page.
void Put(const std::u16string& text, char* out, size_t width) {
    std::memset(out, 0, width);
    std::string bytes = Narrow(text);
    if (bytes.size() >= width) bytes.resize(width - 1);
    std::copy(bytes.begin(), bytes.end(), out);
}

// Describes the wide library form to the templates below: record, character and filter types,
// function table, header offsets and how its file handle is closed. NarrowForm must offer the same
// names wherever a template uses them.
struct WideForm {
    using Record = WPBE;
    using Char = WCHAR;
    using Filter = WFILTER;
    // Filled by LoadPhonebookDll only when every function was found, so a set is either complete
    // or left all null.
    struct Set {
        WPbCreatePhonebookFn create;
        WPbOpenPhonebookFn open;
        WPbFreePBEFn freeEntry;
        WPbFindFirstOrNextFn find;
        WPbFindFirstOrNext2Fn find2;
        WPbAddEntryFn add;
        WPbGetEntryFn get;
        WPbAddToGroupFn addToGroup;
        WPbModifyEntryFn modify;
        WPbRemoveEntryFn remove;
        WPbRemoveFromGroupFn removeFromGroup;
    };
    static constexpr uint16_t kSignature = kWideSignature;
    static constexpr size_t kHeaderSize = kWideHeaderSize;
    static constexpr size_t kHandleOffset = kWideHandleOffset;
    static constexpr size_t kFlagOffset = kWideFlagOffsetWide;
    static std::u16string Read(const Char* text, size_t width) { return FromWide(text, width); }
    static std::u16string PathText(const CZString& path) { return path.c_str(); }
    // The header keeps the handle in 32 bits. Going through int32_t sign-extends it, so that on a
    // 64-bit system 0xFFFFFFFF becomes the pointer-sized -1 rather than a large positive value.
    static void CloseFile(uint32_t handle) {
        CloseHandle(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(static_cast<int32_t>(handle))));
    }
};

struct NarrowForm {
    using Record = PBE;
    using Char = char;
    using Filter = FILTER;
    struct Set {
        PbCreatePhonebookFn create;
        PbOpenPhonebookFn open;
        PbFreePBEFn freeEntry;
        PbFindFirstOrNextFn find;
        PbFindFirstOrNext2Fn find2;
        PbAddEntryFn add;
        PbGetEntryFn get;
        PbAddToGroupFn addToGroup;
        PbModifyEntryFn modify;
        PbRemoveEntryFn remove;
        PbRemoveFromGroupFn removeFromGroup;
    };
    static constexpr uint16_t kSignature = kNarrowSignature;
    static constexpr size_t kHeaderSize = kNarrowHeaderSize;
    static constexpr size_t kHandleOffset = kNarrowHandleOffset;
    static constexpr size_t kFlagOffset = kWideFlagOffsetNarrow;
    static std::u16string Read(const Char* text, size_t width) { return FromNarrow(text, width); }
    // Here the header's 32 bits are an HFILE, not a HANDLE, so the file is closed with _lclose.
    static void CloseFile(uint32_t handle) { _lclose(static_cast<HFILE>(static_cast<int32_t>(handle))); }
};

// LoadPhonebookDll looks these up in order and assigns the results by index, so the order must
// match its assignments. With the prefix "W", the second name becomes "WPbOpenPhonebook"; with an
// empty prefix it is used as it stands.
const char* const kOperationNames[] = {"PbCreatePhonebook",  "PbOpenPhonebook", "PbFreePBE",
                                       "PbFindFirstOrNext",  "PbFindFirstOrNext2", "PbAddEntry",
                                       "PbGetEntry",         "PbAddToGroup",    "PbModifyEntry",
                                       "PbRemoveEntry",      "PbRemoveFromGroup"};

// An entry record of one form with the extra fields and the member list
// it points to.
template <class Form>
struct Buffer {
    // Points into the vectors below. A copied Buffer would still point at the storage of the one
    // it was copied from, so a Buffer is built for one call and passed by address.
    typename Form::Record record{};
    std::vector<std::vector<typename Form::Char>> storage;
    std::vector<typename Form::Char*> fields;
    std::vector<int16_t> members;

    // Allocates everything the library may write to. There are at least kKnownFields fields,
    // because From and To index that many, and more if the file's header asks for them; the member
    // list has its full size from the start.
    explicit Buffer(size_t fieldCount)
        : storage(std::max<size_t>(fieldCount, kKnownFields), std::vector<typename Form::Char>(kFieldLength)),
          members(kMaxMembers) {
        for (auto& field : storage) fields.push_back(field.data());
        record.fields = fields.data();
        record.members = members.data();
        ResetAllFields();
    }
    // Clears the contents but leaves the pointers alone. The member list itself is not wiped; a
    // count of 0 is what marks it as empty.
    void ResetAllFields() {
        record.id = 0;
        record.memberCount = 0;
        record.type = kTypeIndividual;
        std::memset(record.name, 0, sizeof record.name);
        std::memset(record.fax, 0, sizeof record.fax);
        for (auto& field : storage) std::fill(field.begin(), field.end(), typename Form::Char(0));
    }
    // Resets first, so nothing is left from earlier use, then writes each text cut to its field.
    // Members beyond kMaxMembers are dropped, which keeps the copy within the list.
    void From(const Entry& entry) {
        ResetAllFields();
        record.id = entry.id;
        record.type = entry.type;
        Put(entry.name, record.name, kNameLength);
        Put(entry.fax, record.fax, kFaxLength);
        for (int f = 0; f < kKnownFields; ++f) Put(entry.fields[f], storage[f].data(), kFieldLength);
        const size_t count = std::min<size_t>(entry.members.size(), kMaxMembers);
        std::copy(entry.members.begin(), entry.members.begin() + static_cast<long>(count), members.begin());
        record.memberCount = static_cast<uint16_t>(count);
    }
    Entry To() const {
        Entry entry;
        entry.id = record.id;
        // Every type value other than the group's is read as an individual, so the rest of the
        // code has just two cases to handle.
        entry.type = record.type == kTypeGroup ? kTypeGroup : kTypeIndividual;
        entry.name = Form::Read(record.name, kNameLength);
        entry.fax = Form::Read(record.fax, kFaxLength);
        for (int f = 0; f < kKnownFields; ++f) entry.fields[f] = Form::Read(storage[f].data(), kFieldLength);
        // The member count is the library's: never past the list's room.
        const size_t count = std::min<size_t>(record.memberCount, kMaxMembers);
        entry.members.assign(members.begin(), members.begin() + static_cast<long>(count));
        return entry;
    }
};

CZString Text(UINT id) {
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    return TextResourceLoader::LoadStringW(id);
}

CZString Cz(const std::u16string& text) { return CZString(text.c_str(), static_cast<int>(text.size())); }
std::u16string U16(const CZString& text) { return std::u16string(text.c_str(), static_cast<size_t>(text.GetLength())); }

// True for a folder as well as a file, and false when the attributes cannot be read for whatever
// reason.
bool FileExists(const CZString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The loader takes "x.dll" as "libx.so" beside it when the first is absent.
bool LibraryFileExists(const CZString& path) {
    if (FileExists(path)) return true;
    const int slash = path.ReverseFind(u'\\');
    CZString name = path.Mid(slash + 1);
    // Only names ending in ".dll", in either case, have substitutes. For "C:\fax\kqfpd02.dll"
    // these are "C:\fax\libkqfpd02.so" and then "C:\fax\kqfpd02.so". The length test comes first
    // because a shorter name has no such ending.
    if (name.GetLength() < 4 || name.Right(4).CompareNoCase(u".dll") != 0) return false;
    const CZString folder = path.Left(slash + 1);
    const CZString stem = name.Left(name.GetLength() - 4);
    return FileExists(folder + u"lib" + stem + u".so") || FileExists(folder + stem + u".so");
}

}  // namespace

// All state behind PhonebookDB. The templates take the library form as a parameter; the plain
// overloads further down choose it from the wide flag, and the public methods call those.
struct PhonebookDB::Impl {
    HWND owner = nullptr;
    CZString printerName;
    bool shared = false;
    // Form of the phonebook in use: it selects the header and function table for each call. Before
    // an open it says which form is tried first, and Open changes it when the file turns out to be
    // of the other form.
    bool wide = true;
    CZString path;
    // May be true although writing was asked for, because Open falls back to read-only access.
    bool readOnly = false;
    // -1 until the library file has been looked for, then 0 for absent or 1 for present. The
    // search is done once per object.
    int present = -1;
    OperatingSystem os;
    HMODULE module = nullptr;
    // Set before the first attempt, so a failed load is not repeated during the life of the
    // object.
    bool loadTried = false;
    WideForm::Set wideSet{};
    NarrowForm::Set narrowSet{};
    // True only when all functions of the form were found. One usable form is enough for Loaded,
    // but CanCall needs the one that matches the open file.
    bool wideUsable = false;
    bool narrowUsable = false;
    // Each form has its own header block, passed to the library on each call for an open file. It
    // carries the file handle, signature and field count between calls.
    unsigned char wideHeader[kWideHeaderSize] = {};
    unsigned char narrowHeader[kNarrowHeaderSize] = {};
    // The group below may be used only while this is true; a group left from earlier is not
    // cleared when the flag drops.
    bool hasGroup = false;
    // A copy taken by SetCurrentGroupId. Changes in the file do not show here until the group is
    // fetched again.
    Entry group;
    std::vector<CZString> patterns;
    std::vector<WFILTER> wideFilters;
    std::vector<FILTER> narrowFilters;
    // Points into wideFilters and ends with a null pointer. Resizing the filter vector would leave
    // these pointers dangling, so both are rebuilt together in SetPhonebookFilter.
    std::vector<const WFILTER*> wideFilterList;
    std::vector<const FILTER*> narrowFilterList;
    bool rightToLeft = false;

    // All ones marks a header without a file. The zero-filled arrays would otherwise look like an
    // open handle 0, and the first CloseAny would try to close it.
    Impl() {
        SetHeaderLong(wideHeader, kWideHandleOffset, 0xFFFFFFFFu);
        SetHeaderLong(narrowHeader, kNarrowHandleOffset, 0xFFFFFFFFu);
    }

    // The three selectors have only the two specializations given after the class, so use with any
    // other form fails to link.
    template <class Form>
    unsigned char* Header();
    template <class Form>
    const typename Form::Set& SetOf() const;
    template <class Form>
    bool Usable() const;

    // Never less than kKnownFields, even for a header whose count is 0, since Buffer copies that
    // many fields in both directions.
    size_t FieldCount(const unsigned char* header) const {
        return std::max<size_t>(HeaderWord(header, kExtraFieldCountOffset), kKnownFields);
    }

    template <class Form>
    bool HandleValid() {
        return HeaderLong(Header<Form>(), Form::kHandleOffset) != 0xFFFFFFFFu;
    }

    // Closes the file with a system call, not through the library, so it also works when no
    // library was loaded. Calling it twice is harmless: the handle is all ones after the first
    // time and is then skipped.
    template <class Form>
    void Close() {
        unsigned char* header = Header<Form>();
        const uint32_t handle = HeaderLong(header, Form::kHandleOffset);
        if (handle != 0xFFFFFFFFu) Form::CloseFile(handle);
        SetHeaderLong(header, Form::kHandleOffset, 0xFFFFFFFFu);
        SetHeaderWord(header, kClearedOffset4, 0);
        SetHeaderWord(header, kExtraFieldCountOffset, 0);
    }

    // Both headers are handled because wide may have changed since a file was opened and so does
    // not tell which header holds a handle.
    void CloseAny() {
        Close<WideForm>();
        Close<NarrowForm>();
    }

    // After open or create: the header's field count stays within what an
    // entry can hold; the signature must be this form's.
    template <class Form>
    bool Accept(DWORD& error) {
        unsigned char* header = Header<Form>();
        if (HeaderWord(header, kExtraFieldCountOffset) > kMaxFields) {
            SetHeaderWord(header, kExtraFieldCountOffset, kMaxFields);
        }
        // On a wrong signature the file is still open when this returns; closing it is left to the
        // caller, and both callers do so.
        if (HeaderWord(header, kSignatureOffset) != Form::kSignature) {
            error = ERROR_INVALID_DATA;
            return false;
        }
        return true;
    }

    // Any earlier file must be closed beforehand, because clearing the header forgets its handle.
    // Success needs both a true result and error 0. On failure error is never left at 0, and the
    // handle goes back to all ones so that IsOpen says no.
    template <class Form>
    bool Create(const CZString& target, DWORD& error) {
        unsigned char* header = Header<Form>();
        std::memset(header, 0, Form::kHeaderSize);
        SetHeaderLong(header, Form::kHandleOffset, 0xFFFFFFFFu);
        error = 0;
        BOOL ok = FALSE;
        // The choice has to be made at compile time: the branch for the other form would pass the
        // wrong string type and not compile.
        if constexpr (std::is_same_v<Form, WideForm>) {
            ok = wideSet.create(header, target.c_str(), &error);
        } else {
            ok = narrowSet.create(header, target.GetAsMultiByte().data(), &error);
        }
        if (!ok || error != 0) {
            if (error == 0) error = ERROR_GEN_FAILURE;
            SetHeaderLong(header, Form::kHandleOffset, 0xFFFFFFFFu);
            return false;
        }
        if (!Accept<Form>(error)) {
            Close<Form>();
            return false;
        }
        return true;
    }

    // Same failure rules as Create, but without the signature check. Open first needs to know
    // whether the file could be opened at all, as it then retries read-only, and calls Accept
    // itself afterwards.
    template <class Form>
    bool OpenFile(const CZString& target, bool asReadOnly, DWORD& error) {
        unsigned char* header = Header<Form>();
        std::memset(header, 0, Form::kHeaderSize);
        SetHeaderLong(header, Form::kHandleOffset, 0xFFFFFFFFu);
        error = 0;
        BOOL ok = FALSE;
        if constexpr (std::is_same_v<Form, WideForm>) {
            ok = wideSet.open(header, target.c_str(), asReadOnly ? TRUE : FALSE, &error);
        } else {
            ok = narrowSet.open(header, target.GetAsMultiByte().data(), asReadOnly ? TRUE : FALSE, &error);
        }
        if (!ok || error != 0) {
            if (error == 0) error = ERROR_GEN_FAILURE;
            SetHeaderLong(header, Form::kHandleOffset, 0xFFFFFFFFu);
            return false;
        }
        return true;
    }

    // On success the id assigned by the library is written into the caller's entry; on failure the
    // entry is unchanged.
    template <class Form>
    bool Add(Entry& entry, DWORD& error) {
        unsigned char* header = Header<Form>();
        Buffer<Form> buffer(FieldCount(header));
        buffer.From(entry);
        error = 0;
        BOOL ok = SetOf<Form>().add(header, &buffer.record, &error);
        if (ok && error == 0) {
            entry.id = buffer.record.id;
            return true;
        }
        if (error == 0) error = ERROR_GEN_FAILURE;
        return false;
    }

    // Looks up one entry, with callers giving an id and empty texts, or name and fax with id -1,
    // or all three. A failure that reports no code becomes ERROR_NOT_FOUND, and the caller's entry
    // is then left alone.
    template <class Form>
    bool Get(Entry& entry, const CZString& name, const CZString& fax, int16_t id, DWORD& error) {
        unsigned char* header = Header<Form>();
        Buffer<Form> buffer(FieldCount(header));
        error = 0;
        BOOL ok = FALSE;
        if constexpr (std::is_same_v<Form, WideForm>) {
            ok = wideSet.get(header, &buffer.record, name.c_str(), fax.c_str(), id, &error);
        } else {
            ok = narrowSet.get(header, &buffer.record, name.GetAsMultiByte().data(), fax.GetAsMultiByte().data(), id,
                               &error);
        }
        if (!ok || error != 0) {
            if (error == 0) error = ERROR_NOT_FOUND;
            return false;
        }
        entry = buffer.To();
        return true;
    }

    // The library moves the cursor, so the caller must hand the same variable back for the next
    // entry. False means the end of the list as well as a failure.
    template <class Form>
    bool FindNext(Entry& entry, int& cursor, DWORD& error) {
        unsigned char* header = Header<Form>();
        Buffer<Form> buffer(FieldCount(header));
        error = 0;
        const typename Form::Filter* const* filters = nullptr;
        if constexpr (std::is_same_v<Form, WideForm>) {
            // With no filter ever set the list is empty, and the library is given a null pointer
            // instead of a list.
            filters = wideFilterList.empty() ? nullptr : wideFilterList.data();
        } else {
            filters = narrowFilterList.empty() ? nullptr : narrowFilterList.data();
        }
        BOOL ok = SetOf<Form>().find2(header, &buffer.record, filters, &cursor, &error);
        if (!ok || error != 0) return false;
        entry = buffer.To();
        return true;
    }

    // The id says which entry to change; the new contents come from entry. Both a true result and
    // error 0 are needed for success.
    template <class Form>
    bool Modify(int16_t id, const Entry& entry, DWORD& error) {
        unsigned char* header = Header<Form>();
        Buffer<Form> buffer(FieldCount(header));
        buffer.From(entry);
        error = 0;
        BOOL ok = SetOf<Form>().modify(header, id, &buffer.record, &error);
        if (!ok && error == 0) error = ERROR_GEN_FAILURE;
        return ok && error == 0;
    }

    // Returns 0 only for real success: an error code counts even if the call returned true, and a
    // false result without a code becomes ERROR_GEN_FAILURE.
    template <class Form>
    DWORD Remove(int16_t id) {
        DWORD error = 0;
        BOOL ok = SetOf<Form>().remove(Header<Form>(), id, &error);
        return ok ? error : (error == 0 ? ERROR_GEN_FAILURE : error);
    }

    // Serves both directions, adding when add is true and removing otherwise, with the same result
    // rule as Remove.
    template <class Form>
    DWORD Membership(bool add, int16_t groupId, int16_t entryId) {
        DWORD error = 0;
        BOOL ok = add ? SetOf<Form>().addToGroup(Header<Form>(), groupId, entryId, &error)
                      : SetOf<Form>().removeFromGroup(Header<Form>(), groupId, entryId, &error);
        return ok ? error : (error == 0 ? ERROR_GEN_FAILURE : error);
    }

    // The calls of the form of the open phonebook.
    bool Add(Entry& entry, DWORD& error) { return wide ? Add<WideForm>(entry, error) : Add<NarrowForm>(entry, error); }
    bool Get(Entry& entry, const CZString& name, const CZString& fax, int16_t id, DWORD& error) {
        return wide ? Get<WideForm>(entry, name, fax, id, error) : Get<NarrowForm>(entry, name, fax, id, error);
    }
    bool FindNext(Entry& entry, int& cursor, DWORD& error) {
        return wide ? FindNext<WideForm>(entry, cursor, error) : FindNext<NarrowForm>(entry, cursor, error);
    }
    bool Modify(int16_t id, const Entry& entry, DWORD& error) {
        return wide ? Modify<WideForm>(id, entry, error) : Modify<NarrowForm>(id, entry, error);
    }
    DWORD Remove(int16_t id) { return wide ? Remove<WideForm>(id) : Remove<NarrowForm>(id); }
    DWORD Membership(bool add, int16_t groupId, int16_t entryId) {
        return wide ? Membership<WideForm>(add, groupId, entryId) : Membership<NarrowForm>(add, groupId, entryId);
    }
    // Looks only at the header of the current form, so it relies on wide matching the file that
    // was opened.
    bool IsOpen() { return wide ? HandleValid<WideForm>() : HandleValid<NarrowForm>(); }
    bool Loaded() const { return wideUsable || narrowUsable; }
    // Must hold before any entry call: without a usable form the function pointers are null, and
    // without an open file the header has no handle.
    bool CanCall() { return Loaded() && IsOpen() && (wide ? wideUsable : narrowUsable); }

    int Ask(UINT title, const CZString& message, UINT flags) {
        UserMessage box(owner, Text(title), message, flags, UserMessage::SeverityQuestion);
        return box.Display();
    }
    // The phonebook warning (the host's dialog templates do not exist here).
    void Warn(UINT title, const CZString& message) {
        UserMessage box(owner, Text(title), message, MB_OK, UserMessage::SeverityWarning);
        box.Display();
    }

    // Whether a recipient is shared or personal comes from Initialize and applies to the whole
    // phonebook; an entry itself records only whether it is a group.
    int16_t Kind(uint8_t type) const {
        if (type == kTypeGroup) return shared ? kFaxRecipientSharedGroup : kFaxRecipientPersonalGroup;
        return shared ? kFaxRecipientSharedEntry : kFaxRecipientPersonalEntry;
    }

    bool Open(const CZString& target, int attempt, bool asReadOnly);
};

template <>
unsigned char* PhonebookDB::Impl::Header<WideForm>() { return wideHeader; }
template <>
unsigned char* PhonebookDB::Impl::Header<NarrowForm>() { return narrowHeader; }
template <>
const WideForm::Set& PhonebookDB::Impl::SetOf<WideForm>() const { return wideSet; }
template <>
const NarrowForm::Set& PhonebookDB::Impl::SetOf<NarrowForm>() const { return narrowSet; }

namespace {

// fillEntry: a record into an entry; false for a mailbox number that three
// digits cannot hold.
bool fillEntry(const FAX_RECIPIENT& record, Entry& entry) {
    if (record.mailboxNumber < 0 || record.mailboxNumber > 999) return false;
    entry = Entry();
    // Recipient ids are wider than the library's 16-bit ids and are narrowed here.
    entry.id = static_cast<int16_t>(record.id);
    entry.type = record.kind == kFaxRecipientPersonalGroup || record.kind == kFaxRecipientSharedGroup
                     ? kTypeGroup
                     : kTypeIndividual;
    // The source may fill its array without a terminator. Reading stops at the array's width, and
    // Cut then leaves room for a terminator in the target. AddEntryToVector uses the same
    // recipient widths, so the two must change together.
    entry.name = Cut(FromWide(record.name, kNameLength), kNameLength);
    entry.fax = Cut(FromWide(record.faxNumber, kFaxLength), kFaxLength);
    entry.fields[kFieldOrganization] = Cut(FromWide(record.organization, 60), kFieldLength);
    entry.fields[kFieldVoicePhone] = Cut(FromWide(record.voicePhoneNumber, 47), kFieldLength);
    entry.fields[kFieldEmail] = Cut(FromWide(record.emailAddress, 60), kFieldLength);
    // Mailbox 0 stands for none and leaves the field empty. Others are padded to three digits: 7
    // is stored as "007".
    if (record.mailboxNumber != 0) {
        CZString mailbox;
        mailbox.Format(u"%03d", record.mailboxNumber);
        entry.fields[kFieldMailbox] = U16(mailbox);
    }
    return true;
}

// Reverses the three-digit text made by fillEntry: "042" runs through 0, 4 and 42. Empty text, a
// non-digit or a fourth digit gives 0, which means no mailbox, so "12a" and "1234" both yield 0.
int MailboxFrom(const std::u16string& text) {
    int value = 0;
    size_t digits = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9' || ++digits > 3) return 0;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

// Tries the file in the current form and switches if the file belongs to the other. A narrow file,
// for example, fails the wide try with -1, wide becomes false, and the second call opens it at
// attempt 1. The attempt limit keeps the two forms from handing a file back and forth forever.
bool PhonebookDB::Impl::Open(const CZString& target, int attempt, bool asReadOnly) {
    if (target.IsEmpty() || !Loaded() || attempt > 2) return false;
    CloseAny();
    path = target;
    readOnly = asReadOnly;
    DWORD error = 0;
    // Gives 1 when the file is open in this form, 0 when it cannot be used, and -1 when its flag
    // says it is of the other form. In the last two cases nothing stays open.
    auto attemptWith = [&](auto form) -> int {
        using Form = decltype(form);
        if (!OpenFile<Form>(target, asReadOnly, error)) {
            // A file that cannot be opened for writing is tried again read-only, so that it can at
            // least be viewed. readOnly then tells callers what they really got.
            if (asReadOnly || !OpenFile<Form>(target, true, error)) return 0;
            readOnly = true;
        }
        if (!Accept<Form>(error)) {
            Close<Form>();
            return 0;
        }
        const bool fileWide = HeaderLong(Header<Form>(), Form::kFlagOffset) != 0;
        // The flag must agree with the form: nonzero for wide, zero for narrow. A mismatch is no
        // error, only a reason to start again with the other function table.
        if (fileWide == std::is_same_v<Form, WideForm>) return 1;
        Close<Form>();
        return -1;  // the other form
    };
    bool opened = false;
    if (wide && wideUsable) {
        int outcome = attemptWith(WideForm{});
        if (outcome < 0) {
            wide = false;
            // The original asReadOnly is passed on, not the outcome of the first try, so the
            // second form gets its own chance at write access.
            if (narrowUsable) return Open(target, attempt + 1, asReadOnly);
        }
        opened = outcome > 0;
    } else if (narrowUsable) {
        wide = false;
        int outcome = attemptWith(NarrowForm{});
        if (outcome < 0) {
            wide = true;
            if (wideUsable) return Open(target, attempt + 1, asReadOnly);
        }
        opened = outcome > 0;
    }
    if (opened) return true;
    CloseAny();
    CZString message;
    message.Format(Text(kTextOpenFailed).c_str(), path.c_str());
    // Emptied only after the message has been built from it.
    path.Empty();
    readOnly = true;
    Warn(kTextOpenFailedTitle, message);
    return false;
}

PhonebookDB::PhonebookDB() : m_impl(std::make_unique<Impl>()) {}

PhonebookDB::~PhonebookDB() {
    // Files are closed before the library that opened them is unloaded.
    m_impl->CloseAny();
    if (m_impl->module != nullptr) m_impl->os.UnloadModule();
}

// Records the settings and looks for the library file without loading it; loading waits for the
// first IsReady. The printer name has to be set before the search, since it decides the path and
// the answer is kept.
void PhonebookDB::Initialize(HWND owner, const CZString& printerName, bool shared) {
    m_impl->owner = owner;
    m_impl->printerName = printerName;
    m_impl->shared = shared;
    m_impl->wide = true;
    m_impl->rightToLeft = Text(kTextLanguage).Compare(u"HEB") == 0;
    IsPhonebookDllPresent();
}

namespace {

// The printer driver's own phonebook library comes first. With no printer name, an empty answer or
// an exception, the path is that of kqfpd02.dll in the folder of the module that contains this
// code.
CZString LibraryPath(const CZString& printerName) {
    if (!printerName.IsEmpty()) {
        try {
            PrintDriver driver;
            CZString file = driver.GetDriverFiles(printerName, PrintDriver::FT_FAX_PHONEBOOK_LIBRARY, CZString());
            if (!file.IsEmpty()) return file;
        } catch (const std::exception&) {
            // The driver cannot be asked: the library beside this one.
        }
    }
    // The address of a function defined here identifies the module this code was linked into,
    // which need not be the running program.
    CZString self = OperatingSystem::GetNameOfModule(
        PlatformModuleFromAddress(reinterpret_cast<const void*>(&LibraryFileExists)), true);
    return self.Left(self.ReverseFind(u'\\') + 1) + u"kqfpd02.dll";
}

}  // namespace

bool PhonebookDB::IsPhonebookDllPresent() {
    if (m_impl->present < 0) m_impl->present = LibraryFileExists(LibraryPath(m_impl->printerName)) ? 1 : 0;
    return m_impl->present == 1;
}

bool PhonebookDB::LoadPhonebookDll() {
    Impl& d = *m_impl;
    // Later calls give the result of the first attempt, whether it worked or not.
    if (d.loadTried) return d.Loaded();
    d.loadTried = true;
    if (!IsPhonebookDllPresent()) return false;
    d.module = d.os.LoadModule(LibraryPath(d.printerName), false);
    if (d.module == nullptr) return false;
    // Looks up all eleven functions under the given prefix and reports whether none was missing.
    // The order in out is that of kOperationNames.
    auto bind = [&](const char* prefix, FARPROC* out) {
        bool all = true;
        for (size_t i = 0; i < 11; ++i) {
            out[i] = GetProcAddress(d.module, (std::string(prefix) + kOperationNames[i]).c_str());
            all = all && out[i] != nullptr;
        }
        return all;
    };
    FARPROC procs[11];
    // The results must be copied into the wide set before the second bind, which overwrites the
    // same array.
    if (bind("W", procs)) {
        WideForm::Set& s = d.wideSet;
        s.create = PlatformProcAs<WPbCreatePhonebookFn>(procs[0]);
        s.open = PlatformProcAs<WPbOpenPhonebookFn>(procs[1]);
        s.freeEntry = PlatformProcAs<WPbFreePBEFn>(procs[2]);
        s.find = PlatformProcAs<WPbFindFirstOrNextFn>(procs[3]);
        s.find2 = PlatformProcAs<WPbFindFirstOrNext2Fn>(procs[4]);
        s.add = PlatformProcAs<WPbAddEntryFn>(procs[5]);
        s.get = PlatformProcAs<WPbGetEntryFn>(procs[6]);
        s.addToGroup = PlatformProcAs<WPbAddToGroupFn>(procs[7]);
        s.modify = PlatformProcAs<WPbModifyEntryFn>(procs[8]);
        s.remove = PlatformProcAs<WPbRemoveEntryFn>(procs[9]);
        s.removeFromGroup = PlatformProcAs<WPbRemoveFromGroupFn>(procs[10]);
        d.wideUsable = true;
    }
    // Tried regardless of the wide result: a library offering only one form can still be used for
    // files of that form.
    if (bind("", procs)) {
        NarrowForm::Set& s = d.narrowSet;
        s.create = PlatformProcAs<PbCreatePhonebookFn>(procs[0]);
        s.open = PlatformProcAs<PbOpenPhonebookFn>(procs[1]);
        s.freeEntry = PlatformProcAs<PbFreePBEFn>(procs[2]);
        s.find = PlatformProcAs<PbFindFirstOrNextFn>(procs[3]);
        s.find2 = PlatformProcAs<PbFindFirstOrNext2Fn>(procs[4]);
        s.add = PlatformProcAs<PbAddEntryFn>(procs[5]);
        s.get = PlatformProcAs<PbGetEntryFn>(procs[6]);
        s.addToGroup = PlatformProcAs<PbAddToGroupFn>(procs[7]);
        s.modify = PlatformProcAs<PbModifyEntryFn>(procs[8]);
        s.remove = PlatformProcAs<PbRemoveEntryFn>(procs[9]);
        s.removeFromGroup = PlatformProcAs<PbRemoveFromGroupFn>(procs[10]);
        d.narrowUsable = true;
    }
    return d.Loaded();
}

bool PhonebookDB::HasPhonebookDllBeenLoaded() const { return m_impl->Loaded(); }

bool PhonebookDB::IsReady() { return LoadPhonebookDll(); }

bool PhonebookDB::CreatePhonebook(const CZString& path, bool wide) {
    Impl& d = *m_impl;
    // Also drops the current group, whose ids belong to the file being closed.
    ClosePhonebook();
    // Path and form are stored before the checks, so they hold the requested values even when
    // creation fails.
    d.path = path;
    d.wide = wide;
    d.readOnly = false;
    if (path.IsEmpty() || !IsReady() || (wide ? !d.wideUsable : !d.narrowUsable)) return false;
    DWORD error = 0;
    return wide ? d.Create<WideForm>(path, error) : d.Create<NarrowForm>(path, error);
}

// Passes a copy of the path, because the other overload assigns to the very member that a
// reference would read from.
bool PhonebookDB::CreatePhonebook(bool wide) { return CreatePhonebook(CZString(m_impl->path), wide); }

bool PhonebookDB::OpenPhonebook(const CZString& path, bool readOnly) {
    if (!IsReady()) return false;
    // Every open starts with the wide form, whatever the last file was; Open switches to narrow if
    // need be.
    m_impl->wide = true;
    return m_impl->Open(path, 0, readOnly);
}

// The path and form stay as they are, so the same file can be created or opened again by
// GetPhonebook's path.
void PhonebookDB::ClosePhonebook() {
    m_impl->CloseAny();
    m_impl->hasGroup = false;
}

bool PhonebookDB::isPhonebookOpen() const { return m_impl->IsOpen(); }
bool PhonebookDB::IsFileHandleValid() const { return m_impl->IsOpen(); }
bool PhonebookDB::IsPhonebookUnicode() const { return m_impl->wide; }
bool PhonebookDB::isPhonebookReadOnly() const { return m_impl->readOnly; }
void PhonebookDB::SetPhonebook(const CZString& path) { m_impl->path = path; }
CZString PhonebookDB::GetPhonebook() const { return m_impl->path; }

// Turns typed text into one prefix pattern per word: "  Ann  Lee " becomes "Ann Lee", then
// "Ann*Lee*", then "ann*lee*", and ends as "ann*" and "lee*". It takes effect with the next
// LoadPhonebook; entries already loaded are not filtered.
void PhonebookDB::SetPhonebookFilter(const CZString& text) {
    Impl& d = *m_impl;
    CZString work = text;
    work.TrimLeft();
    work.TrimRight();
    while (work.Find(u"  ") >= 0) work.Replace(u"  ", u" ");
    work.Replace(u' ', u'*');
    // Guarantees a star at the end, so the loop below finds one for each piece. Empty text becomes
    // a single star, which gives no pattern at all.
    if (work.IsEmpty() || work[work.GetLength() - 1] != u'*') work += u'*';
    work.MakeLower();
    d.patterns.clear();
    int start = 0;
    while (start < work.GetLength()) {
        int star = work.Find(u'*', start);
        if (star < 0) star = work.GetLength() - 1;
        CZString piece = work.Mid(start, star - start + 1);
        start = star + 1;
        // A lone star comes from stars at the start or next to each other and would match
        // everything, so it is left out.
        if (piece.Compare(u"*") == 0) continue;
        d.patterns.push_back(piece);
    }
    // Both vectors get their final size before any address is taken from them below. Growing them
    // one by one could move the filters and spoil pointers already stored.
    d.wideFilters.assign(d.patterns.size(), WFILTER{});
    d.narrowFilters.assign(d.patterns.size(), FILTER{});
    d.wideFilterList.clear();
    d.narrowFilterList.clear();
    for (size_t i = 0; i < d.patterns.size(); ++i) {
        Put(U16(d.patterns[i]), d.wideFilters[i].text, 32);
        Put(U16(d.patterns[i]), d.narrowFilters[i].text, 32);
        d.wideFilterList.push_back(&d.wideFilters[i]);
        d.narrowFilterList.push_back(&d.narrowFilters[i]);
    }
    // The library gets no count, so the null pointer is what ends each list. It is added even when
    // there are no patterns.
    d.wideFilterList.push_back(nullptr);
    d.narrowFilterList.push_back(nullptr);
}

std::vector<CZString> PhonebookDB::GetPhonebookFilterPatterns() const { return m_impl->patterns; }

namespace {

// Appends a recipient made from the entry and returns that same object, not a copy. A group shows
// its name in brackets, "Team" as "[Team]", and carries no fax or other details.
SharedPtr<FAX_RECIPIENT> AddEntryToVector(const Entry& entry, int32_t kind, FaxRecipientList& records) {
    SharedPtr<FAX_RECIPIENT> record(new FAX_RECIPIENT{});
    record->id = entry.id;
    record->kind = kind;
    if (entry.type == kTypeGroup) {
        Put(u"[" + entry.name + u"]", record->name, 32);
    } else {
        Put(entry.name, record->name, 32);
        Put(entry.fax, record->faxNumber, 47);
        Put(entry.fields[kFieldOrganization], record->organization, 60);
        Put(entry.fields[kFieldVoicePhone], record->voicePhoneNumber, 47);
        Put(entry.fields[kFieldEmail], record->emailAddress, 60);
        record->mailboxNumber = MailboxFrom(entry.fields[kFieldMailbox]);
    }
    records.push_back(record);
    return record;
}

// Removes every bracket, not just an outer pair: "[A[1]]" becomes "A1". Group names pass through
// here on their way to the library, so the brackets added for display are not stored.
std::u16string StripBrackets(const CZString& name) {
    std::u16string text = U16(name);
    text.erase(std::remove_if(text.begin(), text.end(), [](char16_t c) { return c == u'[' || c == u']'; }),
               text.end());
    return text;
}

}  // namespace

bool PhonebookDB::LoadPhonebook(FaxRecipientList& records, bool includeGroups) {
    Impl& d = *m_impl;
    records.clear();
    records.reserve(200);
    if (!d.CanCall()) return false;
    // -1 starts the search at the first entry; the library updates it from then on.
    int cursor = -1;
    Entry entry;
    DWORD error = 0;
    while (records.size() < kListRoom && d.FindNext(entry, cursor, error)) {
        if (entry.type == kTypeGroup && !includeGroups) continue;
        AddEntryToVector(entry, d.Kind(entry.type), records);
    }
    // An empty phonebook also counts as loaded. False is returned only when no library call is
    // possible, and the list is then empty.
    return true;
}

bool PhonebookDB::AddEntry(const CZString& name, const CZString& fax, const CZString& organization,
                           const CZString& phone, const CZString& email, int mailbox, bool showMessages) {
    FAX_RECIPIENT record{};
    Put(U16(name), record.name, 32);
    Put(U16(fax), record.faxNumber, 47);
    Put(U16(organization), record.organization, 60);
    Put(U16(phone), record.voicePhoneNumber, 47);
    Put(U16(email), record.emailAddress, 60);
    record.mailboxNumber = mailbox;
    // An empty fax number is what makes the new entry a group.
    record.kind = fax.IsEmpty() ? m_impl->Kind(kTypeGroup) : m_impl->Kind(kTypeIndividual);
    return AddEntry(record, showMessages) == 0;
}

// Returns 0 on success, the library's code on failure and -1 as a DWORD when no phonebook can be
// called. Only success changes the record, which then carries its new id.
DWORD PhonebookDB::AddEntry(FAX_RECIPIENT& record, bool showMessages) {
    Impl& d = *m_impl;
    if (!d.CanCall()) return static_cast<DWORD>(-1);
    Entry entry;
    if (!fillEntry(record, entry)) return ERROR_INVALID_PARAMETER;
    // An id from the caller, perhaps from another phonebook, is not passed on.
    entry.id = 0;
    DWORD error = 0;
    if (d.Add(entry, error)) {
        record.id = entry.id;
        return 0;
    }
    if (showMessages && error == kErrorExists) {
        CZString message;
        if (entry.type == kTypeGroup) {
            message.Format(Text(kTextGroupExists).c_str(), Cz(entry.name).c_str());
            d.Warn(kTextGroupExistsTitle, message);
        } else {
            message.Format(Text(kTextEntryExists).c_str(), Cz(entry.name).c_str(), Cz(entry.fax).c_str());
            d.Warn(d.wide ? kTextEntryExistsTitle : kTextEntryExistsNarrowTitle, message);
        }
    } else if (showMessages && error == kErrorFull) {
        // The limit itself is passed as the count, so the test inside succeeds and the call just
        // shows the message.
        isPhonebookFull(kMaxEntries, true);
    }
    return error;
}

// Returns 0 on success, -1 when no phonebook can be called, otherwise the error code. The record
// is written only on success.
int PhonebookDB::GetPhonebookEntry(FAX_RECIPIENT& record, const CZString& name, const CZString& fax, int16_t id) {
    Impl& d = *m_impl;
    if (!d.CanCall()) return -1;
    Entry entry;
    DWORD error = 0;
    if (!d.Get(entry, name, fax, id, error)) return static_cast<int>(error);
    // Needed only because AddEntryToVector appends to a list; the record is copied out before the
    // list goes away.
    FaxRecipientList one;
    record = *AddEntryToVector(entry, d.Kind(entry.type), one);
    return 0;
}

int PhonebookDB::GetPhonebookEntryId(const CZString& name, const CZString& fax) {
    FAX_RECIPIENT record{};
    // Id -1 leaves the search to name and fax. The result is -1 for any failure, not only for an
    // entry that is absent.
    return GetPhonebookEntry(record, name, fax, -1) == 0 ? record.id : -1;
}

bool PhonebookDB::ModifySelectedEntry(int16_t id, const FAX_RECIPIENT& record, DWORD& error) {
    Impl& d = *m_impl;
    // Stands for "no phonebook to call" until a later step sets a more exact code.
    error = static_cast<DWORD>(-1);
    if (!d.CanCall()) return false;
    Entry entry;
    if (!fillEntry(record, entry)) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    // The record holds the display form of a group name; its brackets must go before it is stored.
    if (entry.type == kTypeGroup) entry.name = StripBrackets(Cz(entry.name));
    if (d.Modify(id, entry, error)) return true;
    if (error == kErrorExists) {
        CZString message;
        if (entry.type == kTypeGroup) {
            message.Format(Text(kTextGroupExists).c_str(), Cz(entry.name).c_str());
            d.Warn(kTextGroupExistsTitle, message);
        } else {
            message.Format(Text(kTextEntryExists).c_str(), Cz(entry.name).c_str(), Cz(entry.fax).c_str());
            d.Warn(kTextEntryExistsTitle, message);
        }
    }
    return false;
}

bool PhonebookDB::ModifyGroupName(const CZString& name) {
    Impl& d = *m_impl;
    if (!d.CanCall() || !d.hasGroup) return false;
    // Starts from the fetched group, so that type and member list are written back along with the
    // new name.
    Entry entry = d.group;
    entry.name = Cut(StripBrackets(name), kNameLength);
    DWORD error = 0;
    if (d.Modify(entry.id, entry, error)) {
        // Keeps the copy in step with the file, so GetCurrentGroupName gives the new name without
        // another fetch.
        d.group.name = entry.name;
        return true;
    }
    if (error == kErrorExists) {
        CZString message;
        message.Format(Text(kTextGroupExists).c_str(), Cz(entry.name).c_str());
        d.Warn(kTextGroupExistsTitle, message);
    }
    return false;
}

int PhonebookDB::DeleteEntryFromPhonebook(int16_t id) {
    Impl& d = *m_impl;
    if (!d.CanCall()) return -1;
    return static_cast<int>(d.Remove(id));
}

void PhonebookDB::DeletePhonebookEntries(const FaxRecipientList& records,
                                         std::vector<std::pair<int16_t, bool>>& results) {
    Impl& d = *m_impl;
    // One result per record, in the same order. Ids are filled in before any early return, so the
    // caller can match them even if nothing was deleted.
    results.assign(records.size(), std::make_pair(int16_t(0), false));
    for (size_t i = 0; i < records.size(); ++i) results[i].first = static_cast<int16_t>(records[i]->id);
    if (!d.CanCall() || records.empty()) return;
    // Several records are confirmed once, by their number. A single one is confirmed inside the
    // loop, where its entry has been fetched and the message can name it.
    if (records.size() > 1) {
        CZString message;
        message.Format(Text(kTextDeleteMany).c_str(), static_cast<unsigned long>(records.size()));
        if (d.Ask(kTextDeleteManyTitle, message, MB_OKCANCEL) != IDOK) return;
    }
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    for (size_t i = 0; i < records.size(); ++i) {
        const FAX_RECIPIENT& record = *records[i];
        Entry entry;
        DWORD error = 0;
        const bool group = record.kind == kFaxRecipientPersonalGroup || record.kind == kFaxRecipientSharedGroup;
        // Group names in the list carry display brackets, which the phonebook does not have, so
        // the lookup needs the bare name.
        const CZString name = group ? Cz(StripBrackets(CZString(record.name))) : CZString(record.name);
        if (!d.Get(entry, name, CZString(record.faxNumber), static_cast<int16_t>(record.id), error)) continue;
        if (records.size() == 1) {
            CZString message;
            if (entry.type == kTypeGroup) {
                message.Format(Text(kTextDeleteGroup).c_str(), Cz(entry.name).c_str());
            } else {
                message.Format(Text(kTextDeleteEntry).c_str(), Cz(entry.name).c_str(), Cz(entry.fax).c_str());
            }
            // Leaves by break and not by return, so that the cursor below is restored.
            if (d.Ask(kTextDeleteOneTitle, message, MB_OKCANCEL) != IDOK) break;
        }
        results[i].second = d.Remove(entry.id) == 0;
        // A deleted group must not remain the current one, or later calls would use an id that no
        // longer exists.
        if (results[i].second && d.hasGroup && d.group.id == entry.id) d.hasGroup = false;
    }
    SetCursor(previous);
}

// With an empty name, a free one is made up and handed back through name. Otherwise the given name
// is used without its brackets, and name is left as passed. The id is 0 whenever the call fails.
bool PhonebookDB::AddGroup(CZString& name, int16_t& id, bool showMessages) {
    Impl& d = *m_impl;
    id = 0;
    if (!d.CanCall()) return false;
    Entry entry;
    entry.type = kTypeGroup;
    DWORD error = 0;
    if (name.IsEmpty()) {
        const CZString stem = Text(kTextGroupStem);
        std::minstd_rand random(GetTickCount());
        // A taken name is tried again with another number; any other
        // failure, or too many taken names, ends the search.
        for (int tries = 0; tries < kGroupNameTries; ++tries) {
            CZString candidate;
            // The language table's stem is followed by a number from 0 to 99999. Trying the add
            // itself is the test for a free name, so no separate lookup is needed.
            candidate.Format(u"%s%u", stem.c_str(), static_cast<unsigned>(random() % 100000u));
            entry.name = Cut(U16(candidate), kNameLength);
            if (d.Add(entry, error)) {
                name = Cz(entry.name);
                id = entry.id;
                return true;
            }
            if (error != kErrorExists) break;
        }
        if (showMessages && error == kErrorFull) isPhonebookFull(kMaxEntries, true);
        return false;
    }
    entry.name = Cut(StripBrackets(name), kNameLength);
    if (d.Add(entry, error)) {
        id = entry.id;
        return true;
    }
    if (showMessages && error == kErrorExists) {
        CZString message;
        message.Format(Text(kTextGroupExists).c_str(), Cz(entry.name).c_str());
        d.Warn(kTextGroupExistsTitle, message);
    } else if (showMessages && error == kErrorFull) {
        isPhonebookFull(kMaxEntries, true);
    }
    return false;
}

// Fetches the group and keeps a copy as the current one. The methods that change membership also
// call it with the current id to refresh that copy.
bool PhonebookDB::SetCurrentGroupId(int16_t id) {
    Impl& d = *m_impl;
    // Dropped first, so that after a failure there is no current group rather than the previous
    // one.
    d.hasGroup = false;
    if (!d.CanCall()) return false;
    Entry entry;
    DWORD error = 0;
    // An id may belong to an individual, which is refused here.
    if (!d.Get(entry, CZString(), CZString(), id, error) || entry.type != kTypeGroup) return false;
    d.group = entry;
    d.hasGroup = true;
    return true;
}

int16_t PhonebookDB::GetGroupId() const { return m_impl->hasGroup ? m_impl->group.id : 0; }
CZString PhonebookDB::GetCurrentGroupName() const { return m_impl->hasGroup ? Cz(m_impl->group.name) : CZString(); }
size_t PhonebookDB::GetCurrentGroupSize() const { return m_impl->hasGroup ? m_impl->group.members.size() : 0; }
std::vector<int16_t> PhonebookDB::GetCurrentGroupMemberIds() const {
    return m_impl->hasGroup ? m_impl->group.members : std::vector<int16_t>();
}
// Gives 0 both without a current group and for an index past the last member.
int16_t PhonebookDB::GetCurrentGroupEntryMember(size_t index) const {
    return m_impl->hasGroup && index < m_impl->group.members.size() ? m_impl->group.members[index] : 0;
}

// Works from the ids in the current group's copy and fetches each entry. Members that cannot be
// fetched or are groups are left out, so the list may be shorter than GetCurrentGroupSize.
void PhonebookDB::LoadGroupMembers(FaxRecipientList& records) {
    Impl& d = *m_impl;
    records.clear();
    if (!d.CanCall() || !d.hasGroup) return;
    for (int16_t member : d.group.members) {
        Entry entry;
        DWORD error = 0;
        if (d.Get(entry, CZString(), CZString(), member, error) && entry.type == kTypeIndividual) {
            AddEntryToVector(entry, d.Kind(entry.type), records);
        }
    }
}

bool PhonebookDB::AddEntryToGroup(int16_t group, int16_t entry) {
    Impl& d = *m_impl;
    if (!d.CanCall()) return false;
    const bool ok = d.Membership(true, group, entry) == 0;
    // Only the current group has a copy to renew. This happens after a failed add too, so the copy
    // matches the file either way.
    if (d.hasGroup && d.group.id == group) SetCurrentGroupId(group);
    return ok;
}

bool PhonebookDB::AddEntryToGroup(int16_t group, const CZString& name, const CZString& fax) {
    Impl& d = *m_impl;
    if (!d.CanCall()) return false;
    Entry entry;
    DWORD error = 0;
    // Finds the entry by name and fax and accepts only an individual, so groups are not nested
    // this way.
    if (!d.Get(entry, name, fax, -1, error) || entry.type != kTypeIndividual) return false;
    return AddEntryToGroup(group, entry.id);
}

bool PhonebookDB::AddEntryToGroup(const CZString& name, const CZString& fax) {
    return m_impl->hasGroup && AddEntryToGroup(m_impl->group.id, name, fax);
}

bool PhonebookDB::AddEntryToGroup(int16_t group, const CZString& name, const CZString& fax,
                                  const CZString& organization, const CZString& phone, const CZString& email,
                                  int mailbox) {
    // The entry is created only when the lookup finds none; messages are off, so the caller learns
    // of a failure from the result alone.
    if (GetPhonebookEntryId(name, fax) < 0 && !AddEntry(name, fax, organization, phone, email, mailbox, false)) {
        return false;
    }
    return AddEntryToGroup(group, name, fax);
}

// Stops at the first record that fails; those before it stay in the group. fillEntry cuts name and
// fax to the stored lengths, so the lookup compares against what the phonebook holds.
bool PhonebookDB::AddEntriesToGroup(const FaxRecipientList& records, int16_t group) {
    for (const SharedPtr<FAX_RECIPIENT>& record : records) {
        Entry entry;
        if (!fillEntry(*record, entry) || !AddEntryToGroup(group, Cz(entry.name), Cz(entry.fax))) return false;
    }
    return true;
}

bool PhonebookDB::AddEntriesToGroup(const FaxRecipientList& records) {
    return m_impl->hasGroup && AddEntriesToGroup(records, m_impl->group.id);
}

// Does not renew the current group's copy; RemoveEntriesFromGroup and ResetCurrentGroup do that
// once, after their last removal.
bool PhonebookDB::RemoveEntryFromGroup(int16_t group, int16_t entry) {
    Impl& d = *m_impl;
    if (!d.CanCall()) return false;
    return d.Membership(false, group, entry) == 0;
}

bool PhonebookDB::RemoveEntriesFromGroup(const FaxRecipientList& records, int16_t group, FaxRecipientList& members) {
    bool all = true;
    for (const SharedPtr<FAX_RECIPIENT>& record : records) {
        // The removal stands before "&& all", so every record is tried even after one has failed.
        all = RemoveEntryFromGroup(group, static_cast<int16_t>(record->id)) && all;
    }
    if (m_impl->hasGroup) SetCurrentGroupId(m_impl->group.id);
    // Fills the list from the current group, as just renewed, and not from the group parameter.
    LoadGroupMembers(members);
    return all;
}

bool PhonebookDB::RemoveEntriesFromGroup(const FaxRecipientList& records, FaxRecipientList& members) {
    if (!m_impl->hasGroup) return false;
    return RemoveEntriesFromGroup(records, m_impl->group.id, members);
}

// Takes all members out of the current group and returns how many removals succeeded, which may be
// fewer than the group had. The entries themselves stay in the phonebook.
int PhonebookDB::ResetCurrentGroup() {
    Impl& d = *m_impl;
    if (!d.CanCall() || !d.hasGroup) return 0;
    int removed = 0;
    for (int16_t member : d.group.members) {
        if (d.Membership(false, d.group.id, member) == 0) ++removed;
    }
    // Only after the loop, because renewing replaces the member list that the loop walks through.
    SetCurrentGroupId(d.group.id);
    return removed;
}

bool PhonebookDB::isPhonebookFull(size_t count, bool showMessage) {
    if (count < kMaxEntries) return false;
    if (showMessage) {
        CZString message;
        message.Format(Text(kTextFullMessage).c_str(), static_cast<unsigned long>(kMaxEntries));
        m_impl->Warn(kTextFullTitle, message);
    }
    return true;
}

// Copies an open, writable narrow phonebook into a new wide one beside it. The work goes to a
// temporary file that replaces the target only at the end, so a failure on the way leaves an
// existing target and the old phonebook as they were.
bool PhonebookDB::ConvertPhonebook() {
    Impl& d = *m_impl;
    if (!d.CanCall() || d.wide || d.readOnly) return false;
    const CZString oldPath = d.path;
    // The extension of the file name, not of a folder.
    const int slash = oldPath.ReverseFind(u'\\');
    const CZString fileName = oldPath.Mid(slash + 1);
    const int dot = fileName.ReverseFind(u'.');
    // "C:\a.b\default.pb" gives "C:\a.b\default.zpb", and "C:\a.b\book", with a dot in the folder
    // only, gives "C:\a.b\book.zpb".
    const CZString target = oldPath.Left(slash + 1) + (dot >= 0 ? fileName.Left(dot) : fileName) + u".zpb";
    const DWORD attributes = GetFileAttributesW(target);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            d.Warn(kTextConvertTitle, Text(kTextConvertTargetReadOnly));
            return false;
        }
        if (d.Ask(kTextConvertTitle, Text(kTextConvertReplace), MB_OKCANCEL) != IDOK) return false;
    }
    const CZString temporary = target + u".tmp";
    // From here on this object has no open file; the source instance below opens the old one for
    // itself.
    ClosePhonebook();
    bool ok = false;
    {
        PhonebookDB source;
        source.Initialize(d.owner, d.printerName, d.shared);
        PhonebookDB copy;
        copy.Initialize(d.owner, d.printerName, d.shared);
        FaxRecipientList records;
        // Opened read-only, since the old file is only read. Each step runs only if the one before
        // it worked, so no temporary file is created for a source that cannot be read.
        ok = source.OpenPhonebook(oldPath, true) && source.LoadPhonebook(records, true) &&
             copy.CreatePhonebook(temporary, true);
        // Individuals first, so that every group finds its members.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; ok && i < records.size(); ++i) {
                // A copy, because AddEntry writes the id given by the new phonebook into the
                // record it receives.
                FAX_RECIPIENT record = *records[i];
                const bool group =
                    record.kind == kFaxRecipientPersonalGroup || record.kind == kFaxRecipientSharedGroup;
                // Pass 0 takes only individuals and pass 1 only groups.
                if (group != (pass == 1)) continue;
                if (!group) {
                    ok = copy.AddEntry(record, false) == 0;
                    continue;
                }
                FaxRecipientList members;
                // The group's id is valid in the source alone. Its members are loaded there as
                // full records and then found in the copy by name and fax, since the new file has
                // assigned its own ids.
                ok = source.SetCurrentGroupId(static_cast<int16_t>(record.id));
                if (ok) source.LoadGroupMembers(members);
                CZString name = Cz(StripBrackets(CZString(record.name)));
                int16_t groupId = 0;
                ok = ok && copy.AddGroup(name, groupId, false) && copy.AddEntriesToGroup(members, groupId);
            }
        }
        // Both files are closed before the move below, as an open handle could keep the temporary
        // file from being renamed.
        source.ClosePhonebook();
        copy.ClosePhonebook();
    }
    if (ok) ok = MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING) != FALSE;
    // Also covers a failed move, so no temporary file is meant to remain.
    if (!ok) DeleteFileW(temporary);
    // The converted file is the phonebook in use from now on.
    if (ok) d.path = target;
    // No phonebook is open at this point, whatever the result. To go on, the caller has to open
    // the path that GetPhonebook gives, which is the new file only after success.
    return ok;
}
