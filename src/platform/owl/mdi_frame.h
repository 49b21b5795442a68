#pragma once
// TMDIFrame: the main window with its menu bar and its MDI client
// (TMDIClient), which holds the MDI child windows. The frame answers the
// MDI commands; every other menu command goes to the window that has the
// keyboard focus (or, up its parents, the first one whose table answers it).
#include <string>

#include "platform/owl/window.h"

class TMDIClient : public TWindowsObject {
public:
    explicit TMDIClient(TWindowsObject* frame);

    DECLARE_RESPONSE_TABLE(TMDIClient);
    const char* GetClassName() override { return "MDICLIENT"; }

    void WMMDINext(TMessage& msg);
    void WMMDITile(TMessage& msg);
    void WMMDICascade(TMessage& msg);
    void WMMDIIconArrange(TMessage& msg);
    void WMMDIGetActive(TMessage& msg);

    TWindowsObject* ActiveChild() const;
    void Forget(TWindowsObject* child);  // a child that is going

protected:
    void CreateWidget() override;

private:
    void Activated(TWindowsObject* now);
    TWindowsObject* lastActive_ = nullptr;
};

class TMDIFrame : public TWindow {
public:
    TMDIFrame(const char* title, const char* menuName);
    ~TMDIFrame() override;

    TMDIClient* ClientWnd = nullptr;

    DECLARE_RESPONSE_TABLE(TMDIFrame);
    const char* GetClassName() override { return "OWLMDIFRAME"; }

    // Creates the MDI client window (the frame's set-up).
    void SetupWindow() override;
    // The "New" command: makes a child window; returns it (null on failure).
    virtual TWindowsObject* CreateChild();
    // Closes every child if all of them agree; true when they did.
    virtual bool CloseChildren();
    void TileChildren();
    void CascadeChildren();
    void ArrangeIcons();

    // Sends a menu command where it belongs (see above).
    void RouteCommand(UINT id);

    void CMCreateChild(TMessage& msg);
    void CMTileChildren(TMessage& msg);
    void CMCascadeChildren(TMessage& msg);
    void CMArrangeIcons(TMessage& msg);
    void CMCloseChildren(TMessage& msg);

    const std::string& MenuName() const { return menuName_; }

protected:
    void CreateWidget() override;

private:
    std::string menuName_;
};
