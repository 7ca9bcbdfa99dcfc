#pragma once
// The method page (METHODPAGE): the chooser "-RMT" picks the registration
// method; the web method opens the registration site in the browser.
#include "registration/elements/PmRegPage.h"

class MethodPage : public PmRegPage {
public:
    static constexpr int kMaxLinks = 5;
    static constexpr int kWebMethod = 4;

    // The PAGE arguments; no links, the web method.
    MethodPage(PmStrStream& stream, PmWind* owner);

    // A WEBREGSITE address (511 characters kept); the first five are kept.
    virtual void AddLink(const PmString& text);
    // The method index (";MDR" 0 … ";RPC" 5); its tag into tag when given.
    virtual int GetMethod(PmString* tag) const;
    // With true: the method of the chooser's state, when there is a chooser.
    virtual void UpdateMethod(bool fromChooser);
    int HandleCommand(PmWind* sender, int command, int argument) override;
    // The link to open, its tag references substituted, in the browser.
    void OpenLink();

    int GetLinkCount() const { return m_linkCount; }
    const PmString& GetLink(int index) const { return m_links[index]; }

private:
    PmString m_links[kMaxLinks];
    int m_linkCount = 0;
    int m_linkToOpen = 0;
    int m_method = kWebMethod;
};
