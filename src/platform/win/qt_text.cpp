#include "platform/win/qt_text_p.h"

#include <algorithm>

#include "platform/text/sjis.h"

QString toQt(const char* s) { return s ? QString::fromStdString(sjis::toUtf8(s)) : QString(); }
QString toQt(const std::string& s) { return QString::fromStdString(sjis::toUtf8(s)); }
std::string fromQt(const QString& t) { return sjis::fromUtf8(t.toStdString()); }

int copyOut(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::size_t n = 0;
    while (n < text.size()) {
        std::size_t len = sjis::charLength(text, n);
        if (n + len > static_cast<std::size_t>(size - 1)) break;
        n += len;
    }
    std::copy(text.begin(), text.begin() + static_cast<long>(n), buffer);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
