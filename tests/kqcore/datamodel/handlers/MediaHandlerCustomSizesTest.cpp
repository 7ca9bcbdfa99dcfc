// The custom-size dialog's events on the media handler, against the
// platform's per-user registry.
#include <gtest/gtest.h>

#include "datamodel/datamodeldll/events/EventNotification.h"
#include "environment/User.h"
#include "tests/kqcore/MediaHandlerFixture.h"
#include "utilities/ground/Exceptions.h"

namespace media_handler_custom_sizes_test {

using namespace kqcoretest;

namespace {

// Each user size is a subkey of this key, named after the size. KeyExists lists these subkeys and
// Key builds the path to one of them.
const WCHAR kSizes[] = u"Zelor Custom Paper Sizes";

class CustomPaperSizeTest : public MediaHandlerFixture {
protected:
    CustomPaperSizeTest() {
        DeclarePrinter();
        Populate(&host);
    }
    // The notification names the job's size feature, so the handler works on the size selected
    // there. An exception thrown by the handler reaches the caller, which the EXPECT_THROW checks
    // below depend on.
    void Send(EventEnum event) {
        handler->ProcessNotification(EventWithFeatureNotification(EventId(event), JobSize()),
                                     26022u);
    }
    // Fills the four scratch features that the dialog edits; nothing is saved until an event is
    // sent. Width and length carry their own units, so the metric flag can be chosen independently
    // of them.
    void Scratch(const char16_t* name, const Dimension& width, const Dimension& length, bool metric) {
        services.GetStringFeature(P({u"zdrv-media-size-custom-name"})).SetValue(CZString(name));
        services.GetDimensionFeature(P({u"zdrv-media-size-custom-width"})).SetValue(width);
        services.GetDimensionFeature(P({u"zdrv-media-size-custom-length"})).SetValue(length);
        Set(P({u"zdrv-media-size-custom-units"}),
            ValueId(metric ? PageSizeDictionaryEntry::kMillimeters : PageSizeDictionaryEntry::kInches));
    }
    // The option value is built from the name alone. A rename therefore gives a different value,
    // while a save under the same name gives an equal one even if the dimensions changed.
    ValueId Saved(const char16_t* name) {
        return ValueId(F(u"zdrv-media-size-option"), PageSizeDictionary::CreateCustomSizeValueString(CZString(name)));
    }
    CZString Key(const char16_t* name) { return CZString(kSizes) + u"\\" + name; }
    // Passes -1 as the fallback, a number that no width or length can have, so a missing value
    // cannot look like a stored size.
    LONG Stored(const char16_t* name, const WCHAR* value) {
        return user.GetUserDataLongFromRegistry(Key(name), value, -1, false);
    }
    // Looks for the subkey itself instead of reading a value, so a key left behind empty would
    // still be found.
    bool KeyExists(const char16_t* name) {
        std::vector<CZString> names;
        user.EnumUserKeyNames(CZString(kSizes), names, false);
        for (const CZString& n : names)
            if (n.Compare(name) == 0) return true;
        return false;
    }
    CZString ScratchName() {
        CZString name;
        services.GetStringFeature(P({u"zdrv-media-size-custom-name"})).GetValue(name);
        return name;
    }

    User user{CZString(u"PrinterDriver")};
};

TEST_F(CustomPaperSizeTest, SaveRenameKeepAndDelete) {
    Scratch(u"Poster", Mm(300), Mm(400), true);
    Send(EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW);
    const ValueId poster = Saved(u"Poster");
    // Stored as whole thousandths: 300 mm times 1000 is 300000.
    EXPECT_EQ(Stored(u"Poster", u"WidthInThousandthsOfAMillimeter"), 300000);
    EXPECT_EQ(Stored(u"Poster", u"LengthInThousandthsOfAMillimeter"), 400000);
    // The fallback here is false and in the inches test it is true, each the opposite of what is
    // expected, so a missing flag fails the check.
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(Key(u"Poster"), u"IsMetricUnits", false, false));
    EXPECT_TRUE(Offered(JobSize(), poster));
    EXPECT_EQ(Option(JobSize()), poster);
    EXPECT_EQ(host.dictionary.GetPageSizeEntryRef(poster).GetType(), PST_CUSTOM);

    // Renamed: the settings follow, the old key goes.
    Scratch(u"Banner", Mm(310), Mm(400), true);
    // The size to replace is the one selected in the job, still "Poster", while the new name comes
    // from the scratch features.
    Send(EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_MODIFIED);
    const ValueId banner = Saved(u"Banner");
    EXPECT_FALSE(KeyExists(u"Poster"));
    EXPECT_EQ(Stored(u"Banner", u"WidthInThousandthsOfAMillimeter"), 310000);
    EXPECT_FALSE(Offered(JobSize(), poster));
    EXPECT_TRUE(Offered(JobSize(), banner));
    EXPECT_EQ(Option(JobSize()), banner);
    EXPECT_EQ(DimensionOf(P({u"media-col", u"media-size", u"x-dimension"})), Mm(310));

    // The kept name keeps its value; the entry is replaced in place.
    const PageSizeDictionaryEntry* entry = &host.dictionary.GetPageSizeEntryRef(banner);
    Scratch(u"Banner", Mm(320), Mm(400), true);
    Send(EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_MODIFIED);
    EXPECT_EQ(Option(JobSize()), banner);
    // The addresses are compared: references to the entry must survive a save under the same name.
    // The lines below also go on reading the size through this pointer.
    EXPECT_EQ(&host.dictionary.GetPageSizeEntryRef(banner), entry);
    EXPECT_EQ(entry->GetWidth(), Mm(320));
    EXPECT_EQ(Stored(u"Banner", u"WidthInThousandthsOfAMillimeter"), 320000);

