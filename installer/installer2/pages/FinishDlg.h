#pragma once
// FinishDlg: the finish page (template 103): the installation report in the
// hosted browser, the success or failure icon, the default-printer,
// test-page and share choices, and the contact-and-location page. Showing
// it stops the progress page the install steps left open.
#include "installer/installer2/pages/BaseWindow.h"
#include "uicomponent/controls/WebControl.h"

class ContactLocationDlg;
class ProgressDlg;

// What the finish page reads, filled by the wizard just before it shows the
// page.
struct FinishParameters {
    const PageResources* resources = nullptr;
    CZString reportPath;
    CZString reportError;  // why the report could not be written, shown in its place
    bool anythingInstalled = false;
    bool printersInstalled = false;  // allows the contact-and-location button
    int setAsDefault = 0;
    int printTestPage = 0;
    int sharePrinter = 0;
    ProgressDlg* progressPage = nullptr;
    int finalProgressState = 0;  // 2 succeeded, 3 failed
    ContactLocationDlg* contactLocationPage = nullptr;
};

class FinishDlg final : public BaseWindow {
public:
    static constexpr int kFinishId = 1036;
    static constexpr int kContactLocationId = 1037;
    static constexpr int kReportAreaId = 1038;
    // The text in the report's place when it could not be written.
    static constexpr int kReportErrorId = 1045;
    static constexpr int kDefaultPrinterId = 1039;
    static constexpr int kTestPageId = 1040;
    static constexpr int kShareId = 1041;
    static constexpr int kIconId = 1043;
    static constexpr int kHeadingId = 1044;

    // What a box shows by its mode, and its first choice.
    struct BoxState {
        bool shown;
        bool ticked;
        bool enabled;
        bool choice;
    };
    // The set-as-default and share boxes (modes 1, 3, 4, 5, 6; else hidden).
    static BoxState DefaultOrShareBox(int mode);
    // The test-page box (modes 0, 2, 3, 4, 5; else shown, ticked, enabled).
    static BoxState TestPageBox(int mode);

    explicit FinishDlg(HINSTANCE instance);
    ~FinishDlg();

    // Modal without owner; always 0.
    INT_PTR Show(const FinishParameters& parameters);

    bool TestPageChosen() const { return testPage; }
    bool DefaultPrinterChosen() const { return setAsDefault; }
    bool ShareChosen() const { return share; }

    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void LoadTexts() override;

private:
    void LayOut();
    void ApplyBox(int id, const BoxState& state, bool& choice);
    void StartReport();
    void ReleasePictures();
    void Close();

    bool testPage = false;
    bool setAsDefault = false;
    bool share = false;
    const FinishParameters* parameters = nullptr;
    WebControl browser;
    bool oleStarted = false;
    IPicture* successPicture = nullptr;
    IPicture* failurePicture = nullptr;
    HINSTANCE instance;
};
