// Function discovery over the WSD devices of the spooler store.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "platform/src/com/Com.h"
#include "platform/src/com/ComObject.h"
#include "platform/src/spooler/SpoolStore.h"
#include "platform/network/WinFunctionDiscovery.h"

const CLSID CLSID_FunctionDiscovery = {0xC72BE2EC, 0x8E90, 0x452C, {0xB2, 0x9A, 0xAB, 0x8F, 0xF1, 0xC0, 0x71, 0xFC}};
const IID IID_IFunctionDiscovery = {0x4df99b70, 0xe148, 0x4432, {0xb0, 0x04, 0x4c, 0x9e, 0xeb, 0x53, 0x5a, 0x5e}};
const IID IID_IFunctionDiscoveryNotification = {
    0x5f6c1ba8, 0x5330, 0x422e, {0xa3, 0x68, 0x57, 0x2b, 0x24, 0x4d, 0x3f, 0x87}};
const IID IID_IFunctionInstance = {0x33591c10, 0x0bed, 0x4f02, {0xb0, 0xab, 0x15, 0x30, 0xd5, 0x53, 0x3e, 0xe9}};
const IID IID_IFunctionInstanceCollection = {
    0xf0a3d895, 0x855c, 0x42a2, {0x94, 0x8d, 0x2f, 0x97, 0xd4, 0x50, 0xec, 0xb1}};
const IID IID_IFunctionInstanceCollectionQuery = {
    0x57cc6fd2, 0xc09a, 0x4289, {0xbb, 0x72, 0x25, 0xf0, 0x41, 0x42, 0x05, 0x8e}};

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

const PROPERTYKEY kDeviceIdKey = {{0xA45C254E, 0xDF1C, 0x4EFD, {0x80, 0x20, 0x67, 0xD1, 0x46, 0xA8, 0x50, 0xE0}}, 24};
// The address and transport keys share this set and differ in the number alone, so a key
// comparison has to cover both parts.
const GUID kDeviceSet = {0x656A3BB3, 0xECC0, 0x43FD, {0x84, 0x77, 0x4A, 0xE0, 0x40, 0x4A, 0x96, 0xCD}};
const PROPERTYKEY kIpAddressKey = {kDeviceSet, 12297};
const PROPERTYKEY kTransportKey = {kDeviceSet, 4099};

// One property of a device. The vector flag, not the number of values, decides the variant type
// handed out: a single address marked as vector still goes out as a one-element string vector.
struct Property {
    PROPERTYKEY key;
    std::vector<std::u16string> values;
    bool vector;
};

// A device as read from the store. Once built it is shared as const, so collections, instances and
// property stores hold the same object, which lives until the last of them is released.
struct Device {
    std::u16string id;
    std::vector<Property> properties;
};

// Copies text with its terminator into COM task memory, which the receiver frees with
// CoTaskMemFree. "abc" takes four WCHARs. Null means the allocation failed.
LPWSTR TaskText(const std::u16string& text) {
    LPWSTR copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
    if (copy != nullptr) std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
    return copy;
}

// Turns a property into a variant the caller owns and clears with PropVariantClear. A scalar
// without values becomes an empty string.
HRESULT ValueOf(const Property& property, PROPVARIANT* out) {
    PropVariantInit(out);
    if (!property.vector) {
        // The type is set after the allocation has succeeded, so on E_OUTOFMEMORY the variant is
        // still VT_EMPTY and clearing it frees nothing.
        out->pwszVal = TaskText(property.values.empty() ? std::u16string() : property.values[0]);
        if (out->pwszVal == nullptr) return E_OUTOFMEMORY;
        out->vt = VT_LPWSTR;
        return S_OK;
    }
    // The view borrows the property's strings and the local pointer array, so it must not be
    // cleared. PropVariantCopy makes the deep copy that out keeps after both are gone.
    PROPVARIANT view;
    PropVariantInit(&view);
    std::vector<LPWSTR> pointers;
    for (const std::u16string& value : property.values) pointers.push_back(const_cast<LPWSTR>(value.c_str()));
    view.vt = VT_VECTOR | VT_LPWSTR;
    view.calpwstr.cElems = static_cast<ULONG>(pointers.size());
    view.calpwstr.pElems = pointers.data();
    return PropVariantCopy(out, &view);
}

