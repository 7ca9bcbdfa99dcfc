/*
 * Counts the lines a feature change debugger adds to a log file when a bundle of changes is
 * delivered to it. TraceOf writes the debug configuration, registers a debugger for every change,
 * queues one change per given instance, releases them and returns the growth of the log. The
 * configuration has to be in place before the debugger is first used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeDebugger.h"
#include "tests/support/TestSupport.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/kqutil/DebugConfigRegistry.h"

namespace feature_change_debugger_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

const char16_t kConfiguration[] = u"NextGenDebugConfig";

// The debugger's lines in the debug log so far.
int TraceLines() {
    // A log that does not exist yet reads as empty text, so the count is zero and not an error.
    std::ifstream log(kqtest::MachineRoot() + "/drive_c/featchange.log", std::ios::binary);
    std::stringstream text;
    text << log.rdbuf();
    const std::string all = text.str();
    int lines = 0;
    for (size_t at = all.find("FeatureChangeDebugger: Change to "); at != std::string::npos;
         at = all.find("FeatureChangeDebugger: Change to ", at + 1))
        ++lines;
    return lines;
}

// Delivers one bundle of value changes of the given instances to a debugger.
int TraceOf(const std::vector<int>& instances, const char16_t* categories) {
    debugtest::SetBool(kConfiguration, u"MessagesEnabled", true);
    debugtest::SetBool(kConfiguration, u"UseLogFile", true);
    debugtest::SetString(kConfiguration, u"LogFileName", u"C:\\featchange.log");
    debugtest::SetString(kConfiguration, u"IncludedMsgCategories", categories);
    // The log keeps the lines of earlier calls, so only the difference between two counts belongs
    // to this call.
    const int before = TraceLines();
    TestFeatureServices services;
    FeatureChangeDebugger debugger(services);
    // Registered at a priority other than zero, so the queued changes wait for NotifyObservers and
    // come together.
    services.RegisterObserver(debugger, SettingsInstanceId(SETTINGS_ANY), FeatureIdWithContext(FeatureId(FEATURE_ANY)),
                              FeatureChangeId(FEAT_CHANGE_ANY), OBSERVER_PRIORITY_FEATURE_SYNC);
    // Gives each path its own item number, so three changes of SETTINGS_CURRENT are three
    // different notifications: items 1, 2 and 3.
    int copies = 1;
    for (int instance : instances)
        services.GetFeatureChangeObserverManagerRef().AddNotification(
            SettingsInstanceId(static_cast<SettingsEnum>(instance)),
            FeatureChangeObserverManager::SettingPtr(Path({Feat(43), Item(static_cast<unsigned>(copies++))}).Clone().release()),
            FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
    services.NotifyObservers();
    return TraceLines() - before;
}

}  // namespace

TEST(FeatureChangeDebuggerTest, OneLinePerChangeOfTracedInstancesWhenItsCategoryIsOn) {
    struct Case {
        const char* what;
        std::vector<int> instances;
        const char16_t* categories;
        int lines;
    };
    // All cases use the same category string, because a second value set in the same process would
    // not be read.
    const Case cases[] = {
        {"three changes of the current settings", {SETTINGS_CURRENT, SETTINGS_CURRENT, SETTINGS_CURRENT},
         u"featchangedbg", 3},
        {"defaults and capabilities", {SETTINGS_DEFAULT, SETTINGS_PRINTER_DEFAULT, SETTINGS_CAPABILITIES},
         u"featchangedbg", 3},
        {"restrictions and copies are not traced", {SETTINGS_CBRS, SETTINGS_TEMP}, u"featchangedbg", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lines, TraceOf(c.instances, c.categories)) << c.what;
}

// The configuration is read once per process; this test has its own.
TEST(FeatureChangeDebuggerTest, NothingIsWrittenWithTheCategoryOff) {
    // Both instances are traced when the category is on, so a count of zero can only come from the
    // category.
    EXPECT_EQ(0, TraceOf({SETTINGS_CURRENT, SETTINGS_DEFAULT}, u"observer"));
}

}  // namespace feature_change_debugger_test
