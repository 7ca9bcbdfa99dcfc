// The common property sheet host: the plug-in's calls and the handle tree
// of groups and pages.
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "platform/src/controls/CommonTreeViewPage.h"
#include "platform/src/controls/PropertySheet.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/system/WinError.h"
#include "platform/system/WinString.h"

namespace kqplatform::wm::cpsui {
namespace {

struct Host;

// A handle the sheet function hands out: the root, a group or a page.
struct Node {
    Host* host = nullptr;
    Node* parent = nullptr;
    std::vector<Node*> children;
    HPROPSHEETPAGE page = nullptr;  // pages only
    // A copy, so the tree view page is built on memory that lives as long as the host and not on
    // the plug-in's structure.
    COMPROPSHEETUI items{};         // the group of a COMPROPSHEETUI
    bool isPage() const { return page != nullptr; }
};

// Belongs to one call of CommonPropertySheetUIW and dies with it. The nodes are held by pointer
// because their addresses are given out as handles and must not move when the vector grows.
struct Host {
    std::vector<std::unique_ptr<Node>> nodes;  // nodes[0] is the root
    std::vector<HPROPSHEETPAGE> pending;       // pages added before the sheet opened
    std::vector<HPROPSHEETPAGE> shown;         // the pages the sheet was opened with
    bool open = false;                         // the sheet is being shown
};

// The nodes of all hosts whose handles are valid now. Calls on several threads may each have a
// host, so the lock guards the set.
struct HostRegistry {
    std::mutex lock;
    std::set<Node*> live;
};
HostRegistry& Nodes() {
    // Never deleted, so it can still be used while other static objects are being destroyed.
    static HostRegistry* registry = new HostRegistry;
    return *registry;
}

Node* NodeOf(HANDLE handle) {
    auto* node = static_cast<Node*>(handle);
    std::lock_guard<std::mutex> guard(Nodes().lock);
    // The handle is looked up by its address alone and not read through, so a stale or made-up one
    // gives null.
    return Nodes().live.count(node) != 0 ? node : nullptr;
}

Node* NewNode(Host& host, Node* parent) {
    host.nodes.push_back(std::make_unique<Node>());
    Node* node = host.nodes.back().get();
    node->host = &host;
    node->parent = parent;
    if (parent != nullptr) parent->children.push_back(node);
    std::lock_guard<std::mutex> guard(Nodes().lock);
    Nodes().live.insert(node);
    return node;
}

// Collects the pages below a node, depth first and in the order they were added; the node itself
// is left out. A root with a group of pages A and B followed by page C gives A, B, C.
void Pages(const Node& node, std::vector<Node*>& out) {
    for (Node* child : node.children) {
        if (child->isPage()) out.push_back(child);
        Pages(*child, out);
    }
}

bool Below(const Node* node, const Node* ancestor) {
    for (const Node* at = node->parent; at != nullptr; at = at->parent)
        if (at == ancestor) return true;
    return false;
}

// Hands a new page to the sheet: kept for it, or added to the open one.
Node* AddPage(Node& parent, HPROPSHEETPAGE page) {
    Host& host = *parent.host;
    if (host.open) {
        // Any page of the sheet leads to its frame, and shown cannot be empty here, as a sheet
        // without pages is never opened.
        HWND frame = kqplatform::wm::sheets::FrameOfPage(host.shown.front());
        if (frame == nullptr || !SendMessageW(frame, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(page))) {
            DestroyPropertySheetPage(page);
            return nullptr;
        }
    } else {
        host.pending.push_back(page);
    }
    Node* node = NewNode(host, &parent);
    node->page = page;
    return node;
}

Node* AddItems(Node& parent, const COMPROPSHEETUI* ui, LONG* added) {
    // A failure is told twice, in the count the caller passed and as the last error.
    auto refuse = [&](DWORD error) -> Node* {
        if (added != nullptr) *added = ERR_CPSUI_GETLASTERROR;
        SetLastError(error);
        return nullptr;
    };
    if (ui == nullptr || ui->cbSize != sizeof(COMPROPSHEETUI) || (ui->cOptItem != 0 && ui->pOptItem == nullptr))
        return refuse(ERROR_INVALID_PARAMETER);
    if (ui->pDlgPage != CPSUI_PDLGPAGE_TREEVIEWONLY) return refuse(ERROR_NOT_SUPPORTED);
    Node* group = NewNode(*parent.host, &parent);
    group->items = *ui;
    HPROPSHEETPAGE handle = CreateTreeViewPage(&group->items);
    if (handle == nullptr || AddPage(*group, handle) == nullptr) return refuse(GetLastError());
    if (added != nullptr) *added = 1;
    return group;
}

// The function the plug-in calls with the handles it was given. An answer of 0 is a failure with
// the last error set: a break out of the switch means a bad parameter, the default case an unknown
// function.
LONG_PTR SheetFunction(HANDLE handle, UINT function, LPARAM lParam1, LPARAM lParam2) {
    Node* node = NodeOf(handle);
    if (node == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (function) {
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
        if (node->isPage()) break;
        HPROPSHEETPAGE page = CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(lParam1));
        return page != nullptr ? reinterpret_cast<LONG_PTR>(AddPage(*node, page)) : 0;
    }
    case CPSFUNC_ADD_PCOMPROPSHEETUIW:
        if (node->isPage()) break;
        return reinterpret_cast<LONG_PTR>(
            AddItems(*node, reinterpret_cast<const COMPROPSHEETUI*>(lParam1), reinterpret_cast<LONG*>(lParam2)));
    case CPSFUNC_GET_PAGECOUNT: {
        std::vector<Node*> pages;
        Pages(*node, pages);
        return node->isPage() ? 1 : static_cast<LONG_PTR>(pages.size());
    }
    case CPSFUNC_GET_HPSUIPAGES: {
        auto* out = reinterpret_cast<HANDLE*>(lParam1);
        if (out == nullptr || lParam2 <= 0) break;
        std::vector<Node*> pages;
        // Pages leaves out the node it starts from, so a page handle adds itself.
        if (node->isPage()) pages.push_back(node);
        Pages(*node, pages);
        // lParam2 is the room in the caller's array: with 5 pages and room for 3, three are
        // written and 3 is returned.
        const size_t count = std::min(pages.size(), static_cast<size_t>(lParam2));
        std::copy(pages.begin(), pages.begin() + static_cast<std::ptrdiff_t>(count), out);
        return static_cast<LONG_PTR>(count);
    }
    case CPSFUNC_SET_PSUIPAGE_TITLEW: {
        Node* page = NodeOf(reinterpret_cast<HANDLE>(lParam1));
        auto title = reinterpret_cast<LPCWSTR>(lParam2);
        // A handle may only retitle pages beneath it, so a group cannot reach into another group,
        // while the root reaches them all.
        if (page == nullptr || !page->isPage() || !Below(page, node) || title == nullptr) break;
        return kqplatform::wm::sheets::SetPageTitle(page->page, title) ? 1 : 0;
    }
    default:
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// Must run before the host is destroyed; otherwise NodeOf would accept handles to freed nodes.
void ForgetNodes(Host& host) {
    std::lock_guard<std::mutex> guard(Nodes().lock);
    for (const auto& node : host.nodes) Nodes().live.erase(node.get());
}

}  // namespace
}  // namespace kqplatform::wm::cpsui

using namespace kqplatform::wm::cpsui;

LONG CommonPropertySheetUIW(HWND owner, PFNPROPSHEETUI plugIn, LPARAM lParam, LPDWORD result) {
    if (plugIn == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERR_CPSUI_GETLASTERROR;
    }
    Host host;
    Node* root = NewNode(host, nullptr);
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof info;
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Reason = PROPSHEETUI_REASON_INIT;
    info.hComPropSheet = root;
    info.pfnComPropSheet = SheetFunction;
    info.lParamInit = lParam;
    // Every way out after the first call to the plug-in goes through here. The plug-in's handles
    // still work during its DESTROY call, and its result is read after that call, so it can be set
    // there. The error is set last, as the steps before may change it.
    auto finish = [&](LPARAM accepted, LONG answer, DWORD error) {
        info.Reason = PROPSHEETUI_REASON_DESTROY;
        plugIn(&info, accepted);
        for (HPROPSHEETPAGE page : host.pending) DestroyPropertySheetPage(page);
        ForgetNodes(host);
        if (result != nullptr) *result = static_cast<DWORD>(info.Result);
        if (answer == ERR_CPSUI_GETLASTERROR) SetLastError(error);
        return answer;
    };
    if (plugIn(&info, lParam) <= 0) {
        // A plug-in may refuse without setting an error; the caller then gets a general one and
        // not 0.
        DWORD error = GetLastError();
        return finish(0, ERR_CPSUI_GETLASTERROR, error != 0 ? error : ERROR_CAN_NOT_COMPLETE);
    }
    if (host.pending.empty()) return finish(0, ERR_CPSUI_GETLASTERROR, ERROR_INVALID_DATA);

    PROPSHEETUI_INFO_HEADER shown{};
    shown.cbSize = sizeof shown;
    // Filled in before the plug-in is asked, so the caller's window is the parent unless the
    // plug-in puts in another.
    shown.hWndParent = owner;
    info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
    plugIn(&info, reinterpret_cast<LPARAM>(&shown));

    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = (shown.Flags & PSUIHDRF_NOAPPLYNOW) ? PSH_NOAPPLYNOW : 0;
    header.hwndParent = shown.hWndParent;
    header.hInstance = shown.hInst;
    header.pszCaption = shown.pTitle != nullptr ? shown.pTitle : u"";
    header.nPages = static_cast<UINT>(host.pending.size());
    // The swap empties pending, so finish does not destroy pages the sheet already owns.
    host.shown.swap(host.pending);  // the sheet owns them now
    header.phpage = host.shown.data();
    // While this is set, AddPage sends new pages to the open sheet and no longer queues them.
    host.open = true;
    INT_PTR ended = PropertySheetW(&header);
    const DWORD error = GetLastError();
    host.open = false;
    if (ended == -1) return finish(0, ERR_CPSUI_GETLASTERROR, error);
    // A positive result means the user accepted: the plug-in gets 1 with DESTROY and the caller
    // CPSUI_OK. Zero gives 0 and CPSUI_CANCEL, which is no error.
    return finish(ended > 0 ? 1 : 0, ended > 0 ? CPSUI_OK : CPSUI_CANCEL, 0);
}
