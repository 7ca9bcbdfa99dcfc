/*
 * Gives typed access to control, menu, summary and list-view records without changing them. Lists
 * are wrapped once, in the constructor, and owned by the wrapper, while single words are mostly
 * read from the record when a getter asks. UIControlData offers getters by position, because one
 * position means different things for different kinds, and the subclasses add the lists and names
 * that fit theirs. Getters that resolve a feature word do so afresh against the feature list
 * passed in, so one definition can serve several lists.
 */
#pragma once
// The control definitions: UIControlData wraps one control record of a
// molecule and its kind record and answers their words; a subclass per
// control kind owns what the kind record lists (options, features, summary
// features, menu sections, list-view columns). Made by Create from a record.
#include <memory>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/PageTables.h"
#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/ground/CZString.h"

class ListOfFeaturesRef;

// One feature word (of a container, an image or a bitmap button).
class UISimpleFeatureData {
public:
    UISimpleFeatureData(const PageTables* tables, uint32_t word);
    virtual ~UISimpleFeatureData();
    uint32_t getWord() const { return m_word; }
    FeatureIdWithContext getFeatureIdWithContext(const ListOfFeaturesRef& features) const;

private:
    // Not owned; null for a word that came without tables.
    const PageTables* m_tables;
    uint32_t m_word;
};

// One summary feature and the texts of its values.
class UIFeatureObserverData {
public:
    // The record has 4 words: the feature at byte 0, the label at 4, and the handle and count of
    // the value entries at 8 and 12.
    explicit UIFeatureObserverData(const PageRecord& record);
    virtual ~UIFeatureObserverData();
    FeatureIdWithContext getFeatureIdWithContext(const ListOfFeaturesRef& features) const;
    CZString getLabel() const { return m_record.text(4); }
    // The first value entry of the value: its text, word 8 and string kind
    // (empty, 0 and 0 without one).
    CZString getValueText(int value) const;
    int getValueEntryWord(int value) const;
    int getValueStringKind(int value) const;
    const PageRecord& getRecord() const { return m_record; }

private:
    // Shared by the three value getters, which search afresh on each call. A value that is not
    // listed gives an empty record.
    PageRecord valueEntry(int value) const;
    PageRecord m_record;
};

// One column of a list view, from a record of 3 words: title at byte 0, feature at 4 and width at
// 8. Nothing is copied out of the record, so its tables must live as long as the column.
class UIListViewColumnData {
public:
    explicit UIListViewColumnData(const PageRecord& record) : m_record(record) {}
    virtual ~UIListViewColumnData();
    CZString getTitle() const { return m_record.text(0); }
    FeatureIdWithContext getFeatureIdWithContext(const ListOfFeaturesRef& features) const;
    int getWidth() const { return m_record.word(8); }

private:
    PageRecord m_record;
};

// Sections hold items and items hold sub-sections, so one of the two classes has to be declared
// ahead. The section's destructor is defined in the source file, where the item class is complete,
// as deleting the items requires.
class UIMenuItemData;

// One group of menu items, from a record of 8 words. It keeps the record for the plain words and
// owns the items built from the list at bytes 8 and 12.
class UIMenuSectionData {
public:
    explicit UIMenuSectionData(const PageRecord& record);
    virtual ~UIMenuSectionData();
    // The vector holds owned raw pointers; a copy would delete the same items a second time.
    UIMenuSectionData(const UIMenuSectionData&) = delete;
    UIMenuSectionData& operator=(const UIMenuSectionData&) = delete;
    int getKind() const { return m_record.word(0); }
    // Empty for 0.
    CZString getLabel() const;
    const std::vector<UIMenuItemData*>& getItems() const { return m_items; }
    // The flags at bytes 16 and 24 are single bytes, true when not 0; the words at 20 and 28 are
    // read whole.
    bool addsCapabilityValues() const { return m_record.byteAt(16) != 0; }
    int getValueItemsBeforeMore() const { return m_record.word(20); }
    bool usesMoreMenu() const { return m_record.byteAt(24) != 0; }
    int getCheckMode() const { return m_record.word(28); }

private:
    PageRecord m_record;
    std::vector<UIMenuItemData*> m_items;  // owned
};

