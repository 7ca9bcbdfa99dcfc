/*
 * Turns print settings into resource ids of pictures, icons and button bitmaps. requestImage reads
 * a kind number from the control definition and either works the id out itself or hands over to a
 * rule for finishing, staple, punch or fold pictures. Those rules read the settings through a
 * short-lived PicSettings, so each request reflects the values at that moment and no results are
 * cached here. Many rules are priority chains in which the first matching setting decides, so the
 * order of the tests is part of the result. Printer pictures come from UIPrinterMimic as strings
 * instead.
 */
#include "uicomponent/molecules/UIImageRequester.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "uicomponent/molecules/UIPrinterMimic.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/ProductData.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
// Answer of the finishing rules when no picture fits. It is a real resource id and not 0, which
// requestImage returns for a null definition or an unknown kind, so a test for 0 does not catch
// it.
constexpr int kPicNoPicture = 11260;

// Appends the features to a copy of the context in the order given: {210, 174} becomes context,
// 210, 174. With a default-built context the path starts at the top of the settings.
FeatureIdWithContext PicPath(const FeatureIdWithContext& context, std::initializer_list<int> features) {
    FeatureIdWithContext path(context);
    for (int feature : features) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

bool PicOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The settings a question reads: "here" inside the molecule's collection,
// "job" from the top of the settings.
class PicSettings {
public:
    PicSettings(FeatureServices& services, const ListOfFeaturesRef& features) : m_services(services) {
        const FeatureIdWithContext& path = features.GetFeatureIdWithContextRef();
        // For the job collection the context stays empty, so here() and job() then read the same
        // paths. Keeping the job itself as context would put an extra element in front of each
        // path.
        if (path.GetFeatureId().GetFeatureEnum() != FeatureIds::kZdrvJob) m_context = path;
    }
    int here(std::initializer_list<int> path) const { return option(PicPath(m_context, path)); }
    int job(std::initializer_list<int> path) const { return option(PicPath(FeatureIdWithContext(), path)); }
    // An option that reads as kAny_Unspecified counts as not set; the priority chains below rest
    // on this test.
    bool setHere(std::initializer_list<int> path) const { return here(path) != ValueIds::kAny_Unspecified; }
    bool supportedHere(std::initializer_list<int> path) const {
        return m_services.IsFeatureSupported(PicPath(m_context, path), true);
    }
    bool supportedAtJob(std::initializer_list<int> path) const {
        return m_services.IsFeatureSupported(PicPath(FeatureIdWithContext(), path), true);
    }
    // The current value, or the default when it holds none.
    bool jobBoolean(int feature) const {
        bool value = false;
        // The result of GetValue is dropped, so whatever it leaves in value counts, and false
        // stands if it writes nothing. hereBooleanSetAndTrue is the strict variant.
        m_services.GetBooleanFeature(PicPath(FeatureIdWithContext(), {feature})).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return value;
    }
    bool hereBoolean(int feature) const {
        bool value = false;
        m_services.GetBooleanFeature(PicPath(m_context, {feature})).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return value;
    }
    // Whether the boolean holds a value, and it.
    bool hereBooleanSetAndTrue(int feature) const {
        bool value = false;
        const bool held = m_services.GetBooleanFeature(PicPath(m_context, {feature})).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return held && value;
    }
    // The items of the job's "finishings" list.
    std::vector<int> finishings() const {
        // Read from the top of the settings even when the molecule sits in a narrower collection.
        // The list order is kept because callers pick the first or the last match.
        std::vector<int> items;
        ListOfValuesRef list = m_services.GetListOfValues(PicPath(FeatureIdWithContext(), {144}));
        const unsigned count = list.GetNumItems();
        for (unsigned i = 0; i < count; ++i)
            items.push_back(static_cast<int>(list.GetOptionFeature(i).GetValue().GetValueEnum()));
        return items;
    }
    FeatureServices& services() const { return m_services; }

private:
    int option(const FeatureIdWithContext& path) const {
        // Reduced to a plain int so that the rules can compare and switch on value numbers
        // directly.
        return static_cast<int>(m_services.GetOptionFeature(path).GetValue().GetValueEnum());
    }
    // Held by reference: a PicSettings must not outlive the services it was built with. The rules
    // here use it as a local or a temporary.
    FeatureServices& m_services;
    FeatureIdWithContext m_context;
};

int PicPortrait(bool portrait, int p, int l) { return portrait ? p : l; }

// The first "1011" or "1008" item of the finishings (last when lastWins):
// 1 for "1011", 2 for "1008", 0 for none.
int PicZFoldItem(const PicSettings& s, bool lastWins) {
    int found = 0;
    for (int item : s.finishings()) {
        if (item != 6273 && item != 6274) continue;
        found = item == 6273 ? 1 : 2;
        // With items 6274, 6270, 6273 the answer is 2 when the first wins and 1 when the last
        // wins. Callers differ in which they ask for, so the flag cannot be dropped.
        if (!lastWins) break;
    }
    return found;
}

// The punch kind rule: "zdrv-holepunch-on" becomes the kind the finishings
// or the media units say; any other punch value stays.
int PicPunchKind(const PicSettings& s) {
    const int punch = s.here({315});
    if (punch != 8065) return punch;
    int kind = 0;
    // There is no break, so the last matching item decides: 6270 followed by 6272 gives 8022.
    // PicPunchItemIcon takes the first match of the same list.
    for (int item : s.finishings()) {
        if (item == 6270) kind = 8020;
        if (item == 6271) kind = 8021;
        if (item == 6272) kind = 8022;
    }
    if (kind != 0) return kind;
    // Reached when the punch is on but the finishings name no kind; every media unit value other
    // than 7491 leads to 8021.
    return s.job({210, 238}) == 7491 ? 8020 : 8021;
}

// One matching staple or punch position is enough. The Z-fold rules use this to choose between
// their two pictures when the setting itself does not name one.
bool PicRightEdge(const PicSettings& s) {
    return PicOneOf(s.here({317}), {8025, 8026}) || s.here({318}) == 8029 || s.here({319}) == 8033 ||
           s.here({320}) == 8038 || s.here({321}) == 8038 || s.here({322}) == 8038;
}

// Support is checked first, so an unsupported fold counts as off. The fold is read at job level,
// while the staple and punch rules that call this read their own settings in the molecule's
// collection.
bool PicFoldOn(const PicSettings& s) { return s.supportedAtJob({323}) && s.job({323}) != ValueIds::kAny_Unspecified; }

// Table Q: icon P, icon L, picture P, picture L of the staple positions.
struct PicStaple {
    int value, iconP, iconL, pictureP, pictureL;
};
// Each value from 8023 to 8034 has one row. PicStapleOf searches by value, so the order of the
// rows does not matter, unlike in kPicPunches, which is indexed by position.
constexpr PicStaple kPicStaples[] = {
    {8023, 10209, 11383, 11210, 11504}, {8024, 10207, 11385, 11209, 11503}, {8025, 10206, 11382, 11211, 11501},
    {8026, 10208, 11384, 11212, 11502}, {8027, 10215, 11393, 11230, 11512}, {8028, 10217, 11392, 11232, 11511},
    {8029, 10216, 11390, 11231, 11509}, {8030, 10214, 11391, 11229, 11510}, {8031, 10211, 11389, 11218, 11508},
    {8032, 10213, 11388, 11220, 11507}, {8033, 10212, 11386, 11219, 11505}, {8034, 10210, 11387, 11217, 11506},
};

// Returns a pointer into the constant table, or null for a value without a row. Callers must test
// it; staplePositionPicture leans on that null instead of checking for an unset value first.
const PicStaple* PicStapleOf(int value) {
    for (const PicStaple& row : kPicStaples)
        if (row.value == value) return &row;
    return nullptr;
}

// Table R by feature 320 to 322 and value "zdrv-93", "zdrv-94", "zdrv-96",
// "zdrv-95" (8035 to 8038): icon P, icon L, picture P, picture L.
constexpr int kPicPunches[3][4][4] = {
    {{10195, 11373, 11214, 11516}, {10197, 11372, 11216, 11515}, {10194, 11371, 11213, 11514}, {10196, 11370, 11215, 11513}},
    {{10199, 11377, 11222, 11520}, {10201, 11376, 11224, 11519}, {10198, 11375, 11221, 11518}, {10200, 11374, 11223, 11517}},
    {{10203, 11381, 11226, 11524}, {10205, 11380, 11228, 11523}, {10202, 11379, 11225, 11522}, {10204, 11378, 11227, 11521}},
};

// The guard for PicPunchEntry: a value that passes gives a row index of 0 to 3.
bool PicIsPunchPosition(int value) { return value >= 8035 && value <= 8038; }

// Indexes without bounds checks, so feature must be 320 to 322, value 8035 to 8038 and column 0 to
// 3. Feature 321 with value 8036 and column 1 reads kPicPunches[1][1][1], which is 11376.
int PicPunchEntry(int feature, int value, int column) {
    return kPicPunches[feature - 320][value - 8035][column];
}

int PicCoilPunch(int value, bool portrait) {
    switch (value) {
        case 9725: return PicPortrait(portrait, 11465, 11460);
        case 9726: return PicPortrait(portrait, 11462, 11459);
        case 9727: return PicPortrait(portrait, 11463, 11458);
        case 9728: return PicPortrait(portrait, 11464, 11461);
        default: return kPicNoPicture;
    }
}

// Kind 34: the first "90", "91" or "92" of the finishings.
int PicPunchItemIcon(const PicSettings& s) {
    // The first match in list order decides. mapValueToImageForProduct compares against the ids
    // returned here to find the landscape icon, so a changed id has to be changed there too.
    for (int item : s.finishings()) {
        if (item == 6270) return 10195;
        if (item == 6271) return 10199;
        if (item == 6272) return 10203;
    }
    return kPicNoPicture;
}

int PicMediaTypeIcon(int type) {
    switch (type) {
        case ValueIds::kAny_Unspecified: return 11500;
        case 6805: return 10078;
        case 6809: return 10086;
        case 6820: case 6825: case 6882: return 10071;
        case 6821: return 10080;
        case 6822: case 6823: case 6877: case 6878: return 10072;
        case 6833: return 10076;
        case 6834: return 10087;
        case 6839: return 10089;
        case 6851: case 6853: case 6863: return 10075;
        case 6854: case 6855: return 10079;
        case 6856: return 10082;
        case 6859: return 10074;
        case 6860: return 10073;
        case 6864: case 6883: return 10248;
        case 6865: case 6881: return 10085;
        case 6868: return 11296;
        case 10083: return 10083;
        default: break;
    }
    // These seven types map to consecutive ids: 6843 gives 10064 + 3 = 10067. A new icon inserted
    // in that run would shift the others.
    if (type >= 6840 && type <= 6846) return 10064 + (type - 6840);
    // Open-ended: from 10146 upwards every type shares one icon. Lower types that nothing above
    // has matched get 10169.
    if (type >= 10146) return 10063;
    return 10169;
}

// Uses one of two schemes. With boolean 216 on, a table is read by booklet value, orientation and
// outlines; otherwise the id is a sum of offsets for orientation, sides, layout and outlines.
int PicPageLayout(const PicSettings& s) {
    const int orientation = s.job({3});
    if (s.jobBoolean(216)) {
        const int booklet = s.job({410});
        const bool portrait = orientation == 5010;
        const bool outlines = s.job({218}) == 7610;
        // Columns go in pairs, portrait first, and within a pair the picture with outlines comes
        // first. Booklet 8059 with orientation 5010 and outlines reads row 1, column 0: 11083. Any
        // booklet value other than 8039 and 8059 uses row 2.
        const int column = (portrait ? 0 : 2) + (outlines ? 0 : 1);
        static const int kRows[3][4] = {
            {11085, 11086, 11485, 11486}, {11083, 11084, 11483, 11484}, {11082, 11087, 11482, 11487}};
        return kRows[booklet == 8039 ? 0 : booklet == 8059 ? 1 : 2][column];
    }
    // Each orientation owns 36 consecutive ids, 12 for each of three sides values. Orientation
    // 5010, sides 5422, layout 7241 and a 217 value other than 7610 give 11124 + 24 + 4 + 1 =
    // 11153.
    int base = 0;
    switch (orientation) {
        case 5011: base = 11088; break;
        case 5010: base = 11124; break;
        case 5012: base = 11160; break;
        // The fallback 11127 is the id the sum gives for orientation 5010 with no sides offset and
        // the one-up layout: 11124 + 0 + 3.
        default: return 11127;
    }
    const int sides = s.job({46});
    const int sidesOffset = sides == 5421 ? 12 : sides == 5422 ? 24 : 0;
    const int layout = s.job({215});
    int layoutOffset = 0;
    bool oneUp = false;
    switch (layout) {
        case 7245: layoutOffset = 0; break;
        case 7240:
        case ValueIds::kAny_Unspecified:
            // One-up has a single picture, while the other layouts have two each. The flag holds
            // back the outline step, which would otherwise land on offset 4, the first picture of
            // layout 7241.
            layoutOffset = 3;
            oneUp = true;
            break;
        case 7241: layoutOffset = 4; break;
        case 7242: layoutOffset = 6; break;
        case 7243: layoutOffset = 8; break;
        case 7244: layoutOffset = 10; break;
        default: return 11127;
    }
    const int outlineStep = !oneUp && s.job({217}) != 7610 ? 1 : 0;
    return base + sidesOffset + layoutOffset + outlineStep;
}

int PicBooklet(const PicSettings& s) {
    const int booklet = s.job({410});
    const bool layout = s.job({411}) == 8060;
    const bool outlines = s.job({218}) == 7610;
    // Outlines matter only when 411 is 8060; otherwise column 2 is used whatever 218 says. Booklet
    // 8039 with 411 at 8060 and no outlines reads row 0, column 1: 11018.
    const int column = !layout ? 2 : outlines ? 0 : 1;
    static const int kRows[3][3] = {{11015, 11018, 11196}, {11016, 11017, 11022}, {11019, 11020, 11024}};
    return kRows[booklet == 8039 ? 0 : booklet == 8059 ? 1 : 2][column];
}

// The feature records are reached through these two definition types. Any other type gives null,
// which countGreenSettings treats like an empty list. The pointer refers to the definition's own
// list, so it must not be kept beyond the definition.
const std::vector<std::unique_ptr<UISimpleFeatureData>>* PicRecordsOf(const UIControlData& definition) {
    if (const auto* image = dynamic_cast<const UIImageControlData*>(&definition)) return &image->getFeatures();
    if (const auto* button = dynamic_cast<const UIBitmapButtonControlData*>(&definition)) return &button->getFeatures();
    return nullptr;
}

// A negative index or an absent item gives 0, so a definition with a short item list ends up with
// no picture instead of a bad read.
int PicItem(const UIControlData& definition, int index) {
    const uint32_t* item = index >= 0 ? definition.getItem(index) : nullptr;
    return item ? static_cast<int>(*item) : 0;
}
}  // namespace