    // Editing it starts from the size and its name.
    Scratch(u"x", Mm(1), Mm(1), false);
    // The scratch features held a dummy name and size before this event, so the values checked
    // next can only have been loaded by the handler.
    Send(EVENT_DRIVER_UI_CUSTOM_SIZE_EDIT_INIT);
    EXPECT_EQ(ScratchName().Compare(u"Banner"), 0);
    EXPECT_EQ(DimensionOf(P({u"zdrv-media-size-custom-width"})), Mm(320));

    // Deleted: flagged, reset, its name free.
    Send(EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE);
    // The entry is flagged and stays in the dictionary, so the pointer taken before the delete can
    // still be read here.
    EXPECT_TRUE(entry->IsFlaggedForDeletion());
    EXPECT_NE(Option(JobSize()), banner);
    EXPECT_FALSE(Offered(JobSize(), banner));
    EXPECT_FALSE(KeyExists(u"Banner"));
    // A second key holds a value under the size's name as well, and it has to go together with the
    // size's own key.
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(CZString(u"Generated Custom Form Ids"), CZString(u"Banner"), false));
    // Although the entry is still in the dictionary, a flagged entry no longer occupies its name.
    EXPECT_FALSE(handler->DoesCustomSizeNameAlreadyExist(CZString(u"Banner")));
}

TEST_F(CustomPaperSizeTest, InchesAreStoredInThousandthsOfAMillimetre) {
    // One dimension is in inches and one in millimetres. Both are stored in the same unit: 8.5 in
    // times 25.4 is 215.9 mm, stored as 215900, and 279.4 mm becomes 279400. The false flag is
    // stored beside them and does not change the numbers.
    Scratch(u"Tall", In(8.5), Mm(279.4), false);
    Send(EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW);
    EXPECT_EQ(Stored(u"Tall", u"WidthInThousandthsOfAMillimeter"), 215900);
    EXPECT_EQ(Stored(u"Tall", u"LengthInThousandthsOfAMillimeter"), 279400);
    EXPECT_FALSE(user.GetUserDataBooleanFromRegistry(Key(u"Tall"), u"IsMetricUnits", true, false));
}

// "ZelorCustom" and the standard sizes are no user sizes: delete raises and
// changes nothing; editing a standard size starts from the working size.
TEST_F(CustomPaperSizeTest, OnlyUserSizesAreDeletedAndStandardSizesAreNotEdited) {
    // A real user size is saved first, so that a delete acting on the wrong size would have
    // something to remove.
    Scratch(u"Poster", Mm(300), Mm(400), true);
    Send(EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW);
    Set(JobSize(), Size(u"na-letter"));
    Send(EVENT_DRIVER_UI_CUSTOM_SIZE_EDIT_INIT);
    const PageSizeDictionaryEntry& working = host.dictionary.GetPageSizeEntryRef(Size(u"ZelorCustom"));
    EXPECT_EQ(DimensionOf(P({u"zdrv-media-size-custom-width"})), working.GetWidth());
    EXPECT_EQ(ScratchName().Compare(handler->GetDefaultCustomPaperSizeName()), 0);

    // Three kinds that delete must refuse: a standard size, the working size and the size that
    // belongs to a named form in the host's table.
    for (const ValueId& shown : {Size(u"na-letter"), Size(u"ZelorCustom"), host.table[4]->GetValueId()}) {
        SCOPED_TRACE(shown.GetValueName().c_str());
        Set(JobSize(), shown);
        EXPECT_THROW(Send(EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE), ExceptionNotAZlrCustomSize);
        EXPECT_EQ(Option(JobSize()), shown);
        EXPECT_TRUE(Offered(JobSize(), Saved(u"Poster")));
        EXPECT_TRUE(KeyExists(u"Poster"));
    }
    // No mass set was left open: a change is delivered at once.
    Set(JobSize(), Saved(u"Poster"));
    // The output size changes only through the handler's answer to the job size. If one of the
    // three throws had left notifications held, it would still show the earlier size.
    EXPECT_EQ(Option(OutputSize()), Saved(u"Poster"));
}

// A name becomes a registry key: one with a backslash (a nested key, whose
// deletion could take the sizes key) or an empty one is refused, unchanged.
TEST_F(CustomPaperSizeTest, NamesThatAreNoKeyAreRefused) {
    // "Poster" stays selected throughout, so the modified save has a real size to replace. The
    // name must be refused before that size is touched.
    Scratch(u"Poster", Mm(300), Mm(400), true);
    Send(EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW);
    for (const char16_t* name : {u"A\\B", u"\\", u""}) {
        // Traced by length (3, 1 and 0), because the empty name would not show in the output.
        SCOPED_TRACE(testing::Message() << CZString(name).GetLength());
        Scratch(name, Mm(100), Mm(200), true);
        for (EventEnum event : {EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW, EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_MODIFIED})
            EXPECT_THROW(Send(event), ExceptionInvalidFormName);
        std::vector<CZString> names;
        user.EnumUserKeyNames(CZString(kSizes), names, false);
        // An assertion, because the next line reads the first element.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].Compare(u"Poster"), 0);
        EXPECT_EQ(Option(JobSize()), Saved(u"Poster"));
        EXPECT_EQ(host.dictionary.GetPageSizeEntryRef(Saved(u"Poster")).GetWidth(), Mm(300));
    }
}

}  // namespace

}  // namespace media_handler_custom_sizes_test
