/*
 * Collects the facts that identify who wrote a set of settings (driver version, creators, printer
 * model, user and job details) and prints them as text. The members come from live Settings or
 * from a stored attribute list. Overloaded read helpers hide that difference, so ReadStoredMembers
 * is written once for both sources, and the Settings constructor then adds members that the stored
 * form does not fill. Absent numbers, flags and times are empty optionals, which the getters
 * report through their present argument and the display text shows as unspecified. A static table
 * answers separately which features belong to such a stamp for a given kind.
 */
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SettingId.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"

namespace {

// Bits of the kinds 1 to 6 a feature's stamp belongs to.
constexpr unsigned Kinds(std::initializer_list<int> kinds) {
    // Kind n uses bit n, so bit 0 stays clear: Kinds({1, 4, 5}) is 2 + 16 + 32 = 50.
    unsigned bits = 0;
    for (int kind : kinds) bits |= 1u << kind;
    return bits;
}
// A marker rather than a plain mask: IsDriverVersionAttributeFeature compares against it before
// looking at the kind, so such a row also matches kinds outside 1 to 6.
constexpr unsigned kEveryKind = ~0u;

// One table row. The lookup is a binary search, so a new row must go in at its place in feature
// order.
struct StampFeature {
    int feature;
    unsigned kinds;
};

// Sorted by feature number.
const StampFeature kStampFeatures[] = {
    {82, Kinds({1, 4, 5})},     {231, Kinds({1, 2, 6})},    {236, Kinds({1, 5})},       {250, Kinds({1, 2, 6})},
    {253, Kinds({1, 2, 6})},    {278, Kinds({1, 2, 4, 5})}, {285, Kinds({1, 2, 6})},    {542, Kinds({1, 2, 6})},
    {543, Kinds({1, 2, 6})},    {544, Kinds({1, 2, 6})},    {594, Kinds({1, 2, 6})},    {595, Kinds({1, 2, 6})},
    {596, Kinds({1, 2, 6})},    {607, Kinds({1, 2, 6})},    {610, Kinds({1, 4})},       {611, Kinds({1, 4})},
    {612, Kinds({1, 4})},       {613, Kinds({1, 4})},       {620, Kinds({1, 2, 4, 5})}, {621, Kinds({1, 2, 4, 5})},
    {622, Kinds({1, 2, 4, 5})}, {623, kEveryKind},          {624, kEveryKind},          {628, Kinds({1, 2, 3, 6})},
    {629, Kinds({1, 2, 3, 6})}, {635, Kinds({1, 5})},       {638, Kinds({1, 5})},       {639, Kinds({1, 5})},
    {650, Kinds({1, 2, 6})},    {654, Kinds({1, 4, 5})},    {655, Kinds({1, 4, 5})},    {656, Kinds({1, 4, 5})},
    {657, Kinds({1, 4, 5})},    {765, Kinds({1, 2, 4, 5})}, {836, Kinds({1, 4, 5})},    {839, Kinds({1, 5})},
    {861, Kinds({1, 5})},       {862, Kinds({1, 5})},       {863, Kinds({1, 5})},       {864, Kinds({1, 5})},
    {911, Kinds({1, 2, 3, 6})}, {912, Kinds({1, 2, 3, 6})}, {913, Kinds({1, 2, 3, 6})}, {914, Kinds({1, 2, 3, 6})},
    {916, Kinds({1, 4})},
};

}  // namespace

// Feature 610 has kinds 1 and 4: asking for kind 4 tests bit 16 and gives true, while kind 2 tests
// bit 4 and gives false.
bool DriverVersionAttributes::IsDriverVersionAttributeFeature(const SettingId& id, int kind) {
    if (id.GetAttributeIdType() != AttributeId::AIDE_FEATURE) return false;
    const int feature = id.GetFeatureEnum();
    const StampFeature* end = std::end(kStampFeatures);
    const StampFeature* found =
        std::lower_bound(std::begin(kStampFeatures), end, feature,
                         [](const StampFeature& row, int number) { return row.feature < number; });
    // The search stops at the first row not below the number, which need not be a match: 240 stops
    // at the row for 250 and is rejected here.
    if (found == end || found->feature != feature) return false;
    if (found->kinds == kEveryKind) return true;
    // The range check must come before the shift, because shifting by a negative or too large kind
    // is undefined.
    return kind >= 1 && kind <= 6 && (found->kinds & (1u << kind)) != 0;
}

