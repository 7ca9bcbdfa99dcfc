#include "installer/installer2/pages/ProgressDlg.h"

#include <algorithm>

#include "installer/installer2/texts/InstallerResources.h"
#include "platform/process/WinCrtThread.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinProgressBar.h"
#include "platform/process/WinThread.h"
#include "uicomponent/ground/UIImageUtility.h"

void ProgressData::Set(const PageResources& pageResources, const CZString& pageTitle, const CZString& pageSubtitle,
                       std::vector<ProgressStep>& pageSteps) {
    resources = &pageResources;
    title = pageTitle;
    subtitle = pageSubtitle;
    result = kNotStarted;
    range = kRange;
    steps = std::move(pageSteps);
    pageSteps.clear();
}

ProgressDlg::ProgressDlg(HINSTANCE module) : instance(module) {}

ProgressDlg::~ProgressDlg() {
    if (thread != nullptr) Stop(data != nullptr ? data->result : ProgressData::kNotStarted);
    ReleasePictures();
    for (HFONT& font : stepFonts) {
        if (font != nullptr) DeleteObject(font);
        font = nullptr;
    }
    if (readyEvent != nullptr) CloseHandle(readyEvent);
}

void ProgressDlg::Initialize(ProgressData* content) {
    data = content;
    if (data != nullptr && data->range == 0) data->range = ProgressData::kRange;
    waitCursor = LoadCursorW(nullptr, IDC_WAIT);
    if (readyEvent == nullptr) readyEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

bool ProgressDlg::IsRunning() const { return thread != nullptr && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT; }

unsigned ProgressDlg::PageThread(void* argument) {
    auto* page = static_cast<ProgressDlg*>(argument);
    DialogBoxParamW(page->instance, MAKEINTRESOURCEW(kProgressDialog), nullptr, &BaseWindow::DialogProc,
                    reinterpret_cast<LPARAM>(page));
    return 0;
}

bool ProgressDlg::Start() {
    if (IsRunning() || data == nullptr || readyEvent == nullptr) return false;
    Stop(data->result);
    position = 0;
    currentStep = -1;
    ready = false;
    data->result = ProgressData::kInstalling;
    pageResources = data->resources;
    thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &ProgressDlg::PageThread, this, 0, nullptr));
    if (thread == nullptr) return false;
    if (WaitForSingleObject(readyEvent, kReadyTimeout) != WAIT_OBJECT_0) {
        // A page thread that ended without its page is no page thread.
        if (!IsRunning()) {
            CloseHandle(thread);
            thread = nullptr;
        }
        return false;
    }
    ShowStepState(-1);
    return true;
}

bool ProgressDlg::AdvanceToStep(const CZString& key) {
    if (data == nullptr) return false;
    const int count = static_cast<int>(data->steps.size());
    int index = -1;
    if (key.IsEmpty()) {
        index = currentStep + 1 < count ? currentStep + 1 : currentStep;
    } else {
        for (int i = 0; i < count && index < 0; ++i)
            if (data->steps[static_cast<size_t>(i)].key.Compare(key.c_str()) == 0) index = i;
        if (index < 0) return false;
    }
    return Activate(index);
}

