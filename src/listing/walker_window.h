#pragma once
// What a TFileWindowWalker needs of the window it serves: the listing that
// receives the entries and the caption that shows progress. The file window
// implements it.
class TFnameArray;

class TWalkerWindow {
public:
    virtual TFnameArray& ListingEntries() = 0;
    virtual void ShowCaption(const char* text) = 0;

protected:
    ~TWalkerWindow() = default;
};