// A menu item of the page records.
class UIMenuItemData : public UIMenuItemBaseData {
public:
    // Builds the sub-sections too (handle at byte 32, count at 36), so a new item already carries
    // its whole submenu.
    explicit UIMenuItemData(const PageRecord& record);
    ~UIMenuItemData() override;
    int getItemKind() const override { return m_record.word(0); }
    // The word at byte 8 has two readings: this number and the feature of
    // getGateFeatureIdWithContext. A stored 12 is value 12 here and feature 12 there.
    int getValue() const override { return m_record.word(8); }
    CZString getLabel() const override { return m_record.text(12); }
    int getPictureNumber() const override { return m_record.word(16); }
    int getActionCode() const override { return m_record.word(20); }
    // The three action-parameter getters read the same word, at byte 24, as a number, an event or
    // a feature. None of them checks which reading fits the item, so the caller has to choose.
    int getActionParameter() const override { return m_record.word(24); }
    int getActionParameterEvent() const override { return m_record.word(24); }
    FeatureIdWithContext getActionParameterFeatureIdWithContext(const ListOfFeaturesRef& features) const override;
    // Feature word 8; the wildcard feature for 0.
    FeatureIdWithContext getGateFeatureIdWithContext(const ListOfFeaturesRef& features) const override;
    bool getCheckFlag() const override { return m_record.byteAt(28) != 0; }
    FeatureIdWithContext getItemFeatureIdWithContext(const ListOfFeaturesRef& features) const override;
    // String kind, picture request and flag stand behind the sub-section list, at bytes 40, 44 and
    // 48, the last three of the record's 13 words.
    int getStringKind() const override { return m_record.word(40); }
    int getPictureRequest() const override { return m_record.word(44); }
    int getFlag() const override { return m_record.word(48); }
    // The pointers stay owned by the item and end with it.
    const std::vector<UIMenuSectionData*>& getSubSections() const { return m_sections; }

private:
    PageRecord m_record;
    std::vector<UIMenuSectionData*> m_sections;  // owned
};

// A value item the menus make at run time.
class UIDynamicMenuItemData : public UIMenuItemBaseData {
public:
    // action, parameter: what choosing the value also does (0: nothing).
    UIDynamicMenuItemData(const FeatureIdWithContext& feature, int value, const CZString& label, bool check = false,
                          int action = 0, int parameter = 0);
    int getItemKind() const override { return 0; }
    int getValue() const override { return m_value; }
    CZString getLabel() const override { return m_label; }
    int getPictureNumber() const override { return 0; }
    int getActionCode() const override { return m_action; }
    int getActionParameter() const override { return m_parameter; }
    int getActionParameterEvent() const override;
    FeatureIdWithContext getActionParameterFeatureIdWithContext(const ListOfFeaturesRef& features) const override;
    bool getCheckFlag() const override { return m_check; }
    // The feature was resolved before the item was made, so the list passed in is ignored.
    FeatureIdWithContext getItemFeatureIdWithContext(const ListOfFeaturesRef&) const override { return m_feature; }
    // The gate feature, the picture request and the flag are not overridden here or in the header
    // item, so the base class answers for them.
    int getStringKind() const override { return 0; }

private:
    FeatureIdWithContext m_feature;
    int m_value;
    CZString m_label;
    bool m_check;
    int m_action;
    int m_parameter;
};

