#pragma once
// UIPopupMenu and its items: the menu sections of a menu definition made
// into a Windows popup menu that reflects the current data model (the
// values of an option feature with a check mark on the current one,
// actions, boolean toggles, headers, separators, submenus and a "More"
// overflow submenu), shown at a place in dialog units, the chosen command
// mapped back to the chosen item's definition. Items are owner-drawn
// (their text, check mark and picture) unless the UI automation feature
// 2315 is supported, when they are plain text items. Each owner-drawn item
// hands Windows an accessibility record (MSAAMENUINFO) followed by a
// pointer to the item. Subclasses hook into the build through
// addSpecialItems, createSubMenuItem and adjustValueEntries. UI thread only.
#include <memory>
#include <set>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/framework/UIMolecule.h"
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "utilities/ground/CZString.h"
#include "platform/windows/WinMenu.h"

class FeatureServices;
class SetOfSettingIds;
class UIDataDrivenStringGenerator;
class UIMenuItemBaseData;
class UIMenuItemData;
class UIMenuItemIdAllocator;
class UIMenuSectionData;
class UIPopupMenu;
class UIPopupMenuItem;
class UIServices;

// The item data of an owner-drawn item.
struct UIPopupMenuItemRecord {
    MSAAMENUINFO accessibility;
    UIPopupMenuItem* item;
};

// What every item is made with.
struct UIPopupMenuItemContext {
    HMENU menu;
    HFONT font;
    int groupKey;
    FeatureServices* featureServices;
    UIDataDrivenStringGenerator* stringGenerator;
    UIMenuItemIdAllocator* idAllocator;
    ListOfFeaturesRef features;
};

class UIPopupMenuItem {
public:
    virtual ~UIPopupMenuItem();
    UIPopupMenuItem(const UIPopupMenuItem&) = delete;
    UIPopupMenuItem& operator=(const UIPopupMenuItem&) = delete;

    // Text, check-mark room, indent and picture, in pixels of window's DC.
    virtual int measureWidth(HWND window);
    virtual UIPopupMenuItem* findItemById(int commandId);
    virtual CZString getText();
    virtual const UIMenuItemBaseData* getDefinitionById(int commandId);
    virtual void draw(const DRAWITEMSTRUCT& item);
    virtual void appendToMenu() = 0;
    virtual void dump() const;
    virtual int getCheckMarkWidth(const DRAWITEMSTRUCT* item);
    virtual int getTextIndent();
    virtual int getImageOffset(const DRAWITEMSTRUCT* item);
    virtual HBITMAP getImage(const DRAWITEMSTRUCT* item);
    virtual SIZE getImageSize();
    virtual void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                   std::set<DialogId>& propertySheets);

    int getCommandId() const { return m_commandId; }
    // A command id of the allocator's own count, for an item whose id
    // another item of the menu already holds.
    void takeCountedCommandId();
    UINT getFlags() const { return m_flags; }
    HFONT getFont() const { return m_font; }
    const UIMenuItemBaseData* getDefinition() const { return m_definition; }

protected:
    // allocate: the command id comes from the allocator (header items take
    // 100000 instead).
    UIPopupMenuItem(const UIPopupMenuItemContext& context, const UIMenuItemBaseData* definition, UINT flags,
                    bool allocate = true);

    // Plain while feature 2315 is supported, else owner-drawn.
    bool isPlainForm() const;
    // Appends the item with flags as a text item or an owner-drawn one.
    void appendAsItem(UINT flags, UINT_PTR id, bool noBitmaps);
    // Keeps the text and makes the owner-draw record.
    UIPopupMenuItemRecord* createMenuItemData();
    // The check mark in colour, at the left of rect.
    void drawCheckMark(HDC dc, const RECT& rect, COLORREF colour) const;

    HMENU m_menu;
    const UIMenuItemBaseData* m_definition;
    HFONT m_font;
    int m_commandId;
    int m_groupKey;
    UINT m_flags;
    FeatureServices* m_featureServices;
    UIDataDrivenStringGenerator* m_stringGenerator;
    UIMenuItemIdAllocator* m_idAllocator;
    ListOfFeaturesRef m_features;
    CZString m_text;
    std::unique_ptr<UIPopupMenuItemRecord> m_record;
};

