#include "listing/size_text.h"

std::string SizeText(std::int64_t size) {
    std::string text = std::to_string(size);
    if (size < 0 || text.size() <= SizeFieldWidth) return text;
    for (const char unit : {'K', 'M', 'G', 'T', 'P'}) {
        size /= 1024;
        text = std::to_string(size) + unit;
        if (text.size() <= SizeFieldWidth) break;
    }
    return text;
}
