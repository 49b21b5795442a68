// Dialogs built from templates in dialog units, their controls bound by id,
// and scripted answers.
#include <cstring>
#include <string>
#include <vector>

#include "support/owl_fixture.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

// A settings-like dialog: radio groups, edits with limits, a list box.
void registerSample() {
    TDialogTemplate t;
    t.caption = "ＲＵＫＡＮ設定"_sj;
    t.x = 5;
    t.y = 8;
    t.cx = 304;
    t.cy = 109;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.items = {
        {TControlClass::Static, -1, "ファイル名表示幅"_sj, 20, 11, 65, 10, SS_LEFT},
        {TControlClass::Button, 101, "A", 100, 10, 85, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
        {TControlClass::Button, 102, "B", 195, 10, 85, 10, BS_AUTORADIOBUTTON},
        {TControlClass::Edit, 103, "", 95, 25, 175, 13, WS_BORDER | WS_TABSTOP},
        {TControlClass::Button, 105, "4", 95, 55, 32, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
        {TControlClass::Button, 106, "8", 140, 55, 32, 10, BS_AUTORADIOBUTTON},
        {TControlClass::Button, 110, "chk", 20, 70, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {TControlClass::ListBox, 120, "", 20, 80, 60, 20, LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL},
        {TControlClass::Button, IDOK, "OK", 210, 95, 30, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {TControlClass::Button, IDCANCEL, "Cancel", 250, 95, 30, 14, BS_PUSHBUTTON | WS_TABSTOP},
    };
    RegisterDialogTemplate("SAMPLE", t);
}

struct Outcome {
    std::string text;
    bool a = false, b = false, four = false, eight = false, chk = false;
    int listSel = -1;
    int dblclicks = 0;
    bool initRan = false;
};

class TSample : public TDialog {
public:
    TSample(TWindowsObject* parent, Outcome* r) : TDialog(parent, "SAMPLE"), r_(r) {
        edit = new TEdit(this, 103, 30);
        list = new TListBox(this, 120);
        a = new TRadioButton(this, 101);
        four = new TRadioButton(this, 105);
    }
    DECLARE_RESPONSE_TABLE(TSample);
    void WMInitDialog(TMessage& m) {
        TDialog::WMInitDialog(m);
        r_->initRan = true;
        edit->SetText("NOTEPAD");
        a->Check();
        four->Check();
        list->AddString("zeta");
        list->AddString("Alpha");
        list->AddString("beta");
    }
    void Ok(TMessage& m) override {
        char buf[30];
        edit->GetText(buf, sizeof buf);
        r_->text = buf;
        r_->a = a->GetCheck();
        r_->b = IsDlgButtonChecked(this, 102);
        r_->four = four->GetCheck();
        r_->eight = IsDlgButtonChecked(this, 106);
        r_->chk = IsDlgButtonChecked(this, 110);
        r_->listSel = list->GetSelIndex();
        TDialog::Ok(m);
    }
    void List(TMessage& m) {
        if (m.LPHi() == LBN_DBLCLK) ++r_->dblclicks;
    }
    TEdit* edit;
    TListBox* list;
    TRadioButton* a;
    TRadioButton* four;
    Outcome* r_;
};
DEFINE_RESPONSE_TABLE(TSample, TDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
    EV_COMMAND(120, List),
END_RESPONSE_TABLE;

TEST(Dialog, BuiltFromItsTemplateInDialogUnits) {
    TestApp();
    registerSample();
    DWORD base = GetDialogBaseUnits();
    int bx = LOWORD(base), by = HIWORD(base);
    ASSERT_GT(bx, 0);
    ASSERT_GT(by, 0);
    Outcome r;
    owltest::Script script;
    RECT rect{}, client{}, edit{}, ok{};
    std::string caption;
    std::vector<std::string> items;
    int focus = 0;
    script.Dialog([&](owltest::DialogDriver& d) {
        rect = d.WindowRect();
        GetClientRect(&d.Dialog(), &client);
        edit = d.ItemRect(103);
        ok = d.ItemRect(IDOK);
        caption = d.Caption();
        items = d.Items(120);
        focus = d.FocusId();
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(TestApp().ExecDialog(new TSample(nullptr, &r)), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(r.initRan);
    EXPECT_EQ(r.text, "");  // Cancel reads nothing
    EXPECT_EQ(caption, "ＲＵＫＡＮ設定"_sj);
    EXPECT_EQ(client.right, 304 * bx / 4);  // the template gives the client area
    EXPECT_EQ(client.bottom, 109 * by / 8);
    EXPECT_GE(rect.right - rect.left, client.right);
    EXPECT_EQ(edit.left, 95 * bx / 4);
    EXPECT_EQ(edit.top, 25 * by / 8);
    EXPECT_EQ(edit.right - edit.left, 175 * bx / 4);
    EXPECT_EQ(ok.bottom - ok.top, 14 * by / 8);
    EXPECT_EQ(items, (std::vector<std::string>{"Alpha", "beta", "zeta"}));  // sorted, letter case aside
    EXPECT_EQ(focus, 101);  // the first tab stop
}

TEST(Dialog, ScriptedAnswersWorkTheControlsAsAUserWould) {
    TestApp();
    registerSample();
    struct Case {
        const char* name;
        std::function<void(owltest::DialogDriver&)> act;
        int result;
        Outcome expect;
    };
    Outcome clickB;
    clickB.text = "NOTEPAD";
    clickB.b = true;  // clicking B unchecks A of its group, not 4 of the other
    clickB.four = true;
    clickB.chk = true;
    clickB.listSel = 1;
    Outcome typed = clickB;
    typed.b = false;
    typed.a = true;
    typed.chk = false;
    typed.listSel = -1;
    typed.text = std::string(29, 'x');  // 30-byte buffer: 29 characters
    Outcome kanji = typed;
    kanji.text = "漢字漢字漢字漢字漢字漢字漢字"_sj;  // 14 double-byte characters fit in 29 bytes, not 15
    Outcome emptied = typed;
    emptied.text = "";

    std::vector<Case> cases = {
        {"radio group and check box",
         [](owltest::DialogDriver& d) {
             d.Click(102);
             d.Click(110);
             d.Select(120, 1);
             d.Click(IDOK);
         },
         IDOK, clickB},
        {"edit limit",
         [](owltest::DialogDriver& d) {
             d.SetText(103, std::string(40, 'x').c_str());
             d.Key(VK_RETURN);  // Enter presses the default button
         },
         IDOK, typed},
        {"limit counts bytes",
         [](owltest::DialogDriver& d) {
             d.SetText(103, "漢字漢字漢字漢字漢字漢字漢字漢字"_sj.c_str());
             d.Click(IDOK);
         },
         IDOK, kanji},
        {"emptied edit",
         [](owltest::DialogDriver& d) {
             d.SetText(103, "");
             d.Click(IDOK);
         },
         IDOK, emptied},
        {"escape", [](owltest::DialogDriver& d) { d.Key(VK_ESCAPE); }, IDCANCEL, Outcome{}},
    };
    for (const Case& c : cases) {
        Outcome r;
        owltest::Script script;
        script.Dialog(c.act);
        EXPECT_EQ(TestApp().ExecDialog(new TSample(nullptr, &r)), c.result) << c.name;
        EXPECT_TRUE(script.Errors().empty()) << c.name;
        EXPECT_EQ(r.text, c.expect.text) << c.name;
        EXPECT_EQ(r.a, c.expect.a) << c.name;
        EXPECT_EQ(r.b, c.expect.b) << c.name;
        EXPECT_EQ(r.four, c.expect.four) << c.name;
        EXPECT_EQ(r.chk, c.expect.chk) << c.name;
        EXPECT_EQ(r.listSel, c.expect.listSel) << c.name;
    }
}

TEST(Dialog, ListBoxOperationsAndDoubleClickNotification) {
    TestApp();
    registerSample();
    Outcome r;
    owltest::Script script;
    script.Dialog([&](owltest::DialogDriver& d) {
        auto* list = dynamic_cast<TListBox*>(GetDlgItem(&d.Dialog(), 120));
        ASSERT_NE(list, nullptr);
        list->ClearList();
        EXPECT_EQ(list->GetSelIndex(), -1);
        EXPECT_EQ(list->InsertString("one", -1), 0);
        EXPECT_EQ(list->InsertString("alpha", 0), 0);
        EXPECT_EQ(list->AddString("m\tx"), 1);  // sorted: alpha < m < one
        EXPECT_EQ(list->GetCount(), 3);
        char buf[20];
        EXPECT_EQ(list->GetString(buf, 1), 3);
        EXPECT_STREQ(buf, "m\tx");  // the text keeps its tab
        EXPECT_EQ(list->DeleteString(0), 2);
        EXPECT_EQ(list->DeleteString(5), LB_ERR);
        EXPECT_EQ(list->SetSelIndex(1), 1);
        EXPECT_EQ(list->GetSelString(buf, sizeof buf), 3);
        EXPECT_STREQ(buf, "one");
        d.DoubleClick(120, 0);
        d.Click(IDCANCEL);
    });
    TestApp().ExecDialog(new TSample(nullptr, &r));
    EXPECT_EQ(r.dblclicks, 1);
}

TEST(Dialog, UnscriptedOrUnendedDialogsAreReportedAndCancelled) {
    TestApp();
    registerSample();
    Outcome r;
    {
        owltest::Script script;
        EXPECT_EQ(TestApp().ExecDialog(new TSample(nullptr, &r)), IDCANCEL);
        ASSERT_EQ(script.Errors().size(), 1u);
        EXPECT_NE(script.Errors()[0].find("SAMPLE"), std::string::npos);
    }
    {
        owltest::Script script;
        script.Dialog([](owltest::DialogDriver& d) { d.Click(102); });
        EXPECT_EQ(TestApp().ExecDialog(new TSample(nullptr, &r)), IDCANCEL);
        EXPECT_EQ(script.Errors().size(), 1u);
    }
    owltest::Script script;
    EXPECT_EQ(TestApp().ExecDialog(new TDialog(nullptr, "NO_SUCH_TEMPLATE")), -1);
}

TEST(Dialog, InputDialogPromptsAndCopiesTheLineOnOk) {
    TestApp();
    char drive[2] = "c";
    std::string prompt, caption;
    owltest::Script script;
    script.Dialog([&](owltest::DialogDriver& d) {
        auto* edit = dynamic_cast<TEdit*>(GetDlgItem(&d.Dialog(), ID_INPUT));
        int start = -1, end = -1;
        edit->GetSelection(start, end);
        EXPECT_EQ(d.FocusId(), ID_INPUT);
        EXPECT_EQ(start, 0);  // the focused edit's text is selected when the dialog opens
        EXPECT_EQ(end, 1);
        caption = d.Caption();
        prompt = d.Text(ID_PROMPT);
        d.SetText(ID_INPUT, "ef");  // one character fits
        d.Click(IDOK);
    });
    EXPECT_EQ(TestApp().ExecDialog(new TInputDialog(nullptr, "Log Disk", "ドライブ名を入力して下さい A-Z\n"_sj.c_str(),
                                                   drive, sizeof drive)),
              IDOK);
    EXPECT_EQ(caption, "Log Disk");
    EXPECT_EQ(prompt, "ドライブ名を入力して下さい A-Z\n"_sj);
    EXPECT_STREQ(drive, "e");

    char line[10] = "keep";
    script.Dialog([](owltest::DialogDriver& d) {
        d.SetText(ID_INPUT, "changed");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(TestApp().ExecDialog(new TInputDialog(nullptr, "t", "p", line, sizeof line)), IDCANCEL);
    EXPECT_STREQ(line, "keep");
}

// A radio button that hands its keys to the dialog, and an edit that takes
// F1 itself and leaves every other key to the edit control.
class TKeyRadio : public TRadioButton {
public:
    using TRadioButton::TRadioButton;
    DECLARE_RESPONSE_TABLE(TKeyRadio);
    void WMKeyDown(TMessage& m) { SendMessage(Parent, WM_KEYDOWN, m.WParam, m.LParam); }
};
DEFINE_RESPONSE_TABLE(TKeyRadio, TRadioButton)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
END_RESPONSE_TABLE;

class TF1Edit : public TEdit {
public:
    using TEdit::TEdit;
    DECLARE_RESPONSE_TABLE(TF1Edit);
    void WMKeyDown(TMessage& m) {
        if (m.WParam == VK_F1) Insert("DME.TXT");
        else DefWndProc(m);
    }
};
DEFINE_RESPONSE_TABLE(TF1Edit, TEdit)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
END_RESPONSE_TABLE;

class TKeyDialog : public TDialog {
public:
    TKeyDialog(std::vector<WPARAM>* keys) : TDialog(nullptr, "SAMPLE"), keys_(keys) {
        new TKeyRadio(this, 101);
        new TF1Edit(this, 103, 13);
    }
    DECLARE_RESPONSE_TABLE(TKeyDialog);
    void WMKeyDown(TMessage& m) { keys_->push_back(m.WParam); }
    std::vector<WPARAM>* keys_;
};
DEFINE_RESPONSE_TABLE(TKeyDialog, TDialog)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
END_RESPONSE_TABLE;

TEST(Dialog, ControlResponsesSeeKeysFirst) {
    TestApp();
    registerSample();
    std::vector<WPARAM> keys;
    std::string text;
    owltest::Script script;
    script.Dialog([&](owltest::DialogDriver& d) {
        d.Focus(101);
        d.Key('D');
        d.Focus(IDOK);
        d.Key('N');  // the button does not hand it on
        d.Focus(103);
        d.Key('R');
        d.Key('E');
        d.Key('A');
        d.Key(VK_F1);
        text = d.Text(103);
        d.Click(IDCANCEL);
    });
    TestApp().ExecDialog(new TKeyDialog(&keys));
    EXPECT_EQ(keys, std::vector<WPARAM>{'D'});
    EXPECT_EQ(text, "reaDME.TXT");
    EXPECT_TRUE(script.Errors().empty());
}

}  // namespace

namespace {

// A dialog that centres itself in WM_INITDIALOG from its window rectangle
// and the screen size, as the program's dialogs do.
class TCentred : public TDialog {
public:
    explicit TCentred(POINT* placed) : TDialog(nullptr, "SAMPLE"), placed_(placed) {}
    DECLARE_RESPONSE_TABLE(TCentred);
    void WMInitDialog(TMessage& m) {
        TDialog::WMInitDialog(m);
        RECT r;
        GetWindowRect(this, &r);
        int width = r.right - r.left, height = r.bottom - r.top;
        placed_->x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
        placed_->y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
        MoveWindow(this, placed_->x, placed_->y, width, height, FALSE);
    }
    POINT* placed_;
};
DEFINE_RESPONSE_TABLE(TCentred, TDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
END_RESPONSE_TABLE;

TEST(Dialog, MoveWindowPlacesTheDialogWhereWindowRectReportsIt) {
    TestApp();
    registerSample();
    POINT placed;
    RECT shown{};
    owltest::Script script;
    script.Dialog([&](owltest::DialogDriver& drv) {
        shown = drv.WindowRect();
        drv.Click(IDCANCEL);
    });
    TestApp().ExecDialog(new TCentred(&placed));
    EXPECT_GT(placed.x, 0);
    EXPECT_EQ(shown.left, placed.x);
    EXPECT_EQ(shown.top, placed.y);
}

}  // namespace
