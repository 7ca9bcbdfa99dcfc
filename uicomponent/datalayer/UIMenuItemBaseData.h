#pragma once
// UIMenuItemBaseData: the definition of one popup-menu item, as the popup
// menus and their id allocator read it: from the page tables or built at run
// time. Features are answered in the feature context of the molecule's list.
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/ground/CZString.h"

class ListOfFeaturesRef;

class UIMenuItemBaseData {
public:
    virtual ~UIMenuItemBaseData();
    // 0 to 10: 0, 8, 9 and 10 value items, 1 an action with two numbers, 2
    // to 6 feature items, 7 a header.
    virtual int getItemKind() const = 0;
    virtual int getValue() const = 0;
    virtual CZString getLabel() const = 0;
    // The picture of a kind-8 item.
    virtual int getPictureNumber() const = 0;
    virtual int getActionCode() const = 0;
    // The popup key or event number of the action.
    virtual int getActionParameter() const = 0;
    virtual int getActionParameterEvent() const = 0;
    virtual FeatureIdWithContext getActionParameterFeatureIdWithContext(const ListOfFeaturesRef& features) const = 0;
    // The feature of the value word; here the wildcard feature with an empty
    // context.
    virtual FeatureIdWithContext getGateFeatureIdWithContext(const ListOfFeaturesRef& features) const;
    virtual bool getCheckFlag() const = 0;
    virtual FeatureIdWithContext getItemFeatureIdWithContext(const ListOfFeaturesRef& features) const = 0;
    virtual int getStringKind() const = 0;
    // Here 0.
    virtual int getPictureRequest() const;
    // Here 0.
    virtual int getFlag() const;
};