// The first id on the path that is not a list item decides the answer. Anything below a stamp
// feature therefore counts as part of it, and a stamp feature deeper in another path does not.
bool DriverVersionAttributes::IsDriverVersionAttributeFeatureOrChildOfOne(const SettingIdWithContext& path,
                                                                          int kind) {
    for (SettingIdWithContextIterator it = path.GetIterator(); it.MoreAttributeIds();) {
        const AttributeId& id = it.GetNext();
        if (id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM) continue;
        const SettingId* setting = dynamic_cast<const SettingId*>(&id);
        return setting != nullptr && IsDriverVersionAttributeFeature(*setting, kind);
    }
    return false;  // the job
}

namespace {

using namespace DataModelIds;

// Stands for a missing option value in the stamp. OptionText recognises the same VALUE_ANY when it
// prints.
const ValueId kUnspecified(VALUE_ANY);
const WCHAR kUnspecifiedText[] = u"<Unspecified>";

// The path of a feature directly under the job, where most of the stamp is stored.
FeatureIdWithContext JobLevel(int feature) {
    FeatureIdWithContext path;
    path.PushSetting(FeatureId(static_cast<tagFeatureEnum>(feature)));
    return path;
}

// The path of a feature inside feature 610, used for the user name, the user domain and the two
// application lists.
FeatureIdWithContext InContext(int feature) {
    FeatureIdWithContext path = JobLevel(610);  // "context"
    path.PushSetting(FeatureId(static_cast<tagFeatureEnum>(feature)));
    return path;
}

// Only a specified value (status 1) is taken.
ValueId ReadOption(const Settings& settings, int feature) {
    ValueId value;
    return settings.GetOptionValue(JobLevel(feature), value) == 1 ? value : kUnspecified;
}

// Settings need no special handling for creator names. This overload exists so that
// ReadStoredMembers can make the same call for both sources.
ValueId ReadCreatorName(const Settings& settings, int feature) { return ReadOption(settings, feature); }

// Every status but 1 gives an empty string, so later code cannot tell a missing text from an empty
// one.
CZString ReadString(const Settings& settings, const FeatureIdWithContext& path) {
    CZString text;
    return settings.GetStringValue(path, text) == 1 ? text : CZString();
}

CZString ReadString(const Settings& settings, int feature) { return ReadString(settings, JobLevel(feature)); }

// An empty optional keeps a missing number distinct from a stored 0.
std::optional<LONG> ReadInteger(const Settings& settings, int feature) {
    int value = 0;
    if (settings.GetIntegerValue(JobLevel(feature), value) == 1) return LONG(value);
    return std::nullopt;
}

std::optional<bool> ReadFlag(const Settings& settings, int feature) {
    bool value = false;
    if (settings.GetBooleanValue(JobLevel(feature), value) == 1) return value;
    return std::nullopt;
}

// The overloads from here on read the stored list. It is addressed by feature number alone,
// without a path.
ValueId ReadOption(const AttributeBytesIndexedList& list, int feature) {
    return ValueId(static_cast<tagValueEnum>(list.GetOptionValue(AttributeBytesFeatureId(feature))));
}

// A value named by a keyword this driver does not know reads as the first
// value number made at run time.
ValueId ReadCreatorName(const AttributeBytesIndexedList& list, int feature) {
    // The call requires a keyword argument; the text is dropped, and just the value number is
    // kept.
    CZString keyword;
    return ValueId(static_cast<tagValueEnum>(list.GetOptionValueOrNewId(AttributeBytesFeatureId(feature), keyword)));
}

CZString ReadString(const AttributeBytesIndexedList& list, int feature) {
    return list.GetStringValue(AttributeBytesFeatureId(feature));
}

// The list reports presence through a separate flag, which is turned into the same optional form
// that the Settings overload returns.
std::optional<LONG> ReadInteger(const AttributeBytesIndexedList& list, int feature) {
    bool present = false;
    const LONG value = list.GetIntegerValue(AttributeBytesFeatureId(feature), &present);
    if (present) return value;
    return std::nullopt;
}

// Shared by the getters below. The present flag is written on both outcomes, so the caller need
// not initialise it.
template <class T>
T ValueOr(const std::optional<T>& value, bool& present, const T& absent) {
    present = value.has_value();
    return present ? *value : absent;
}

}  // namespace

