#pragma once
// Small molecules of the tests' own for the container, the layout and the
// molecule base: a definition that also gives the molecule's size and side
// image, a molecule that records what it was asked, a creator that puts it
// into a factory row for the length of a test. A test molecule of the page records takes its size from
// its first control, an edit (kind 9: width and height words), or, of a
// container type, from its container; it answers its availability from that
// edit's character limit (-1: as the base) and has a side image when it
// holds a picture (kind 17).
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIColumnData.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/framework/UIMolecule.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "uicomponent/datalayer/UIMoleculeData.h"

namespace kqguitest {

// A molecule definition that also says how large the test molecule is.
class TestMoleculeData : public UIMoleculeData {
public:
    TestMoleculeData(const Fields& fields, int width, int height, bool sideImage = false)
        : UIMoleculeData(fields), width(width), height(height), sideImage(sideImage) {}
    int width;
    int height;
    bool sideImage;
    // Answered by getAvailability when not -1 (else the base's answer).
    int availability = -1;
};

// The first control of a record's molecule when it is an edit: the test
// molecule's size and answer.
inline const UIControlData* TestShapeOf(const UIMoleculeData* data) {
    if (data == nullptr || data->getControls().empty()) return nullptr;
    const UIControlData* first = data->getControls().front();
    return first->getType() == 9 && first->getKindRecord() ? first : nullptr;
}

class TestMolecule : public UIMolecule {
public:
    explicit TestMolecule(const _UIMoleculeInitStruct& init) : UIMolecule(init) { readDefinition(); }
    ~TestMolecule() override {
        if (onDestroy) onDestroy(this);
    }
    void readDefinition() override {
        if (const auto* data = dynamic_cast<const TestMoleculeData*>(m_definition)) {
            setSize(data->width, data->height);
        } else if (const UIControlData* shape = TestShapeOf(m_definition)) {
            setSize(shape->getKindWord0(), shape->getKindWord1());
        } else if (m_definition != nullptr && m_definition->getContainer() != nullptr) {
            setSize(m_definition->getContainer()->getSize().first, m_definition->getContainer()->getSize().second);
        }
    }
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override {
        calls.push_back("initialize");
        initializedOn = dialog;
        fonts = {font, boldFont};
        initializedTips = toolTips;
        if (onInitialize) onInitialize(*this, dialog, font);
    }
    void setThemeEnabled(bool enabled) override {
        calls.push_back("setThemeEnabled");
        UIMolecule::setThemeEnabled(enabled);
    }
    void setToolTips(UIToolTips* toolTips) override {
        calls.push_back("setToolTips");
        UIMolecule::setToolTips(toolTips);
    }
    void setFocus() override { calls.push_back("setFocus"); }
    void registerForNotifications() override { calls.push_back("register"); }
    bool hasSideImage() override {
        if (const auto* data = dynamic_cast<const TestMoleculeData*>(m_definition)) return data->sideImage;
        if (m_definition == nullptr) return false;
        for (const UIControlData* control : m_definition->getControls()) {
            if (control->getType() == 17) return true;
        }
        return false;
    }
    int getAvailability() override {
        if (const auto* data = dynamic_cast<const TestMoleculeData*>(m_definition)) {
            return data->availability != -1 ? data->availability : UIMolecule::getAvailability();
        }
        const UIControlData* shape = TestShapeOf(m_definition);
        return shape != nullptr && shape->getKindWord2() != -1 ? shape->getKindWord2() : UIMolecule::getAvailability();
    }
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& sheets) override {
        if (onCollect) onCollect(settings, dialogs, sheets);
    }
    HBITMAP getItemImage(const DRAWITEMSTRUCT* item) override {
        return itemImage != nullptr ? itemImage : UIMolecule::getItemImage(item);
    }
    void getItemImageSize(SIZE* size, const DRAWITEMSTRUCT* item) override {
        if (itemImage != nullptr) {
            *size = itemImageSize;
        } else {
            UIMolecule::getItemImageSize(size, item);
        }
    }
    bool handleMessage(const _UIWindowsMessage& message) override {
        return handleCommonMessage(message, mainControl);
    }

    std::vector<std::string> calls;
    HWND initializedOn = nullptr;
    std::pair<HFONT, HFONT> fonts{nullptr, nullptr};
    UIToolTips* initializedTips = nullptr;
    UIControl* mainControl = nullptr;
    HBITMAP itemImage = nullptr;
    SIZE itemImageSize{0, 0};
    std::function<void(TestMolecule&, HWND, HFONT)> onInitialize;
    std::function<void(SetOfSettingIds&, std::set<DialogId>&, std::set<DialogId>&)> onCollect;
    std::function<void(TestMolecule*)> onDestroy;
};

// Puts the test molecule into the factory row of type for the test's length.
class ScopedTestCreator {
public:
    explicit ScopedTestCreator(int type)
        : m_type(type), m_previous(UIMoleculeContainer::replaceCreator(type, &Create)) {}
    ~ScopedTestCreator() { UIMoleculeContainer::replaceCreator(m_type, m_previous); }
    ScopedTestCreator(const ScopedTestCreator&) = delete;
    ScopedTestCreator& operator=(const ScopedTestCreator&) = delete;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int) { return new TestMolecule(init); }

private:
    int m_type;
    UIMoleculeCreator m_previous;
};

// A container built from a definition as a page builds it: definition,
// margins and size from it, then the columns.
inline void BuildFrom(UIMoleculeContainer& container, UIContainerData& data) {
    container.setDefinition(&data);
    container.setMargins(data.getTopMargin(), data.getBottomMargin());
    container.setSize(data.getSize().first, data.getSize().second);
    container.buildColumns();
}

inline TestMolecule& MoleculeAt(UIMoleculeContainer& container, size_t index) {
    return dynamic_cast<TestMolecule&>(*container.getMolecules().at(index));
}

}  // namespace kqguitest
