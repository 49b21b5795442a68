#pragma once
// TApplication: the application object. It owns the Qt application, makes
// the main window (InitMainWindow), runs the message loop until the main
// window is gone, executes dialogs modally and makes windows. Its status
// word becomes the exit code.
#include <string>
#include <vector>

#include "platform/win/windef.h"

class TWindowsObject;
class TDialog;

enum : int { EM_INVALIDMAINWINDOW = -3 };

class TApplication {
public:
    TApplication(const char* name, HINSTANCE instance = nullptr, HINSTANCE prevInstance = nullptr,
                 const char* cmdLine = nullptr, int cmdShow = SW_SHOWNORMAL);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string Name;
    int Status = 0;
    HINSTANCE hInstance;
    HINSTANCE hPrevInstance;
    int nCmdShow;
    TWindowsObject* MainWindow = nullptr;

    // Sets MainWindow; the program's override makes its frame here.
    virtual void InitMainWindow();
    // Makes and shows the main window; false (and a failure status) when
    // it cannot be created. Run calls it, tests call it instead of Run.
    bool Start();
    // Start, then the message loop until WM_QUIT; Status is then its code.
    // kill -TERM (or a hang-up, Ctrl+C) and a logout then close the main
    // window as Alt+F4 does.
    virtual void Run();

    // Runs a dialog modally and returns its result (IDOK, IDCANCEL, ...);
    // the dialog object is deleted afterwards. -1 when it cannot be created.
    int ExecDialog(TDialog* dialog);
    // Creates the window of a window object; returns it, or null (and
    // deletes the object) when it cannot be created.
    TWindowsObject* MakeWindow(TWindowsObject* window);

    static TApplication* Instance();

private:
    bool ownsQt_ = false;
    TApplication* previous_ = nullptr;  // restored when this one ends
};

// Splits the process's arguments: the framework's own options (Qt's
// -platform, -style, -display ...) are kept for the application object to
// come; the others are returned in order, without the program's name.
std::vector<std::string> TakeArguments(int argc, char** argv);

// The quit message: ends the message loop with this exit code.
void PostQuitMessage(int exitCode);