// Sets the kind and reads nothing, so the optional members stay empty and their getters report
// absence.
DriverVersionAttributes::DriverVersionAttributes(KindOfDriverDataEnum kind) : m_kind(kind) {}

// The type of the source selects the matching Read overload for each line. A member added here
// needs a reader for Settings and one for the stored list.
template <class Source>
void DriverVersionAttributes::ReadStoredMembers(const Source& source) {
    m_driverPdl = ReadOption(source, 231);
    m_driverInBox = ReadOption(source, 253);
    m_driverRenderer = ReadOption(source, 650);
    m_printerControllerFamily = ReadOption(source, 285);
    m_printerCompanyName = ReadOption(source, 607);
    m_creatorNameAttributes = ReadCreatorName(source, 623);
    m_creatorNamePdl = ReadCreatorName(source, 628);
    m_creatorVersionAttributes = ReadString(source, 624);
    m_creatorVersionPdl = ReadString(source, 629);
    m_printerProductUid = ReadString(source, 543);
    m_printerModelId = ReadString(source, 542);
    m_driverUniqueFilenameChars = ReadString(source, 596);
    m_printerModelVersion = ReadInteger(source, 544);
    m_devCapabilityPrintRatePpm = ReadInteger(source, 250);
    // A version only when both words are there.
    const std::optional<LONG> high = ReadInteger(source, 594);
    // With just one of the two words the version stays empty and GetDriverVersion reports it as
    // not present. The colour rule of UpgradeImportedDataHandler then does nothing.
    const std::optional<LONG> low = ReadInteger(source, 595);
    if (high && low) m_driverVersion = DriverVersion(*high, *low);
}

// Reads the members shared with the stored form first, then those that are taken from Settings
// alone.
DriverVersionAttributes::DriverVersionAttributes(const Settings& settings, KindOfDriverDataEnum kind)
    : m_kind(kind) {
    ReadStoredMembers(settings);
    m_printerName = ReadString(settings, 620);
    m_printerUri = ReadOption(settings, 622);
    m_printerMakeAndModel = ReadString(settings, 621);
    m_jobOriginatingUserName = ReadString(settings, 278);
    m_jobOriginatingUserDomain = ReadString(settings, 765);
    m_senderName = ReadString(settings, 82);
    m_operationStatusCode = ReadOption(settings, 654);
    m_zsdfMimeType = ReadOption(settings, 657);

    // These four sit inside feature 610, so a job-level read would not address them.
    m_userName = ReadString(settings, InContext(611));
    m_userDomain = ReadString(settings, InContext(916));
    settings.GetListOfValuesAsVector(InContext(612), m_cbrApplications);
    settings.GetListOfValuesAsVector(InContext(613), m_cbrApplicationsAllBut);

    m_documentFormat = ReadOption(settings, 236);
    m_jobPasswordEncryption = ReadOption(settings, 639);
    m_whichJobs = ReadOption(settings, 864);
    m_saveContext = ReadOption(settings, 635);
    m_operationId = ReadOption(settings, 655);

    m_saveLocationMailboxNumber = ReadInteger(settings, 839);
    m_jobLimit = ReadInteger(settings, 861);
    m_jobPasswordSupplied = ReadFlag(settings, 638);
    m_myJobs = ReadFlag(settings, 862);
    // Read into a local first, so the member is set only when the status is 1 and otherwise stays
    // empty.
    UtcTime created;
    if (settings.GetDateTimeValue(JobLevel(836), created) == 1) m_dateTimeAtCreation = created;
    m_timeZoneOffset = ReadInteger(settings, 656);

    // The names must be read before the next line, which derives the ids from them and also
    // shortens the name list.
    settings.GetListOfStringsValue(JobLevel(863), m_requestedAttributeNames);
    m_requestedAttributes = ProcessRequestedAttributeStringsToGetIds(m_requestedAttributeNames);
}