// The result is an offset into blocks of twelve consecutive ids, so each base it is added to needs
// its pictures in this order. Unlisted colours, an unset one included, share offset 10; offset 2
// is not returned.
int UIImageRequester::paperColorIndex(int colour) {
    switch (colour) {
        case 6754: return 0;
        case 6756: return 1;
        case 6757: return 3;
        case 6759: return 4;
        case 6755: return 5;
        case 6760: return 6;
        case 6761: return 7;
        case 6752: return 8;
        case 6758: return 9;
        case 6753: return 11;
        default: return 10;
    }
}

// Counts the records whose value meets the test for their feature, and separately those the
// printer cannot offer. The second number is added at the end under a condition, so that a printer
// lacking some of the features can still reach the higher levels.
int UIImageRequester::countGreenSettings(const UIControlData& definition, FeatureServices& services) {
    const auto* records = PicRecordsOf(definition);
    if (!records || records->empty()) return 0;
    const ListOfFeaturesRef job = services.GetFeatures();
    int count = 0, missing = 0;
    bool ecoSeen = false, ecoOn = false;
    for (const auto& record : *records) {
        const FeatureIdWithContext path = record->getFeatureIdWithContext(job);
        const int feature = static_cast<int>(path.GetFeatureId().GetFeatureEnum());
        if (!services.IsFeatureSupported(path, true)) {
            // Features 54 and 150 are judged together after the loop, so an unsupported one is not
            // counted here. Counting it would make one lacking choice weigh twice.
            if (feature != 54 && feature != 150) ++missing;
            continue;
        }
        OptionFeatureRef option = services.GetOptionFeature(path);
        const int value = static_cast<int>(option.GetValue().GetValueEnum());
        switch (feature) {
            case 36:
                // Support for 36 itself is not enough: without 2289 it counts as missing, whatever
                // its value. Feature 706 depends on 2286 in the same way.
                if (!services.IsFeatureSupported(PicPath(FeatureIdWithContext(), {2289}), true))
                    ++missing;
                else if (value == 7899)
                    ++count;
                break;
            case 46:
                // Any set value other than 5420 counts. If two-sided is not chosen, the
                // capabilities decide whether it could be: with no capabilities, or without
                // long-edge two-sided among them, the feature is missing rather than merely off.
                if (value != 5420 && value != ValueIds::kAny_Unspecified) {
                    ++count;
                } else {
                    std::unique_ptr<const OptionCapability> offered = option.GetOptionCapabilities();
                    if (!offered || !offered->ValueIsSupported(ValueId(ValueIds::kSides_TwoSidedLongEdge))) ++missing;
                }
                break;
            case 54:
                ecoSeen = true;
                // Stays true once set, so 54 and 150 add at most one between them, whichever comes
                // first in the records.
                ecoOn = ecoOn || value == 8391;
                break;
            case 150:
                ecoSeen = true;
                ecoOn = ecoOn || value == 7060;
                break;
            case 215:
                if (value == 7241) ++count;
                break;
            case 706:
                if (!services.IsFeatureSupported(PicPath(FeatureIdWithContext(), {2286}), true))
                    ++missing;
                else if (value != 9587)
                    ++count;
                break;
            default: break;
        }
    }
    // Three outcomes: either one on adds to count, neither supported adds to missing, and
    // supported but off changes nothing.
    if (ecoOn)
        ++count;
    else if (!ecoSeen)
        ++missing;
    // Missing features top up the count only when something is already chosen. Count 2 with 1
    // missing gives 3; count 1 with 1 missing stays 1; count 1 with 4 missing gives 5; count 0
    // stays 0.
    if (missing != 0 && (count > 1 || (count == 1 && missing == 4))) count += missing;
    return count;
}