// A read-only view of one device's properties; writes and commits are refused.
class PropertyStore : public ComObject<IPropertyStore> {
public:
    explicit PropertyStore(std::shared_ptr<const Device> device) : m_device(std::move(device)) {}
    HRESULT GetCount(DWORD* count) override {
        if (count == nullptr) return E_POINTER;
        *count = static_cast<DWORD>(m_device->properties.size());
        return S_OK;
    }
    // Positions follow the order in which SeededDevices added the properties and skip absent ones:
    // the transport addresses are at index 2 for a device with an IP address, but at index 1 for
    // one without. Callers should look at the key, not rely on the index.
    HRESULT GetAt(DWORD index, PROPERTYKEY* key) override {
        if (key == nullptr) return E_POINTER;
        if (index >= m_device->properties.size()) return E_INVALIDARG;
        *key = m_device->properties[index].key;
        return S_OK;
    }
    HRESULT GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override {
        if (value == nullptr) return E_POINTER;
        for (const Property& property : m_device->properties) {
            if (property.key == key) return ValueOf(property, value);
        }
        // An unknown key is not an error: the caller gets S_OK with VT_EMPTY and has to check the
        // type before using the value.
        PropVariantInit(value);
        return S_OK;
    }
    HRESULT SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return E_ACCESSDENIED; }
    HRESULT Commit() override { return E_ACCESSDENIED; }

private:
    const IID& InterfaceId() const override { return IID_IPropertyStore; }
    std::shared_ptr<const Device> m_device;
};

// One found device. It shares the device data, so it stays usable after the collection it came
// from is released.
class FunctionInstance : public ComObject<IFunctionInstance> {
public:
    explicit FunctionInstance(std::shared_ptr<const Device> device) : m_device(std::move(device)) {}
    HRESULT GetID(WCHAR** identity) override {
        if (identity == nullptr) return E_POINTER;
        *identity = TaskText(m_device->id);
        return *identity == nullptr ? E_OUTOFMEMORY : S_OK;
    }
    // The access mode is ignored. Each call makes a new store over the same device.
    HRESULT OpenPropertyStore(DWORD, IPropertyStore** store) override {
        return HandOut<IPropertyStore>(new PropertyStore(m_device), store);
    }

private:
    const IID& InterfaceId() const override { return IID_IFunctionInstance; }
    std::shared_ptr<const Device> m_device;
};

// The result of one Execute: a fixed list that later changes to the spooler store do not alter.
class InstanceCollection : public ComObject<IFunctionInstanceCollection> {
public:
    explicit InstanceCollection(std::vector<std::shared_ptr<const Device>> devices) : m_devices(std::move(devices)) {}
    HRESULT GetCount(DWORD* count) override {
        if (count == nullptr) return E_POINTER;
        *count = static_cast<DWORD>(m_devices.size());
        return S_OK;
    }
    // Makes a new instance on each call, so asking twice for one index gives two objects over the
    // same device. The output is nulled before the range check, so a bad index leaves no stale
    // pointer behind.
    HRESULT Item(DWORD index, IFunctionInstance** instance) override {
        if (instance == nullptr) return E_POINTER;
        *instance = nullptr;
        if (index >= m_devices.size()) return E_INVALIDARG;
        return HandOut<IFunctionInstance>(new FunctionInstance(m_devices[index]), instance);
    }

private:
    const IID& InterfaceId() const override { return IID_IFunctionInstanceCollection; }
    std::vector<std::shared_ptr<const Device>> m_devices;
};

// Reads the devices inside the store's Read callback and returns them as plain data, so nothing in
// the result refers to the connection or the statement.
std::vector<std::shared_ptr<const Device>> SeededDevices() {
    return SpoolStore::Current()->Read([](SqlConnection& db) {
        std::vector<std::shared_ptr<const Device>> devices;
        SqlStatement q(db, "SELECT device_id, ip_address, urls FROM wsd_devices ORDER BY device_id");
        while (q.Step()) {
            auto device = std::make_shared<Device>();
            device->id = TextAt(q, 0);
            device->properties.push_back({kDeviceIdKey, {device->id}, false});
            std::u16string ip = TextAt(q, 1);
            // An empty address adds no property at all, so GetValue answers VT_EMPTY for it rather
            // than an empty vector.
            if (!ip.empty()) device->properties.push_back({kIpAddressKey, {ip}, true});
            std::vector<std::u16string> urls;
            std::u16string list = TextAt(q, 2);
            // Splits the list at '|' and drops empty parts. For "a||b", start 0 finds the bar at 1
            // and keeps "a"; start 2 finds a bar at 2 and keeps nothing; start 3 finds none, so
            // bar becomes the size 4 and "b" is kept. Start is then 5, which ends the loop.
            for (size_t start = 0; start < list.size();) {
                size_t bar = std::min(list.find(u'|', start), list.size());
                if (bar > start) urls.push_back(list.substr(start, bar - start));
                start = bar + 1;
            }
            if (!urls.empty()) device->properties.push_back({kTransportKey, urls, true});
            devices.push_back(device);
        }
        return devices;
    });
}

