// WMI over root\cimv2: the locator, the namespace's WQL queries, the
// enumerator and the class objects, and the tests' fed classes.
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include "platform/src/com/ComObject.h"
#include "platform/src/com/WbemObjects.h"
#include "platform/system/WinError.h"
#include "platform/com/WinOle.h"
#include "platform/com/WinWbem.h"

// Answers a subset of WQL in process: the locator hands out a services object, whose ExecQuery
// parses the text, runs it to the end and returns an enumerator over the finished list. RunQuery
// gets its objects from WmiClassObjects, which looks for a fed class first and then asks
// MachineWmiClass. Results travel as shared pointers to const WmiData, so enumerators and class
// objects keep their data when a feed is replaced or cleared. The feeds are shared by all threads
// and guarded by g_feedLock, which is held for access to the map and not while hardware is read.
const CLSID CLSID_WbemLocator = {0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
const IID IID_IWbemLocator = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
const IID IID_IWbemServices = {0x9556DC99, 0x828C, 0x11CF, {0xA3, 0x7E, 0x00, 0xAA, 0x00, 0x32, 0x40, 0xC7}};
const IID IID_IEnumWbemClassObject = {0x027947E1, 0xD731, 0x11CE, {0xA3, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
const IID IID_IWbemClassObject = {0xDC12A681, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

namespace kqplatform {

namespace {

// Read by NewWbemLocator alone, so switching it off stops new locators but leaves existing ones
// working.
std::atomic<bool> g_available{true};
// Guards the map behind Feeds(). It is not recursive, so a function holding it must not call
// WmiClassObjects, which takes it again.
std::mutex g_feedLock;
// Fed classes by upper-cased name; callers hold g_feedLock. The map is made on first use and never
// destroyed, so code still running at process exit can reach it.
std::map<std::u16string, WmiObjects>& Feeds() {
    static auto* feeds = new std::map<std::u16string, WmiObjects>();
    return *feeds;
}

// Folds the ASCII letters only, so the result does not depend on a locale; an accented letter
// matches only itself.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

std::u16string Folded(const std::u16string& text) {
    std::u16string folded = text;
    for (char16_t& c : folded) c = Upper(c);
    return folded;
}

// The caller owns the new BSTR and either clears the variant or hands it on, as SetText does to
// Set. Being built from c_str(), the text ends at its first zero character.
VARIANT TextVariant(const std::u16string& text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text.c_str());
    return value;
}

// The CIM type a fed value stands for.
LONG CimTypeOf(const VARIANT& value) {
    // The mask strips VT_ARRAY, which is put back as CIM_FLAG_ARRAY at the end: VT_ARRAY | VT_I4
    // becomes CIM_SINT32 | CIM_FLAG_ARRAY. Element types without a case, VT_BSTR and VT_NULL among
    // them, count as CIM_STRING.
    const VARTYPE element = value.vt & VT_TYPEMASK;
    LONG type = CIM_STRING;
    switch (element) {
        case VT_I2: type = CIM_SINT16; break;
        case VT_UI1: type = CIM_UINT8; break;
        case VT_UI2: type = CIM_UINT16; break;
        case VT_I4: case VT_INT: type = CIM_SINT32; break;
        case VT_UI4: case VT_UINT: type = CIM_UINT32; break;
        case VT_I8: type = CIM_SINT64; break;
        case VT_UI8: type = CIM_UINT64; break;
        case VT_BOOL: type = CIM_BOOLEAN; break;
        default: break;
    }
    return (value.vt & VT_ARRAY) ? type | CIM_FLAG_ARRAY : type;
}

// ---- Queries --------------------------------------------------------------------------

struct Condition {
    std::u16string property;
    enum Kind { kText, kNumber, kBool } kind = kText;
    std::u16string text;
    long long number = 0;
};

// The parsed form of either statement. The associators flag tells which fields were filled:
// className, selected and conditions for SELECT, the object and assocClass fields for ASSOCIATORS
// OF. An empty assocClass means that none was named.
struct Query {
    bool associators = false;
    std::u16string className;
    std::vector<std::u16string> selected;  // empty: every property
    std::vector<Condition> conditions;
    // ASSOCIATORS OF
    std::u16string objectClass, objectKey, objectValue, assocClass;
};

// A cursor over the query text. Each reader skips blanks first and reports by its result whether
// it took something, which lets the parsers try one form after another. It keeps a reference to
// the text, so the text must outlive the lexer.
class Lexer {
public:
    explicit Lexer(const std::u16string& text) : m_text(text) {}

    void SkipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == u' ' || m_text[m_at] == u'\t' || m_text[m_at] == u'\r' ||
                                        m_text[m_at] == u'\n'))
            ++m_at;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_at >= m_text.size();
    }
    static bool IsNameChar(char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    }
    // A name (letters, digits and '_'); empty when none is next.
    std::u16string Name() {
        SkipBlanks();
        size_t from = m_at;
        while (m_at < m_text.size() && IsNameChar(m_text[m_at])) ++m_at;
        return m_text.substr(from, m_at - from);
    }
    // The word must be given in upper case, since only the text read is folded. A whole name is
    // compared, so FROMAGE is not taken for FROM, and on a mismatch the cursor goes back so that
    // the name can be read as something else.
    bool Keyword(const char16_t* word) {
        SkipBlanks();
        const size_t saved = m_at;
        std::u16string name = Name();
        if (!name.empty() && Folded(name) == word) return true;
        m_at = saved;
        return false;
    }
    bool Symbol(char16_t c) {
        SkipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool Peek(char16_t c) {
        SkipBlanks();
        return m_at < m_text.size() && m_text[m_at] == c;
    }
    // A quoted text, the backslash escaping the next character.
    bool Quoted(std::u16string& out) {
        SkipBlanks();
        // Either quote mark may open a text, and the same one must close it, so "it's" needs no
        // escape.
        if (m_at >= m_text.size() || (m_text[m_at] != u'\'' && m_text[m_at] != u'"')) return false;
        const char16_t quote = m_text[m_at++];
        out.clear();
        while (m_at < m_text.size()) {
            char16_t c = m_text[m_at++];
            if (c == quote) return true;
            // The character after a backslash is taken as it is, even a quote: 'a\'b' gives a'b,
            // and a doubled backslash gives one. A backslash at the very end leaves the text
            // unclosed.
            if (c == u'\\') {
                if (m_at >= m_text.size()) return false;
                c = m_text[m_at++];
            }
            out.push_back(c);
        }
        // No closing quote was found. The cursor is now at the end of the text, so the Number that
        // ParseValue tries next fails too and the query is refused.
        return false;
    }
    bool Number(long long& out) {
        SkipBlanks();
        // Works on a copy of the cursor, and m_at moves only once the whole number is accepted. A
        // lone sign therefore leaves the text as it was.
        size_t at = m_at;
        bool negative = false;
        if (at < m_text.size() && (m_text[at] == u'-' || m_text[at] == u'+')) negative = m_text[at++] == u'-';
        if (at >= m_text.size() || m_text[at] < u'0' || m_text[at] > u'9') return false;
        unsigned long long value = 0;
        while (at < m_text.size() && m_text[at] >= u'0' && m_text[at] <= u'9') {
            if (value > 0x7FFFFFFFFFFFFFFFull / 10) return false;
            value = value * 10 + static_cast<unsigned>(m_text[at++] - u'0');
        }
        // Digits that run on into a name, as in 12ab, are not a number.
        if (at < m_text.size() && IsNameChar(m_text[at])) return false;
        m_at = at;
        out = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
        return true;
    }

private:
    const std::u16string& m_text;
    size_t m_at = 0;
};

// The two forms cannot be confused, since one starts with a quote and the other with a sign or
// digit. TRUE and FALSE are handled by ParseSelect before it comes here.
bool ParseValue(Lexer& lexer, Condition& condition) {
    if (lexer.Quoted(condition.text)) {
        condition.kind = Condition::kText;
        return true;
    }
    if (lexer.Number(condition.number)) {
        condition.kind = Condition::kNumber;
        return true;
    }
    return false;
}

// Accepts a star or a list of names, FROM with one class, and an optional WHERE of equality terms
// joined by AND. Other operators, OR and brackets make it fail. Keywords are not reserved: in
// "SELECT FROM X" the word FROM is read as a property, and the parse then fails at X.
bool ParseSelect(Lexer& lexer, Query& query) {
    if (lexer.Symbol(u'*')) {
        // every property
    } else {
        do {
            std::u16string name = lexer.Name();
            if (name.empty()) return false;
            query.selected.push_back(name);
        } while (lexer.Symbol(u','));
    }
    if (!lexer.Keyword(u"FROM")) return false;
    query.className = lexer.Name();
    if (query.className.empty()) return false;
    if (lexer.AtEnd()) return true;
    if (!lexer.Keyword(u"WHERE")) return false;
    do {
        Condition condition;
        condition.property = lexer.Name();
        if (condition.property.empty() || !lexer.Symbol(u'=')) return false;
        // The two words must be tried before ParseValue, which knows only quoted texts and
        // numbers.
        if (lexer.Keyword(u"TRUE")) {
            condition.kind = Condition::kBool;
            condition.number = 1;
        } else if (lexer.Keyword(u"FALSE")) {
            condition.kind = Condition::kBool;
            condition.number = 0;
        } else if (!ParseValue(lexer, condition)) {
            return false;
        }
        query.conditions.push_back(condition);
    } while (lexer.Keyword(u"AND"));
    // Text left over after the last term makes the whole query invalid instead of being dropped.
    return lexer.AtEnd();
}

// Reads the part after ASSOCIATORS, for example OF {Win32_LogicalDisk.DeviceID="C:"} WHERE
// AssocClass = Win32_LogicalDiskToPartition. The WHERE part may be missing, but when present it
// holds this one term only.
bool ParseAssociators(Lexer& lexer, Query& query) {
    if (!lexer.Keyword(u"OF") || !lexer.Symbol(u'{')) return false;
    query.objectClass = lexer.Name();
    if (query.objectClass.empty() || !lexer.Symbol(u'.')) return false;
    query.objectKey = lexer.Name();
    if (query.objectKey.empty() || !lexer.Symbol(u'=')) return false;
    if (!lexer.Quoted(query.objectValue)) return false;
    if (!lexer.Symbol(u'}')) return false;
    if (lexer.AtEnd()) return true;
    if (!lexer.Keyword(u"WHERE") || !lexer.Keyword(u"ASSOCCLASS") || !lexer.Symbol(u'=')) return false;
    query.assocClass = lexer.Name();
    return !query.assocClass.empty() && lexer.AtEnd();
}

HRESULT ParseQuery(const std::u16string& text, Query& query) {
    Lexer lexer(text);
    bool parsed = false;
    if (lexer.Keyword(u"SELECT")) {
        parsed = ParseSelect(lexer, query);
    } else if (lexer.Keyword(u"ASSOCIATORS")) {
        query.associators = true;
        parsed = ParseAssociators(lexer, query);
    }
    return parsed ? S_OK : WBEM_E_INVALID_QUERY;
}

// A null or array property matches no condition, and neither does a value that cannot be converted
// to the condition's type. A property the object lacks gives false as well; RunQuery turns that
// case into an error afterwards.
bool Matches(const WmiData& object, const Condition& condition) {
    const WmiData::Property* property = object.Find(condition.property);
    if (property == nullptr || property->value.vt == VT_NULL || (property->value.vt & VT_ARRAY)) return false;
    if (condition.kind == Condition::kText) {
        VARIANT text;
        VariantInit(&text);
        // The property is converted to the type of the condition, not the other way round.
        // VARIANT_ALPHABOOL turns a boolean into the word True or False, so Enabled = 'true' can
        // match.
        if (FAILED(VariantChangeType(&text, &property->value, VARIANT_ALPHABOOL, VT_BSTR))) return false;
        const bool same = SameWmiName(std::u16string(text.bstrVal, SysStringLen(text.bstrVal)), condition.text);
        VariantClear(&text);
        return same;
    }
    // Text holding digits converts as well, so a 64-bit value that SetBig stored as "17179869184"
    // equals the number 17179869184 in a query.
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &property->value, 0, VT_I8))) return false;
    // VARIANT_TRUE is -1 while the parser stores TRUE as 1, so both sides are reduced to zero or
    // not zero before they are compared.
    if (condition.kind == Condition::kBool) return (number.llVal != 0) == (condition.number != 0);
    return number.llVal == condition.number;
}