// A header item (kind 7) the menus put before a header section.
class UIMenuItemHeaderData : public UIMenuItemBaseData {
public:
    // A header carries a label and nothing else: its value, action and picture are 0, and its
    // features are the wildcard.
    explicit UIMenuItemHeaderData(const CZString& label) : m_label(label) {}
    int getItemKind() const override { return 7; }
    int getValue() const override { return 0; }
    CZString getLabel() const override { return m_label; }
    int getPictureNumber() const override { return 0; }
    int getActionCode() const override { return 0; }
    int getActionParameter() const override { return 0; }
    int getActionParameterEvent() const override;
    FeatureIdWithContext getActionParameterFeatureIdWithContext(const ListOfFeaturesRef& features) const override;
    bool getCheckFlag() const override { return false; }
    FeatureIdWithContext getItemFeatureIdWithContext(const ListOfFeaturesRef& features) const override;
    int getStringKind() const override { return 0; }

private:
    CZString m_label;
};

// Base of the control wrappers, used as it is for kind 24. It does not check the layout of its
// kind record: the getters read fixed positions whatever the kind. Byte 16, for example, is a
// label, a number, a feature, a path or a flag byte depending on the getter called, so a caller
// must know the kind, from getType, before it picks one.
class UIControlData {
public:
    // control: a control record; kind: its kind record (none for kind 24).
    UIControlData(const PageRecord& control, const PageRecord& kind);
    // Virtual because Create hands out subclasses through a pointer to this class.
    virtual ~UIControlData();
    UIControlData(const UIControlData&) = delete;
    UIControlData& operator=(const UIControlData&) = delete;

    // The wrapper of the record's kind; null for a kind outside 1 to 30.
    static std::unique_ptr<UIControlData> Create(const PageRecord& control);

    // The first word of the control record, the same number Create switches on, so it tells which
    // wrapper class Create chose.
    int getType() const { return m_type; }
    FeatureIdWithContext getFeatureIdWithContext(const ListOfFeaturesRef& features) const;
    int getTooltipId() const { return m_control.word(12); }

    // Kind-record words by byte offset.
    bool isBold() const { return m_kind.byteAt(0) != 0; }
    CZString getCaption() const { return m_kind.text(0); }
    CZString getTextAtWord3() const { return m_kind.text(12); }
    CZString getLabel() const { return m_kind.text(16); }
    // The label as a text number: a word of 300 gives 300, while 65536 or more names a string and
    // gives -1.
    int getLabelId() const { return m_kind.textId(16); }
    CZString getTextAtWord5() const { return m_kind.text(20); }
    CZString getTextAtWord6() const { return m_kind.text(24); }
    int getTextIdAtWord6() const { return m_kind.textId(24); }
    // The counterpart of getTextIdAtWord6 for the same word: 65536 or more gives the string, a
    // smaller word null. The string belongs to the tables.
    const char16_t* getWideStringAtWord6() const { return m_kind.wideString(24); }
    CZString getTextAtWord10() const { return m_kind.text(40); }
    int getKindWord0() const { return m_kind.word(0); }
    int getKindWord1() const { return m_kind.word(4); }
    int getKindWord2() const { return m_kind.word(8); }
    int getKindWord3() const { return m_kind.word(12); }
    int getKindWord4() const { return m_kind.word(16); }
    int getStringKind() const { return m_kind.word(20); }
    int getKindWord6() const { return m_kind.word(24); }
    int getKindWord7() const { return m_kind.word(28); }
    int getKindWord8() const { return m_kind.word(32); }
    int getKindWord10() const { return m_kind.word(40); }
    // The byte getters pick single bytes out of a word: bytes 8 and 9 lie within the word that
    // getKindWord2 returns whole.
    int getKindByte8() const { return m_kind.byteAt(8); }
    int getKindByte9() const { return m_kind.byteAt(9); }
    int getKindByte16() const { return m_kind.byteAt(16); }
    int getKindByte17() const { return m_kind.byteAt(17); }
    int getKindByte20() const { return m_kind.byteAt(20); }
    // True for a word of 0x00100000, false for 0x000FFFFF; the other bits play no part.
    bool getKindWord4Bit20() const { return (m_kind.unsignedWord(16) & (1U << 20)) != 0; }
    // True for an empty kind record as well, since its words read 0.
    bool isKindWord6Zero() const { return m_kind.word(24) == 0; }
    // The bitmap plus 4 in each direction.
    int getBitmapButtonWidth() const { return m_kind.word(8) + 4; }
    // With 24 at byte 8 and 16 at byte 12 the button is 28 wide and 20 high. Stored sizes of 0
    // still give 4 by 4.
    int getBitmapButtonHeight() const { return m_kind.word(12) + 4; }
    // Entry index of the item array (kind offsets 24, 28); null past it.
    const uint32_t* getItem(int index) const;
    // The plain feature getters return a feature even when the word is 0; a caller that must tell
    // a 0 word apart has to read the word itself. The two path getters further down report it
    // through their result.
    FeatureIdWithContext getFeatureIdWithContextAtWord0(const ListOfFeaturesRef& features) const;
    FeatureIdWithContext getListFeatureIdWithContext(const ListOfFeaturesRef& features) const;
    FeatureIdWithContext getFeatureIdWithContextAtWord2(const ListOfFeaturesRef& features) const;
    FeatureIdWithContext getLinkedFeatureIdWithContext(const ListOfFeaturesRef& features) const;
    FeatureIdWithContext getFeatureIdWithContextAtWord4(const ListOfFeaturesRef& features) const;
    FeatureIdWithContext getSecondaryFeatureIdWithContext(const ListOfFeaturesRef& features) const;
    FeatureIdWithContext getFeatureIdWithContextAtWord10(const ListOfFeaturesRef& features) const;
    // False for a 0 word; else the path of the word, read as a feature path.
    bool getPathFeatureAtWord4(const ListOfFeaturesRef& features, FeatureIdWithContext& path) const;
    // On false the path argument keeps the value it had before the call.
    bool getPathFeatureAtWord5(const ListOfFeaturesRef& features, FeatureIdWithContext& path) const;

