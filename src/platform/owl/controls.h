#pragma once
// Control objects bound to the controls of a dialog template by id:
// constructed with the dialog as parent before the dialog runs, they take
// over the control of their id when the dialog is built. A control's
// response table sees its key presses first (WM_KEYDOWN); a response that
// calls DefWndProc passes the key on to the control's own handling.
// Positions in edit texts are byte offsets of the Shift JIS text.
#include <string>

#include "platform/owl/resources.h"
#include "platform/owl/window.h"

class TControl : public TWindowsObject {
public:
    TControl(TWindowsObject* parent, int id);

    DECLARE_RESPONSE_TABLE(TControl);
    const char* GetClassName() override { return "CONTROL"; }
    void DefWndProc(TMessage& msg) override;
    std::string WindowText() const override;
    void SetWindowTextTo(const std::string& text) override;

    DWORD Style() const { return style_; }
    int GetId() const { return Attr.Id; }

    // Platform code: makes the widget for a template item inside its dialog's.
    void Bind(const TDialogItem& item, int baseX, int baseY);
    // A key press from Qt; true when the control's response took it.
    bool KeyFromQt(int vk, LPARAM data);
    void Notify(UINT code);  // WM_COMMAND(id, code) to the parent dialog

protected:
    // Makes the control's widget inside the dialog's.
    virtual void MakeWidget(const TDialogItem& item) = 0;
    DWORD style_ = 0;
    bool passOn_ = false;
};

class TStatic : public TControl {
public:
    TStatic(TWindowsObject* parent, int id, int textLen = 0);
    const char* GetClassName() override { return "STATIC"; }
    void SetText(const char* text);
    int GetText(char* buffer, int size);
    int TextLen;

protected:
    void MakeWidget(const TDialogItem& item) override;
};

class TButton : public TControl {
public:
    TButton(TWindowsObject* parent, int id);
    const char* GetClassName() override { return "BUTTON"; }
    bool IsDefault() const;

protected:
    void MakeWidget(const TDialogItem& item) override;
};

class TCheckBox : public TControl {
public:
    TCheckBox(TWindowsObject* parent, int id, TWindowsObject* group = nullptr);
    const char* GetClassName() override { return "BUTTON"; }
    void DefWndProc(TMessage& msg) override;
    UINT GetCheck() const;
    void SetCheck(UINT state);
    void Check() { SetCheck(1); }
    void Uncheck() { SetCheck(0); }
    void Toggle() { SetCheck(GetCheck() ? 0 : 1); }
    // A click as the user makes it: auto styles check themselves (an auto
    // radio button unchecks the others of its group), then BN_CLICKED.
    void Click();
    int Group = 0;  // radio group number (a WS_GROUP control starts one)

protected:
    void MakeWidget(const TDialogItem& item) override;
};

class TRadioButton : public TCheckBox {
public:
    TRadioButton(TWindowsObject* parent, int id, TWindowsObject* group = nullptr);
};

class TEdit : public TControl {
public:
    // textLen: the buffer size the text is meant for; the edit accepts
    // textLen - 1 bytes (0: no limit).
    TEdit(TWindowsObject* parent, int id, int textLen = 0);
    const char* GetClassName() override { return "EDIT"; }
    void DefWndProc(TMessage& msg) override;

    int GetText(char* buffer, int size);
    void SetText(const char* text);
    int GetTextLen();
    void Clear() { SetText(""); }
    void LimitText(int bytes);
    int Limit() const { return limit_; }
    void GetSelection(int& start, int& end);
    void SetSelection(int start, int end);
    // Replaces the selection (the caret when nothing is selected).
    void Insert(const char* text);
    void DeleteSelection() { Insert(""); }
    int TextLen;

protected:
    void MakeWidget(const TDialogItem& item) override;

private:
    int limit_ = 0;
};

class TListBox : public TControl {
public:
    TListBox(TWindowsObject* parent, int id);
    const char* GetClassName() override { return "LISTBOX"; }
    void DefWndProc(TMessage& msg) override;

    int AddString(const char* text);           // sorted when LBS_SORT; its index
    int InsertString(const char* text, int index);  // -1: at the end
    int DeleteString(int index);               // the count left, or LB_ERR
    void ClearList();
    int GetCount();
    int GetSelIndex();                         // -1 when nothing is selected
    int SetSelIndex(int index);                // -1 clears the selection
    int GetString(char* buffer, int index);    // buffer large enough; length or LB_ERR
    int GetStringLen(int index);
    int GetSelString(char* buffer, int size);

protected:
    void MakeWidget(const TDialogItem& item) override;
};