int UIImageRequester::requestImage(const UIControlData* definition, FeatureServices& services,
                                   ListOfFeaturesRef features, ProductData& productData) {
    if (!definition) return 0;
    const PicSettings s(services, features);
    // Word 20 of the kind record selects the rule. Requests for a button bitmap are recognised by
    // word 36 instead, in requestButtonImages.
    const int kind = definition->getKindRecord().word(20);
    switch (kind) {
        // The count serves directly as an index into the definition's items, so these must be
        // ordered by fill level starting with none.
        case 1: return PicItem(*definition, countGreenSettings(*definition, services));
        case 3: return PicItem(*definition, 0);
        case 7: {
            // The two features act as bits of the index: 27 at 5191 adds 1 and 28 at 5201 adds 2.
            // Both together pick item 3, neither picks item 0.
            int index = 0;
            FeatureIdWithContext beside = definition->getFeatureIdWithContext(features);
            for (const auto& part : {std::make_pair(27, 5191), std::make_pair(28, 5201)}) {
                // The same path is reused with its feature id swapped, so both features are looked
                // up in the context of the definition's own feature.
                beside.SetFeatureId(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(part.first)));
                if (services.IsFeatureSupported(beside, true) &&
                    static_cast<int>(services.GetOptionFeature(beside).GetValue().GetValueEnum()) == part.second)
                    index += part.first == 27 ? 1 : 2;
            }
            return PicItem(*definition, index);
        }
        case 8: {
            const int type = s.here({477, 210, 175});
            // The media type picks a block of colour pictures and the colour an offset in it: type
            // 6803 with colour 6759 gives 10103 + 4 = 10107. Other types use the block at 10091.
            int base = 10091;
            if (type == 6801) base = 10127;
            else if (type == 6803 || type == 6879) base = 10103;
            else if (type == 6804 || type == 6880) base = 10051;
            else if (type == 6806) base = 10039;
            else if (type == 6869) base = 11347;
            // Where colour is not supported, offset 10 is used, the same one paperColorIndex gives
            // for an unlisted colour.
            const int index = s.supportedHere({210, 174}) ? paperColorIndex(s.here({210, 174})) : 10;
            return base + index;
        }
        case 9: return PicMediaTypeIcon(s.here({477, 210, 175}));
        // Kinds 10 to 18 and 19 to 27 run in parallel, nine apart. From 11 on, the lower number
        // asks for the portrait picture and the higher one for landscape; 10 and 19 give the same
        // answer.
        case 10: case 19: return finishingSummaryImage(services, features);
        case 11: case 20: return foldBookletBindIcon(services, features, kind == 11);
        case 12: case 21: return simpleStapleIcon(services, features, kind == 12);
        case 13: case 22: return holePunchIcon(services, features, kind == 13);
        case 14: case 23: return staplePositionIcon(services, features, kind == 14);
        case 15: case 24: return punchPositionIcon(services, features, kind == 15);
        case 16: case 25: return zFoldPicture(services, features, kind == 16);
        case 17: case 26: return staplePositionPicture(services, features, kind == 17);
        case 18: case 27: return punchPositionPicture(services, features, kind == 18);
        case 28: {
            const int separator = s.here({420, 419});
            // Only these two separator values have coloured pictures. Separator 8141 with colour
            // 6752 gives 10151 + 8 = 10159.
            if (separator != 8140 && separator != 8141) return 10170;
            return (separator == 8140 ? 10139 : 10151) + paperColorIndex(s.here({420, 210, 174}));
        }
        case 29: {
            // The value is matched by its display text against a loaded text resource, not by its
            // number, so the outcome depends on both texts being identical.
            const ValueId insert = services.GetOptionFeature(PicPath(FeatureIdWithContext(), {2036})).GetValue();
            return insert.GetDisplayString().Compare(TextResourceLoader::LoadStringW(10076).c_str()) == 0 ? 10185 : 10184;
        }
        case 30: return PicPageLayout(s);
        case 31: return PicBooklet(s);
        case 33: return s.setHere({207, 138}) ? 11197 : 11286;
        case 34: return PicPunchItemIcon(s);
        case 37:
            switch (s.job({209, 769, 758})) {
                case 9710: return 11489;
                case 9711: return 11490;
                case 9712: return 11491;
                case 9713: return 11492;
                case 9714: return 11493;
                default: return 11494;
            }
        case 38: return s.job({209, 769, 760}) == 9720 ? 11496 : 11495;
        // The one kind here that is decided by product data.
        case 39: return productData.GetCompanyName() == 8726 ? 11529 : 11365;
        default: return 0;
    }
}

