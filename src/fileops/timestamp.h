#pragma once
// Time (TFileWindow::TimeCommand): the timestamp dialog over the selected
// files, the window refreshed when it ends with OK.
