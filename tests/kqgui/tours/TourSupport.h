#pragma once
// What the tours share (tests/kqgui/tours/): the page tour's fixture, its
// queues' sheets played through every page, its popups met through the
// controls that open them (MeetPopup, ClickTheOpener, WorkAndCloseOpened),
// and the effect tour's walk of a sheet (TourWindow, a Tour's record of
// what each control and popup did), what the job gets (JobState), and the
// read-back of a sheet in a new process (ReadBackTheJob, ReadTheSheet).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "platform/PlatformTesting.h"

namespace tour_support {

// The tests of the page tour, in every file of it.
class PageTour : public kqguitest::LibraryRootsFixture {};

using kqguitest::ControlsOutsidePopup;

using kqguitest::Narrow;

using kqguitest::SeenPage;

using kqguitest::VisitEveryPage;

using kqguitest::kUserWait;

// Keys are below this.
constexpr DialogId kKeyEnd = 400;

// The off-tab areas a host shows: the top and the bottom strip.
constexpr unsigned long kTopAndBottomAreas = 3;

// The seeded queues' printers also offer the document pages' features and
// fax (the LAN-fax sheet).
void OfferThePagesAndFax(ICapabilitiesIntegrator& caps);

// The keys of the tabbed popups of the model's root.
std::vector<DialogId> TabbedKeys(const UIData& model);

// The shown dialog a click on the sheet opened: a top-level dialog owned by
// the sheet or by one of its pages; null when none is.
HWND PopupOwnedBy(HWND sheet);

// The blank combo boxes of popup key's report that kStillBlank does not
// list for it; empty when none.
std::string UnlistedBlankCombos(DialogId key, const std::string& report);

using kqguitest::ShippedQueue;

// The queue's common sheet played through every page; more runs on the
// user's thread before the user cancels.
std::vector<SeenPage> RunQueueSheet(ShippedQueue& queue, const std::string& picture,
                                    const std::function<void(HWND)>& more = nullptr);

// The types of the molecules and of their children, at any depth.
void CollectMoleculeTypes(const std::vector<UIMolecule*>& molecules, std::set<int>& types);

// What the seeded queues do not offer of the features these popups show:
// the web links, image shift, copies selection, the saved job's context,
// a paper mismatch policy (which brings the answer to a type mismatch) and
// the named papers' columns.
void OfferThePopupsFeatures(ICapabilitiesIntegrator& caps);

// What a user has chosen before opening some of the popups: a custom size
// of 8.5 by 11 inches, and a secure print job (the passcodes' popup).
void ChooseBeforeThePopups(DataModelManager& features);

// The shown windows of a class under popup, in z order.
std::vector<HWND> ShownOfClass(HWND popup, const char16_t* kind);

using kqguitest::IsBitmapButton;

// The first visible, enabled window among window's descendants whose text
// is caption; for an empty caption the first bitmap button.
HWND ControlCaptioned(HWND window, const std::u16string& caption);

// How the shown controls of a popup stand one under another: the smallest
// step between the tops of two of its rows (0 with fewer than two), and
// the widest empty band from the bottom of the shown controls above to the
// next one's top, with the controls around it.
struct Band {
    LONG pitch = 0;
    LONG widest = 0;
    std::string where;
};

// The band of shown; isRow tells the controls whose tops give the pitch.
Band BandsOf(std::vector<kqguitest::ShownControl> shown,
             const std::function<bool(const kqguitest::ShownControl&)>& isRow);

// What the user met on a popup a control opened.
struct MetPopup {
    bool shown = false;
    std::set<int> types;               // the molecules it made
    std::vector<std::string> entries;  // the texts of its visible edit boxes, in window order
    bool closedByEscape = false;       // Escape closed it
    std::string faults = "not read";   // what is wrong with it as shown (TourFaults)
    std::string blank;                 // its blank combo boxes (BlankCombosOfPopup)
};

// The first visible child of window of the class.
HWND FirstChildOfClass(HWND window, const char16_t* className);

// The texts of the visible edit boxes among window's children.
std::vector<std::string> VisibleEntries(HWND window);

// The popup titled title, once open: its molecule types, its picture, then
// Escape, which must close it; owner is the window the popup returns to;
// act runs on the popup before Escape.
MetPopup MeetPopup(const UIPopupLauncher& launcher, HWND owner, const std::u16string& title, DialogId key,
                   const std::function<void(HWND)>& act = nullptr);

// A popup and the control of a page (its caption) or of the tree-view tab
// (its row's label) that opens it.
struct ControlOpener {
    std::u16string caption;
    bool treeRow;
    DialogId key;
    std::u16string title;
    std::set<int> types;  // each must be among those the popup made
    std::vector<std::string> entries = {};  // what its edit boxes show, when given
    // Then done on the popup before Escape, its result checked on the user's thread.
    std::function<void(HWND)> act = nullptr;
    bool actConfirms = false;  // act closes the popup with OK: no Escape then
};

// What a popup chosen from a menu did to the model: worked and cancelled,
// what it left changed (nothing, when right); worked and confirmed, what
// the work changed while it was open and what of that OK did not keep.
struct MenuRounds {
    bool ran = false;
    std::string leftByCancel = "not cancelled";
    std::string worked;
    std::string lostByOk = "not confirmed";
    bool closedByOk = false;
};

std::vector<std::string> Snapshot(HWND window, DataModelFeatureServices& model);

// The lines of from that to does not hold, each after mark.
std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& to, const char* mark);