bool UIImageRequester::requestButtonImages(FeatureServices& services, ListOfFeaturesRef, const UIControlData* definition,
                                           int& normal, int& pressed) {
    // On a false return normal and pressed are left untouched, so the caller must not read them as
    // an answer.
    if (!definition || definition->getKindRecord().word(36) != 2) return false;
    const int count = countGreenSettings(*definition, services);
    // A count outside the six fill levels has no bitmap: no answer.
    if (count < 0 || count > 5) return false;
    // Both states share one bitmap. The ids run from 446 to 451, so a count of 3 gives 449.
    normal = pressed = 446 + count;
    return true;
}

int UIImageRequester::requestMenuItemImage(const UIMenuItemBaseData& item, FeatureServices& services,
                                           ListOfFeaturesRef) {
    const int own = item.getPictureNumber();
    // Only request 40 with one of these four pictures follows the colour setting. Every other item
    // keeps its own number.
    if (item.getPictureRequest() != 40 || own < 1365 || own > 1368) return own;
    const int colour =
        static_cast<int>(services.GetOptionFeature(PicPath(FeatureIdWithContext(), {2258})).GetValue().GetValueEnum());
    // Each colour has a block of six ids, wide enough to keep the four pictures of neighbouring
    // colours apart: 20246 turns 1365 into 1377.
    if (colour >= 20244 && colour <= 20259) return own + 6 * (colour - 20244);
    // Needs its own branch because its step is 95, where the pattern above would give 96.
    if (colour == 20260) return own + 95;
    return own;
}

