/*
 * Forwards the handle, size, id, enabling, showing and moving to the wrapped m_control, which must
 * be set before any of these calls; dump does nothing.
 */
#include "uicomponent/controls/IButtonControl.h"

IButtonControl::~IButtonControl() = default;

void IButtonControl::dump() const {}

HWND IButtonControl::getHwnd() const { return m_control->getHwnd(); }

SIZE IButtonControl::getDimensionInPixels() const { return m_control->getDimensionInPixels(); }

int IButtonControl::getId() const { return m_control->getId(); }

void IButtonControl::setEnable(bool enable) { m_control->setEnable(enable); }

void IButtonControl::setShow(bool show) { m_control->setShow(show); }

void IButtonControl::move(POINT offset) { m_control->move(offset, false); }