// The class and key value of an object path class.key="value".
bool SplitPath(const std::u16string& path, std::u16string& className, std::u16string& key, std::u16string& value) {
    // For Win32_DiskPartition.DeviceID="Disk #0, Partition #1" the parts are Win32_DiskPartition,
    // DeviceID and the text between the quotes. Anything after the closing quote makes the path
    // invalid, and so does an empty path.
    Lexer lexer(path);
    className = lexer.Name();
    if (className.empty() || !lexer.Symbol(u'.')) return false;
    key = lexer.Name();
    return !key.empty() && lexer.Symbol(u'=') && lexer.Quoted(value) && lexer.AtEnd();
}

// Gives an empty string for a property that is missing, null or not text. For a link object
// SplitPath then fails on it and RunQuery passes the link over.
std::u16string TextProperty(const WmiData& object, const char16_t* name) {
    const WmiData::Property* property = object.Find(name);
    if (property == nullptr || property->value.vt != VT_BSTR || property->value.bstrVal == nullptr) return u"";
    return std::u16string(property->value.bstrVal, SysStringLen(property->value.bstrVal));
}

HRESULT RunQuery(const std::u16string& text, WmiObjects& result) {
    Query query;
    HRESULT hr = ParseQuery(text, query);
    if (FAILED(hr)) return hr;
    result.clear();
    if (!query.associators) {
        WmiObjects objects;
        if (!WmiClassObjects(query.className, objects)) return WBEM_E_INVALID_CLASS;
        for (const auto& object : objects) {
            bool all = true;
            // With no conditions the flag stays true and every object is taken.
            for (const Condition& condition : query.conditions) all = all && Matches(*object, condition);
            if (!all) continue;
            if (query.selected.empty()) {
                // Without a property list the object itself is shared, not copied.
                result.push_back(object);
                continue;
            }
            // A selection gets an object of its own, holding just the named properties. Names the
            // object lacks are left out without an error, and a found property keeps the class's
            // spelling, not the query's.
            auto picked = std::make_shared<WmiData>(object->ClassName());
            for (const std::u16string& name : query.selected) {
                if (const WmiData::Property* property = object->Find(name)) {
                    VARIANT copy;
                    VariantInit(&copy);
                    // The value is copied because WmiData clears its variants when destroyed;
                    // sharing one BSTR or array between two objects would free it twice.
                    VariantCopy(&copy, &property->value);
                    picked->Set(property->name, property->cimType, copy);
                }
            }
            result.push_back(picked);
        }
        // A WHERE property the class lacks makes the query wrong.
        for (const Condition& condition : query.conditions) {
            // Only the first object is looked at. A class without objects gives an empty result,
            // as there is nothing to check the name against.
            if (!objects.empty() && objects.front()->Find(condition.property) == nullptr) return WBEM_E_INVALID_QUERY;
        }
        return WBEM_S_NO_ERROR;
    }
    WmiObjects objects;
    if (!WmiClassObjects(query.objectClass, objects)) return WBEM_E_INVALID_CLASS;
    const std::u16string wanted = query.objectClass + u"." + query.objectKey;
    std::vector<std::u16string> associations;
    if (!query.assocClass.empty()) {
        associations.push_back(query.assocClass);
    } else {
        // Only the names are copied under the lock. The loop below calls WmiClassObjects, which
        // locks the same mutex, so the guard must be gone by then.
        std::lock_guard<std::mutex> guard(g_feedLock);
        for (const auto& feed : Feeds()) associations.push_back(feed.first);
    }
    for (const std::u16string& association : associations) {
        WmiObjects links;
        if (!WmiClassObjects(association, links)) {
            // A class named in the query must exist. One from the feed list may have been cleared
            // since the names were copied, and is then passed over.
            if (!query.assocClass.empty()) return WBEM_E_INVALID_CLASS;
            continue;
        }
        for (const auto& link : links) {
            // The object asked about may stand on either side of a link. For the drive C: it is
            // the Dependent, so the Antecedent, a path such as Win32_DiskPartition.DeviceID="Disk
            // #0, Partition #0", names the object to return.
            for (const char16_t* side : {u"Dependent", u"Antecedent"}) {
                std::u16string className, key, value;
                if (!SplitPath(TextProperty(*link, side), className, key, value)) continue;
                if (!SameWmiName(className + u"." + key, wanted) || !SameWmiName(value, query.objectValue)) continue;
                const char16_t* other = side[0] == u'D' ? u"Antecedent" : u"Dependent";
                std::u16string otherClass, otherKey, otherValue;
                if (!SplitPath(TextProperty(*link, other), otherClass, otherKey, otherValue)) continue;
                WmiObjects candidates;
                std::shared_ptr<const WmiData> found;
                if (WmiClassObjects(otherClass, candidates)) {
                    for (const auto& candidate : candidates) {
                        if (SameWmiName(TextProperty(*candidate, otherKey.c_str()), otherValue)) found = candidate;
                    }
                }
                if (!found) {
                    // The link names an object that its class does not list, or whose class is
                    // unknown. The answer is then an object with the class name and key alone, so
                    // the link still yields a result.
                    auto made = std::make_shared<WmiData>(otherClass);
                    made->SetText(otherKey, otherValue);
                    found = made;
                }
                result.push_back(found);
            }
        }
    }
    return WBEM_S_NO_ERROR;
}

