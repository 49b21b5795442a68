#pragma once
// Message-response tables: each window class binds message numbers and
// command numbers to its response operations in a static table that falls
// back to its base class's table. A class declares its table with
// DECLARE_RESPONSE_TABLE(TClass) and defines it in its .cpp:
//
//   DEFINE_RESPONSE_TABLE(TFileWindow, TWindow)
//     EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
//     EV_COMMAND(201, CmDelete),
//   END_RESPONSE_TABLE;
//
// Every response has the form void (TMessage&).
#include <cstddef>

#include "platform/win/windef.h"

struct TMessage {
    HWND Receiver = nullptr;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    WORD LPLo() const { return LOWORD(static_cast<DWORD>(LParam)); }
    WORD LPHi() const { return HIWORD(static_cast<DWORD>(LParam)); }
};
using RTMessage = TMessage&;

class TWindowsObject;

struct TResponseEntry {
    enum Kind : unsigned char { End, Message, Command };
    using Handler = void (TWindowsObject::*)(TMessage&);
    Kind kind;
    UINT id;
    Handler handler;
};

class TResponseTable {
public:
    TResponseTable(const TResponseTable* base, const TResponseEntry* entries)
        : base_(base), entries_(entries) {}

    // The entry for a message (kind Message) or a command number (kind
    // Command) in this table or, failing that, in the base classes' tables.
    const TResponseEntry* Find(TResponseEntry::Kind kind, UINT id) const {
        for (const TResponseTable* t = this; t; t = t->base_)
            for (const TResponseEntry* e = t->entries_; e->kind != TResponseEntry::End; ++e)
                if (e->kind == kind && e->id == id) return e;
        return nullptr;
    }
    const TResponseTable* Base() const { return base_; }

private:
    const TResponseTable* base_;
    const TResponseEntry* entries_;
};

#define DECLARE_RESPONSE_TABLE(cls)                                              \
public:                                                                          \
    static const ::TResponseTable& ResponseTable();                              \
    const ::TResponseTable& GetResponseTable() const override { return cls::ResponseTable(); }

#define DEFINE_RESPONSE_TABLE(cls, base)                                          \
    const ::TResponseTable& cls::ResponseTable() {                                \
        using TThisClass_ = cls;                                                  \
        (void)static_cast<TThisClass_*>(nullptr);                                 \
        static const ::TResponseTable* const base_ = &base::ResponseTable();      \
        static const ::TResponseEntry entries_[] = {

#define EV_MESSAGE(msg, fn)                                                       \
    {::TResponseEntry::Message, static_cast<UINT>(msg),                           \
     static_cast<::TResponseEntry::Handler>(&TThisClass_::fn)}

#define EV_COMMAND(id, fn)                                                        \
    {::TResponseEntry::Command, static_cast<UINT>(id),                            \
     static_cast<::TResponseEntry::Handler>(&TThisClass_::fn)}

#define END_RESPONSE_TABLE                                                        \
    {::TResponseEntry::End, 0, nullptr}                                           \
    };                                                                            \
    static const ::TResponseTable table_(base_, entries_);                        \
    return table_;                                                                \
    }                                                                             \
    static_assert(true, "")
