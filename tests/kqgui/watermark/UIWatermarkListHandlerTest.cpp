// The watermark list read from a print store: the watermarks that may be
// listed, in id order, each by its id and name.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/watermark/UIWatermarkListHandler.h"
#include "tests/support/TestSupport.h"
#include "platform/files/WinFile.h"

namespace ui_watermark_list_handler_test {

namespace {

std::string Listed(const CZString& path) {
    std::string listed;
    for (const UIWatermarkListHandler::Entry& entry : UIWatermarkListHandler::ReadStore(path)) {
        if (!listed.empty()) listed += ", ";
        listed += std::to_string(entry.id) + " " + kqtest::N(entry.name.c_str());
    }
    return listed;
}

}  // namespace

TEST(UIWatermarkListHandlerTest, TheStoresListedWatermarksComeInIdOrderByIdAndName) {
    const struct {
        const char* store;
        const char* listed;
    } cases[] = {
        {"", ""},
        {"[General]\nNextID=1\nVersion=1\n", ""},
        {"[General]\nNextID=4\nVersion=1\n[1]\nNAME=Draft\n[3]\nName=Logo\n", "1 Draft, 3 Logo"},
        // A removed watermark leaves a gap; a section without a name is not listed.
        {"[General]\nNextID=6\n[2]\nText=x\n[5]\nName=Last\n[4]\nName=Fourth\n", "4 Fourth, 5 Last"},
        // Ids at or beyond NextID are not handed out yet.
        {"[General]\nNextID=2\n[1]\nName=One\n[2]\nName=Two\n", "1 One"},
    };
    const CZString path(u"C:\\stores\\ZlrWmV5.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        kqtest::PutFile(std::u16string(path.c_str()), c.store);
        EXPECT_EQ(Listed(path), c.listed);
    }
    EXPECT_EQ(Listed(CZString()), "");
    EXPECT_EQ(Listed(CZString(u"C:\\stores\\missing.ini")), "");
}

}  // namespace ui_watermark_list_handler_test