// ---- The COM objects ----------------------------------------------------------------------

class ClassObject : public ComObject<IWbemClassObject> {
public:
    explicit ClassObject(std::shared_ptr<const WmiData> data) : m_data(std::move(data)) {}
    // Any of the three outputs may be null when the caller does not want it. The class name is
    // answered from the object itself, before the property list is searched.
    HRESULT Get(LPCWSTR name, LONG, VARIANT* value, CIMTYPE* type, LONG* flavor) override {
        if (name == nullptr) return WBEM_E_INVALID_PARAMETER;
        if (flavor != nullptr) *flavor = 0;
        if (SameWmiName(name, u"__CLASS")) {
            if (value != nullptr) *value = TextVariant(m_data->ClassName());
            if (type != nullptr) *type = CIM_STRING;
            return WBEM_S_NO_ERROR;
        }
        const WmiData::Property* property = m_data->Find(name);
        if (property == nullptr) return WBEM_E_NOT_FOUND;
        if (value != nullptr) {
            // The caller's variant is initialised, not cleared, so it should hold nothing that
            // needs freeing. VariantCopy then gives the caller a value of its own, to be released
            // with VariantClear.
            VariantInit(value);
            HRESULT hr = VariantCopy(value, &property->value);
            if (FAILED(hr)) return WBEM_E_OUT_OF_MEMORY;
        }
        if (type != nullptr) *type = property->cimType;
        return WBEM_S_NO_ERROR;
    }

protected:
    const IID& InterfaceId() const override { return IID_IWbemClassObject; }

private:
    std::shared_ptr<const WmiData> m_data;
};

