#include "uicomponent/controls/ITextControl.h"

#include "platform/windows/WinDialog.h"

namespace {

const int kTextBufferLength = 260;

}  // namespace

ITextControl::~ITextControl() = default;

void ITextControl::dump() const {}

HWND ITextControl::getHwnd() const { return m_control->getHwnd(); }

SIZE ITextControl::getDimensionInPixels() const { return m_control->getDimensionInPixels(); }

int ITextControl::getId() const { return m_control->getId(); }

CZString ITextControl::getText() const {
    WCHAR buffer[kTextBufferLength] = {};
    GetDlgItemTextW(GetParent(m_control->getHwnd()), m_control->getId(), buffer, kTextBufferLength);
    return CZString(buffer);
}

void ITextControl::setText(const CZString& text) {
    SetDlgItemTextW(GetParent(m_control->getHwnd()), m_control->getId(), text.c_str());
}

void ITextControl::setEnable(bool enable) { m_control->setEnable(enable); }

void ITextControl::setShow(bool show) { m_control->setShow(show); }

void ITextControl::move(POINT offset) { m_control->move(offset, false); }
