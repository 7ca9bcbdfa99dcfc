#pragma once
// UIFileSelectionDialog: one open or save file dialog, owning the
// OPENFILENAMEW block and every buffer it points into. Made on the stack for
// one selection; may be run again. UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "platform/dialogs/WinCommDlg.h"

class UIFileSelectionDialog {
public:
    // The longest path the dialog hands back, without the terminator.
    static constexpr int kMaxPath = 260;
    static constexpr int kMaxFileTitle = 513;

    // filter: pairs of UTF-16 strings, each NUL-terminated, the whole
    // followed by one more NUL (BuildFileDialogFilter); empty for no file
    // types. fileName is the name (or path) the dialog starts with.
    UIFileSelectionDialog(bool saveDialog, const CZString& defaultExtension, const CZString& fileName, DWORD flags,
                          const ByteBuffer& filter, HWND owner);
    virtual ~UIFileSelectionDialog();
    UIFileSelectionDialog(const UIFileSelectionDialog&) = delete;
    UIFileSelectionDialog& operator=(const UIFileSelectionDialog&) = delete;

    // The dialog's OFN_* flags; OFN_EXPLORER is always added.
    virtual void setFlags(DWORD flags);
    // Shows the dialog. True when a file was chosen and accepted; false after
    // a cancel (error 0) or a failure (error the common-dialog error code).
    virtual bool run(DWORD* error);
    // Whether a chosen path is taken; a subclass may refuse it.
    virtual bool acceptSelection();

    void setInitialDirectory(const CZString& folder);
    void setTitle(const CZString& title);
    // The chosen path, or its part after the last backslash; empty unless
    // the last run ended with a choice.
    CZString getSelectedPath() const;
    CZString getSelectedFileName() const;

protected:
    OPENFILENAMEW m_dialogBlock;
    bool m_saveDialog;
    ByteBuffer m_filter;
    CZString m_path;
    CZString m_fileTitle;
    CZString m_initialDirectory;
    CZString m_title;
    CZString m_defaultExtension;
    bool m_chosen = false;
};

// Text textId of the thread's text table, a NUL, pattern, a NUL and the
// final NUL, as UTF-16 bytes for UIFileSelectionDialog's filter.
ByteBuffer BuildFileDialogFilter(unsigned int textId, const CZString& pattern);