// The first setting found decides, in the order staple, punch, booklet layout, booklet, fold.
// Punch is worked out before the staple tests because three of the staple pictures have variants
// that show both.
int UIImageRequester::finishingSummaryImage(FeatureServices& services, const ListOfFeaturesRef& features) {
    const PicSettings s(services, features);
    const int staple = s.here({314});
    const int punch = PicPunchKind(s);
    // The fourth number is used when the punch is not one of the three known kinds, which includes
    // no punch at all.
    const auto byPunch = [punch](int p90, int p91, int p92, int other) {
        return punch == 8020 ? p90 : punch == 8021 ? p91 : punch == 8022 ? p92 : other;
    };
    if (staple == 8061 || staple == 8066) return byPunch(10028, 10029, 10030, 10010);
    if (staple == 8062) return byPunch(10031, 10032, 10033, 10011);
    if (staple == 8063) return byPunch(10034, 10035, 10036, 10012);
    if (staple == 8064) return 10013;
    if (staple != ValueIds::kAny_Unspecified) return 10009;
    if (punch == 8020 || punch == 8021 || punch == 8022) return byPunch(10014, 10015, 10016, 0);
    if (punch != ValueIds::kAny_Unspecified) return 10009;
    const int booklet = s.here({410});
    // Tested before the booklet value alone, because the layout has its own pictures: booklet 8039
    // gives 10020 with 411 set and 10019 without.
    if (s.setHere({411})) return booklet == 8039 ? 10020 : booklet == 8059 ? 10018 : 10021;
    if (booklet != ValueIds::kAny_Unspecified) return booklet == 8039 ? 10019 : 10017;
    switch (s.here({323})) {
        case ValueIds::kAny_Unspecified: return 10009;
        case 8040: return 10024;
        case 8041: return 10025;
        case 8046: return 10193;
        case 8047: return 10192;
        case 8058: return 10019;
        case 8048: {
            // Takes the first Z-fold item of the finishings, whereas foldBookletBindIcon takes the
            // last one for the same fold value.
            const int item = PicZFoldItem(s, false);
            return item == 1 ? 10193 : item == 2 ? 10192 : 10009;
        }
        default: return 10009;
    }
}