    const PageRecord& getControlRecord() const { return m_control; }
    const PageRecord& getKindRecord() const { return m_kind; }

protected:
    // For the constructors of subclasses: offset is the byte where the list's handle stands, with
    // the count 4 bytes on. The result is a new set of wrappers for the subclass to keep.
    std::vector<UIOptionData> readOptions(uint32_t offset) const;
    std::vector<std::unique_ptr<UISimpleFeatureData>> readFeatures(uint32_t offset) const;
    // Kept in this class because the option owners have no closer common base:
    // UIOptionsControlData, the radio groups and the bitmap button.
    static const UIOptionData* FindIn(const std::vector<UIOptionData>& options, int value);

private:
    bool pathAt(uint32_t offset, const ListOfFeaturesRef& features, FeatureIdWithContext& path) const;

    int m_type;
    PageRecord m_control;
    // Empty for kind 24 and for the dimension spin, which keeps its record in a member of its own.
    PageRecord m_kind;
};

// Controls that own options: combo, list, check and option button.
class UIOptionsControlData : public UIControlData {
public:
    // optionsOffset is the byte of the option list's handle: 0 for combo, list and option button,
    // but 8 for the check box, whose label stands at byte 4.
    UIOptionsControlData(const PageRecord& control, const PageRecord& kind, uint32_t optionsOffset);
    const std::vector<UIOptionData>& getOptions() const { return m_options; }
    // The first option of the value; null for none.
    const UIOptionData* findOption(int value) const { return FindIn(m_options, value); }

private:
    std::vector<UIOptionData> m_options;
};

class UIComboControlData : public UIOptionsControlData {
public:
    UIComboControlData(const PageRecord& control, const PageRecord& kind) : UIOptionsControlData(control, kind, 0) {}
};
class UIListControlData : public UIOptionsControlData {
public:
    UIListControlData(const PageRecord& control, const PageRecord& kind) : UIOptionsControlData(control, kind, 0) {}
};
class UICheckControlData : public UIOptionsControlData {
public:
    // The getLabel below hides the base one and is not virtual. A call through a UIControlData
    // reads byte 16 instead of byte 4, so a check box's label has to be read through this type.
    UICheckControlData(const PageRecord& control, const PageRecord& kind) : UIOptionsControlData(control, kind, 8) {}
    // Kind text word 4.
    CZString getLabel() const { return getKindRecord().text(4); }
};
class UIOptionButtonControlData : public UIOptionsControlData {
public:
    UIOptionButtonControlData(const PageRecord& control, const PageRecord& kind)
        : UIOptionsControlData(control, kind, 0) {}
};