// The kind is fixed to stored settings. The members read just by the Settings constructor, such as
// user and job details, keep their initial state.
DriverVersionAttributes::DriverVersionAttributes(const AttributeBytesIndexedList& list)
    : m_kind(KODD_STORED_SETTINGS) {
    ReadStoredMembers(list);
}

DriverVersionAttributes::DriverVersionAttributes(const DriverVersionAttributes& other) = default;
DriverVersionAttributes& DriverVersionAttributes::operator=(const DriverVersionAttributes& other) = default;
DriverVersionAttributes::~DriverVersionAttributes() = default;

// Zero is returned for a missing number here and in the other numeric getters. It can also be a
// real value, so callers must look at present.
LONG DriverVersionAttributes::GetSaveLocationMailboxNumber(bool& present) const {
    return ValueOr(m_saveLocationMailboxNumber, present, LONG(0));
}
LONG DriverVersionAttributes::GetJobLimitOpAttr(bool& present) const { return ValueOr(m_jobLimit, present, LONG(0)); }
// False can mean either a stored false or no value at all; present tells them apart.
bool DriverVersionAttributes::GetJobPasswordSupplied(bool& present) const {
    return ValueOr(m_jobPasswordSupplied, present, false);
}
bool DriverVersionAttributes::GetMyJobOpAttr(bool& present) const { return ValueOr(m_myJobs, present, false); }
UtcTime DriverVersionAttributes::GetDateTimeAtCreation(bool& present) const {
    return ValueOr(m_dateTimeAtCreation, present, UtcTime());
}
LONG DriverVersionAttributes::GetTimeZoneOffset(bool& present) const {
    return ValueOr(m_timeZoneOffset, present, LONG(0));
}
LONG DriverVersionAttributes::GetPrinterModelVersion(bool& present) const {
    return ValueOr(m_printerModelVersion, present, LONG(0));
}
LONG DriverVersionAttributes::GetDevCapabilityPrintRatePpm(bool& present) const {
    return ValueOr(m_devCapabilityPrintRatePpm, present, LONG(0));
}
// A missing version comes back as a default DriverVersion, which must not be compared with other
// versions unless present is true.
DriverVersion DriverVersionAttributes::GetDriverVersion(bool& present) const {
    return ValueOr(m_driverVersion, present, DriverVersion());
}

// Resolves names to ids and rewrites the caller's list to match. Afterwards names[i] belongs to
// ids[i], which the display text relies on. Given "all", a known feature name and an unknown name,
// one name and one id remain.
std::vector<DriverVersionAttributes::SharedAttributeId> DriverVersionAttributes::
    ProcessRequestedAttributeStringsToGetIds(std::vector<CZString>& names) {
    std::vector<SharedAttributeId> ids;
    std::vector<CZString> kept;
    for (const CZString& name : names) {
        // These three keywords stand for groups of attributes, so no single id fits them and they
        // are dropped from both lists.
        if (name == u"all" || name == u"job-template" || name == u"printer-description") continue;
        // Features are tried before capabilities, so a name known as both resolves to the feature.
        if (FeatureId::DoesFeatureIdExist(name))
            ids.push_back(SharedAttributeId(new FeatureId(name)));
        else if (CapabilityId::DoesCapabilityIdExist(name))
            ids.push_back(SharedAttributeId(new CapabilityId(name)));
        else
            continue;
        // Reached only when an id was added, which keeps the two lists equal in length. Order and
        // duplicates are preserved.
        kept.push_back(name);
    }
    names.swap(kept);
    return ids;
}