// Tests run in a fixed order: boolean 409, booklet layout, booklet, fold, Z-fold, the 146 and 407
// settings, then binding. Many entries have no landscape picture and answer kPicNoPicture there,
// so the caller's orientation can decide whether anything but that id comes back.
int UIImageRequester::foldBookletBindIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait) {
    const PicSettings s(services, features);
    if (s.hereBooleanSetAndTrue(409)) return PicPortrait(portrait, 11258, kPicNoPicture);
    const int booklet = s.here({410});
    if (s.setHere({411}))
        return PicPortrait(portrait, booklet == 8039 ? 10020 : booklet == 8059 ? 10018 : 10021, kPicNoPicture);
    if (booklet != ValueIds::kAny_Unspecified)
        return PicPortrait(portrait, booklet == 8039 ? 10019 : 10017, kPicNoPicture);
    const int fold = s.here({323});
    if (fold != ValueIds::kAny_Unspecified) {
        switch (fold) {
            case 8040: return PicPortrait(portrait, 10188, kPicNoPicture);
            case 8041: return PicPortrait(portrait, 10190, kPicNoPicture);
            case 8042: return PicPortrait(portrait, 10186, kPicNoPicture);
            case 8043: return PicPortrait(portrait, 10187, kPicNoPicture);
            case 8044: return PicPortrait(portrait, 10189, kPicNoPicture);
            case 8045: return PicPortrait(portrait, 10191, kPicNoPicture);
            case 8046: return PicPortrait(portrait, 10193, kPicNoPicture);
            case 8047: return PicPortrait(portrait, 10192, kPicNoPicture);
            case 8058: return PicPortrait(portrait, 10186, kPicNoPicture);
            case 8048: {
                const int item = PicZFoldItem(s, true);
                if (item == 1) return PicPortrait(portrait, 10193, 11395);
                if (item == 2) return PicPortrait(portrait, 10192, 11394);
                return PicPortrait(portrait, 11257, 11417);
            }
            default: return PicPortrait(portrait, 11292, kPicNoPicture);
        }
    }
    // Reached only when 323 is unset, since every branch of the fold switch returns. A set fold
    // therefore hides the Z-fold setting.
    const int zFold = s.here({324});
    if (zFold != ValueIds::kAny_Unspecified) {
        if (zFold == 8047) return PicPortrait(portrait, 10192, kPicNoPicture);
        if (zFold == 8046) return PicPortrait(portrait, 10193, kPicNoPicture);
        // The setting is on without naming one of the two folds, so the finishings are asked first
        // and the staple and punch positions only if they say nothing.
        const int item = PicZFoldItem(s, false);
        if (item == 1) return PicPortrait(portrait, 10193, 11395);
        if (item == 2) return PicPortrait(portrait, 10192, 11394);
        return PicRightEdge(s) ? PicPortrait(portrait, 10192, 11394) : PicPortrait(portrait, 10193, 11395);
    }
    if (s.job({209, 146}) != ValueIds::kAny_Unspecified || s.hereBoolean(407)) return 11207;
    // This staple value has its own icon in simpleStapleIcon; returning here keeps the binding
    // icons, and the default one below, from being given for it.
    if (s.here({314}) == 8064) return kPicNoPicture;
    const int bind = s.here({326});
    if (bind == 8049) return PicPortrait(portrait, 11004, 11418);
    if (bind == 8050) return PicPortrait(portrait, 11005, 11419);
    return PicPortrait(portrait, 11257, 11417);
}