// Serves kind 3 as it is and is the base of kinds 4 and 5. The option list takes bytes 0 and 4 of
// the kind record; style, gap and height are copied from bytes 8, 12 and 16 at construction.
class UIRadioControlData : public UIControlData {
public:
    UIRadioControlData(const PageRecord& control, const PageRecord& kind);
    const std::vector<UIOptionData>& getOptions() const { return m_options; }
    const UIOptionData* findOption(int value) const { return FindIn(m_options, value); }
    int getButtonStyle() const { return m_style; }
    int getButtonHeight() const { return m_height; }
    // 1 for a 0 word.
    int getButtonGap() const { return m_gap; }
    // Kind word 12 as stored (push and image groups).
    int getKindWord3() const { return m_word3; }

private:
    std::vector<UIOptionData> m_options;
    int m_style;
    int m_height;
    int m_gap;
    int m_word3;
};
// The kind record has the same layout as the plain group's, so the inherited constructor is
// enough.
class UIRadioPushControlData : public UIRadioControlData {
public:
    using UIRadioControlData::UIRadioControlData;
};
class UIRadioImageControlData : public UIRadioControlData {
public:
    // Image groups use one word more, at byte 20, right after the height.
    UIRadioImageControlData(const PageRecord& control, const PageRecord& kind)
        : UIRadioControlData(control, kind), m_word5(kind.word(20)) {}
    int getKindWord5() const { return m_word5; }

private:
    int m_word5;
};

// The kind record holds two lists: features at bytes 28 and 32, options at 40 and 44. The button's
// size comes from the base getters, which read bytes 8 and 12.
class UIBitmapButtonControlData : public UIControlData {
public:
    UIBitmapButtonControlData(const PageRecord& control, const PageRecord& kind);
    const std::vector<std::unique_ptr<UISimpleFeatureData>>& getFeatures() const { return m_features; }
    const std::vector<UIOptionData>& getOptions() const { return m_options; }
    const UIOptionData* findOption(int value) const { return FindIn(m_options, value); }

private:
    std::vector<std::unique_ptr<UISimpleFeatureData>> m_features;
    std::vector<UIOptionData> m_options;
};

// Images and the drawing molecules' pictures (kinds 17, 27 to 30).
class UIImageControlData : public UIControlData {
public:
    // Wraps the feature list whose handle is at byte 12 and whose count is at 16.
    UIImageControlData(const PageRecord& control, const PageRecord& kind);
    const std::vector<std::unique_ptr<UISimpleFeatureData>>& getFeatures() const { return m_features; }
    bool hasCursor() const { return getKindWord8() != 0; }
    // The word after the one hasCursor tests. It is returned whether or not hasCursor is true, so
    // ask that first.
    int getCursorType() const { return getKindRecord().word(36); }

private:
    std::vector<std::unique_ptr<UISimpleFeatureData>> m_features;
};

// The list's handle is at byte 4 and its count at 8. findFeature returns a pointer to one of the
// owned entries, which is good for the life of this control.
class UISummaryControlData : public UIControlData {
public:
    UISummaryControlData(const PageRecord& control, const PageRecord& kind);
    const std::vector<std::unique_ptr<UIFeatureObserverData>>& getFeatures() const { return m_features; }
    // The first summary feature naming that feature in the list's context.
    const UIFeatureObserverData* findFeature(int feature, const ListOfFeaturesRef& features) const;

private:
    std::vector<std::unique_ptr<UIFeatureObserverData>> m_features;
};

