#include "uicomponent/controls/IComboListControl.h"

IComboListControl::~IComboListControl() = default;

bool IComboListControl::getClearOnDisable() const { return m_control->getClearOnDisable(); }

void IComboListControl::setClearOnDisable(bool clear) { m_control->setClearOnDisable(clear); }

HWND IComboListControl::getHwnd() const { return m_control->getHwnd(); }

void IComboListControl::dump() const {}
