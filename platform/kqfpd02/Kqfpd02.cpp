// "kqfpd02.dll": the LAN-fax phonebook library, the eleven operations in the
// wide (UTF-16, "WPb...") and the narrow (multi-byte, "Pb...") sets over the
// file of PhonebookFile. Each call reads the whole file through the handle
// in the header and writes it back when it changes something; a handle
// opened read-only refuses changes with ERROR_ACCESS_DENIED.
//
// For tests: KQFPD02_SIGNATURE (a number) is the signature create and open
// write into the header; KQFPD02_ADD_ERROR (a number) is the error every
// add entry answers.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "platform/kqfpd02/PhonebookFile.h"
#include "platform/kqfpd02/PhonebookRecords.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

// Exports the functions under their plain C names, so they can be looked up by name. Apart from
// the two free calls, each export is a thin call into one of the templates below, with WideForm or
// NarrowForm choosing the record type and the header offsets.
#define KQFPD02_EXPORT extern "C" __attribute__((visibility("default")))

using namespace kqphonebook;
using kqfpd02::Entry;
using kqfpd02::PhonebookFile;

namespace {

// The templates take this type as Form and read the types and constants from it, so one body
// serves both sets. The offsets belong to the 332-byte wide header; used on the 180-byte narrow
// one they would reach past its end.
struct WideForm {
    using Record = WPBE;
    using Char = WCHAR;
    using Filter = WFILTER;
    static constexpr bool kWide = true;
    static constexpr uint16_t kSignature = kWideSignature;
    static constexpr size_t kHandleOffset = kWideHandleOffset;
    static constexpr size_t kFlagOffset = kWideFlagOffsetWide;
    static std::u16string Path(const WCHAR* path) { return path; }
};

// Keeps the same member names as WideForm, on which the templates rely. Only the path is converted
// through the code page; names, fax numbers and extra fields pass byte by byte through Text and
// Put.
struct NarrowForm {
    using Record = PBE;
    using Char = char;
    using Filter = FILTER;
    static constexpr bool kWide = false;
    static constexpr uint16_t kSignature = kNarrowSignature;
    static constexpr size_t kHandleOffset = kNarrowHandleOffset;
    static constexpr size_t kFlagOffset = kWideFlagOffsetNarrow;
    static std::u16string Path(const char* path) {
        // With a source length of -1 the terminator is counted: "a.pb" answers 5, the second call
        // fills 5 units and the resize to 4 drops the zero. A failed conversion gives an empty
        // path, which Open refuses with ERROR_INVALID_PARAMETER.
        int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
        if (length <= 0) return std::u16string();
        std::u16string wide(static_cast<size_t>(length), u'\0');
        MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], length);
        wide.resize(static_cast<size_t>(length - 1));
        return wide;
    }
};

// Base 0 lets strtol take the usual prefixes, so "16", "0x10" and "020" give the same number. An
// unset or empty variable gives the fallback, but text that does not begin with a number gives 0.
long EnvironmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtol(text, nullptr, 0);
}

// Stops at the first zero or after width characters, so a completely filled buffer needs no
// terminator.
template <class Char>
std::u16string Text(const Char* text, size_t width) {
    std::u16string out;
    for (size_t i = 0; i < width && text[i] != 0; ++i) {
        // The step through the unsigned type keeps a narrow byte above 0x7F from being
        // sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
        out.push_back(static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i])));
    }
    return out;
}

// The width counts the terminator, so a name buffer of 32 takes at most 31 characters. Clearing
// the whole buffer first supplies the terminator and removes what is left of a longer earlier
// text.
template <class Char>
void Put(const std::u16string& text, Char* out, size_t width) {
    std::memset(out, 0, width * sizeof(Char));
    for (size_t i = 0; i + 1 < width && i < text.size(); ++i) out[i] = static_cast<Char>(text[i]);
}

// Folds A to Z alone; accented and other letters compare by their exact value.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameText(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return Fold(x) == Fold(y);
           });
}

// '*' stands for any run; letters compare without case.
bool Glob(const char16_t* pattern, const char16_t* text) {
    // Pattern and text must end together: "smi" does not match "Smith", while "smi*" does.
    if (*pattern == 0) return *text == 0;
    // The star first tries to stand for nothing, then swallows one character and stays in place.
    // With "a*c" on "Abbc" it takes both b's before the c fits.
    if (*pattern == u'*') return Glob(pattern + 1, text) || (*text != 0 && Glob(pattern, text + 1));
    return *text != 0 && Fold(*pattern) == Fold(*text) && Glob(pattern + 1, text + 1);
}

