#include "datamodel/datamodeldll/settings/SecretSettingsProtection.h"

#include <algorithm>
#include <cstring>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/settings/TranslationKinds.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/encoding/DataEncrypter.h"

namespace {

enum class SecretKind { kString, kOption, kBytes };
struct Secret {
    LONG feature;
    SecretKind kind;
    // A feature made at run time is stored by its keyword.
    const char16_t* runTimeKeyword;
};
const Secret kSecrets[] = {
    {905, SecretKind::kString, nullptr},   // ldap-server-password
    {464, SecretKind::kOption, nullptr},   // zdrv-saved-job-key
    {605, SecretKind::kString, nullptr},   // zdrv-job-billing-id-passcode
    {260, SecretKind::kString, nullptr},   // zdrv-device-bidi-snmp-write-community-name
    {640, SecretKind::kBytes, nullptr},    // save-password, a stored job's passcode
    {2156, SecretKind::kBytes, u"zdrv-priv-print-with-passcode"},
};

// Leads every sealed value, so it is never taken for a value of its own.
const unsigned char kMarker[] = {'K', 'Q', 'S', 'S', 1};

const Secret* SecretOf(const AttributeBytesId& id) {
    if (id.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_NEWFEATURE) {
        const CZString name = static_cast<const AttributeBytesNewFeatureId&>(id).GetNewFeatureId();
        for (const Secret& secret : kSecrets)
            if (secret.runTimeKeyword != nullptr && name.Compare(secret.runTimeKeyword) == 0) return &secret;
        return nullptr;
    }
    if (id.GetAttributeBytesIdType() != AttributeBytesId::ABIDE_FEATURE) return nullptr;
    const LONG number = static_cast<const AttributeBytesFeatureId&>(id).GetFeatureId();
    for (const Secret& secret : kSecrets)
        if (secret.feature == number) return &secret;
    return nullptr;
}

// Clear bytes of a secret are overwritten before they are freed.
struct Wiped {
    ByteBuffer bytes;
    ~Wiped() {
        volatile unsigned char* cursor = bytes.data();
        for (size_t i = 0; i < bytes.size(); ++i) cursor[i] = 0;
    }
};

// The sealed bytes behind the marker; false for any other value.
bool SealedBytes(const AttributeBytesValue& value, ByteBuffer& sealed) {
    if (value.GetAttributeBytesValueType() != AttributeBytesValue::ABVTE_DATABLOB) return false;
    ByteBuffer bytes;
    static_cast<const AttributeBytesDataBlobValue&>(value).GetValue(bytes);
    if (bytes.size() < sizeof(kMarker) || std::memcmp(bytes.data(), kMarker, sizeof(kMarker)) != 0) return false;
    sealed.assign(bytes.begin() + sizeof(kMarker), bytes.end());
    return true;
}

void SetUnspecified(AttributeBytes& entry, const Secret& secret) {
    switch (secret.kind) {
        case SecretKind::kOption:
            entry.SetAttributeBytesValue(
                AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VALUE_ANY), false));
            break;
        case SecretKind::kBytes:
            entry.SetAttributeBytesValue(AttributeBytesDataBlobValue(ByteBuffer(), false));
            break;
        case SecretKind::kString:
            entry.SetAttributeBytesValue(AttributeBytesStringValue(CZString(), false));
            break;
    }
}

void CheckDepth(unsigned depth) {
    if (depth >= TranslationKinds::kMaxAttributeBytesListDepth) {
        ZLR_THROW(ExceptionMissingOrBadAttributeBytesFormat, u"the attribute bytes nest lists deeper than %u",
                  static_cast<unsigned>(TranslationKinds::kMaxAttributeBytesListDepth));
    }
}

AttributeBytesRawList Walk(const AttributeBytesList& list, unsigned depth,
                           void (*leaf)(AttributeBytes&, const Secret&, int), int scope) {
    AttributeBytesRawList out;
    for (std::unique_ptr<AttributeBytesListIterator> it = list.GetIterator(); list.IsValid(*it);) {
        AttributeBytes entry = list.GetNextAttributeBytes(*it);
        const AttributeBytesValue& value = entry.GetAttributeBytesValue();
        if (value.IsList()) {
            CheckDepth(depth);
            const AttributeBytesListValue& nested = value.GetListValue();
            AttributeBytesRawList children;
            nested.GetValue(children);
            AttributeBytesListValue walked(nested.GetKindOfList(), Walk(children, depth + 1, leaf, scope));
            walked.SetIsSpecified(nested.IsSpecified());
            entry.SetAttributeBytesValue(walked);
        } else if (const Secret* secret = SecretOf(entry.GetAttributeBytesId())) {
            leaf(entry, *secret, scope);
        }
        out.AddAttributeBytes(entry);
    }
    return out;
}

void Seal(AttributeBytes& entry, const Secret& secret, int scope) {
    ByteBuffer already;
    if (SealedBytes(entry.GetAttributeBytesValue(), already)) return;
    const bool specified = entry.GetAttributeBytesValue().IsSpecified();
    Wiped clear{entry.GetAttributeBytesState()};
    try {
        ByteBuffer blob = scope == SecretSettingsProtection::SECRET_SCOPE_MACHINE
                              ? DataEncrypter::EncryptBytesForMachine(clear.bytes)
                              : DataEncrypter::EncryptBytes(clear.bytes);
        ByteBuffer sealed;
        sealed.appendLpbyte(kMarker, sizeof(kMarker));
        sealed.append(blob);
        entry.SetAttributeBytesValue(AttributeBytesDataBlobValue(sealed, specified));
    } catch (const ZelorException&) {
        SetUnspecified(entry, secret);
    }
}

void Open(AttributeBytes& entry, const Secret& secret, int) {
    ByteBuffer sealed;
    if (!SealedBytes(entry.GetAttributeBytesValue(), sealed)) return;
    try {
        Wiped clear{DataEncrypter::DecryptBytes(sealed)};
        AttributeBytes inner(clear.bytes);
        // The blob must be this feature's own, holding a plain value.
        if (SecretOf(inner.GetAttributeBytesId()) == &secret && !inner.GetAttributeBytesValue().IsList()) {
            entry.SetAttributeBytesValue(inner.GetAttributeBytesValue());
            return;
        }
    } catch (const ZelorException&) {
    }
    SetUnspecified(entry, secret);
}

}  // namespace

bool SecretSettingsProtection::IsSecretFeature(LONG featureNumber) {
    return std::any_of(std::begin(kSecrets), std::end(kSecrets),
                       [featureNumber](const Secret& secret) { return secret.feature == featureNumber; });
}

AttributeBytesRawList SecretSettingsProtection::Protect(const AttributeBytesList& list, SecretScopeEnum scope) {
    return Walk(list, 0, &Seal, scope);
}

AttributeBytesRawList SecretSettingsProtection::Reveal(const AttributeBytesList& list) {
    return Walk(list, 0, &Open, 0);
}