// The opener's popup opened twice by open (told the round, "cancel" or
// "ok"; false when it opened nothing): each time its controls worked as a
// user works them, then Cancel the first time and OK the second.
MenuRounds WorkAndCloseOpened(HWND sheet, const std::function<bool(const char*)>& open, const ControlOpener& opener,
                              DataModelFeatureServices& model, bool clickIntoEdits);

// Each opener's rounds: Cancel left nothing, OK closed the popup and kept
// what was worked.
void ExpectRounds(const std::map<DialogId, MenuRounds>& rounds, const std::vector<ControlOpener>& openers,
                  const char* again);

// On the sheet, each opener's control found on its page and clicked (a
// tree row chosen and its button pressed), the popup met; by key.
std::map<DialogId, MetPopup> OpenFromTheControls(const UIPopupLauncher& launcher, HWND sheet,
                                                 const std::vector<ControlOpener>& openers);

void ExpectMet(const std::map<DialogId, MetPopup>& met, const std::vector<ControlOpener>& openers);

// The data model of the sheet being toured, for the openers' checks.
extern FeatureServices* g_tourFeatures;

// The document sheet of a queue made from the shipped product data alone,
// the openers' popups opened from their controls.
void OpenOnTheDocumentSheet(const char* queueName, const std::vector<ControlOpener>& openers);

using kqguitest::SettingsFileOf;

std::unique_ptr<AttributeBytesListTranslator> JobSettingsTranslator(DataModelFeatureServices& model);

using kqguitest::ReadSettingsFile;

using kqguitest::AllDescendants;

using kqguitest::UsableControl;

using kqguitest::WindowClass;

// A control the tour names apart: its family ("*": every family), a text
// the path to it holds (page and popup titles, " > " between; "": any), its
// label (a popup's opener stands for the popup and all it holds; a popup's
// title for what the tour finds of the popup as a whole), and why. A place
// written "=Title" is that page itself, not what opens from it.
struct NamedControl {
    const char* family;
    const char* where;
    const char* label;
    const char* reason;
};

bool Names(const NamedControl& row, const std::string& family, const std::string& where, const std::string& label);

const NamedControl* Named(const NamedControl* begin, const NamedControl* end, const std::string& family,
                          const std::string& where, const std::string& label);

// A setting a popup changes besides the collection it edits, and why.
struct BesideItsCollection {
    const char* collection;
    const char* setting;
    const char* reason;
};

// What the effect tour names apart that the walk itself consults: the
// controls that show a message box as what they do, and what a popup
// changes besides the collection it edits.
struct WalkReasons {
    std::vector<NamedControl> showsAMessage;
    std::vector<BesideItsCollection> besidesItsCollection;
};

