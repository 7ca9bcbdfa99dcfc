/*
 * Lays out a column of radios in which each supported entry also gets one image control per
 * picture definition, placed to the left of its radio. The constructor collects the definitions
 * and the height; createRadios then makes radios and pictures together, and the number of
 * definitions sets how far apart the radio ids are. The pictures belong to this class, which moves
 * and deletes them itself.
 */
#include "uicomponent/molecules/UIRadioImageMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/controls/UIRadioButtonControl.h"

namespace {
constexpr int kRadioImageGifType = 103;
}  // namespace

UIRadioImageMolecule::UIRadioImageMolecule(const _UIMoleculeInitStruct& init) : UIRadioBaseMolecule(init, 10, 5) {
    readDefinition();
}

UIRadioImageMolecule::~UIRadioImageMolecule() {
    // Only the image controls are owned; the picture definitions are merely pointed to.
    for (UIImageControl* picture : m_pictures) delete picture;
}

UIMolecule* UIRadioImageMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIRadioImageMolecule(init);
}

void UIRadioImageMolecule::readDefinition() {
    readControls([this](const UIControlData& control) {
        if (const auto* picture = dynamic_cast<const UIImageControlData*>(&control)) {
            m_pictureDefinitions.push_back(picture);
        }
    });
    // The cast gives null for another kind of radio definition or none, and m_validationFlag then
    // keeps its value.
    if (const auto* radios = dynamic_cast<const UIRadioImageControlData*>(m_radioDefinition)) {
        m_validationFlag = radios->getKindWord5();
    }
    const int count = buildEntries();
    int height = m_labelDefinition != nullptr ? labelRoom() : 0;
    // Each row takes its height plus 1, except that nothing follows the last: three rows of 20
    // give 3 * 21 - 1 = 62.
    if (count > 0 && m_radioDefinition != nullptr) height += count * (m_radioDefinition->getKindWord3() + 1) - 1;
    setSize(0, height);
}

int UIRadioImageMolecule::createRadios(HWND dialog, HFONT font, int firstId) {
    const int rowHeight = m_radioDefinition->getKindWord3();
    // One id for the radio and one for each picture. With two pictures and firstId 100, the first
    // entry has 100 to 102 and the second radio is 103.
    const int perEntry = 1 + static_cast<int>(m_pictureDefinitions.size());
    HINSTANCE module = GetUIDllModuleHandle();
    int id = firstId;
    int y = m_y + (m_labelDefinition != nullptr ? labelRoom() : 0);
    for (const UIListItem& entry : m_entries) {
        if (entry.supported) {
            auto* radio = new UIRadioButtonControl(dialog, id, *m_services, font, POINT{m_x + 3, y},
                                                   SIZE{m_width, rowHeight}, true, entry.value,
                                                   radioStyle(m_radios.empty()));
            addRadio(radio, entry);
            int pictureId = id + 1;
            for (const UIImageControlData* definition : m_pictureDefinitions) {
                const int width = definition->getKindWord1();
                const int selector = definition->getStringKind();
                // Only selectors 3 and 36 move the picture further left: m_x 100, width 20 and a
                // shift of 8 put it at 68.
                const int shift = selector == 3 || selector == 36 ? definition->getKindWord10() : 0;
                auto* picture = new UIImageControl(dialog, pictureId++, *m_services, font,
                                                   POINT{m_x - width - 4 - shift, y},
                                                   SIZE{width, definition->getKindWord2()}, true, false, false);
                if (selector == 3) {
                    // Selector 3 shows the definition's first item, the same image in every row.
                    if (const uint32_t* item = definition->getItem(0)) {
                        picture->setImage(module, definition->getKindWord0(), static_cast<int>(*item));
                    }
                } else if (selector != 35 && selector != 36) {
                    if (const UIOptionData* option = findOptionOf(entry.value)) {
                        picture->setImage(module, kRadioImageGifType, option->getIcon());
                    }
                } else if (m_productData != nullptr) {
                    // Selectors 35 and 36 look the image up by product, feature and value, and 0
                    // leaves the picture without one. This id hides the outer one only inside the
                    // block, so the radio numbering is untouched.
                    const int id = UIImageRequester().mapValueToImageForProduct(
                        *m_featureServices, *m_productData, static_cast<int>(m_feature.GetFeatureId().GetFeatureEnum()),
                        entry.value, selector == 35);
                    if (id != 0) picture->setImage(module, definition->getKindWord0(), id);
                }
                // Kept even when no image was set, so that it is still moved and deleted with the
                // rest.
                m_pictures.push_back(picture);
            }
            y += rowHeight + 1;
        }
        // Unsupported entries reserve their whole id block too, which keeps ids tied to entry
        // positions.
        id += perEntry;
    }
    return id - 1;
}

void UIRadioImageMolecule::setPosition(int x, int y) {
    // Moves by the offset from the old m_x and m_y, hence before the base call.
    for (UIImageControl* picture : m_pictures) picture->move(POINT{x - m_x, y - m_y}, false);
    UIRadioBaseMolecule::setPosition(x, y);
}
