#include "uicomponent/controls/UIFileSelectionDialog.h"

#include <cstring>
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

UIFileSelectionDialog::UIFileSelectionDialog(bool saveDialog, const CZString& defaultExtension,
                                             const CZString& fileName, DWORD flags, const ByteBuffer& filter,
                                             HWND owner)
    : m_dialogBlock{},
      m_saveDialog(saveDialog),
      m_filter(filter),
      m_path(fileName),
      m_defaultExtension(defaultExtension) {
    m_dialogBlock.hwndOwner = owner;
    m_dialogBlock.Flags = flags | OFN_EXPLORER;
    // The dialog reads up to the double terminator: make sure it is there.
    if (!m_filter.empty()) {
        while (m_filter.size() % 2 != 0) m_filter.push_back(0);
        const size_t size = m_filter.size();
        const bool terminated = size >= 4 && m_filter[size - 1] == 0 && m_filter[size - 2] == 0 &&
                                m_filter[size - 3] == 0 && m_filter[size - 4] == 0;
        if (!terminated) {
            m_filter.appendNullChar();
            m_filter.appendNullChar();
        }
    }
}

UIFileSelectionDialog::~UIFileSelectionDialog() = default;

void UIFileSelectionDialog::setFlags(DWORD flags) { m_dialogBlock.Flags = flags | OFN_EXPLORER; }

bool UIFileSelectionDialog::acceptSelection() { return true; }

void UIFileSelectionDialog::setInitialDirectory(const CZString& folder) { m_initialDirectory = folder; }

void UIFileSelectionDialog::setTitle(const CZString& title) { m_title = title; }

bool UIFileSelectionDialog::run(DWORD* error) {
    m_chosen = false;
    OPENFILENAMEW& block = m_dialogBlock;
    block.lStructSize = sizeof(OPENFILENAMEW);
    // The filter's bytes are UTF-16 code units; an odd tail is never read.
    block.lpstrFilter = m_filter.size() >= 2 * sizeof(WCHAR)
                            ? reinterpret_cast<LPCWSTR>(m_filter.getLpbyte())
                            : nullptr;
    block.lpstrCustomFilter = nullptr;
    block.nMaxCustFilter = 0;
    // A longer given name is cut so the buffer stays terminated.
    const CZString startPath = m_path.GetLength() > kMaxPath ? m_path.Left(kMaxPath) : m_path;
    WCHAR* file = m_path.GetBuffer(kMaxPath + 1);
    std::memcpy(file, startPath.c_str(), static_cast<size_t>(startPath.GetLength()) * sizeof(WCHAR));
    file[startPath.GetLength()] = 0;
    block.lpstrFile = file;
    block.nMaxFile = kMaxPath + 1;
    WCHAR* title = m_fileTitle.GetBuffer(kMaxFileTitle);
    title[0] = 0;
    block.lpstrFileTitle = title;
    block.nMaxFileTitle = kMaxFileTitle;
    block.lpstrInitialDir = m_initialDirectory.IsEmpty() ? nullptr : m_initialDirectory.c_str();
    block.lpstrTitle = m_title.IsEmpty() ? nullptr : m_title.c_str();
    block.lpstrDefExt = m_defaultExtension.IsEmpty() ? nullptr : m_defaultExtension.c_str();
    if ((block.Flags & OFN_ENABLETEMPLATE) == 0) {
        block.hInstance = nullptr;
        block.lpTemplateName = nullptr;
    }
    if ((block.Flags & OFN_ENABLEHOOK) == 0) {
        block.lpfnHook = nullptr;
        block.lCustData = 0;
    }
    const BOOL answered = m_saveDialog ? GetSaveFileNameW(&block) : GetOpenFileNameW(&block);
    const DWORD failure = answered ? 0 : CommDlgExtendedError();
    block.lpstrFile = nullptr;
    block.lpstrFileTitle = nullptr;
    if (answered) {
        file[kMaxPath] = 0;
        title[kMaxFileTitle - 1] = 0;
        m_path.ReleaseBuffer();
        m_fileTitle.ReleaseBuffer();
        m_chosen = true;
        return acceptSelection();
    }
    // After a failure the buffer may hold anything (a too-small buffer gets
    // the size it needed): the next run starts from the name it was given.
    m_path.ReleaseBuffer(0);
    m_path = startPath;
    m_fileTitle.ReleaseBuffer(0);
    if (error != nullptr) *error = failure;
    return false;
}

CZString UIFileSelectionDialog::getSelectedPath() const { return m_chosen ? m_path : CZString(); }

CZString UIFileSelectionDialog::getSelectedFileName() const {
    if (!m_chosen) return CZString();
    return m_path.Mid(m_path.ReverseFind(u'\\') + 1);
}

ByteBuffer BuildFileDialogFilter(unsigned int textId, const CZString& pattern) {
    ByteBuffer filter;
    filter.append(TextResourceLoader::LoadStringW(textId));
    filter.appendNullChar();
    filter.append(pattern);
    filter.appendNullChar();
    filter.appendNullChar();
    return filter;
}
