// Builders of configuration file texts in the layout the system writes: data
// items, values, parameters and whole files.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace zetest
{

// The text with the characters that would end an element or an attribute
// ('<', '>', '"') written as entities.
inline std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// One data item of a value.
inline std::string D(const std::string& text, const std::string& type = "TXT")
{
    return "<D type=\"" + type + "\">" + XmlEscape(text) + "</D>";
}

// A value made of text data items.
inline std::string Val(const std::vector<std::string>& texts)
{
    std::string s = "<VAL>";
    for (const std::string& t : texts)
        s += D(t);
    return s + "</VAL>";
}

inline std::string Param(const std::string& name, const std::string& type,
                         const std::string& values)
{
    return "<PARAM name=\"" + name + "\" type=\"" + type + "\">" + values + "</PARAM>";
}

// A whole configuration file of the effect `definition`: its parameters and
// its preconfigs (none when empty).
inline std::string ConfigFile(const std::string& definition, const std::string& params,
                              const std::string& preconfigs = "")
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
           "<ZECONFIG majorversion=\"2\" minorversion=\"7\">"
           "<DEFINITION name=\"" +
           definition + "\" class=\"zeEffect\" /><UPDATE /><CONFIGPARAMS>" + params +
           "</CONFIGPARAMS>" +
           (preconfigs.empty() ? "<PRECONFIGS />" : "<PRECONFIGS>" + preconfigs + "</PRECONFIGS>") +
           "</ZECONFIG>\n";
}

// The configuration text with the value of parameter `name` replaced by one
// data item holding `value`, of the type of the parameter's first data item.
inline std::string SetParamValue(const std::string& text, const std::string& name,
                                 const std::string& value)
{
    const size_t start = text.find("<PARAM name=\"" + name + "\"");
    if (start == std::string::npos)
        return text;
    const size_t end = text.find("</PARAM>", start);
    const size_t type = text.find("<D type=\"", start) + 9;
    const std::string kind = text.substr(type, text.find('"', type) - type);
    const size_t tagEnd = text.find('>', start) + 1;
    return text.substr(0, tagEnd) + "<VAL><D type=\"" + kind + "\">" + value + "</D></VAL>" +
           text.substr(end);
}

// The names of the configuration text's parameters, in the file's order.
inline std::vector<std::string> ParamNames(const std::string& text)
{
    std::vector<std::string> names;
    std::regex re("<PARAM name=\"([^\"]+)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

} // namespace zetest
