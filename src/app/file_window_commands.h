#pragma once
// The keys and menu commands of the file window and the archive window, in
// one table each (file_window_commands.cpp), given to the listing for their
// window classes.

// Registers both tables; called once before the first file window takes a
// key, beside the registration of the frame's resources.
void RegisterFileWindowCommands();