int UIImageRequester::simpleStapleIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait) {
    const PicSettings s(services, features);
    const int staple = s.here({314});
    const bool foldOn = PicFoldOn(s);
    switch (staple) {
        case 8061:
        case 8066:
            // With one of these 263 values the fold is not considered: portrait keeps 10209 and
            // landscape gets 11385 in place of 11383.
            if (PicOneOf(s.here({263}), {8888, 7864, 7865, 7866, 8889, 8890})) return PicPortrait(portrait, 10209, 11385);
            // A fold swaps the styles: the portrait request gets an icon from the landscape column
            // of kPicStaples and the landscape request one from the portrait column. holePunchIcon
            // does the same with the kPicPunches icons.
            return foldOn ? PicPortrait(portrait, 11385, 10206) : PicPortrait(portrait, 10209, 11383);
        case 8062: return foldOn ? PicPortrait(portrait, 11387, 10213) : PicPortrait(portrait, 10211, 11389);
        case 8063: return foldOn ? PicPortrait(portrait, 11479, 11477) : PicPortrait(portrait, 11475, 11481);
        case 8064: return PicPortrait(portrait, 11457, 11456);
        default: return kPicNoPicture;
    }
}

int UIImageRequester::holePunchIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait) {
    const PicSettings s(services, features);
    const bool foldOn = PicFoldOn(s);
    // Goes through PicPunchKind, so the general value 8065 has already been turned into one of the
    // three kinds.
    switch (PicPunchKind(s)) {
        case 8020: return foldOn ? PicPortrait(portrait, 11371, 10197) : PicPortrait(portrait, 10195, 11373);
        case 8021: return foldOn ? PicPortrait(portrait, 11375, 10201) : PicPortrait(portrait, 10199, 11377);
        case 8022: return foldOn ? PicPortrait(portrait, 11379, 10205) : PicPortrait(portrait, 10203, 11381);
        default: return kPicNoPicture;
    }
}

namespace {
int PicStapleValue(const PicSettings& s) {
    // The order is deliberate in effect: the first set feature wins, so 319 decides over 318 when
    // both hold a value.
    for (int feature : {317, 319, 318}) {
        const int value = s.here({feature});
        if (value != ValueIds::kAny_Unspecified) return value;
    }
    return ValueIds::kAny_Unspecified;
}
}  // namespace

int UIImageRequester::staplePositionIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait) {
    const PicSettings s(services, features);
    const int value = PicStapleValue(s);
    // A set Z-fold suppresses the position icon. staplePositionPicture has no such test and still
    // answers with the larger set's id.
    if (value == ValueIds::kAny_Unspecified || s.setHere({324})) return kPicNoPicture;
    const PicStaple* row = PicStapleOf(value);
    return row ? PicPortrait(portrait, row->iconP, row->iconL) : kPicNoPicture;
}

int UIImageRequester::staplePositionPicture(FeatureServices& services, const ListOfFeaturesRef& features,
                                            bool portrait) {
    const PicSettings s(services, features);
    const PicStaple* row = PicStapleOf(PicStapleValue(s));
    return row ? PicPortrait(portrait, row->pictureP, row->pictureL) : kPicNoPicture;
}

int UIImageRequester::punchPositionIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait) {
    const PicSettings s(services, features);
    const int values[3] = {s.here({320}), s.here({321}), s.here({322})};
    // The coil punch is considered only when all three position features are unset. This comes
    // before the Z-fold test, so a coil icon is returned even with a Z-fold set.
    if (values[0] == ValueIds::kAny_Unspecified && values[1] == ValueIds::kAny_Unspecified &&
        values[2] == ValueIds::kAny_Unspecified)
        return PicCoilPunch(s.here({761}), portrait);
    if (s.setHere({324})) return kPicNoPicture;
    for (int i = 0; i < 3; ++i) {
        if (values[i] == ValueIds::kAny_Unspecified) continue;
        // The first set feature settles the answer even if its value is not a position.
        // punchPositionPicture skips such a value and goes on: with 321 at 8035 behind it, it
        // returns 11222 for portrait.
        if (!PicIsPunchPosition(values[i])) return kPicNoPicture;
        return PicPunchEntry(320 + i, values[i], portrait ? 0 : 1);
    }
    return kPicNoPicture;
}

