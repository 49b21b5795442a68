// The file window's transfer operations. Viewing and packing come with
// their own commands; until those exist the operations do nothing, and the
// commands that would call them are not answered. Copying and moving are in
// src/fileops/copy_move.cpp.
#include "listing/file_window.h"

void TFileWindow::ViewFile(const char*) {}
void TFileWindow::PackTo(const char*) {}
