#pragma once
// Time: the timestamp dialog over the selected files, the window refreshed
// when it ends with OK.
class TFileWindow;

void TimeCommand(TFileWindow& window);