// Walks a list that was complete when the query ended, so no call waits and the timeouts are not
// used. Having its own list, it is not changed by later feeds.
class Enumerator : public ComObject<IEnumWbemClassObject> {
public:
    Enumerator(WmiObjects objects, bool forwardOnly) : m_objects(std::move(objects)), m_forwardOnly(forwardOnly) {}
    HRESULT Reset() override {
        if (m_forwardOnly) return WBEM_E_INVALID_OPERATION;
        m_next = 0;
        return WBEM_S_NO_ERROR;
    }
    HRESULT Next(LONG, ULONG count, IWbemClassObject** objects, ULONG* returned) override {
        if (objects == nullptr || returned == nullptr) return WBEM_E_INVALID_PARAMETER;
        *returned = 0;
        // Asked for 10 with 3 left, this hands out 3 and the call returns WBEM_S_FALSE, so a
        // caller has to look at the returned count as well as the result.
        while (*returned < count && m_next < m_objects.size()) {
            objects[*returned] = new ClassObject(m_objects[m_next++]);
            ++*returned;
        }
        return *returned == count ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
    }
    HRESULT Skip(LONG, ULONG count) override {
        const size_t left = m_objects.size() - m_next;
        // The step is cut to what is left, which keeps m_next at or below the size; otherwise the
        // subtraction above would wrap round on the next call. Skipping 5 with 3 left goes to the
        // end and returns WBEM_S_FALSE.
        m_next += count < left ? count : left;
        return count <= left ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
    }

protected:
    const IID& InterfaceId() const override { return IID_IEnumWbemClassObject; }

private:
    WmiObjects m_objects;
    bool m_forwardOnly;
    size_t m_next = 0;
};

