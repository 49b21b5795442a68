#pragma once
// Attr: the attribute dialog over the selected entries, the window
// refreshed when it ends with OK.
class TFileWindow;

void AttrCommand(TFileWindow& window);