// A query gathers constraints first and is then executed, as often as wanted. It holds a reference
// on the sink, if there is one, from construction to destruction.
class CollectionQuery : public ComObject<IFunctionInstanceCollectionQuery> {
public:
    CollectionQuery(bool pnp, IFunctionDiscoveryNotification* sink) : m_pnp(pnp), m_sink(sink) {
        if (m_sink != nullptr) m_sink->AddRef();
    }
    HRESULT AddPropertyConstraint(REFPROPERTYKEY key, const PROPVARIANT* value, PropertyConstraint kind) override {
        if (value == nullptr) return E_POINTER;
        // Constraints are limited to non-null strings compared for equality or inequality; others
        // are refused here, so Matches need not handle them.
        if (value->vt != VT_LPWSTR || value->pwszVal == nullptr || (kind != QC_EQUALS && kind != QC_NOTEQUAL)) {
            return E_INVALIDARG;
        }
        // The string is copied, so the caller may clear its variant right after the call.
        m_constraints.push_back({key, value->pwszVal, kind == QC_EQUALS});
        return S_OK;
    }
    HRESULT Execute(IFunctionInstanceCollection** collection) override {
        if (collection == nullptr) return E_POINTER;
        *collection = nullptr;
        std::vector<std::shared_ptr<const Device>> matching;
        // Another category than PnP is a valid query that finds nothing: the caller gets S_OK and
        // an empty collection. For PnP the store is read anew on each Execute.
        if (m_pnp) {
            for (std::shared_ptr<const Device>& device : SeededDevices()) {
                if (Matches(*device)) matching.push_back(device);
            }
        }
        return HandOut<IFunctionInstanceCollection>(new InstanceCollection(std::move(matching)), collection);
    }

private:
    struct Constraint {
        PROPERTYKEY key;
        std::u16string value;
        bool equal;
    };
    ~CollectionQuery() override {
        if (m_sink != nullptr) m_sink->Release();
    }
    // A device has to satisfy every constraint; with none, each device matches. Only scalar
    // properties are compared, so an absent or vector property counts as not equal: it fails
    // QC_EQUALS and passes QC_NOTEQUAL. An address constraint therefore cannot match by equality,
    // since addresses are stored as vectors.
    bool Matches(const Device& device) const {
        for (const Constraint& constraint : m_constraints) {
            bool equal = false;
            for (const Property& property : device.properties) {
                if (property.key == constraint.key && !property.vector && !property.values.empty()) {
                    equal = SameName(property.values[0], constraint.value);
                }
            }
            if (equal != constraint.equal) return false;
        }
        return true;
    }
    const IID& InterfaceId() const override { return IID_IFunctionInstanceCollectionQuery; }
    bool m_pnp;
    IFunctionDiscoveryNotification* m_sink;
    std::vector<Constraint> m_constraints;
};

// The entry object: it keeps no state and just creates queries.
class FunctionDiscovery : public ComObject<IFunctionDiscovery> {
public:
    HRESULT CreateInstanceCollectionQuery(const WCHAR* category, const WCHAR*, BOOL,
                                          IFunctionDiscoveryNotification* sink, FDQUERYCONTEXT* context,
                                          IFunctionInstanceCollectionQuery** query) override {
        if (category == nullptr) return E_INVALIDARG;
        if (context != nullptr) *context = 0;
        // The category alone selects the devices; the subcategory and the subcategory flag are
        // ignored.
        bool pnp = SameName(category, FCTN_CATEGORY_PNP);
        return HandOut<IFunctionInstanceCollectionQuery>(new CollectionQuery(pnp, sink), query);
    }

private:
    const IID& InterfaceId() const override { return IID_IFunctionDiscovery; }
};

}  // namespace

namespace {

IUnknown* NewFunctionDiscovery() { return new FunctionDiscovery(); }

// Registers the class from a static constructor, so that it can be created by its CLSID without an
// explicit set-up call.
struct FunctionDiscoveryInstallation {
    FunctionDiscoveryInstallation() { kqplatform::InstallComClass(CLSID_FunctionDiscovery, &NewFunctionDiscovery); }
};
// This object exists for its constructor's effect. It has to stay below the CLSID's definition,
// because statics of one source file are initialised in order.
FunctionDiscoveryInstallation g_functionDiscoveryInstallation;

}  // namespace
