// The file window's transfer operations. Viewing, copying, moving and
// packing come with their own commands; until those exist the operations do
// nothing, and the commands that would call them are not answered.
#include "listing/file_window.h"

void TFileWindow::ViewFile(const char*) {}
void TFileWindow::CopyTo(const char*) {}
void TFileWindow::MoveTo(const char*) {}
void TFileWindow::PackTo(const char*) {}