namespace {

// The format must contain exactly one %s. It receives a raw character pointer, so the value has to
// be a CZString whose buffer lives through the call.
CZString Line(const WCHAR* format, const CZString& value) {
    CZString line;
    line.Format(format, value.c_str());
    return line;
}

// VALUE_ANY is what ReadOption returns for a missing option in Settings, so it is printed as
// unspecified.
CZString OptionText(const ValueId& value) {
    return value.GetValueEnum() == VALUE_ANY ? CZString(kUnspecifiedText) : value.GetDumpDisplayString(true);
}

// An empty text prints as unspecified, in line with ReadString, which returns an empty string for
// a missing value.
CZString StringText(const CZString& text) { return text.IsEmpty() ? CZString(kUnspecifiedText) : text; }

// A stored 0 prints as "0"; just an empty optional prints as unspecified.
CZString NumberText(const std::optional<LONG>& number) {
    if (!number) return kUnspecifiedText;
    CZString text;
    text.Format(u"%ld", *number);
    return text;
}

// "%ld%s": the number, or 0 and " <Unspecified>".
CZString NumberWithNote(const WCHAR* format, const std::optional<LONG>& number) {
    // Unlike NumberText, a missing number still shows a figure: an absent print rate gives "Print
    // Rate:", a tab and "0 <Unspecified>".
    CZString line;
    line.Format(format, number ? *number : LONG(0), number ? u"" : u" <Unspecified>");
    return line;
}

// Each half is replaced on its own, so a known user with a missing domain prints as the name, " @
// " and the unspecified text.
CZString Pair(const WCHAR* format, const CZString& first, const CZString& second) {
    CZString line;
    line.Format(format, StringText(first).c_str(), StringText(second).c_str());
    return line;
}

// An empty list returns the fixed text without a count. Two values give the counted heading with
// 2, followed by both names separated by a comma.
CZString Applications(const WCHAR* counted, const WCHAR* none, const std::vector<ValueId>& values) {
    if (values.empty()) return none;
    CZString line;
    line.Format(counted, static_cast<LONG>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) line += u", ";
        line += values[i].GetAsCpssString();
    }
    return line;
}

}  // namespace

