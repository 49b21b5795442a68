#pragma once
// The pixels of a program's square icon, drawn as filled rectangles on a
// transparent ground, in the form RegisterIcon takes them.
#include <vector>

#include "platform/win/windef.h"

class TIconPixels {
public:
    static constexpr int Size = 32;
    static constexpr DWORD Transparent = 0xFF000000u;

    TIconPixels() : pixels(Size * Size, Transparent) {}

    // Fills the columns x0..x1-1 of the rows y0..y1-1.
    void Fill(int x0, int y0, int x1, int y1, COLORREF color) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) pixels[y * Size + x] = color;
    }

    std::vector<DWORD> pixels;
};
