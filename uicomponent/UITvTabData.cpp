#include "uicomponent/UITvTabData.h"

UITvControlData::UITvControlData(const Fields& fields) : m_fields(fields), m_feature(fields.feature) {
    for (const UIOptionData::Fields& option : fields.options) m_options.emplace_back(option);
}

UITvTabData::UITvTabData(const CZString& title, UIContainerData* container,
                         const std::vector<UITvControlData::Fields>& controls)
    : m_title(title), m_container(container) {
    for (const UITvControlData::Fields& control : controls) m_controls.emplace_back(new UITvControlData(control));
}