// Builds the labelled lines first, whatever the kind, and then lets the switch choose and group
// those that belong to it. The first argument has no effect on the text.
CZString DriverVersionAttributes::GetMultiLineDisplayString(DisplayStringOutputEnum, int kind) const {
    int effective = kind;
    // KODD_ANY as the argument means the object's own kind. If that is KODD_ANY too, the attribute
    // bytes layout is used, so an unset kind still gives text.
    if (effective == KODD_ANY) effective = m_kind == KODD_ANY ? KODD_ATTRIBUTE_BYTES : m_kind;

    const CZString driverVersion =
        Line(u"Driver Version:\t%s", m_driverVersion ? m_driverVersion->GetDumpDisplayString() : kUnspecifiedText);
    CZString note = Line(u"\t(Note: Importing into driver version %s)",
                         gkoCurrentBuildDriverVersion.GetVersionDisplayString());
    // A missing version is marked as different as well, because it cannot be shown to match the
    // current build.
    if (!m_driverVersion || !(*m_driverVersion == gkoCurrentBuildDriverVersion)) note += u" <-- *DIFFERENT*";
    const CZString pdl = Line(u"PDL:\t\t%s", OptionText(m_driverPdl));
    const CZString inBox = Line(u"In-Box:\t\t%s", OptionText(m_driverInBox));
    const CZString renderer = Line(u"Renderer:\t%s", OptionText(m_driverRenderer));
    const CZString controller = Line(u"Controller:\t%s", OptionText(m_printerControllerFamily));
    const CZString company = Line(u"Company:\t%s", OptionText(m_printerCompanyName));
    const CZString attributesCreator = Line(u"Attributes Creator:\t%s", OptionText(m_creatorNameAttributes));
    const CZString pdlCreator = Line(u"PDL Creator:\t%s", OptionText(m_creatorNamePdl));
    const CZString uri = Line(u"URI:\t\t%s", OptionText(m_printerUri));
    const CZString saveContext = Line(u"Save Context:\t%s", OptionText(m_saveContext));
    const CZString operationId = Line(u"Operation ID:\t%s", OptionText(m_operationId));
    const CZString whichJobs = Line(u"Which Jobs: %s", OptionText(m_whichJobs));
    const CZString documentFormat = Line(u"Document Format:\t%s", OptionText(m_documentFormat));
    const CZString statusCode = Line(u"Status Code:\t%s", OptionText(m_operationStatusCode));
    const CZString mimeType = Line(u"ZSDF Mime Type:\t%s", OptionText(m_zsdfMimeType));
    const CZString modelId = Line(u"Model ID:\t\t%s", StringText(m_printerModelId));
    const CZString productUid = Line(u"Product UID:\t%s", StringText(m_printerProductUid));
    const CZString unique = Line(u"Unique Characters:\t%s", StringText(m_driverUniqueFilenameChars));
    const CZString attributesVersion = Line(u"Version:\t%s", StringText(m_creatorVersionAttributes));
    const CZString pdlVersion = Line(u"Version:\t%s", StringText(m_creatorVersionPdl));
    const CZString printerName = Line(u"Printer Name:\t%s", StringText(m_printerName));
    const CZString makeAndModel = Line(u"Printer Make|Model:\t%s", StringText(m_printerMakeAndModel));
    const CZString requestingUser = Line(u"Requesting User Name:\t%s", StringText(m_senderName));
    const CZString originator =
        Pair(u"Job Originating User|Domain:\t%s @ %s", m_jobOriginatingUserName, m_jobOriginatingUserDomain);
    const CZString user = Pair(u"User Name|Domain:\t\t%s @ %s", m_userName, m_userDomain);
    const CZString printRate = NumberWithNote(u"Print Rate:\t%ld%s", m_devCapabilityPrintRatePpm);
    const CZString modelVersion = NumberWithNote(u"Model Version:\t%ld%s", m_printerModelVersion);
    // The password itself is not part of the text; the line tells whether the flag is present and,
    // if so, names the encryption.
    CZString password;
    if (m_jobPasswordSupplied)
        password.Format(u"Job Password:\t%s%s", u"<Specified> Encryption: ", OptionText(m_jobPasswordEncryption).c_str());
    else
        password.Format(u"Job Password:\t%s%s", kUnspecifiedText, u"");
    const CZString mailbox = Line(u"Save Mailbox #:\t%s", NumberText(m_saveLocationMailboxNumber));
    const CZString jobLimit = Line(u"Job Limit:\t\t%s", NumberText(m_jobLimit));
    const CZString timeZone = Line(u"Time Zone Offset:\t%s", NumberText(m_timeZoneOffset));
    // Three results are possible: True, False, or unspecified when the flag was not stored.
    const CZString myJobs =
        Line(u"My Jobs:\t\t%s", m_myJobs ? CZString(*m_myJobs ? u"True" : u"False") : CZString(u" <Unspecified>"));
    const CZString created = Line(u"Creation Time:\t%s", m_dateTimeAtCreation
                                                             ? m_dateTimeAtCreation->GetDumpDisplayString(true)
                                                             : CZString(kUnspecifiedText));
    CZString requested;
    requested.Format(u"Requested Attributes (%ld items)):\t\r\n", static_cast<LONG>(m_requestedAttributeNames.size()));
    // Names and ids are printed side by side by index, so the entries are listed only when both
    // lists have the same length. The count in the heading is that of the names.
    if (m_requestedAttributeNames.size() == m_requestedAttributes.size())
        for (std::size_t i = 0; i < m_requestedAttributes.size(); ++i) {
            CZString entry;
            entry.Format(u"\t\t%s [%s]\r\n", m_requestedAttributeNames[i].c_str(),
                         m_requestedAttributes[i]->GetDumpDisplayString(true).c_str());
            requested += entry;
        }
    const CZString applications =
        Applications(u"Applications (%ld apps):\t", u"Applications:\t\tNone", m_cbrApplications);
    const CZString allBut = Applications(u"Applications-All-But (%ld apps):\t", u"Applications-All-But:\tNone",
                                         m_cbrApplicationsAllBut);

    // Rows are collected without line breaks or indentation; the assembly at the end adds both in
    // one place.
    std::vector<CZString> rows;
    CZString header;
    // Joins lines into one row. The separator goes in only once there is text before it, so a row
    // never starts with one. The pointers are used during the call and the text is copied into
    // rows, so short-lived strings may be passed.
    auto row = [&rows](std::initializer_list<const CZString*> lines, const WCHAR* separator = u"") {
        CZString text;
        for (const CZString* line : lines) {
            if (!text.IsEmpty()) text += separator;
            text += *line;
        }
        rows.push_back(text);
    };
    // Text that brings its own line breaks and deeper indentation, and so cannot be a row. It
    // stays empty for all layouts but the CBRs one.
    CZString tail;
    switch (effective) {
    case KODD_ATTRIBUTE_BYTES:
    case KODD_STORED_SETTINGS:
        header = u"AttributeBytes created by:";
        row({&driverVersion});
        row({&note});
        row({&modelId, &productUid}, u"\t");
        for (const CZString* line : {&company, &pdl, &inBox, &renderer, &controller, &unique}) row({line});
        row({&attributesCreator, &attributesVersion}, u"\t\t");
        row({&pdlCreator, &pdlVersion}, u"\t\t");
        row({&printRate, &modelVersion}, u"\t");
        // Stored settings share this layout but end before the printer and originator rows, which
        // the stored-list constructor does not fill.
        if (effective == KODD_ATTRIBUTE_BYTES) {
            row({&printerName, &uri}, u"\t\t");
            row({&originator});
            row({&makeAndModel});
        }
        break;
    case KODD_ZPIF:
        header = u"ZPIF created by:";
        row({&driverVersion});
        row({&note});
        row({&attributesCreator, &attributesVersion}, u"\t\t");
        row({&pdlCreator, &pdlVersion}, u"\t\t");
        break;
    // Both layouts open with the same operation and printer rows, and then part: CBRs add the
    // context block, ZSDF adds the job, password and limit rows.
    case KODD_CBRS:
    case KODD_ZSDF:
        header = effective == KODD_CBRS ? u"CBRs created by:" : u"ZSDF created by:";
        row({&driverVersion});
        row({&note});
        row({&operationId, &statusCode}, u"\t\t");
        row({&created, &timeZone}, u"\t\t");
        row({&makeAndModel});
        row({&attributesCreator, &attributesVersion}, u"\t\t");
        row({&printerName, &uri}, u"\t\t");
        if (effective == KODD_CBRS) {
            row({&mimeType});
            row({&originator});
            tail = CZString(u"\tContext:\r\n\t\t") + user + u"\r\n\t\t" + applications + u"\r\n\t\t" + allBut + u"\r\n";
        } else {
            row({&originator, &requestingUser}, u"\t");
            row({&password});
            row({&saveContext, &mailbox}, u"\t\t");
            // Joined by hand because the gaps differ, two tabs and then one, while row puts the
            // same separator between all its lines.
            CZString limits = jobLimit + u"\t\t" + myJobs + u"\t" + whichJobs;
            row({&limits});
            row({&mimeType});
            row({&documentFormat});
            row({&requested});
        }
        break;
    // A kind without a layout gives an empty string, not a heading on its own.
    default:
        return CZString();
    }
    // Each row is preceded by a line break and a tab, so the heading stands alone on the first
    // line. One last line break closes the rows, and the tail, if there is one, starts on a fresh
    // line.
    CZString text = header;
    for (const CZString& line : rows) text += CZString(u"\r\n\t") + line;
    text += u"\r\n";
    return text + tail;
}
