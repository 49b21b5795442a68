#pragma once
// TMainFrame: the program's MDI frame. It restores its rectangle from
// rukan.ini when it is created, stores it whenever it is asked whether it
// may close, and opens one file window when it is set up and another for
// each "New" command.
#include "platform/dos/dos.h"
#include "platform/owl/owl.h"

class TMainFrame : public TMDIFrame {
public:

    explicit TMainFrame(const char* title);

    DECLARE_RESPONSE_TABLE(TMainFrame);

    // The directory of the command-line capture files, read once here.
    char tempDir[dos::PathBufferSize] = {};
    // Run lines ending in ">" whose command has not ended yet: their capture
    // is still being written, and activation leaves it alone.
    int capturesRunning = 0;

    bool CanClose() override;
    void GetWindowClass(WNDCLASS& wc) override;
    const char* GetClassName() override { return "RUKANFRAME"; }
    void SetupWindow() override;
    TWindowsObject* CreateChild() override;

    void WMCreate(TMessage& msg);
    // Activation, and the end of a captured command, show captured command
    // output (src/fileops/run_command.cpp).
    void WMActivate(TMessage& msg);
    void WMCaptureEnded(TMessage& msg);
};
