#pragma once
// The frame's menu "COMMANDS" and the program icon "ICON_1". The entry
// function registers them before the frame is made; registering again
// replaces them with the same.
void RegisterFrameResources();
