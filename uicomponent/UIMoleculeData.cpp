#include "uicomponent/UIMoleculeData.h"

UIMoleculeData::UIMoleculeData(const Fields& fields) : m_fields(fields) {}

UIMoleculeData::~UIMoleculeData() {
    for (UIControlData* control : m_controls) delete control;
    for (UIMoleculeData* child : m_children) delete child;
}

bool UIMoleculeData::isContainerType(int type) {
    return type == 2 || type == 3 || type == 4 || type == 73 || type == 76;
}

UIControlData& UIMoleculeData::addControl(std::unique_ptr<UIControlData> control) {
    m_controls.push_back(control.get());
    return *control.release();
}

UIMoleculeData& UIMoleculeData::addChild(std::unique_ptr<UIMoleculeData> child) {
    m_children.push_back(child.get());
    return *child.release();
}