class Services : public ComObject<IWbemServices> {
public:
    HRESULT ExecQuery(const BSTR language, const BSTR text, LONG flags, IWbemContext* context,
                      IEnumWbemClassObject** result) override {
        // The text must be a real BSTR, since SysStringLen reads its stored length further down. A
        // context is refused rather than ignored.
        if (result == nullptr || text == nullptr || context != nullptr) return WBEM_E_INVALID_PARAMETER;
        *result = nullptr;
        if (language == nullptr || !SameWmiName(language, u"WQL")) return WBEM_E_INVALID_QUERY_TYPE;
        WmiObjects objects;
        // The query runs here in full, so parse errors and unknown classes are returned by this
        // call and not by the enumerator's Next.
        HRESULT hr = RunQuery(std::u16string(text, SysStringLen(text)), objects);
        if (FAILED(hr)) return hr;
        *result = new Enumerator(std::move(objects), (flags & WBEM_FLAG_FORWARD_ONLY) != 0);
        return WBEM_S_NO_ERROR;
    }

protected:
    const IID& InterfaceId() const override { return IID_IWbemServices; }
};

class Locator : public ComObject<IWbemLocator> {
public:
    HRESULT ConnectServer(const BSTR resource, const BSTR user, const BSTR password, const BSTR, LONG,
                          const BSTR authority, IWbemContext*, IWbemServices** result) override {
        if (result == nullptr || resource == nullptr) return WBEM_E_INVALID_PARAMETER;
        *result = nullptr;
        // Only the caller's own identity is accepted: a user, password or authority that is not
        // empty is refused, while null and an empty text both count as none.
        if ((user != nullptr && *user != 0) || (password != nullptr && *password != 0) ||
            (authority != nullptr && *authority != 0))
            return WBEM_E_ACCESS_DENIED;
        std::u16string name(resource);
        // Forward slashes are accepted, so root/cimv2 and //./root/cimv2 reach the comparison
        // below in the backslash form.
        for (char16_t& c : name)
            if (c == u'/') c = u'\\';
        if (!SameWmiName(name, u"root\\cimv2") && !SameWmiName(name, u"\\\\.\\root\\cimv2"))
            return WBEM_E_INVALID_NAMESPACE;
        *result = new Services;
        return WBEM_S_NO_ERROR;
    }

protected:
    const IID& InterfaceId() const override { return IID_IWbemLocator; }
};

}  // namespace

