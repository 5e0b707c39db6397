/*
 * Rewrites texts byte by byte so that they fit into single-quoted attributes and JSON-like texts,
 * and wraps TinyXML for reading such XML back. Both escapers collect their output in a std::string
 * and stop at the first zero byte.
 */
#include "config/zeTextEscape.h"

#include <string>

#include <tinyxml.h>

zeText0 zeXMLEscape(const zeText0& text)
{
    const char* s = text;
    std::string out;
    out.reserve(text.Length());
    for (; *s != '\0'; s++)
    {
        switch (*s)
        {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += *s;
        }
    }
    return zeText0(out.c_str());
}

zeText0 zeJSONEscape(const zeText0& text)
{
    const char* s = text;
    std::string out;
    out.reserve(text.Length());
    for (; *s != '\0'; s++)
    {
        if (*s == '\'')
            out += "&apos;";
        else
            out += *s;
    }
    return zeText0(out.c_str());
}

const TiXmlElement* zeXMLParse(const zeText0& text, const char* name, TiXmlDocument& doc)
{
    doc.Clear();
    doc.Parse(static_cast<const char*>(text), nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error())
        return nullptr;
    // The element belongs to doc, so the caller must keep doc alive, and not parse into it again,
    // while using the pointer.
    return doc.FirstChildElement(name);
}

zeText0 zeXMLAttribute(const TiXmlElement& element, const char* name)
{
    return zeText0(element.Attribute(name));
}
