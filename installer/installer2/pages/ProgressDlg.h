#pragma once
// ProgressDlg: the progress page (template 102): a title, a subtitle, an
// animation, a progress bar, one line per installation step with its state
// picture and text, and the overall picture. The page runs modally on a
// thread of its own, so it stays responsive while the installer's main
// thread blocks in driver and port installation; the main thread drives it
// through the operations below, which send to the page's controls (and so
// run on the page thread). The ready event is the one hand-over; what the
// page thread draws from is written on it, through those messages.
#include <array>
#include <atomic>
#include <vector>

#include "installer/installer2/pages/BaseWindow.h"
#include "platform/gdi/WinPicture.h"
#include "uicomponent/controls/UIAnimatedGifControl.h"

// One line of the page.
struct ProgressStep {
    static constexpr LONG kWaiting = 0;
    static constexpr LONG kInProgress = 1;
    static constexpr LONG kDone = 2;
    static constexpr LONG kFailed = 4;

    CZString key;  // what AdvanceToStep finds the step by
    CZString label;  // empty: text 41407, " #", a blank and the number from 1
    // Each replaces the label when the step enters that state, unless empty.
    CZString inProgressText;
    CZString doneText;
    CZString fourthText;  // not shown
    CZString failedText;
    LONG startPosition = -1;  // on the bar; -1 not set
    LONG endPosition = -1;
    LONG state = kWaiting;
};

// The page's content, one for all runs.
struct ProgressData {
    static constexpr LONG kNotStarted = 0;
    static constexpr LONG kInstalling = 1;
    static constexpr LONG kSucceeded = 2;
    static constexpr LONG kFailed = 3;
    static constexpr LONG kRange = 200;

    // Sets the fields, result 0 and range 200, and takes over the steps
    // (the caller's list is emptied).
    void Set(const PageResources& pageResources, const CZString& pageTitle, const CZString& pageSubtitle,
             std::vector<ProgressStep>& pageSteps);

    const PageResources* resources = nullptr;
    CZString title;
    CZString subtitle;
    LONG result = kNotStarted;
    LONG range = kRange;
    std::vector<ProgressStep> steps;  // at most 8 are used, 6 shown
};

class ProgressDlg final : public BaseWindow {
public:
    static constexpr int kOverallPictureId = 1025;
    static constexpr int kSubtitleId = 1034;
    static constexpr int kProgressBarId = 1015;
    static constexpr int kAnimationId = 1014;
    static constexpr int kFirstStepIconId = 1017;  // 1017 to 1024
    static constexpr int kFirstStepLabelId = 1026;  // 1026 to 1033
    static constexpr int kMaxSteps = 8;
    // How long Start waits for the page, and Stop keeps the last state.
    static constexpr DWORD kReadyTimeout = 2000;
    static constexpr DWORD kLastStateDelay = 500;
    // Sent to the page: show picture lParam (an IPicture*, or null) for
    // step wParam, or with wParam -1 as the overall picture.
    static constexpr UINT kShowPictureMessage = WM_APP + 124;

    // instance: the module of the template and the pictures.
    explicit ProgressDlg(HINSTANCE instance);
    // A running page is stopped first (its thread draws from this object).
    ~ProgressDlg();

    // Remembers the content (a range of 0 becomes 200), loads the wait
    // cursor and creates the ready event (once).
    void Initialize(ProgressData* data);
    // True when the page is up: false while a page thread runs, without
    // content, or when the page did not signal readiness within 2000 ms.
    bool Start();
    // An empty key: the next step (the current one at the last); else the
    // first step of that key. From the last step: it is done, nothing else
    // is activated, and the answer is marking it done.
    bool AdvanceToStep(const CZString& key);
    // False without a step or a page thread. The bar moves to the step's
    // end position (capped at the range) unless that is behind it.
    bool SetStepState(ProgressStep* step, LONG state, int index);
    void FailCurrentStep();
    // A step line (0 to 7) by its state, or -1: the overall picture by the
    // content's result.
    void ShowStepState(int index);
    // One text of the first step (0 label, 1 in progress, 2 done, 3 failed,
    // 4 the fourth), redrawn; other kinds are ignored.
    void SetFirstStepText(const CZString& text, int kind);
    // A download's percentage for the current step: the bar and the step's
    // in-progress text with " - <percent>%"; the stored position stays.
    void ShowPercent(int percent);
    // Closes the page (after keeping its last state for 500 ms), ends its
    // thread, sets the content's result and forgets the pictures. Nothing
    // before Initialize; harmless twice.
    void Stop(LONG finalResult);

    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void LoadTexts() override;

    bool IsRunning() const;
    bool IsReady() const { return ready.load(); }
    int GetCurrentStep() const { return currentStep; }
    LONG GetPosition() const { return position; }
    // The pictures shown (null when none), for tests.
    IPicture* GetStepPicture(int index) const;
    IPicture* GetOverallPicture() const { return overallPicture; }
    IPicture* GetStatePicture(LONG state) const;
    IPicture* GetResultPicture(LONG result) const;
    ProgressData* GetData() const { return data; }

private:
    static unsigned PageThread(void* page);
    bool Activate(int index);
    void MoveBar(LONG target);
    void ReleasePictures();
    HWND StepControl(int first, int index) const;
    // The page's window once it has initialised, null while no page is up.
    HWND PageWindow() const { return pageWindow.load(); }
    void ShowPicture(int index, IPicture* picture);
    CZString DefaultLabel(int index) const;

    HINSTANCE instance;
    HANDLE thread = nullptr;
    HCURSOR waitCursor = nullptr;
    HANDLE readyEvent = nullptr;
    LONG position = 0;
    int currentStep = -1;
    std::atomic<bool> ready{false};
    std::atomic<HWND> pageWindow{nullptr};
    // The content's resources as the page thread was started with them, so
    // the page never reads the content while the main thread sets it.
    const PageResources* pageResources = nullptr;
    IPicture* runningPicture = nullptr;
    IPicture* failedPicture = nullptr;
    IPicture* donePicture = nullptr;
    IPicture* installingPicture = nullptr;
    IPicture* resultFailedPicture = nullptr;
    IPicture* succeededPicture = nullptr;
    std::array<IPicture*, kMaxSteps> stepPictures{};
    std::array<HFONT, kMaxSteps> stepFonts{};
    IPicture* overallPicture = nullptr;
    ProgressData* data = nullptr;
    UIAnimatedGifControl animation;
};