// A value of the option feature with its definition (item kind 0).
class UIPopupMenuValueItem : public UIPopupMenuItem {
public:
    UIPopupMenuValueItem(const UIPopupMenuItemContext& context, const UIMenuItemBaseData* definition, UINT flags);
    ~UIPopupMenuValueItem() override;
    void appendToMenu() override;
    // The restriction marker (bitmap 304) while the value is restricted.
    HBITMAP getImage(const DRAWITEMSTRUCT* item) override;
    SIZE getImageSize() override;

protected:
    bool hasRestriction();

private:
    HBITMAP m_marker;
};

// A value with its own picture (item kind 8).
class UIPopupMenuValueItemWithImage : public UIPopupMenuValueItem {
public:
    UIPopupMenuValueItemWithImage(const UIPopupMenuItemContext& context, const UIMenuItemBaseData* definition,
                                  UINT flags, int imageId);
    ~UIPopupMenuValueItemWithImage() override;
    int getTextIndent() override;
    int getImageOffset(const DRAWITEMSTRUCT* item) override;
    HBITMAP getImage(const DRAWITEMSTRUCT* item) override;
    SIZE getImageSize() override;

private:
    HBITMAP m_image;
};

// An offered value no item defines; owns its definition.
class UIPopupMenuDynamicValueItem : public UIPopupMenuValueItem {
public:
    // action, parameter: what choosing the value also does (0: nothing).
    UIPopupMenuDynamicValueItem(const UIPopupMenuItemContext& context, const FeatureIdWithContext& feature, int value,
                                const CZString& text, bool check, UINT flags, int action = 0, int parameter = 0);
    ~UIPopupMenuDynamicValueItem() override;
    CZString getText() override;
    const UIMenuItemBaseData* getDefinitionById(int commandId) override;
    void appendToMenu() override;

private:
    static const UIMenuItemBaseData* MakeDefinition(const FeatureIdWithContext& feature, int value,
                                                    const CZString& text, bool check, int action, int parameter);
};

class UIPopupMenuActionItem : public UIPopupMenuItem {
public:
    UIPopupMenuActionItem(const UIPopupMenuItemContext& context, const UIMenuItemBaseData* definition, UINT flags);
    void appendToMenu() override;
};

class UIPopupMenuToggleItem : public UIPopupMenuItem {
public:
    UIPopupMenuToggleItem(const UIPopupMenuItemContext& context, const UIMenuItemBaseData* definition, UINT flags);
    void appendToMenu() override;
};

// A section's header (command id 100000, bold); owns its definition.
class UIPopupMenuHeaderItem : public UIPopupMenuItem {
public:
    static constexpr int kHeaderId = 100000;
    UIPopupMenuHeaderItem(const UIPopupMenuItemContext& context, const CZString& text);
    ~UIPopupMenuHeaderItem() override;
    void draw(const DRAWITEMSTRUCT& item) override;
    void appendToMenu() override;
};

// A submenu (item kinds 3 to 5): owns the child menu of its sections.
class UIPopupMenuSubMenuItem : public UIPopupMenuItem {
public:
    UIPopupMenuSubMenuItem(const UIPopupMenuItemContext& context, const UIMenuItemData* definition, HFONT boldFont,
                           UINT flags, HWND owner);
    ~UIPopupMenuSubMenuItem() override;
    UIPopupMenuItem* findItemById(int commandId) override;
    const UIMenuItemBaseData* getDefinitionById(int commandId) override;
    void dump() const override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    // Builds the child and appends it as a popup.
    void appendToMenu() override;
    UIPopupMenu* getChild() const { return m_child.get(); }

protected:
    // A submenu of a menu class of its own.
    UIPopupMenuSubMenuItem(const UIPopupMenuItemContext& context, const UIMenuItemData* definition, UINT flags,
                           std::unique_ptr<UIPopupMenu> child);

private:
    std::unique_ptr<UIPopupMenu> m_child;
};

