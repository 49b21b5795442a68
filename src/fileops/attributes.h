#pragma once
// Attr (TFileWindow::AttrCommand): the attribute dialog over the selected
// entries, the window refreshed when it ends with OK.