// The object owns the strings and arrays in its variants and frees them here.
WmiData::~WmiData() {
    for (Property& property : m_properties) VariantClear(&property.value);
}

// Returns a pointer into the object's own list, so it must not be used after the object is gone,
// nor kept across a Set.
const WmiData::Property* WmiData::Find(const std::u16string& name) const {
    for (const Property& property : m_properties)
        if (SameWmiName(property.name, name)) return &property;
    return nullptr;
}

// Takes over the value: the caller must not clear the variant afterwards, and must copy it first
// if it belongs to someone else. An existing name, whatever its case, keeps its place and
// spelling; its old value is freed before the new one goes in.
void WmiData::Set(const std::u16string& name, LONG cimType, const VARIANT& value) {
    for (Property& property : m_properties) {
        if (SameWmiName(property.name, name)) {
            VariantClear(&property.value);
            property.value = value;
            property.cimType = cimType;
            return;
        }
    }
    m_properties.push_back(Property{name, cimType, value});
}

void WmiData::SetText(const std::u16string& name, const std::u16string& text) {
    Set(name, CIM_STRING, TextVariant(text));
}

// The variant is VT_I4 whatever the CIM type says, so a CIM_UINT16 property also carries a LONG.
// The declared type is kept beside the value.
void WmiData::SetNumber(const std::u16string& name, LONG cimType, LONG number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    Set(name, cimType, value);
}

// A 64-bit number is carried as decimal text under CIM_UINT64, the way WMI passes such values to
// its callers. Digits are plain ASCII, so widening them one by one is exact.
void WmiData::SetBig(const std::u16string& name, std::uint64_t number) {
    const std::string text = std::to_string(number);
    Set(name, CIM_UINT64, TextVariant(std::u16string(text.begin(), text.end())));
}