// Both stores' text, each after a "== print" or "== fax" line.
std::string WatermarkStoreText();

// The stores removed, so that a queue made next starts with the store a
// new user has.
void ForgetWatermarkStores();

// The device mode a host reads of the sheet's settings (its public part and
// the driver's private part), as bytes.
std::string DeviceModeOf(DataModelFeatureServices& model);

// The records of a list by their bytes (a list written again may hold
// them in another order); of the user's preferences only those
// UsersOwnPreference keeps.
std::multiset<std::string> RecordsOf(const AttributeBytesRawList& list, bool preferences);

// What the job gets at one moment: the model's settings as lines, the
// settings file, the job's ticket, the printer's settings, the user's
// preferences, the watermark stores and the device mode.
struct JobState {
    std::vector<std::string> settings;
    std::string file;
    AttributeBytesRawList ticket;
    AttributeBytesRawList device;       // the printer's settings the printer sheet keeps
    AttributeBytesRawList preferences;  // the user's preferences
    std::string watermarks;             // the user's watermark stores (WatermarkStoreText)
    std::string deviceMode;             // the device mode a host reads (DeviceModeOf)
    // The three lists' records (RecordsOf), to compare states by.
    std::multiset<std::string> ticketRecords, deviceRecords, preferenceRecords;
};

JobState WhatTheJobGets(DataModelFeatureServices& model);

JobState JobStateOf(HWND window, DataModelFeatureServices& model);

// What a Cancel left of what the job gets and of the job's own settings
// (the UI's own aside); empty when everything is as it was.
std::string LeftByCancel(const JobState& before, const JobState& after);

// One step of the way to a control, as the scripted user takes it again: a
// page of the sheet (-1: the strip beside the pages), a button clicked (its
// id and label, with the menu entry it then chose), a tab of a tabbed popup.
struct Step {
    enum Kind { kPage, kButton, kTab } kind = kPage;
    int number = 0;  // the page or tab, or the button's id
    std::string label;
    std::string entry;  // the menu entry chosen; empty for none
    UINT entryId = 0;
    bool entryByText = false;
};

using Route = std::vector<Step>;

std::string RouteText(const Route& route);

// Whether the lines of a snapshot difference name the keyword as a step of
// a setting's path.
bool DifferenceNames(const std::string& difference, const std::string& keyword);

// Whether a control that shows shown shows the value chosen: the same
// words, or for a number typed the same number (a unit may follow it).
bool ShowsChosen(const std::string& kind, const std::string& chosen, const std::string& shown);

// What working one control did.
struct Worked {
    std::string family;
    std::string where;
    std::string label;
    std::string kind;
    std::string keyword;     // of the feature its id stands for; empty when none
    Route route;             // to the window that shows it
    int id = 0;
    int depth = 0;           // 0 on the sheet, 1 in a popup, 2 in a popup's popup
    bool fresh = false;      // met on the fresh sheet, whose popups are cancelled
    std::string difference;  // in the model's settings
    std::string shownBefore, shownAfter;  // what the control showed
    std::string chosen;      // the value the user chose, as the control shows it; empty when none
    bool reachesTheJob = false;  // what the job gets changed
    bool uiOwnOnly = false;      // only the UI's own features changed
    std::string errors;          // the error boxes its work showed
};

// A popup met through its opener, and what its Cancel or OK left.
struct MetThroughOpener {
    std::string where;
    std::string title;
    DialogId key = 0;
    bool fresh = false;
    std::string leftByCancel;  // in what the job gets; empty when right
    bool closedByOk = true;
    std::string lostByOk;      // what OK did not keep of the work
    std::string outside;       // lines changed outside the popup's collection
    std::string handed;        // what is wrong with the list the popup was handed
    std::string collection;    // the collection it edits; empty for the job level
    std::string watermarks;    // what is wrong with the watermark its OK wrote
    std::string written;       // the watermarks its OK wrote
};