// The overflow of a section's values: a menu of its own (text 222).
class UIPopupMenuMoreItem : public UIPopupMenuItem {
public:
    explicit UIPopupMenuMoreItem(const UIPopupMenuItemContext& context);
    ~UIPopupMenuMoreItem() override;
    CZString getText() override;
    void appendToMenu() override;
    HMENU getOwnMenu() const { return m_ownMenu; }

private:
    HMENU m_ownMenu;
    CZString m_moreText;
};

class UIPopupMenu {
public:
    // x, y: the menu's top-left corner in dialog units of owner; none of the
    // pointers is owned.
    UIPopupMenu(HWND owner, const std::vector<UIMenuSectionData*>& sections, HFONT font, HFONT boldFont, int x, int y,
                UIMenuItemIdAllocator& idAllocator, FeatureServices& featureServices,
                UIDataDrivenStringGenerator* stringGenerator, const ListOfFeaturesRef& features, int groupKey);
    virtual ~UIPopupMenu();
    UIPopupMenu(const UIPopupMenu&) = delete;
    UIPopupMenu& operator=(const UIPopupMenu&) = delete;

    // Rebuilds the Windows menu and the items from the current data model.
    virtual void build();
    // The settings, popups and sheets the items can reach (builds first).
    virtual void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                   std::set<DialogId>& propertySheets);
    virtual void dump() const;
    // Kinds 9 and 10: the number of items appended to menu; none here.
    virtual int addSpecialItems(const UIMenuItemData& definition, UIPopupMenu& menu);
    virtual UIPopupMenuSubMenuItem* createSubMenuItem(const UIMenuItemData& definition);
    virtual void adjustValueEntries(std::vector<UIListItem>& entries, bool addMissing);

    // Shows the menu below its corner; the chosen item's definition, null
    // when the menu was dismissed.
    const UIMenuItemBaseData* trackMenu(UIServices& services);
    const UIMenuItemBaseData* findItemDefinition(int commandId) const;
    UIPopupMenuItem* findItemById(int commandId) const;
    int measureItem(HWND window, int commandId) const;
    bool ownsCommandId(int commandId) const;
    bool submenuOwnsCommandId(int commandId) const;
    static bool isSubMenuItem(const UIPopupMenuItem* item);
    // The first item of this menu (not its submenus) on feature's number
    // with value: its text.
    bool findItemByFeature(const FeatureIdWithContext& feature, int value, CZString& text) const;
    bool isItemChecked(const UIMenuItemBaseData& definition);
    bool isFeatureVisible(const FeatureIdWithContext& feature);
    bool isFeatureEnabled(const FeatureIdWithContext& feature);
    void clear();
    void addItem(int commandId) { m_appendedIds.push_back(commandId); }

    HMENU getMenu() const { return m_menu; }
    HWND getOwner() const { return m_owner; }
    // The window that owns the next tracking (and its owner-drawn items).
    void setOwner(HWND owner) { m_owner = owner; }
    const std::vector<std::unique_ptr<UIPopupMenuItem>>& getItems() const { return m_items; }
    int getGroupKey() const { return m_groupKey; }

protected:
    UIPopupMenuItemContext itemContext(HMENU menu) const;
    // Appends the pending header or separator, then item, to this menu.
    void appendItem(UIPopupMenuItem& item, UIPopupMenuItem*& pendingHeader, bool& pendingSeparator, int& count);
    void buildValueEntries(const UIMenuSectionData& section, std::vector<UIListItem>& entries,
                           const std::vector<const UIMenuItemData*>& definitions, UIPopupMenuItem*& pendingHeader,
                           bool& pendingSeparator, int& count);
    UIPopupMenuItem* keep(std::unique_ptr<UIPopupMenuItem> item);

    HWND m_owner;
    const std::vector<UIMenuSectionData*>& m_sections;
    HFONT m_font;
    HFONT m_boldFont;
    int m_x;
    int m_y;
    HMENU m_menu;
    std::vector<std::unique_ptr<UIPopupMenuItem>> m_items;
    UIMenuItemIdAllocator& m_idAllocator;
    FeatureServices& m_featureServices;
    UIDataDrivenStringGenerator* m_stringGenerator;
    ListOfFeaturesRef m_features;
    std::vector<int> m_appendedIds;
    std::vector<UIPopupMenuSubMenuItem*> m_subMenuItems;
    int m_groupKey;
    int m_subMenuCounter;
};
