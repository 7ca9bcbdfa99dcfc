#include "deviceinterface/ContextBasedRestrictions.h"
#include <cstring>
#include <string>
#include "datamodel/attributes/FeatureId.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/DownloadThreadScope.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
const DataModelIds::tagFeatureEnum kRestrictionsFeature = FeatureIds::kContextBasedRestrictions;
}

ContextBasedRestrictions::ContextBasedRestrictions()
    : ThreadedBidi(DataModelIds::EVENT_ANY, DATA_MODEL_NEVER_WAITED_FOR, CZString(u"ZContextBasedRestrictions"), 1, -1),
      m_bRetrievedFromDevice(false),
      m_restrictionsKeyword(FeatureId(kRestrictionsFeature).GetUniqueName().GetAsMultiByte()) {}

ContextBasedRestrictions::~ContextBasedRestrictions() { ShutDownThreads(); }

bool ContextBasedRestrictions::IsSupportedBy(const ProductData& product) {
    const CZString support = product.GetInfo(CZString(u"CBR_SUPPORT"));
    if (!support.IsEmpty() && Number(support).GetDoubleValue() >= 0.9) return true;
    return product.GetControllerFamily() == ProductData::kFamilyQuenta && product.GetPlatformVersion() >= 3.7;
}

bool ContextBasedRestrictions::ProceedWithBidi() { return IsSupportedBy(GetProductData()); }

CZString ContextBasedRestrictions::EncodeQueryValue(const CZString& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string utf8;
    const WCHAR* text = value.c_str();
    const int length = value.GetLength();
    for (int i = 0; i < length; ++i) {
        unsigned code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;  // a lone surrogate
        }
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (code >> 18));
            utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    std::string out;
    for (unsigned char c : utf8) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return CZString(out.c_str());
}

CZString ContextBasedRestrictions::BuildRequestPath(const ProductData& product, const CZString& userName) {
    const CZString user = EncodeQueryValue(userName);
    CZString bds = product.GetInfo(CZString(u"ZBDS_SUPPORT"));
    bds.TrimLeft(u" \t");
    bds.TrimRight(u" \t");
    CZString path;
    if (bds.IsEmpty()) {
        path.Format(u"device.xml?&cbr=1&username=%s", user.c_str());
    } else {
        path.Format(
            u"get-context-based-restrictions?attributes-charset=utf-8&attributes-natural-language=en-us"
            u"&requesting-user-name=%s&user-name=%s",
            user.c_str(), user.c_str());
    }
    return path;
}

bool ContextBasedRestrictions::AreCbrsRetrievedFromDevice() const {
    return m_bRetrievedFromDevice && !m_deviceDocument.empty();
}

bool ContextBasedRestrictions::GetCBRs(ByteBuffer& bytes) {
    ZLR_OWN_RESOURCE(m_resultLock);
    bytes = AreCbrsRetrievedFromDevice() ? m_deviceDocument : m_cachedDocument;
    return !bytes.empty();
}

bool ContextBasedRestrictions::ProvideCacheDataBytes(ByteBuffer& bytes) {
    ZLR_OWN_RESOURCE(m_resultLock);
    bytes = m_deviceDocument;
    return true;
}

bool ContextBasedRestrictions::UnpackCachedDataBytes(const ByteBuffer& bytes) {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_cachedDocument = bytes;
    return true;
}

HANDLE ContextBasedRestrictions::RunDownloadThread() { return StartThread(&ContextBasedRestrictions::DownloadThread); }

DWORD ContextBasedRestrictions::DownloadThread(LPVOID parameter) {
    ContextBasedRestrictions& self = *static_cast<ContextBasedRestrictions*>(parameter);
    return RunDownloadScope(self.GetThreadToken(), ECIE_THREAD_LOAD_CBRS_FROM_DEVICE, u"LoadCBRsFromDevice",
                            [&] { self.LoadCBRsFromDevice(); });
}

void ContextBasedRestrictions::LoadCBRsFromDevice() {
    m_bRetrievedFromDevice = false;
    if (GetPortName().IsEmpty()) return;
    const LONG fallback = GetProductData().GetControllerFamily() == ProductData::kFamilyQuenta ? 0 : 3;
    const LONG preferred =
        User(CZString(u"PrinterDriver"))
            .GetUserDataLongFromRegistry(CZString(u"ZCBRRetrievalProtocols"), GetPortName(), fallback, false);
    // HTTP (0) is the only protocol: the preferred one first, then the
    // others from 0 to 1, so HTTP runs exactly once.
    if (preferred == 0) LoadZCBRViaHTTP();
    for (LONG protocol = 0; protocol <= 1; ++protocol) {
        if (protocol == preferred) continue;
        if (protocol == 0) LoadZCBRViaHTTP();
    }
}

bool ContextBasedRestrictions::LoadZCBRViaHTTP() {
    const CZString path = BuildRequestPath(GetProductData(), User::GetUserNameW());
    ByteBuffer body;
    if (!ComsDelayLoad::DownloadHttpContent(GetStopEvent(), kHttpTimeoutMilliseconds, GetPortName(), path, body, true,
                                            nullptr, nullptr) ||
        body.empty()) {
        return false;
    }
    const std::string text(body.begin(), body.end());
    if (m_restrictionsKeyword.empty() || text.find(m_restrictionsKeyword.data()) == std::string::npos) return false;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_deviceDocument = body;
        m_bRetrievedFromDevice = true;
    }
    SetSuccess(true);
    return true;
}