// A control a new process shows again: the way to it and what it is.
struct Readable {
    Route route;
    int id;
    std::string kind, label;
    std::string key() const { return RouteText(route) + " / " + kind + " " + std::to_string(id) + " '" + label + "'"; }
};

// A popup's opener on the sheet, met again on the fresh sheet.
struct Opener {
    Route route;  // the page, then the opener
    std::string where, label, kind;
};

struct Tour {
    std::string family;
    WalkReasons reasons;  // the effect tour's, for the walk
    DataModelFeatureServices* model = nullptr;
    UIManager* manager = nullptr;
    const UIPopupLauncher* launcher = nullptr;
    bool fresh = false;  // the fresh sheet: every popup met is cancelled
    Route route;         // to the window being toured
    size_t boxesSeen = 0;
    std::vector<Worked> worked;
    std::vector<MetThroughOpener> popups;
    std::vector<std::string> actions;          // buttons that open no popup, with what they did
    std::vector<std::string> left;             // openers never usable
    std::vector<std::string> oneValue;         // controls that offer no other value
    std::vector<std::string> errors;           // error boxes, where they showed
    std::vector<Opener> openers;               // the popups' openers on the sheet
    std::set<DialogId> openedKeys;             // the popups opened through a control
    std::set<DialogId> withOpeners;            // the popups the sheet's controls open
    std::map<std::string, DialogId> tabbedTitles;  // the tabbed popups' keys by title
    std::map<DialogId, std::string> titles;        // the titles of the popups with openers
    std::map<DialogId, std::string> openedFrom;    // what holds each one's opener
};

// The message boxes shown since the tour last looked, noted at here: the
// error boxes among them go to the tour's errors. Their texts, empty when
// none showed.
std::string NoteBoxes(Tour& tour, const std::string& here, std::string* errors = nullptr);

void TourWindow(Tour& tour, HWND window, HWND owner, const std::string& where, int depth);

// What the sheet's controls show, by Readable::key, each reached by its
// route: its page chosen, then its openers clicked; the popups opened to
// read them are cancelled.
std::map<std::string, std::string> ReadTheSheet(HWND sheet, const std::vector<Readable>& readables);

// The controls a new process shows again: those the tour worked to a value,
// but on the fresh sheet.
std::vector<Readable> ReadablesOf(const Tour& tour);

// The popups and tabbed popups the sheet's pages and areas open from a
// control, and those their popups open in turn, read on the sheet's thread.
std::set<DialogId> PopupsWithOpeners(UIManager& manager, HWND sheet, FeatureServices& features,
                                     std::map<DialogId, std::string>& openedFrom);

// The paths of the collections a snapshot holds as unspecified ("/media-col
// [list] (unspecified)"): no store carries a member of one.
std::vector<std::string> UnspecifiedCollections(const std::vector<std::string>& settings);

// Whether a snapshot line is of a member inside one of the collections.
bool InsideOneOf(const std::string& line, const std::vector<std::string>& collections);

// A new process: a queue of the family made anew reads what the sheet's OK
// left (the settings file, the printer's settings, the user's preferences,
// the ticket, the device mode; the watermark stores are the user's files)
// and holds every setting the sheet changed from the shipped queue's
// (changed) but the UI's own and values left unspecified; the lines it lost
// are written to lost. Its sheet then shows the readables again, each
// written to shown as its key, a tab and what it shows. 0 when it holds
// all, 10 when it lost some, 19 when it raised.
int ReadBackTheJob(const char* queueName, UIMode mode, const JobState& kept, const std::vector<std::string>& changed,
                   const std::vector<Readable>& readables, const std::string& lost, const std::string& shown);

// A file the new process wrote, whole.
std::string Written(const std::string& path);

// What a new process showed, as ReadBackTheJob wrote it.
std::map<std::string, std::string> ShownInTheNewProcess(const std::string& path);

// The fresh sheet: each popup's opener the tour met on the other sheets,
// found again and its popup met before anything else changed, cancelled.
void TourTheOpenersAgain(Tour& tour, HWND sheet, const std::vector<Opener>& openers);

}  // namespace tour_support
