#include "deviceinterface/DeviceStatusZBDS.h"
#include <exception>
#include <string>
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/ContextBasedRestrictions.h"
#include "deviceinterface/DeviceDocument.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

const WCHAR kRequestFormat[] =
    u"get-printer-attributes?attributes-charset=utf-8&attributes-natural-language=%s&document-format="
    u"application%%2Foctet-stream&job-originating-user-name=%s&job-originating-user-domain=%s&requested-"
    u"attributes=%s";
const WCHAR kStatusAttributes[] = u"input-trays-col,colorant-housing-col,alert-status-col";
const WCHAR kDirectoryAttributes[] = u"ldap-col";

// The text with its first creation-time element cut out (whole when a marker is missing).
std::string WithoutCreationTime(const ByteBuffer& bytes) {
    std::string text(bytes.begin(), bytes.end());
    const std::string open = "<date-time-at-creation syntax";
    const std::string close = "</date-time-at-creation>";
    const size_t start = text.find(open);
    if (start == std::string::npos) return text;
    const size_t end = text.find(close, start);
    if (end == std::string::npos) return text;
    text.erase(start, end + close.size() - start);
    return text;
}

}  // namespace

DeviceStatusZBDS::DeviceStatusZBDS(void* printer, ULONGLONG queryFlags) : DeviceStatus(queryFlags) {
    if (printer != nullptr) {
        TextResourceLoader::Initialize(static_cast<HANDLE>(printer), false);
    } else {
        TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
    }
    m_language = TextResourceLoader::GetCurrentLanguage();
}

DeviceStatusZBDS::~DeviceStatusZBDS() { ShutDownThreads(); }

CZString DeviceStatusZBDS::BuildRequestPath(const CZString& requestedAttributes) const {
    CZString user, domain;
    User::GetCurrentUserName(user);
    User::GetCurrentUsersDomain(domain);
    CZString path;
    path.Format(kRequestFormat, ContextBasedRestrictions::EncodeQueryValue(m_language).c_str(),
                ContextBasedRestrictions::EncodeQueryValue(user).c_str(),
                ContextBasedRestrictions::EncodeQueryValue(domain).c_str(), requestedAttributes.c_str());
    return path;
}

bool DeviceStatusZBDS::IsElementsResponse(const ByteBuffer& body) {
    return DeviceDocument::Contains(body, "<GetPrinterElementsResponse");
}

bool DeviceStatusZBDS::IsSameStatus(const ByteBuffer& held, const ByteBuffer& reply) {
    return held.size() == reply.size() && WithoutCreationTime(held) == WithoutCreationTime(reply);
}

bool DeviceStatusZBDS::Update() {
    try {
        ByteBuffer body;
        if (!ComsDelayLoad::DownloadHttpContent(GetStopEvent(), 0, GetPortName(),
                                                BuildRequestPath(CZString(kStatusAttributes)), body, true, nullptr,
                                                nullptr)) {
            return false;
        }
        if (body.empty() || !IsElementsResponse(body)) return false;
        if (!IsSameStatus(GetStatusDocument(), body)) StoreStatusDocument(body);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool DeviceStatusZBDS::ParseLDAPServerAnswer(const ByteBuffer& body, _LDAPServerData& data) {
    if (body.empty() || !IsElementsResponse(body)) return false;
    try {
        DeviceDocument::Parsed document(body);
        std::unique_ptr<XmlDomNode> root = document.Root();
        if (!root) return false;
        _LDAPServerData read = data;
        const struct {
            const WCHAR* name;
            CZString* text;
            INT32* number;
        } fields[] = {
            {u"ldap-backup-host", &read.backupHost, nullptr},
            {u"ldap-backup-ipv4", &read.backupAddress, nullptr},
            {u"ldap-backup-port", nullptr, &read.backupPort},
            {u"ldap-email-address", &read.emailAttribute, nullptr},
            {u"ldap-fax-number", &read.faxNumberAttribute, nullptr},
            {u"ldap-primary-host", &read.primaryHost, nullptr},
            {u"ldap-primary-ipv4", &read.primaryAddress, nullptr},
            {u"ldap-primary-port", nullptr, &read.primaryPort},
            {u"ldap-search-root", &read.searchRoot, nullptr},
        };
        for (const auto& field : fields) {
            std::unique_ptr<XmlDomNode> element = root->FindNamedChildElementNodeRecursive(CZString(field.name), 0);
            if (!element || !*element) continue;
            const CZString text = element->GetTextValue();
            if (field.text != nullptr) *field.text = text;
            else *field.number = Number(text).GetIntValue(0.499999);
        }
        data = read;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool DeviceStatusZBDS::GetLDAPServerData() {
    if (GetPortName().IsEmpty()) return false;
    if (IsDirectoryDataRead()) return true;
    try {
        ByteBuffer body;
        if (!ComsDelayLoad::DownloadHttpContent(GetStopEvent(), 0, GetPortName(),
                                                BuildRequestPath(CZString(kDirectoryAttributes)), body, true,
                                                nullptr, nullptr)) {
            return false;
        }
        _LDAPServerData data = GetLDAPServerRecord();
        if (!ParseLDAPServerAnswer(body, data)) return false;
        StoreLDAPServerData(data);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
