#pragma once
// The Font command: a face from the FONT LIST dialog becomes the display
// font of the whole program until the end of the run (the FONT setting is
// left alone), and the window that ran it reads its directory again (marks
// go, new files appear) and lays itself out again at once.
class TFileWindow;

void FontCommand(TFileWindow& window);
