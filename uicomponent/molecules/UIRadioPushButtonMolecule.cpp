/*
 * Lays out push-like radios of one fixed height side by side, below the optional label. The
 * definition pass counts the supported entries, and createRadios uses that count when it has to
 * share out the width.
 */
#include "uicomponent/molecules/UIRadioPushButtonMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
constexpr int kPushRadioHeight = 13;
}  // namespace

UIRadioPushButtonMolecule::UIRadioPushButtonMolecule(const _UIMoleculeInitStruct& init)
    : UIRadioBaseMolecule(init, 9, 4), m_supported(0) {
    m_pushLike = true;
    readDefinition();
}

UIRadioPushButtonMolecule::~UIRadioPushButtonMolecule() = default;

UIMolecule* UIRadioPushButtonMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIRadioPushButtonMolecule(init);
}

void UIRadioPushButtonMolecule::readDefinition() {
    readControls(nullptr);
    m_supported = 0;
    // The page layout feature decides whether entries are built, whatever feature the radios are
    // bound to. Without it m_supported stays 0 and the height is only the label's room.
    if (m_featureServices->IsFeatureSupported(
            UIData::makeDataModelFeatureContext(FeatureIds::kZdrvPageLayout, m_features), true)) {
        m_supported = buildEntries();
    }
    setSize(0, (m_labelDefinition != nullptr ? labelRoom() : 0) + (m_supported > 0 ? kPushRadioHeight : 0));
}

int UIRadioPushButtonMolecule::createRadios(HWND dialog, HFONT font, int firstId) {
    int width = m_radioDefinition->getKindWord3();
    // A defined width of -1 means an equal share of the molecule's width, rounded down: 200 over
    // three supported entries gives 66 each. The test avoids a division by zero.
    if (width == -1) width = m_supported > 0 ? m_width / m_supported : 0;
    int id = firstId;
    int x = m_x;
    const int y = m_y + (m_labelDefinition != nullptr ? labelRoom() : 0);
    for (const UIListItem& entry : m_entries) {
        if (entry.supported) {
            auto* radio = new UIRadioButtonControl(dialog, id, *m_services, font, POINT{x, y},
                                                   SIZE{width, kPushRadioHeight}, true, entry.value,
                                                   radioStyle(m_radios.empty()));
            addRadio(radio, entry);
        }
        x += width;
        // Counted for unsupported entries as well, so the returned last id covers every entry, not
        // just the radios made.
        ++id;
    }
    return id - 1;
}
