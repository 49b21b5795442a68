#pragma once
// TDialog: a dialog built from a dialog template (resources.h), placed and
// sized in dialog units, whose controls are bound to control objects by id.
// TInputDialog: the plain one-line prompt of dialog resource 32514.
#include <string>

#include "platform/owl/resources.h"
#include "platform/owl/window.h"

enum : int { ID_INPUT = 4090, ID_PROMPT = 4091 };

class TDialog : public TWindowsObject {
public:
    TDialog(TWindowsObject* parent, const TResId& resource);
    ~TDialog() override;

    DECLARE_RESPONSE_TABLE(TDialog);
    const char* GetClassName() override { return "#32770"; }

    // Runs the dialog modally; its result (IDOK, IDCANCEL, ...), -1 when
    // it cannot be created. TApplication::ExecDialog runs it and deletes it.
    virtual int Execute();
    // Builds the dialog from its template and sends WM_INITDIALOG.
    bool Create() override;
    void EndDialog(int result);
    // Closes with IDCANCEL (the close box, as on Windows).
    void CloseWindow() override;
    void CloseWindow(int result);

    // The framework's responses.
    void WMInitDialog(TMessage& msg);  // runs SetupWindow
    virtual void Ok(TMessage& msg);     // closes with IDOK when CanClose agrees
    virtual void Cancel(TMessage& msg); // closes with IDCANCEL

    HWND GetItemHandle(int id);
    LRESULT SendDlgItemMsg(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    const std::string& ResourceName() const { return resource_; }
    bool IsModal = false;
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

protected:
    void CreateWidget() override;

private:
    std::string resource_;
    bool ended_ = false;
    int result_ = IDCANCEL;
};

class TInputDialog : public TDialog {
public:
    // The edit accepts bufferSize - 1 bytes; OK copies the text into buffer.
    TInputDialog(TWindowsObject* parent, const char* title, const char* prompt, char* buffer,
                 int bufferSize, const TResId& resource = TResId(32514));

    DECLARE_RESPONSE_TABLE(TInputDialog);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

    std::string Prompt;
    char* Buffer;
    int BufferSize;
};