int UIImageRequester::punchPositionPicture(FeatureServices& services, const ListOfFeaturesRef& features,
                                           bool portrait) {
    const PicSettings s(services, features);
    for (int feature : {320, 321, 322}) {
        const int value = s.here({feature});
        if (PicIsPunchPosition(value)) return PicPunchEntry(feature, value, portrait ? 2 : 3);
    }
    return kPicNoPicture;
}

int UIImageRequester::zFoldPicture(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait) {
    const PicSettings s(services, features);
    // Unset has a picture of its own here. A value naming neither fold is settled by PicRightEdge
    // alone; the finishings are not consulted, unlike in foldBookletBindIcon.
    switch (s.here({324})) {
        case ValueIds::kAny_Unspecified: return PicPortrait(portrait, 11233, 11525);
        case 8046: return PicPortrait(portrait, 11234, 11526);
        case 8047: return PicPortrait(portrait, 11235, 11527);
        default: return PicRightEdge(s) ? PicPortrait(portrait, 11235, 11527) : PicPortrait(portrait, 11234, 11526);
    }
}

// Maps a given value, not the current setting, so it can picture a choice that is not selected.
// Value 8065 is the exception, since its kind has to be read from the current finishings. The
// feature matters only for an unset value and for punch positions.
int UIImageRequester::mapValueToImageForProduct(FeatureServices& services, ProductData& productData, int feature,
                                                int value, bool portrait) {
    switch (value) {
        case ValueIds::kAny_Unspecified:
            return feature == 46 ? PicPortrait(portrait, 10246, kPicNoPicture) : kPicNoPicture;
        case 5420: return PicPortrait(portrait, 10005, 11367);
        case 5421: return PicPortrait(portrait, 10006, 11368);
        case 5422: return PicPortrait(portrait, 10007, 11369);
        case 8020: return PicPortrait(portrait, 10195, 11371);
        case 8021: return PicPortrait(portrait, 10199, 11375);
        case 8022: return PicPortrait(portrait, 10203, 11379);
        case 8040: return 10188;
        case 8041: return 10190;
        case 8042: return 10186;
        case 8043: return 10187;
        case 8044: return 10189;
        case 8045: return 10191;
        case 8046: return 10193;
        case 8047: return 10192;
        case 8058: return 11292;
        case 8049: return PicPortrait(portrait, 11004, 11418);
        case 8050: return PicPortrait(portrait, 11005, 11419);
        case 8061:
        case 8066: {
            // Portrait is the same for all products; only the landscape icon depends on the
            // product id.
            if (portrait) return 10209;
            const CZString product = productData.GetPrinterProductUniqueId();
            return product.Compare(u"VBUZ") == 0 || product.Compare(u"BUFV") == 0 ? 11383 : 11385;
        }
        case 8062: return PicPortrait(portrait, 10211, 11387);
        case 8063: return PicPortrait(portrait, 11475, 11479);
        case 8064: return PicPortrait(portrait, 11457, 11456);
        case 8065: {
            const int icon = PicPunchItemIcon(PicSettings(services, services.GetFeatures()));
            if (portrait || icon == kPicNoPicture) return icon;
            // The portrait icon serves as the key to its landscape counterpart. With kPicNoPicture
            // already returned above, 10203 is the only id left for the last branch.
            return icon == 10195 ? 11371 : icon == 10199 ? 11375 : 11379;
        }
        case 9725: case 9726: case 9727: case 9728: return PicCoilPunch(value, portrait);
        default: break;
    }
    if (const PicStaple* row = PicStapleOf(value)) return PicPortrait(portrait, row->iconP, row->iconL);
    // The three punch features share these values, so the value alone does not name a picture:
    // 8035 gives 10195 for 320 but 10199 for 321 in portrait. The range test on feature also keeps
    // PicPunchEntry inside its table.
    if (PicIsPunchPosition(value))
        return feature >= 320 && feature <= 322 ? PicPunchEntry(feature, value, portrait ? 0 : 1) : kPicNoPicture;
    return kPicNoPicture;
}

CZString UIImageRequester::requestMimicImage(FeatureServices& services, ProductData& productData) {
    // A mimic is built for each call, here and in the two overlay requests, so the printer picture
    // and its overlays share no object and each is worked out from the services passed in.
    UIPrinterMimic mimic(productData, services);
    return mimic.getImage(services);
}

CZString UIImageRequester::requestMimicTrayOverlay(FeatureServices& services, ProductData& productData) {
    UIPrinterMimic mimic(productData, services);
    return mimic.getTrayOverlay(services);
}

CZString UIImageRequester::requestMimicOutputOverlay(FeatureServices& services, ProductData& productData) {
    UIPrinterMimic mimic(productData, services);
    return mimic.getOutputOverlay(services);
}