// Every pattern must match the name from the start of one of its words.
bool Matches(const std::vector<std::u16string>& patterns, const std::u16string& name) {
    for (const std::u16string& pattern : patterns) {
        bool found = false;
        // An attempt starts at position 0 and after each space, so "sm*" finds "John Smith" at
        // position 5. Going up to and including the size lets "*" match an empty name. Without
        // patterns the outer loop is skipped and the name matches.
        for (size_t at = 0; at <= name.size() && !found; ++at) {
            if (at > 0 && name[at - 1] != u' ') continue;
            found = Glob(pattern.c_str(), name.c_str() + at);
        }
        if (!found) return false;
    }
    return true;
}

// The header keeps 32 bits of the handle. Passing through int32_t extends the sign, so a stored
// 0xFFFFFFFF comes back as INVALID_HANDLE_VALUE where pointers have 64 bits, too.
HANDLE HandleOf(const unsigned char* header, size_t offset) {
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(static_cast<int32_t>(HeaderLong(header, offset))));
}

// The handle comes from the header, so it must be stored there before the call. Either form of
// file is accepted here; what the file holds is told by file.wide, not by Form.
template <class Form>
bool Load(const unsigned char* header, PhonebookFile& file, DWORD& error) {
    HANDLE handle = HandleOf(header, Form::kHandleOffset);
    DWORD high = 0;
    DWORD size = GetFileSize(handle, &high);
    // The size is checked before the buffer is allocated: above 64 MiB the call fails with the
    // same error as for a bad handle.
    if (size == INVALID_FILE_SIZE || high != 0 || size > (64u << 20)) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    std::vector<unsigned char> bytes(size);
    DWORD read = 0;
    // Calls share the position of one handle, and the previous read or write has moved it, so each
    // load rewinds first. An empty file skips the read and then fails in Parse with
    // ERROR_INVALID_DATA.
    if (SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        (size > 0 && (!ReadFile(handle, bytes.data(), size, &read, nullptr) || read != size))) {
        error = ERROR_READ_FAULT;
        return false;
    }
    if (!file.Parse(bytes)) {
        error = ERROR_INVALID_DATA;
        return false;
    }
    return true;
}

bool Store(HANDLE handle, const PhonebookFile& file, DWORD& error) {
    const std::vector<unsigned char> bytes = file.Serialize();
    DWORD written = 0;
    // SetEndOfFile cuts off the rest of a longer earlier image. Parse refuses bytes after the last
    // entry, so without the cut a file could not be loaded again after a removal.
    if (SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !SetEndOfFile(handle)) {
        error = GetLastError() == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT;
        return false;
    }
    return true;
}

// The file of a changing call, in this set's form.
template <class Form>
bool LoadForChange(const unsigned char* header, PhonebookFile& file, DWORD& error) {
    if (!Load<Form>(header, file, error)) return false;
    // Serialize writes in the form the file was read in, while the texts of a record come in the
    // form of the set, so a mismatch is refused. Finding and getting entries use Load directly and
    // work on both forms.
    if (file.wide != Form::kWide) {
        error = ERROR_INVALID_DATA;
        return false;
    }
    return true;
}

// The field count stored here is what ToRecord later takes as the length of the caller's fields
// array. The flag tells the form of the file, not of the set: a wide file opened through the
// narrow set gives 1.
template <class Form>
void FillHeader(unsigned char* header, HANDLE handle, const PhonebookFile& file) {
    SetHeaderWord(header, kSignatureOffset,
                  static_cast<uint16_t>(EnvironmentNumber("KQFPD02_SIGNATURE", Form::kSignature)));
    SetHeaderWord(header, kExtraFieldCountOffset, file.extraFields);
    SetHeaderLong(header, Form::kHandleOffset, static_cast<uint32_t>(reinterpret_cast<INT_PTR>(handle)));
    SetHeaderLong(header, Form::kFlagOffset, file.wide ? 1 : 0);
}

