// The debug overlay's status line as a program shows it: the shipped overlay
// given a colour nothing else of the default project draws (magenta), and the
// box its pixels cover in a window's picture.
#pragma once

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ze_test_util.h"

namespace zetest
{

// Gives the debug overlay of the data folder a magenta line; false when its
// configuration has no colour to change.
inline bool PaintStatusLineMagenta(const std::filesystem::path& data)
{
    const std::filesystem::path file = data / "posteffects" / "debug.cfg";
    const std::string text = ReadFile(file);
    const std::regex colour("<PARAM name=\"color\" type=\"COLOR\">.*?</PARAM>");
    if (!std::regex_search(text, colour))
        return false;
    WriteFile(file, std::regex_replace(text, colour,
                                       "<PARAM name=\"color\" type=\"COLOR\"><VAL>"
                                       "<D type=\"FUNCTION\">1.0</D><D type=\"FUNCTION\">0.0</D>"
                                       "<D type=\"FUNCTION\">1.0</D><D type=\"FUNCTION\">1.0</D>"
                                       "</VAL></PARAM>",
                                       std::regex_constants::format_first_only));
    return true;
}

// The box the magenta pixels of a picture (0xRRGGBB, top row first) cover,
// and how far it keeps from the picture's edges.
struct StatusLineBox
{
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive, in pixels
    int pixels = 0;
    int width = 0, height = 0; // the picture's

    bool Found() const { return pixels > 0; }
    // The least distance in pixels from the line's pixels to an edge.
    int Clearance() const { return std::min({left, top, width - 1 - right, height - 1 - bottom}); }
    std::string Text() const
    {
        return std::to_string(pixels) + " magenta pixels from (" + std::to_string(left) + ", " +
               std::to_string(top) + ") to (" + std::to_string(right) + ", " +
               std::to_string(bottom) + ") of " + std::to_string(width) + "x" +
               std::to_string(height);
    }
};

template <class Pixel>
StatusLineBox FindStatusLine(const std::vector<Pixel>& picture, int width, int height)
{
    StatusLineBox box;
    box.width = width;
    box.height = height;
    box.left = width;
    box.top = height;
    if (picture.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return box;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            const unsigned long p =
                static_cast<unsigned long>(picture[static_cast<size_t>(y) * width + x]);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r > 90 && b > 90 && g < r / 2 && g < b / 2)
            {
                box.pixels++;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

} // namespace zetest
