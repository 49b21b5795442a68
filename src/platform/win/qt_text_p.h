#pragma once
// The program's Shift JIS text at the Qt boundary, shared by the window
// framework and the drawing services (Qt allowed here; never included by
// program code).
#include <QString>
#include <string>

QString toQt(const char* sjisText);
QString toQt(const std::string& sjisText);
std::string fromQt(const QString& text);
// Copies text into a caller's buffer of `size` bytes (NUL included), cut
// after a whole character; returns the bytes copied.
int copyOut(const std::string& text, char* buffer, int size);
