#pragma once
// TMainFrame: the program's MDI frame. It restores its rectangle from
// rukan.ini when it is created, stores it whenever it is asked whether it
// may close, and opens one file window when it is set up and another for
// each "New" command.
#include "fileops/run_command.h"
#include "platform/owl/owl.h"

class TMainFrame : public TMDIFrame, public TCaptureFrame {
public:
    explicit TMainFrame(const char* title);

    DECLARE_RESPONSE_TABLE(TMainFrame);

    bool CanClose() override;
    void GetWindowClass(WNDCLASS& wc) override;
    const char* GetClassName() override { return "RUKANFRAME"; }
    void SetupWindow() override;
    TWindowsObject* CreateChild() override;

    void WMCreate(TMessage& msg);
    // Activation, and the end of a captured command, show captured command
    // output.
    void WMActivate(TMessage& msg);
    void WMCaptureEnded(TMessage& msg);
};
