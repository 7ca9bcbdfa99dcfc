/*
 * Checks that Protect seals the secret values in a raw settings list and that Reveal gives them
 * back only to an identity that may read them. Each test sets a process identity, seals a list for
 * the user or the machine scope, and then reveals it under the same or another identity. Results
 * are judged in two ways: by searching the raw bytes for the clear secret, and by walking the
 * entries to see whether a secret came back unspecified. The identity outlives a single call, so
 * the fixture reverts it after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include "datamodel/datamodeldll/settings/SecretSettingsProtection.h"
#include "platform/security/WinSecurity.h"
#include "utilities/attributebytes/AttributeBytesValue.h"

namespace secret_settings_protection_test {

namespace {

// The same text fills all three secrets of SecretList, so one search of the bytes covers them all.
const CZString kPassword(u"s3cr3t-pa55");

// A list with a password at the top and a passcode inside a collection, and
// a plain setting beside them.
AttributeBytesRawList SecretList() {
    // The nested list is filled first, because it is handed over whole when the value of feature 2
    // is built from it.
    AttributeBytesRawList nested;
    nested.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(605), AttributeBytesStringValue(kPassword)));
    AttributeBytesRawList list;
    list.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(905), AttributeBytesStringValue(kPassword)));
    list.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(43), AttributeBytesIntegerValue(2)));
    // Here the secret is a new value id inside an option, not a string value, so sealing has to
    // look into options too.
    list.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(464),
                                          AttributeBytesOptionValue(AttributeBytesNewValueId(kPassword))));
    list.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(2), AttributeBytesListValue(1, nested)));
    return list;
}

// Turns the text into bytes through the buffer's own append and looks for that run at any offset.
// An empty text would be found in any buffer that is not empty, so the helper is useful only with
// real text.
bool HoldsText(const ByteBuffer& bytes, const CZString& text) {
    ByteBuffer utf16;
    utf16.append(text);
    return std::search(bytes.begin(), bytes.end(), utf16.begin(), utf16.end()) != bytes.end();
}

// The values of 905, 605 (nested) and 464 as the list holds them.
struct Seen {
    // The flags start as false, so a password that is absent or still sealed in a blob looks the
    // same as one that is unspecified. Tests that need to tell these apart must check the value
    // type themselves.
    bool passwordSpecified = false, passcodeSpecified = false, keySpecified = false;
    CZString password, passcode, key;
};

// Walks the top level of a list shaped like SecretList and copies out what it finds. Types are
// checked before the value casts, since a secret may be held in another type than expected.
Seen Look(const AttributeBytesRawList& list) {
    Seen seen;
    // The loop header has no step because GetNextAttributeBytes moves the iterator on. Leaving out
    // that call would make the loop endless.
    for (auto it = list.GetIterator(); list.IsValid(*it);) {
        AttributeBytes entry = list.GetNextAttributeBytes(*it);
        // The cast takes each top-level id to be a feature id. That holds for SecretList, but not
        // for a list with entries stored by keyword.
        const LONG feature = static_cast<const AttributeBytesFeatureId&>(entry.GetAttributeBytesId()).GetFeatureId();
        const AttributeBytesValue& value = entry.GetAttributeBytesValue();
        if (feature == 905 && value.GetAttributeBytesValueType() == AttributeBytesValue::ABVTE_STRING) {
            seen.password = static_cast<const AttributeBytesStringValue&>(value).GetValue();
            seen.passwordSpecified = value.IsSpecified();
        }
        if (feature == 464 && value.GetAttributeBytesValueType() == AttributeBytesValue::ABVTE_OPTION) {
            const AttributeBytesId& id = static_cast<const AttributeBytesOptionValue&>(value).GetValue();
            // The text is read only from a new value id, while the flag below is taken for any
            // option. An unspecified option with another kind of id is thus still reported.
            if (id.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_NEWVALUE)
                seen.key = static_cast<const AttributeBytesNewValueId&>(id).GetNewValueId();
            seen.keySpecified = value.IsSpecified();
        }
        if (feature == 2) {
            AttributeBytesRawList nested;
            value.GetListValue().GetValue(nested);
            // Reads just the first entry of the collection, which is enough as SecretList puts one
            // entry there.
            AttributeBytes inner = nested.GetNextAttributeBytes(*nested.GetIterator());
            const AttributeBytesValue& innerValue = inner.GetAttributeBytesValue();
            if (innerValue.GetAttributeBytesValueType() == AttributeBytesValue::ABVTE_STRING)
                seen.passcode = static_cast<const AttributeBytesStringValue&>(innerValue).GetValue();
            // Taken whatever the type of the inner value, unlike the password flag, which is set
            // only for a string.
            seen.passcodeSpecified = innerValue.IsSpecified();
        }
    }
    return seen;
}

class SecretSettingsProtectionTest : public ::testing::Test {
protected:
    // GoogleTest runs this even when an ASSERT has ended the test early, so the identity does not
    // carry over into the next test.
    void TearDown() override { RevertToSelf(); }
};

// Seals as alice, reveals as alice and then as bob. The user scope ties the secrets to the account
// that sealed them, so the same sealed list gives two different results.
TEST_F(SecretSettingsProtectionTest, StoredBytesHoldNoSecretAndTheOwnerReadsThemBack) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    const AttributeBytesRawList clear = SecretList();
    // Proves that the search finds the secret before sealing. Without this, the check on the
    // sealed bytes could pass merely because the search never matches.
    ASSERT_TRUE(HoldsText(clear.GetAttributeBytesRawListState(), kPassword));
    const AttributeBytesRawList sealed = SecretSettingsProtection::Protect(clear, SecretSettingsProtection::SECRET_SCOPE_USER);
    EXPECT_FALSE(HoldsText(sealed.GetAttributeBytesRawListState(), kPassword));
    EXPECT_EQ(sealed, SecretSettingsProtection::Protect(sealed, SecretSettingsProtection::SECRET_SCOPE_USER))
        << "sealed values are not sealed twice";

    // The list is rebuilt from its raw bytes first, so the check covers what a store would hand
    // back and not just the object in memory.
    const AttributeBytesRawList back = SecretSettingsProtection::Reveal(AttributeBytesRawList(sealed.GetAttributeBytesRawListState()));
    EXPECT_EQ(clear, back);
    EXPECT_EQ(clear, SecretSettingsProtection::Reveal(clear)) << "values of older builds pass through";

    // Another user reads the secrets as unspecified, the rest as stored.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"bob", nullptr, FALSE));
    const Seen other = Look(SecretSettingsProtection::Reveal(sealed));
    EXPECT_FALSE(other.passwordSpecified);
    EXPECT_FALSE(other.passcodeSpecified);
    EXPECT_FALSE(other.keySpecified);
    EXPECT_TRUE(other.password.IsEmpty());
    EXPECT_TRUE(other.key.IsEmpty());
}

// The machine scope is not bound to one account: what admin seals, SYSTEM can read. Both
// identities are set with TRUE as the last argument; alice is set with FALSE and can neither read
// nor seal in this scope.
TEST_F(SecretSettingsProtectionTest, MachineStoresAreForAdministratorsAndTheSpooler) {
    const AttributeBytesRawList clear = SecretList();
    ASSERT_TRUE(PlatformSetProcessIdentity(u"admin", nullptr, TRUE));
    const AttributeBytesRawList sealed = SecretSettingsProtection::Protect(clear, SecretSettingsProtection::SECRET_SCOPE_MACHINE);
    EXPECT_FALSE(HoldsText(sealed.GetAttributeBytesRawListState(), kPassword));
    ASSERT_TRUE(PlatformSetProcessIdentity(u"SYSTEM", nullptr, TRUE));
    EXPECT_EQ(clear, SecretSettingsProtection::Reveal(sealed));
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    EXPECT_FALSE(Look(SecretSettingsProtection::Reveal(sealed)).passwordSpecified);
    // A user without the machine key never writes the secret in the clear.
    const AttributeBytesRawList refused = SecretSettingsProtection::Protect(clear, SecretSettingsProtection::SECRET_SCOPE_MACHINE);
    // Protect does not fail for a user who cannot seal. It returns a list whose secrets are
    // unspecified, so storing that list loses them instead of exposing them.
    EXPECT_FALSE(HoldsText(refused.GetAttributeBytesRawListState(), kPassword));
    const Seen seen = Look(refused);
    EXPECT_FALSE(seen.passwordSpecified);
    EXPECT_FALSE(seen.keySpecified);
}

// Takes one good blob and presents it in three wrong ways. Reveal must neither throw nor pass the
// blob on, but give an unspecified value in its place.
TEST_F(SecretSettingsProtectionTest, ForgedAndDamagedBlobsReadAsUnspecified) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    AttributeBytesRawList one;
    one.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(905), AttributeBytesStringValue(kPassword)));
    const AttributeBytesRawList sealed = SecretSettingsProtection::Protect(one, SecretSettingsProtection::SECRET_SCOPE_USER);
    ByteBuffer blob;
    // The cast relies on a sealed secret being held as a data blob. The entry is a temporary that
    // ends with this statement, so its bytes are copied into blob here.
    static_cast<const AttributeBytesDataBlobValue&>(sealed.GetNextAttributeBytes(*sealed.GetIterator()).GetAttributeBytesValue())
        .GetValue(blob);
    ByteBuffer damaged = blob;
    // Flips a single bit in the middle and keeps the length, so the damage can be noticed only by
    // checking the content.
    damaged[damaged.size() / 2] ^= 1;
    // The feature is the one the bytes are filed under. The second case puts an undamaged blob
    // made for 905 under 605, which shows that a blob is valid only for the secret it was made
    // for.
    struct Case {
        const char* what;
        LONG feature;
        ByteBuffer bytes;
    };
    const Case cases[] = {
        {"damaged", 905, damaged},
        {"another secret's blob", 605, blob},
        {"marker only", 905, ByteBuffer(blob.begin(), blob.begin() + 5)},
    };
    for (const Case& c : cases) {
        AttributeBytesRawList forged;
        forged.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(c.feature), AttributeBytesDataBlobValue(c.bytes)));
        AttributeBytes entry = SecretSettingsProtection::Reveal(forged).GetNextAttributeBytes(*forged.GetIterator());
        // The value comes back in the type the secret has in the clear, a string, not as the blob
        // it was stored in. Code that reads the setting then meets an unspecified string.
        EXPECT_EQ(AttributeBytesValue::ABVTE_STRING, entry.GetAttributeBytesValue().GetAttributeBytesValueType()) << c.what;
        EXPECT_FALSE(entry.GetAttributeBytesValue().IsSpecified()) << c.what;
    }
}

// Covers secrets held as raw bytes and not as text, in two places: inside an item of a list, and
// under an id given by keyword where no feature number is present.
TEST_F(SecretSettingsProtectionTest, StoredJobPasscodesAreSealedInListItemsAndByTheirRunTimeName) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    ByteBuffer passcode;
    // The length of 4 leaves out the terminating zero of the literal.
    passcode.appendLpbyte(reinterpret_cast<const unsigned char*>("4321"), 4);
    // "job-print-with-saved-jobs": an item holding "save-job-id" and
    // "save-password"; "zdrv-priv-print-with-passcode" by its keyword.
    AttributeBytesRawList item;
    item.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(735), AttributeBytesIntegerValue(17)));
    item.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(640), AttributeBytesDataBlobValue(passcode)));
    AttributeBytesRawList jobs;
    // Puts the passcode two levels down: feature 636 holds item 0, which holds feature 640.
    // Sealing has to descend through list items as well as through collections.
    jobs.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesListValue(1, item)));
    AttributeBytesRawList clear;
    clear.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(636), AttributeBytesListValue(2, jobs)));
    clear.AddAttributeBytes(AttributeBytes(AttributeBytesNewFeatureId(CZString(u"zdrv-priv-print-with-passcode")),
                                           AttributeBytesDataBlobValue(passcode)));
    const auto holds = [&](const AttributeBytesRawList& list) {
        // Kept in one local so that both ends of the search come from the same buffer.
        const ByteBuffer bytes = list.GetAttributeBytesRawListState();
        return std::search(bytes.begin(), bytes.end(), passcode.begin(), passcode.end()) != bytes.end();
    };
    ASSERT_TRUE(holds(clear));
    const AttributeBytesRawList sealed = SecretSettingsProtection::Protect(clear, SecretSettingsProtection::SECRET_SCOPE_USER);
    EXPECT_FALSE(holds(sealed));
    EXPECT_EQ(clear, SecretSettingsProtection::Reveal(AttributeBytesRawList(sealed.GetAttributeBytesRawListState())));
    // Another user gets neither passcode, as unspecified bytes.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"bob", nullptr, FALSE));
    const AttributeBytesRawList other = SecretSettingsProtection::Reveal(sealed);
    EXPECT_FALSE(holds(other));
    auto it = other.GetIterator();
    // Steps over the entry for 636, so that the next read yields the passcode stored by keyword.
    other.GetNextAttributeBytes(*it);
    const AttributeBytes named = other.GetNextAttributeBytes(*it);
    // This secret is a data blob in the clear, so it stays one when it cannot be read, where a
    // password turns into an unspecified string.
    EXPECT_EQ(AttributeBytesValue::ABVTE_DATABLOB, named.GetAttributeBytesValue().GetAttributeBytesValueType());
    EXPECT_FALSE(named.GetAttributeBytesValue().IsSpecified());
}

}  // namespace

}  // namespace secret_settings_protection_test
