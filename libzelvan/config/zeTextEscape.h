// Escaping of texts put into the XML and JSON-like texts of the system.
//
// XML (attribute values in single quotes, element content): "&" becomes
// "&amp;", "<" becomes "&lt;" and "'" becomes "&apos;"; every other byte,
// ISO-8859-1 letters included, stays. The XML reader (TinyXML) turns these
// entities back.
//
// JSON-like texts (single-quoted keys and texts): "'" becomes "&apos;", as
// option lists have always been written; the texts are read by the remote
// side only.
//
// A text without those characters comes out unchanged.
#ifndef ZE_CONFIG_ZETEXTESCAPE_H
#define ZE_CONFIG_ZETEXTESCAPE_H

#include "foundation/zeText0.h"

zeText0 zeXMLEscape(const zeText0& text);
zeText0 zeJSONEscape(const zeText0& text);

class TiXmlDocument;
class TiXmlElement;

// Parses text into doc as an XML document in the legacy 8-bit encoding and
// returns its first top-level element named `name`; null when there is none
// (also when the text is no XML at all).
const TiXmlElement* zeXMLParse(const zeText0& text, const char* name, TiXmlDocument& doc);

// The attribute's value, "" when the element has none.
zeText0 zeXMLAttribute(const TiXmlElement& element, const char* name);

#endif
