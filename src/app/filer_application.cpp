#include "app/filer_application.h"

#include "app/main_frame.h"

TFilerApplication::TFilerApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                                     const char* cmdLine, int cmdShow)
    : TApplication(name, instance, prevInstance, cmdLine, cmdShow) {}

void TFilerApplication::InitMainWindow() { MainWindow = new TMainFrame(Name.c_str()); }
