// Conversions between the library's texts and the file system's paths, shared
// by the file, folder and file manager code. Internal: no public header
// includes it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "foundation/zeText0.h"

namespace zepath
{

// The text as a standard string of the same length.
inline std::string ToStd(const zeText0& text)
{
    return std::string(static_cast<const char*>(text), text.Length());
}

// The path as the file system takes it: "\" written on Windows is a separator.
inline boost::filesystem::path FsPath(const zeText0& text)
{
    std::string s = ToStd(text);
    std::replace(s.begin(), s.end(), '\\', '/');
    return boost::filesystem::path(s);
}

// The non-empty names between the separators ("/" or "\") of text, in order.
inline std::vector<std::string> Pieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text)
    {
        if (c == '/' || c == '\\')
        {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

} // namespace zepath