// Fills buffers that the caller provides: fields must hold as many pointers as the header's field
// count, and members must have room for 1000 ids. Either address may be null and is then skipped.
template <class Form>
void ToRecord(const Entry& entry, const unsigned char* header, typename Form::Record& record) {
    record.id = entry.id;
    record.type = entry.type;
    Put(entry.name, record.name, kNameLength);
    Put(entry.fax, record.fax, kFaxLength);
    const size_t room = HeaderWord(header, kExtraFieldCountOffset);
    for (size_t f = 0; record.fields != nullptr && f < room; ++f) {
        if (record.fields[f] == nullptr) continue;
        // Fields the entry does not have are blanked, so nothing from the previous record shows:
        // with 5 in the header and 2 stored, fields 2 to 4 become empty.
        Put(f < entry.fields.size() ? entry.fields[f] : std::u16string(), record.fields[f], kFieldLength);
    }
    const size_t members = std::min<size_t>(entry.members.size(), kMaxMembers);
    // Without a member buffer the count is 0, so the count never promises ids that were not
    // written.
    record.memberCount = static_cast<uint16_t>(record.members != nullptr ? members : 0);
    for (size_t m = 0; record.members != nullptr && m < members; ++m) record.members[m] = entry.members[m];
}

// The id and the members of the record are not taken over: AddEntry draws a new id, and
// ModifyEntry keeps the stored id and members. Any type other than group becomes individual.
template <class Form>
Entry FromRecord(const typename Form::Record& record, const PhonebookFile& file, const unsigned char* header) {
    Entry entry;
    entry.type = record.type == kTypeGroup ? kTypeGroup : kTypeIndividual;
    entry.name = Text(record.name, kNameLength);
    entry.fax = Text(record.fax, kFaxLength);
    const size_t room = std::min<size_t>(HeaderWord(header, kExtraFieldCountOffset), file.extraFields);
    for (size_t f = 0; record.fields != nullptr && f < room; ++f) {
        // A null pointer still adds an empty text, so that the later fields keep their index.
        entry.fields.push_back(record.fields[f] != nullptr ? Text(record.fields[f], kFieldLength) : u"");
    }
    return entry;
}

// Groups clash by name alone, individuals by name and fax number together, so two people called
// "Lee" with different numbers can both be stored. The entry with id except is passed over; 0
// excludes none, because ids start at 1.
bool Duplicate(const PhonebookFile& file, const Entry& entry, int16_t except) {
    for (const Entry& other : file.entries) {
        if (other.id == except || other.type != entry.type || !SameText(other.name, entry.name)) continue;
        if (entry.type == kTypeGroup || other.fax == entry.fax) return true;
    }
    return false;
}

// Both ways end with a handle kept open in the header, through which the later calls reach the
// file. On failure the handle is closed again and FALSE is returned.
template <class Form>
BOOL Open(unsigned char* header, const std::u16string& path, bool create, bool readOnly, DWORD* error) {
    DWORD ignored = 0;
    // Binding to a local when error is null lets the rest of the body set code without checking
    // the pointer again; the other templates do the same.
    DWORD& code = error != nullptr ? *error : ignored;
    code = 0;
    if (header == nullptr || path.empty()) {
        code = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    const DWORD access = readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // CREATE_ALWAYS empties a file that already exists, whereas opening requires one. Sharing both
    // read and write lets the same file be opened more than once.
    HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        code = GetLastError();
        return FALSE;
    }
    PhonebookFile file;
    file.wide = Form::kWide;
    if (create) {
        // Writes an empty phonebook at once, four mark bytes and five words or 14 bytes, so that a
        // later open finds a file Parse accepts.
        if (!Store(handle, file, code)) {
            CloseHandle(handle);
            return FALSE;
        }
    } else {
        // Load looks for the handle in the header, so it has to be stored before the call.
        SetHeaderLong(header, Form::kHandleOffset, static_cast<uint32_t>(reinterpret_cast<INT_PTR>(handle)));
        if (!Load<Form>(header, file, code)) {
            CloseHandle(handle);
            // The closed handle is replaced by -1, so the header does not go on naming a handle
            // the system may give out again.
            SetHeaderLong(header, Form::kHandleOffset, static_cast<uint32_t>(-1));
            return FALSE;
        }
    }
    FillHeader<Form>(header, handle, file);
    return TRUE;
}