// The root of a menu tree: it owns the top sections (handle at byte 0, count at 4), which own
// items, which own sub-sections. Destroying the control frees the whole tree, so pointers taken
// from it must not be kept longer.
class UIMenuControlData : public UIControlData {
public:
    UIMenuControlData(const PageRecord& control, const PageRecord& kind);
    ~UIMenuControlData() override;
    const std::vector<UIMenuSectionData*>& getSections() const { return m_sections; }

private:
    std::vector<UIMenuSectionData*> m_sections;  // owned
};

// The columns, from the list at bytes 0 and 4, keep the order of the records, so an index into
// getColumns is the column's place in the tables.
class UIListViewControlData : public UIControlData {
public:
    UIListViewControlData(const PageRecord& control, const PageRecord& kind);
    const std::vector<std::unique_ptr<UIListViewColumnData>>& getColumns() const { return m_columns; }

private:
    std::vector<std::unique_ptr<UIListViewColumnData>> m_columns;
};

// Limits, style bits and layout flags are the first four kind words. The getters are virtual so
// that code holding a UISpinControlData also gets the right numbers from a dimension spin, whose
// record has them at other offsets.
class UISpinControlData : public UIControlData {
public:
    UISpinControlData(const PageRecord& control, const PageRecord& kind) : UIControlData(control, kind) {}
    virtual int getMinimum() const { return getKindWord0(); }
    virtual int getMaximum() const { return getKindWord1(); }
    virtual int getStyleBits() const { return getKindWord2(); }
    virtual int getLayoutFlags() const { return getKindWord3(); }
};

// The spin's own kind record stays empty; the dimension record is its own.
class UIDimensionSpinControlData : public UISpinControlData {
public:
    // With an empty record in the base, the inherited kind-word getters answer 0 for this control:
    // getKindWord0 is 0 even though the first word of m_dimension names the units feature. Its
    // values have to be read through the members below.
    UIDimensionSpinControlData(const PageRecord& control, const PageRecord& kind)
        : UISpinControlData(control, PageRecord()), m_dimension(kind) {}
    // The units feature takes byte 0, so the limits and style bits stand one word later than in a
    // plain spin, at 4, 8 and 12. The layout flags follow the two display units, at 24.
    int getMinimum() const override { return m_dimension.word(4); }
    int getMaximum() const override { return m_dimension.word(8); }
    int getStyleBits() const override { return m_dimension.word(12); }
    int getLayoutFlags() const override { return m_dimension.word(24); }
    // The units feature (word 0).
    FeatureIdWithContext getUnitsFeatureIdWithContext(const ListOfFeaturesRef& features) const {
        return m_dimension.feature(0, features);
    }
    int getInchDisplayUnit() const { return m_dimension.word(16); }
    int getMillimetreDisplayUnit() const { return m_dimension.word(20); }

private:
    PageRecord m_dimension;
};

// Kinds whose wrapper owns nothing.
#define KQ_PLAIN_CONTROL_DATA(Name)                                                                    \
    class Name : public UIControlData {                                                      \
    public:                                                                                            \
        Name(const PageRecord& control, const PageRecord& kind) : UIControlData(control, kind) {}     \
    }
// These classes differ from the base in type alone; their values come from its kind-word getters.
// The macro stops at the closing brace, so the semicolon after each use ends the class definition.
KQ_PLAIN_CONTROL_DATA(UITextControlData);
KQ_PLAIN_CONTROL_DATA(UIHyperlinkTextControlData);
KQ_PLAIN_CONTROL_DATA(UIButtonControlData);
KQ_PLAIN_CONTROL_DATA(UIGroupBoxControlData);
KQ_PLAIN_CONTROL_DATA(UISliderControlData);
KQ_PLAIN_CONTROL_DATA(UIEditControlData);
KQ_PLAIN_CONTROL_DATA(UITreeViewControlData);
KQ_PLAIN_CONTROL_DATA(UIEditableListControlData);
KQ_PLAIN_CONTROL_DATA(UIJobNotesPrefControlData);
KQ_PLAIN_CONTROL_DATA(UIMRUControlData);
KQ_PLAIN_CONTROL_DATA(UINonDataModelListControlData);
#undef KQ_PLAIN_CONTROL_DATA