void WmiData::SetBool(const std::u16string& name, bool flag) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    Set(name, CIM_BOOLEAN, value);
}

void WmiData::SetNull(const std::u16string& name, LONG cimType) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_NULL;
    Set(name, cimType, value);
}

// Builds an array with lower bound 0 whose elements are VT_I4 whatever the CIM type. An empty list
// gives an empty array, not a null.
void WmiData::SetNumbers(const std::u16string& name, LONG cimType, const std::vector<LONG>& numbers) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_I4;
    value.parray = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(numbers.size()));
    for (LONG i = 0; i < static_cast<LONG>(numbers.size()); ++i) {
        LONG number = numbers[static_cast<size_t>(i)];
        SafeArrayPutElement(value.parray, &i, &number);
    }
    Set(name, cimType | CIM_FLAG_ARRAY, value);
}

void WmiData::SetTexts(const std::u16string& name, const std::vector<std::u16string>& texts) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_BSTR;
    value.parray = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
        BSTR text = SysAllocString(texts[static_cast<size_t>(i)].c_str());
        // For a BSTR array the element is passed as the string itself, not as its address. The
        // array stores a copy, so the original has to be freed here.
        SafeArrayPutElement(value.parray, &i, text);
        SysFreeString(text);
    }
    Set(name, CIM_STRING | CIM_FLAG_ARRAY, value);
}

// Also used for query texts and key values, so the DeviceID "c:" finds the drive "C:".
bool SameWmiName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// A fed class hides the machine's class of that name, even when it was fed with no objects. False
// means that neither source knows the class.
bool WmiClassObjects(const std::u16string& className, WmiObjects& objects) {
    {
        std::lock_guard<std::mutex> guard(g_feedLock);
        auto found = Feeds().find(Folded(className));
        if (found != Feeds().end()) {
            // Copies the list of shared pointers, not the objects. The lock ends with the block,
            // so reading the hardware below does not hold up other threads.
            objects = found->second;
            return true;
        }
    }
    return MachineWmiClass(className, objects);
}

IUnknown* NewWbemLocator() {
    if (!g_available) return nullptr;
    return new Locator;
}

}  // namespace kqplatform

// The security settings are not stored. The call only checks that the pointer answers to one of
// the four WMI interfaces, and gives any other object E_NOINTERFACE.
HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD, DWORD, WCHAR*, DWORD, DWORD, RPC_AUTH_IDENTITY_HANDLE, DWORD) {
    if (proxy == nullptr) return E_INVALIDARG;
    for (const IID* iid : {&IID_IWbemServices, &IID_IWbemLocator, &IID_IEnumWbemClassObject, &IID_IWbemClassObject}) {
        void* answered = nullptr;
        if (SUCCEEDED(proxy->QueryInterface(*iid, &answered)) && answered != nullptr) {
            // A successful QueryInterface added a reference, which would keep the object alive for
            // good if it were not given back.
            static_cast<IUnknown*>(answered)->Release();
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

// Replaces what was fed for this class before. The objects are built before the lock is taken, and
// each value is copied, so the caller keeps its own variants.
void PlatformFeedWmiClass(LPCWSTR className, const std::vector<PlatformWmiObject>& objects) {
    if (className == nullptr) return;
    kqplatform::WmiObjects fed;
    for (const PlatformWmiObject& object : objects) {
        auto data = std::make_shared<kqplatform::WmiData>(className);
        for (const auto& property : object.properties) {
            VARIANT copy;
            VariantInit(&copy);
            VariantCopy(&copy, &property.second);
            data->Set(property.first, kqplatform::CimTypeOf(property.second), copy);
        }
        fed.push_back(data);
    }
    std::lock_guard<std::mutex> guard(kqplatform::g_feedLock);
    kqplatform::Feeds()[kqplatform::Folded(className)] = std::move(fed);
}

// The machine's classes show through again from the next query on. Enumerators already handed out
// keep their objects.
void PlatformClearWmiFeeds() {
    std::lock_guard<std::mutex> guard(kqplatform::g_feedLock);
    kqplatform::Feeds().clear();
}

void PlatformSetWmiAvailable(bool available) { kqplatform::g_available = available; }