// The cursor is the position of the last entry answered, not an id: a negative value starts at the
// first entry, and 2 goes on at position 3. It stays unchanged when nothing more is found. A
// removal between two calls shifts the positions.
template <class Form>
BOOL FindNext(unsigned char* header, typename Form::Record* record, const typename Form::Filter* const* filters,
              int* cursor, DWORD* error) {
    DWORD ignored = 0;
    DWORD& code = error != nullptr ? *error : ignored;
    code = 0;
    if (header == nullptr || record == nullptr || cursor == nullptr) {
        code = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    PhonebookFile file;
    if (!Load<Form>(header, file, code)) return FALSE;
    std::vector<std::u16string> patterns;
    for (size_t i = 0; filters != nullptr && filters[i] != nullptr && i < 64; ++i) {
        std::u16string pattern = Text(filters[i]->text, 32);
        // An empty pattern would match only where no text is left, so it is dropped and restricts
        // nothing.
        if (!pattern.empty()) patterns.push_back(pattern);
    }
    for (size_t at = *cursor < 0 ? 0 : static_cast<size_t>(*cursor) + 1; at < file.entries.size(); ++at) {
        if (!Matches(patterns, file.entries[at].name)) continue;
        ToRecord<Form>(file.entries[at], header, *record);
        *cursor = static_cast<int>(at);
        return TRUE;
    }
    code = ERROR_NO_MORE_ITEMS;
    return FALSE;
}

// The tests run before TakeId, and the record gets its id only after Store has succeeded, so a
// refused add leaves both file and record as they were. A new group starts without members,
// whatever the record lists.
template <class Form>
BOOL AddEntry(unsigned char* header, typename Form::Record* record, DWORD* error) {
    DWORD ignored = 0;
    DWORD& code = error != nullptr ? *error : ignored;
    code = static_cast<DWORD>(EnvironmentNumber("KQFPD02_ADD_ERROR", 0));
    if (code != 0) return FALSE;
    PhonebookFile file;
    if (header == nullptr || record == nullptr) {
        code = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (!LoadForChange<Form>(header, file, code)) return FALSE;
    Entry entry = FromRecord<Form>(*record, file, header);
    if (entry.name.empty()) {
        code = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (Duplicate(file, entry, 0)) {
        code = kErrorExists;
        return FALSE;
    }
    if (file.entries.size() >= PhonebookFile::kMaxEntries) {
        code = kErrorFull;
        return FALSE;
    }
    // TakeId also moves nextId on, and Store saves it with the entry. With fewer than 1000 entries
    // among 32767 possible ids, a free one is always found.
    entry.id = file.TakeId();
    file.entries.push_back(entry);
    if (!Store(HandleOf(header, Form::kHandleOffset), file, code)) return FALSE;
    record->id = entry.id;
    return TRUE;
}

// An id other than -1 decides alone, and name and fax are ignored. With -1 the first entry with
// that name is answered; its fax number must match exactly too, unless it is a group.
template <class Form>
BOOL GetEntry(unsigned char* header, typename Form::Record* record, const typename Form::Char* name,
              const typename Form::Char* fax, int16_t id, DWORD* error) {
    DWORD ignored = 0;
    DWORD& code = error != nullptr ? *error : ignored;
    code = 0;
    PhonebookFile file;
    if (header == nullptr || record == nullptr) {
        code = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (!Load<Form>(header, file, code)) return FALSE;
    const std::u16string wantedName = name != nullptr ? Text(name, kNameLength) : std::u16string();
    const std::u16string wantedFax = fax != nullptr ? Text(fax, kFaxLength) : std::u16string();
    for (const Entry& entry : file.entries) {
        const bool hit = id != -1 ? entry.id == id
                                  : SameText(entry.name, wantedName) && (entry.type == kTypeGroup || entry.fax == wantedFax);
        if (!hit) continue;
        ToRecord<Form>(entry, header, *record);
        return TRUE;
    }
    code = ERROR_NOT_FOUND;
    return FALSE;
}

// Loads the file, lets change work on the copy in memory and stores it only when change answers 0.
// A change may therefore stop halfway with an error code, since its copy is then dropped.
template <class Form, class Change>
BOOL Modify(unsigned char* header, DWORD* error, Change change) {
    DWORD ignored = 0;
    DWORD& code = error != nullptr ? *error : ignored;
    code = 0;
    PhonebookFile file;
    if (header == nullptr) {
        code = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (!LoadForChange<Form>(header, file, code)) return FALSE;
    code = change(file);
    if (code != 0) return FALSE;
    return Store(HandleOf(header, Form::kHandleOffset), file, code) ? TRUE : FALSE;
}

template <class Form>
BOOL ModifyEntry(unsigned char* header, int16_t id, const typename Form::Record* record, DWORD* error) {
    if (record == nullptr) {
        if (error != nullptr) *error = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    return Modify<Form>(header, error, [&](PhonebookFile& file) -> DWORD {
        Entry* target = file.Find(id);
        if (target == nullptr) return ERROR_NOT_FOUND;
        Entry replacement = FromRecord<Form>(*record, file, header);
        // The type must be restored before Duplicate runs, because clashes are looked for among
        // entries of the same type. An entry thus cannot turn from individual into group or back.
        replacement.type = target->type;
        if (replacement.name.empty()) return ERROR_INVALID_PARAMETER;
        if (Duplicate(file, replacement, id)) return kErrorExists;
        replacement.id = id;
        // Membership changes only through the group calls and removal. The extra fields do come
        // from the record, so a null fields array clears them.
        replacement.members = target->members;
        *target = replacement;
        return 0;
    });
}

template <class Form>
BOOL RemoveEntry(unsigned char* header, int16_t id, DWORD* error) {
    return Modify<Form>(header, error, [&](PhonebookFile& file) -> DWORD {
        auto it = std::find_if(file.entries.begin(), file.entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it == file.entries.end()) return ERROR_NOT_FOUND;
        file.entries.erase(it);
        // The id has to leave the groups as well: Parse refuses a member id without an individual
        // behind it, so the stored file would no longer load.
        for (Entry& entry : file.entries) {
            entry.members.erase(std::remove(entry.members.begin(), entry.members.end(), id), entry.members.end());
        }
        return 0;
    });
}

template <class Form>
BOOL AddToGroup(unsigned char* header, int16_t group, int16_t member, DWORD* error) {
    return Modify<Form>(header, error, [&](PhonebookFile& file) -> DWORD {
        Entry* g = file.Find(group);
        const Entry* m = file.Find(member);
        // Members must be individuals, so groups do not nest; Parse holds files to the same rule.
        if (g == nullptr || g->type != kTypeGroup || m == nullptr || m->type != kTypeIndividual) {
            return ERROR_NOT_FOUND;
        }
        if (std::find(g->members.begin(), g->members.end(), member) != g->members.end()) return kErrorExists;
        if (g->members.size() >= static_cast<size_t>(kMaxMembers)) return kErrorFull;
        g->members.push_back(member);
        return 0;
    });
}

// Takes the id out of the group's list and keeps the entry itself. An unknown group, an id that is
// not a group and an id not in the list all answer ERROR_NOT_FOUND.
template <class Form>
BOOL RemoveFromGroup(unsigned char* header, int16_t group, int16_t member, DWORD* error) {
    return Modify<Form>(header, error, [&](PhonebookFile& file) -> DWORD {
        Entry* g = file.Find(group);
        if (g == nullptr || g->type != kTypeGroup) return ERROR_NOT_FOUND;
        auto it = std::find(g->members.begin(), g->members.end(), member);
        if (it == g->members.end()) return ERROR_NOT_FOUND;
        g->members.erase(it);
        return 0;
    });
}

}  // namespace

// ---- The wide set -----------------------------------------------------------------
KQFPD02_EXPORT BOOL WPbCreatePhonebook(unsigned char* header, const WCHAR* path, DWORD* error) {
    // A null path is turned into an empty one, because a string cannot be built from null; Open
    // then answers ERROR_INVALID_PARAMETER.
    return Open<WideForm>(header, path != nullptr ? WideForm::Path(path) : std::u16string(), true, false, error);
}
KQFPD02_EXPORT BOOL WPbOpenPhonebook(unsigned char* header, const WCHAR* path, BOOL readOnly, DWORD* error) {
    return Open<WideForm>(header, path != nullptr ? WideForm::Path(path) : std::u16string(), false, readOnly != 0,
                          error);
}
// The library hands out no memory with an entry, the buffers being the caller's, so there is
// nothing to release.
KQFPD02_EXPORT BOOL WPbFreePBE(WPBE*, DWORD* error) {
    if (error != nullptr) *error = 0;
    return TRUE;
}
// Without filters each entry is answered in turn, in file order.
KQFPD02_EXPORT BOOL WPbFindFirstOrNext(unsigned char* header, WPBE* entry, int* cursor, DWORD* error) {
    return FindNext<WideForm>(header, entry, nullptr, cursor, error);
}
KQFPD02_EXPORT BOOL WPbFindFirstOrNext2(unsigned char* header, WPBE* entry, const WFILTER* const* filters,
                                        int* cursor, DWORD* error) {
    return FindNext<WideForm>(header, entry, filters, cursor, error);
}
KQFPD02_EXPORT BOOL WPbAddEntry(unsigned char* header, WPBE* entry, DWORD* error) {
    return AddEntry<WideForm>(header, entry, error);
}
KQFPD02_EXPORT BOOL WPbGetEntry(unsigned char* header, WPBE* entry, const WCHAR* name, const WCHAR* fax, int16_t id,
                                DWORD* error) {
    return GetEntry<WideForm>(header, entry, name, fax, id, error);
}
KQFPD02_EXPORT BOOL WPbAddToGroup(unsigned char* header, int16_t group, int16_t entry, DWORD* error) {
    return AddToGroup<WideForm>(header, group, entry, error);
}
KQFPD02_EXPORT BOOL WPbModifyEntry(unsigned char* header, int16_t id, const WPBE* entry, DWORD* error) {
    return ModifyEntry<WideForm>(header, id, entry, error);
}
KQFPD02_EXPORT BOOL WPbRemoveEntry(unsigned char* header, int16_t id, DWORD* error) {
    return RemoveEntry<WideForm>(header, id, error);
}
KQFPD02_EXPORT BOOL WPbRemoveFromGroup(unsigned char* header, int16_t group, int16_t entry, DWORD* error) {
    return RemoveFromGroup<WideForm>(header, group, entry, error);
}

// ---- The narrow set ---------------------------------------------------------------
KQFPD02_EXPORT BOOL PbCreatePhonebook(unsigned char* header, const char* path, DWORD* error) {
    // The narrow path is converted to UTF-16 first, as Open works with CreateFileW in both sets.
    return Open<NarrowForm>(header, path != nullptr ? NarrowForm::Path(path) : std::u16string(), true, false, error);
}
KQFPD02_EXPORT BOOL PbOpenPhonebook(unsigned char* header, const char* path, BOOL readOnly, DWORD* error) {
    return Open<NarrowForm>(header, path != nullptr ? NarrowForm::Path(path) : std::u16string(), false,
                            readOnly != 0, error);
}
KQFPD02_EXPORT BOOL PbFreePBE(PBE*, DWORD* error) {
    if (error != nullptr) *error = 0;
    return TRUE;
}
KQFPD02_EXPORT BOOL PbFindFirstOrNext(unsigned char* header, PBE* entry, int* cursor, DWORD* error) {
    return FindNext<NarrowForm>(header, entry, nullptr, cursor, error);
}
KQFPD02_EXPORT BOOL PbFindFirstOrNext2(unsigned char* header, PBE* entry, const FILTER* const* filters, int* cursor,
                                       DWORD* error) {
    return FindNext<NarrowForm>(header, entry, filters, cursor, error);
}
KQFPD02_EXPORT BOOL PbAddEntry(unsigned char* header, PBE* entry, DWORD* error) {
    return AddEntry<NarrowForm>(header, entry, error);
}
KQFPD02_EXPORT BOOL PbGetEntry(unsigned char* header, PBE* entry, const char* name, const char* fax, int16_t id,
                               DWORD* error) {
    return GetEntry<NarrowForm>(header, entry, name, fax, id, error);
}
KQFPD02_EXPORT BOOL PbAddToGroup(unsigned char* header, int16_t group, int16_t entry, DWORD* error) {
    return AddToGroup<NarrowForm>(header, group, entry, error);
}
KQFPD02_EXPORT BOOL PbModifyEntry(unsigned char* header, int16_t id, const PBE* entry, DWORD* error) {
    return ModifyEntry<NarrowForm>(header, id, entry, error);
}
KQFPD02_EXPORT BOOL PbRemoveEntry(unsigned char* header, int16_t id, DWORD* error) {
    return RemoveEntry<NarrowForm>(header, id, error);
}
KQFPD02_EXPORT BOOL PbRemoveFromGroup(unsigned char* header, int16_t group, int16_t entry, DWORD* error) {
    return RemoveFromGroup<NarrowForm>(header, group, entry, error);
}