bool ProgressDlg::Activate(int index) {
    if (index > kMaxSteps - 1) return false;
    const int count = static_cast<int>(data->steps.size());
    if (currentStep >= 0 && currentStep < count) {
        ProgressStep& current = data->steps[static_cast<size_t>(currentStep)];
        if (currentStep == count - 1) return SetStepState(&current, ProgressStep::kDone, currentStep);
        if (!SetStepState(&current, ProgressStep::kDone, currentStep)) return false;
    }
    if (index < 0 || index >= count || index <= currentStep || !IsRunning()) return false;
    ProgressStep& step = data->steps[static_cast<size_t>(index)];
    if (step.startPosition >= position) MoveBar(step.startPosition);
    else SendDlgItemMessageW(PageWindow(), kProgressBarId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    step.state = ProgressStep::kInProgress;
    ShowStepState(index);
    currentStep = index;
    return true;
}

void ProgressDlg::MoveBar(LONG target) {
    position = std::min(target, data->range);
    SendDlgItemMessageW(PageWindow(), kProgressBarId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

bool ProgressDlg::SetStepState(ProgressStep* step, LONG state, int index) {
    if (step == nullptr || !IsRunning()) return false;
    if (step->endPosition >= position) MoveBar(step->endPosition);
    else SendDlgItemMessageW(PageWindow(), kProgressBarId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    step->state = state;
    ShowStepState(index);
    return true;
}

void ProgressDlg::FailCurrentStep() {
    if (data == nullptr || currentStep < 0 || currentStep >= static_cast<int>(data->steps.size())) return;
    data->steps[static_cast<size_t>(currentStep)].state = ProgressStep::kFailed;
    ShowStepState(currentStep);
}

HWND ProgressDlg::StepControl(int first, int index) const {
    HWND page = PageWindow();
    return page != nullptr && index >= 0 && index < kMaxSteps ? GetDlgItem(page, first + index) : nullptr;
}

void ProgressDlg::ShowPicture(int index, IPicture* picture) {
    // The page thread draws the pictures: they are set there. No page, nothing to show.
    if (HWND page = PageWindow())
        SendMessageW(page, kShowPictureMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(picture));
}

void ProgressDlg::ShowStepState(int index) {
    if (data == nullptr) return;
    if (index == -1) {
        IPicture* picture = GetResultPicture(data->result);
        if (data->result < ProgressData::kInstalling || data->result > ProgressData::kFailed || picture == nullptr)
            return;
        ShowPicture(-1, picture);
        return;
    }
    if (index < 0 || index >= kMaxSteps || index >= static_cast<int>(data->steps.size())) return;
    const ProgressStep& step = data->steps[static_cast<size_t>(index)];
    const CZString* text = nullptr;
    bool bold = false;
    switch (step.state) {
    case ProgressStep::kInProgress:
        text = &step.inProgressText;
        bold = true;
        break;
    case ProgressStep::kDone:
        text = &step.doneText;
        break;
    case ProgressStep::kFailed:
        text = &step.failedText;
        break;
    default:
        return;
    }
    ShowPicture(index, GetStatePicture(step.state));
    HWND label = StepControl(kFirstStepLabelId, index);
    if (label != nullptr) {
        if (!text->IsEmpty()) SetWindowTextW(label, text->c_str());
        HFONT& font = stepFonts[static_cast<size_t>(index)];
        HFONT previous = font;
        font = SetControlFont(label, 0, bold ? 1000 : 0);
        if (previous != nullptr) DeleteObject(previous);
        InvalidateRect(label, nullptr, TRUE);
    }
}

void ProgressDlg::SetFirstStepText(const CZString& text, int kind) {
    if (data == nullptr || data->steps.empty()) return;
    ProgressStep& step = data->steps.front();
    switch (kind) {
    case 0: step.label = text; break;
    case 1: step.inProgressText = text; break;
    case 2: step.doneText = text; break;
    case 3: step.failedText = text; break;
    case 4: step.fourthText = text; break;
    default: return;
    }
    if (HWND label = StepControl(kFirstStepLabelId, 0)) {
        if (kind == 0) SetWindowTextW(label, (step.label.IsEmpty() ? DefaultLabel(0) : step.label).c_str());
        else ShowStepState(0);
    }
}

void ProgressDlg::ShowPercent(int percent) {
    if (data == nullptr || currentStep < 0 || currentStep >= static_cast<int>(data->steps.size())) return;
    const ProgressStep& step = data->steps[static_cast<size_t>(currentStep)];
    const float perPercent = static_cast<float>(step.endPosition - step.startPosition - 1) / 100.0f;
    const int shown = static_cast<int>(static_cast<float>(percent) * perPercent);
    if (HWND page = PageWindow())
        SendDlgItemMessageW(page, kProgressBarId, PBM_SETPOS, static_cast<WPARAM>(shown), 0);
    CZString text;
    text.Format(u"%s - %d%s", step.inProgressText.c_str(), percent, u"%");
    if (HWND label = StepControl(kFirstStepLabelId, currentStep)) SetWindowTextW(label, text.c_str());
}

void ProgressDlg::Stop(LONG finalResult) {
    if (readyEvent == nullptr) return;
    WaitForSingleObject(readyEvent, kLastStateDelay);
    HWND page = PageWindow();
    if (page != nullptr && IsWindow(page)) SendMessageW(page, WM_CLOSE, 0, 0);
    if (thread != nullptr) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        thread = nullptr;
    }
    pageWindow = nullptr;
    window = nullptr;
    ready = false;
    if (data != nullptr) data->result = finalResult;
    ReleasePictures();
}

void ProgressDlg::ReleasePictures() {
    for (IPicture** picture : {&runningPicture, &failedPicture, &donePicture, &installingPicture,
                               &resultFailedPicture, &succeededPicture}) {
        if (*picture != nullptr) (*picture)->Release();
        *picture = nullptr;
    }
    overallPicture = nullptr;
    stepPictures.fill(nullptr);
}

IPicture* ProgressDlg::GetStepPicture(int index) const {
    return index >= 0 && index < kMaxSteps ? stepPictures[static_cast<size_t>(index)] : nullptr;
}

IPicture* ProgressDlg::GetStatePicture(LONG state) const {
    switch (state) {
    case ProgressStep::kInProgress: return runningPicture;
    case ProgressStep::kDone: return donePicture;
    case ProgressStep::kFailed: return failedPicture;
    default: return nullptr;
    }
}

IPicture* ProgressDlg::GetResultPicture(LONG result) const {
    switch (result) {
    case ProgressData::kInstalling: return installingPicture;
    case ProgressData::kSucceeded: return succeededPicture;
    case ProgressData::kFailed: return resultFailedPicture;
    default: return nullptr;
    }
}

CZString ProgressDlg::DefaultLabel(int index) const {
    CZString label;
    label.Format(u"%s # %d", Text(41407).c_str(), index + 1);
    return label;
}

void ProgressDlg::LoadTexts() {
    if (data == nullptr) return;
    SetWindowTextW(window, data->title.c_str());
    HWND subtitle = GetDlgItem(window, kSubtitleId);
    SetWindowTextW(subtitle, data->subtitle.c_str());
    if (firstFont != nullptr) DeleteObject(firstFont);
    firstFont = SetControlFont(subtitle, 0, 1000);
    for (int i = 0; i < kMaxSteps && i < static_cast<int>(data->steps.size()); ++i) {
        const ProgressStep& step = data->steps[static_cast<size_t>(i)];
        // On the page thread, as its dialog initialises.
        if (HWND label = GetDlgItem(window, kFirstStepLabelId + i))
            SetWindowTextW(label, (step.label.IsEmpty() ? DefaultLabel(i) : step.label).c_str());
    }
}

namespace {

IPicture* LoadGif(HINSTANCE module, WORD resource) {
    return UIImageUtility::ZLoadPicture(UIImageUtility::ZLoadPictureFromResInt(module, 0, MAKEINTRESOURCEW(resource)),
                                        TRUE);
}

}  // namespace

INT_PTR ProgressDlg::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    switch (message) {
    case WM_INITDIALOG: {
        const PageResources* resources = pageResources;
        InitializeDialog(dialog, resources != nullptr && resources->smallIcon != nullptr ? *resources->smallIcon : nullptr,
                         resources != nullptr && resources->largeIcon != nullptr ? *resources->largeIcon : nullptr,
                         true);
        ReleasePictures();
        installingPicture = LoadGif(instance, kInstallingPictureResource);
        resultFailedPicture = LoadGif(instance, kWarningPictureResource);
        succeededPicture = LoadGif(instance, kSucceededPictureResource);
        runningPicture = LoadGif(instance, kStepRunningPictureResource);
        failedPicture = LoadGif(instance, kStepFailedPictureResource);
        donePicture = LoadGif(instance, kStepDonePictureResource);
        animation.Initialize(GetDlgItem(dialog, kAnimationId));
        if (animation.Load(instance, MAKEINTRESOURCEW(kProgressAnimationResource), u"BINARY")) {
            animation.SetCentered(true);
            animation.Draw();
        }
        const LONG range = data != nullptr ? data->range : ProgressData::kRange;
        SendDlgItemMessageW(dialog, kProgressBarId, PBM_SETRANGE32, 0, range);
        SendDlgItemMessageW(dialog, kProgressBarId, PBM_SETPOS, 0, 0);
        pageWindow = dialog;
        ready = true;
        SetEvent(readyEvent);
        return TRUE;
    }
    case kShowPictureMessage: {
        const int index = static_cast<int>(wParam);
        auto* picture = reinterpret_cast<IPicture*>(lParam);
        int control = kOverallPictureId;
        if (index == -1) {
            overallPicture = picture;
        } else if (index >= 0 && index < kMaxSteps) {
            stepPictures[static_cast<size_t>(index)] = picture;
            control = kFirstStepIconId + index;
        } else {
            return TRUE;
        }
        if (HWND icon = GetDlgItem(dialog, control)) InvalidateRect(icon, nullptr, TRUE);
        return TRUE;
    }
    case WM_SETCURSOR:
        SetCursor(waitCursor);
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
        return 1;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
            return 1;
        }
        break;
    case WM_CLOSE:
        animation.UnLoad(false);
        EndDialog(dialog, 0);
        ReleaseResources();
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item == nullptr) break;
        const int id = static_cast<int>(item->CtlID);
        if (id >= kFirstStepIconId && id < kFirstStepIconId + kMaxSteps) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
            return DrawPictureItem(item, stepPictures[static_cast<size_t>(id - kFirstStepIconId)]);
        }
        if (id == kOverallPictureId) return DrawPictureItem(item, overallPicture);
        break;
    }
    default:
        break;
    }
    if (pageResources != nullptr && HandleCommonMessage(dialog, message, wParam, lParam, *pageResources, result))
        return result;
    return FALSE;
}
