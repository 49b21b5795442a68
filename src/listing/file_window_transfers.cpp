// The file window's transfer operations. Packing comes with its own
// command; until that exists the operation does nothing. Copying and moving
// are in src/fileops/copy_move.cpp, viewing in src/fileops/view_file.cpp.
#include "listing/file_window.h"

void TFileWindow::PackTo(const char*) {}
