#pragma once
// CActivityIndicator: a small modal progress dialog run by a thread of its
// own, so the caller's thread keeps working. The bar moves on a timer or on
// NextActivity and wraps round; StopActivity closes the dialog and waits for
// its thread. Owned by one thread; neither copied nor moved, as the dialog
// thread works on this object.
#include <atomic>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/windows/WinUser.h"

enum ActivityIndicatorStyle : int {
    IndicatorCentered = 0,     // the dialog keeps its size, centred on the parent
    IndicatorCoverParent = 1,  // the dialog takes the parent's size and place
};

class KQUTIL_API CActivityIndicator {
public:
    // parent may be null: the desktop then stands for it.
    CActivityIndicator(HWND parent, ActivityIndicatorStyle style);
    // Starts at once (StartActivity).
    CActivityIndicator(HWND parent, const CZString& title, const CZString& message, UINT intervalMilliseconds,
                       UINT range, ActivityIndicatorStyle style);
    ~CActivityIndicator();

    CActivityIndicator(const CActivityIndicator&) = delete;
    CActivityIndicator& operator=(const CActivityIndicator&) = delete;

    // Stops what runs, then shows the dialog: with a message the dialog with
    // its text, without one the small dialog of the bar alone. interval 0:
    // the bar moves one step per NextActivity only; otherwise each tick (and
    // each NextActivity) moves it one step further than the last.
    void StartActivity(const CZString& title, const CZString& message, UINT intervalMilliseconds, UINT range);
    // One step, done on the dialog's thread before this returns; nothing
    // while no dialog is up.
    void NextActivity();
    // Closes the dialog (even one still coming up) and returns once its
    // thread has ended. Nothing when nothing was started.
    void StopActivity();

    static INT_PTR WndProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR WndProcHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static DWORD ThreadMain(LPVOID parameter);
    void OnInitDialog(HWND dialog);
    void OnTimer(HWND dialog);

    CZString m_title;
    CZString m_message;
    UINT m_counter;
    int m_lastPosition;
    HANDLE m_thread;
    HCURSOR m_waitCursor;
    HANDLE m_ready;
    std::atomic<HWND> m_dialog;
    std::atomic<bool> m_stopping;
    UINT m_interval;
    UINT m_range;
    HWND m_parent;
    ActivityIndicatorStyle m_style;
    bool m_shown;
};
