/*
 * Holds three numbers exactly as given, without checking or interpreting them.
 */
#include "uicomponent/datalayer/UIDialogActionData.h"

UIDialogActionData::UIDialogActionData(int kind, int feature, int parameter)
    : m_kind(kind), m_feature(feature), m_parameter(parameter) {}

UIDialogActionData::~UIDialogActionData() = default;
