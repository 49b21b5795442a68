#pragma once
// The application object: its name is the frame's caption, its status the
// exit code. Its one addition is the frame as the main window.
#include "platform/owl/owl.h"

class TFilerApplication : public TApplication {
public:
    TFilerApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                      const char* cmdLine, int cmdShow);

    void InitMainWindow() override;
};
