// Reading and writing configuration documents (zeConfig::LoadConfig,
// SaveConfig and CreateDefault).
//
// The documents are 8-bit texts read byte for byte (TinyXML's legacy
// encoding). TinyXML escapes what it writes and unescapes what it reads; the
// few places where its own round trip is not exact are mended here:
//   - white space inside texts is kept as it is (no condensing while a
//     document is read), but the XML fragments of "XML" sub-values are read
//     and written with white space condensed, as TinyXML lays them out;
//   - a text made only of white space would be dropped by the reader, so it is
//     written as a CDATA section;
//   - a character sub-value is written as its code, and a numeric text is
//     read back as a code (any other text gives its first character);
//   - a range is written when its ends print differently, decided on the
//     texts written (ends that differ by less than the decimals written,
//     or -0 and 0, keep their range through every later save).
#include "config/zeConfig.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "foundation/zeAbstract.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"

namespace
{

// Sets how TinyXML reads white space in texts while it lives (the setting
// is global): kept as it is, or condensed (trimmed, runs made one blank).
class WhiteSpace
{
public:
    explicit WhiteSpace(bool condensed) : m_bWasCondensed(TiXmlBase::IsWhiteSpaceCondensed())
    {
        TiXmlBase::SetCondenseWhiteSpace(condensed);
    }
    ~WhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(m_bWasCondensed); }

private:
    bool m_bWasCondensed;
};

void Out(const zeText0& line)
{
    zePrint(line);
}

zeText0 Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? zeText0(value) : zeText0();
}

bool IsBlank(const char* text)
{
    if (*text == '\0')
        return false;
    for (; *text != '\0'; text++)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

void SetAttribute(TiXmlElement* element, const char* name, const zeText0& value)
{
    element->SetAttribute(name, static_cast<const char*>(value));
}

// Appends a text node holding text (an empty node for an empty text, so
// that the element is written with its end tag).
void AppendText(TiXmlElement* element, const zeText0& text)
{
    const char* s = text;
    if (*s == '\0')
    {
        element->LinkEndChild(new TiXmlText(""));
        return;
    }
    TiXmlText* node = new TiXmlText(s);
    if (IsBlank(s))
        node->SetCDATA(true);
    element->LinkEndChild(node);
}

// A character sub-value is written as its code ("65" for 'A'), as stored
// files hold it; the reader takes a number as a code.
zeText0 CharText(char c)
{
    return IntToStr(static_cast<int>(c));
}

// Content of a D element of type "XML": the nodes of the sub-value's text.
void AppendXML(TiXmlElement* element, const zeText0& text)
{
    const char* s = text;
    if (*s == '\0')
        return;
    WhiteSpace condensed(true);
    TiXmlDocument fragment;
    fragment.Parse(s, nullptr, TIXML_ENCODING_LEGACY);
    if (fragment.Error() || fragment.FirstChild() == nullptr)
    {
        // Not XML: kept as text so that nothing is lost.
        AppendText(element, text);
        return;
    }
    const TiXmlNode* source = &fragment;
    const TiXmlElement* inner = fragment.FirstChildElement("D");
    if (inner != nullptr)
        source = inner;
    for (const TiXmlNode* node = source->FirstChild(); node != nullptr; node = node->NextSibling())
        element->LinkEndChild(node->Clone());
}

// The text of an element: its first child's text, empty when the first
// child is no text.
zeText0 ElementText(const TiXmlElement* element)
{
    const TiXmlNode* first = element->FirstChild();
    if (first != nullptr && first->ToText() != nullptr)
        return zeText0(first->Value());
    return zeText0();
}

int CountChildren(const TiXmlElement* parent, const char* name)
{
    int n = 0;
    for (const TiXmlElement* e = parent->FirstChildElement(name); e != nullptr;
         e = e->NextSiblingElement(name))
        n++;
    return n;
}

const TiXmlElement* NthChild(const TiXmlElement* parent, const char* name, int n)
{
    if (parent == nullptr)
        return nullptr;
    const TiXmlElement* e = parent->FirstChildElement(name);
    for (; e != nullptr && n > 0; n--)
        e = e->NextSiblingElement(name);
    return e;
}

// The whole file, with its line ends made "\n" as TinyXML's own file reader
// does. The file is opened so that a FIFO or a device in its place cannot
// hold the program: why tells what was refused.
bool ReadWhole(const char* path, std::string& content, zeText0& why)
{
    std::string raw;
    if (!zeFileManager::ReadWhole(path, raw, why))
        return false;
    content.clear();
    content.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); i++)
    {
        if (raw[i] == '\r')
        {
            content += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                i++;
        }
        else
            content += raw[i];
    }
    return true;
}

// A NUM sub-value is read as an integer; a hand-written fraction ("0.1")
// would vanish without a word, so the reader says what it became.
void WarnLostFraction(const zeText0& path, const zeText0& param, const zeText0& text, int became)
{
    const char* begin = static_cast<const char*>(text);
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(number) || number == std::trunc(number))
        return;
    zeAbstract::ZEDebug2->Warning("zeConfig::LoadConfig > " + path + ": " + param +
                                  ": the NUM value \"" + text +
                                  "\" has a fraction and is read as the integer " +
                                  IntToStr(became) + " (type it FLOAT to keep the fraction)");
}

// Reads the parameters of a document. The document is parsed with white
// space kept; the fragments of "XML" sub-values are taken from a second
// parse with white space condensed (made only when the file has one), where
// the file's layout around them is gone.
class ParamReader
{
public:
    ParamReader(const std::string& content, const zeText0& path) : m_Content(content), m_Path(path)
    {
    }

    // Fills param (a default parameter) from PARAM number index.
    void Read(const TiXmlElement* element, int index, zeParam& param)
    {
        zeParamDefinition definition(Attribute(element, "name"), Attribute(element, "type"),
                                     Attribute(element, "property"), Attribute(element, "group"),
                                     Attribute(element, "interpolation"),
                                     Attribute(element, "duration"), Attribute(element, "options"));
        param.SetParamDefinition(definition);
        zeValues values(CountChildren(element, "VAL"));
        std::vector<int> empty;
        int count = 0;
        int v = 0;
        for (const TiXmlElement* val = element->FirstChildElement("VAL"); val != nullptr;
             val = val->NextSiblingElement("VAL"), v++)
        {
            zeValue value;
            int k = 0;
            for (const TiXmlElement* d = val->FirstChildElement("D"); d != nullptr;
                 d = d->NextSiblingElement("D"), k++)
            {
                zeText0 type = Attribute(d, "type");
                zeText0 text = type == "XML" ? Fragment(d, index, v, k) : ElementText(d);
                value.AddSubValue(text, type);
                zeValueBase& sub = value.GetLastSubValue();
                if (type == "NUM")
                    WarnLostFraction(m_Path, definition.GetName(), text, sub.Int());
                sub.SetCodeName(Attribute(d, "code"));
                sub.SetAttribute(Attribute(d, "attribute"));
                sub.SetRange(Attribute(d, "min"), Attribute(d, "max"));
            }
            // A VAL without D leaves no value; where it stood is kept for
            // the save.
            if (value.GetSubValueCount() > 0)
                values.Set(count++, value);
            else
                empty.push_back(count);
        }
        param.GetValues().Copy(values, 0, count - 1);
        param.SetEmptyValues(empty, count);
        param.FirstValue();
    }

private:
    // The sub-value text of D number k of VAL v of PARAM p: the first child
    // printed back to XML (a text child gives its text).
    zeText0 Fragment(const TiXmlElement* d, int p, int v, int k)
    {
        const TiXmlNode* first = d->FirstChild();
        if (first == nullptr)
            return zeText0();
        if (first->ToText() != nullptr)
            return zeText0(first->Value());
        const TiXmlElement* same = NthChild(CondensedVal(p, v), "D", k);
        if (same != nullptr && same->FirstChild() != nullptr)
            first = same->FirstChild();
        TiXmlPrinter printer;
        first->Accept(&printer);
        return zeText0(printer.CStr());
    }

    // VAL number v of PARAM number p in the condensed parse. The values of a
    // parameter are read in order, so the walk goes on from the VAL found
    // last: a parameter of n values costs n steps, not n * n / 2.
    const TiXmlElement* CondensedVal(int p, int v)
    {
        if (p != m_ValParam || v < m_ValIndex || m_pVal == nullptr)
        {
            m_ValParam = p;
            m_ValIndex = 0;
            m_pVal = NthChild(NthChild(Condensed(), "PARAM", p), "VAL", 0);
        }
        for (; m_pVal != nullptr && m_ValIndex < v; m_ValIndex++)
            m_pVal = m_pVal->NextSiblingElement("VAL");
        return m_pVal;
    }

    // CONFIGPARAMS of the condensed parse.
    const TiXmlElement* Condensed()
    {
        if (!m_bParsed)
        {
            m_bParsed = true;
            WhiteSpace condensed(true);
            m_Condensed.Parse(m_Content.c_str(), nullptr, TIXML_ENCODING_LEGACY);
            if (!m_Condensed.Error())
            {
                const TiXmlElement* root = m_Condensed.FirstChildElement("ZECONFIG");
                if (root != nullptr)
                    m_pParams = root->FirstChildElement("CONFIGPARAMS");
            }
        }
        return m_pParams;
    }

    const std::string& m_Content;
    const zeText0 m_Path;
    TiXmlDocument m_Condensed;
    const TiXmlElement* m_pParams = nullptr;
    bool m_bParsed = false;
    const TiXmlElement* m_pVal = nullptr;
    int m_ValParam = -1;
    int m_ValIndex = 0;
};

// Writes the document whole or not at all (zeFileManager::WriteReplacing),
// synced to disc; the temporary files that ended saves of the same file left
// beside it are removed first, each with a line.
bool WriteWhole(const TiXmlDocument& document, const std::string& path, std::string& why)
{
    std::vector<std::string> removed;
    const bool ok = zeFileManager::WriteReplacing(
        path, [&document](FILE* file) { return document.SaveFile(file); }, why, true, &removed);
    for (const std::string& leftover : removed)
        zeAbstract::ZEDebug2->Message(
            zeText0("zeConfig::SaveConfig > removed the temporary file of an ended save: ") +
            leftover.c_str());
    return ok;
}

} // namespace

int zeConfig::LoadConfig(zeText0 path)
{
    path.ReplaceChar("\\", "/");
    if (!zeFileManager::FileExists(path))
        zeAbstract::ZEDebug2->Error("zeConfig::LoadConfig > Error " + path + " doesn't exists.");

    Out("XML DOM about to load...");
    WhiteSpace keep(false);
    std::string content;
    TiXmlDocument document;
    zeText0 why;
    if (!ReadWhole(path, content, why))
    {
        zeAbstract::ZEDebug2->Error("XML ERROR:" + path + " XML error:Failed to open file (" + why +
                                    ")");
        return -1;
    }
    document.Parse(content.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
    {
        zeAbstract::ZEDebug2->Error("XML ERROR:" + path + " XML error:" + document.ErrorDesc());
        return -1;
    }
    Out("XML DOM loaded");

    // Nothing held so far is dropped before the document proves to be a
    // configuration.
    const TiXmlElement* root = document.FirstChildElement("ZECONFIG");
    if (root == nullptr)
    {
        zeAbstract::ZEDebug2->Error("zeConfig::LoadConfig > Error " + path +
                                    " is no configuration (no ZECONFIG element).");
        return -1;
    }
    const TiXmlElement* definition = root->FirstChildElement("DEFINITION");
    if (definition == nullptr)
    {
        zeAbstract::ZEDebug2->Error("zeConfig::LoadConfig > Error " + path +
                                    " has no DEFINITION element.");
        return -1;
    }

    UnloadConfig();
    // The file's preconfigs replace those held: a reload must not repeat them.
    m_PreConfigs.Empty();
    m_CurrentPreConfig = -1;

    int version = 0;
    if (root->QueryIntAttribute("majorversion", &version) == TIXML_SUCCESS)
        m_MajorVersion = version;
    if (root->QueryIntAttribute("minorversion", &version) == TIXML_SUCCESS)
        m_MinorVersion = version;
    Set(Attribute(definition, "name"), Attribute(definition, "class"));
    root->FirstChildElement("UPDATE");

    const TiXmlElement* params = root->FirstChildElement("CONFIGPARAMS");
    if (params != nullptr)
    {
        ParamReader reader(content, path);
        zeParams read(CountChildren(params, "PARAM"));
        int i = 0;
        for (const TiXmlElement* p = params->FirstChildElement("PARAM"); p != nullptr;
             p = p->NextSiblingElement("PARAM"), i++)
            reader.Read(p, i, read.GetRef(i));
        m_Params = read;
    }

    const TiXmlElement* preconfigs = root->FirstChildElement("PRECONFIGS");
    if (preconfigs != nullptr)
    {
        int count = CountChildren(preconfigs, "PRE");
        zePreConfigs read(count < MaxPreconfigs ? count : MaxPreconfigs);
        int i = 0;
        for (const TiXmlElement* pre = preconfigs->FirstChildElement("PRE");
             pre != nullptr && i < MaxPreconfigs; pre = pre->NextSiblingElement("PRE"))
        {
            zePreconfigIndexes entries(CountChildren(pre, "P"));
            int k = 0;
            for (const TiXmlElement* p = pre->FirstChildElement("P"); p != nullptr;
                 p = p->NextSiblingElement("P"))
            {
                zeText0 name = Attribute(p, "name");
                zeValue index(ElementText(p), zeText0("INT"));
                entries.Set(k++, zePreconfigParamIndex(name, GetParamIndex(name),
                                                       index.GetSubValue(0).Int()));
            }
            zePreConfig preconfig(entries);
            preconfig.m_Name = Attribute(pre, "name");
            read.Set(i++, preconfig);
        }
        m_PreConfigs = read;
    }

    FirstParam();
    PreConfFirst();
    m_FileName = path;
    m_bLoaded = 1;
    FixConfig();
    return 0;
}

int zeConfig::SaveConfig(zeText0 path)
{
    if (path.Length() == 0)
        path = m_FileName;
    path.ReplaceChar("\\", "/");
    Out("zeConfig::SaveConfig > filename is " + path);
    if (path.Length() == 0)
    {
        Out("zeConfig::SaveConfig > ERROR ");
        zeAbstract::ZEDebug2->Error("zeConfig::SaveConfig > Error: no file name to save " +
                                    m_Definition.GetObjectName() + " to");
        return -1;
    }

    WhiteSpace keep(false);
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "ISO-8859-1", ""));
    TiXmlElement* root = new TiXmlElement("ZECONFIG");
    document.LinkEndChild(root);
    root->SetAttribute("majorversion", m_MajorVersion);
    root->SetAttribute("minorversion", m_MinorVersion);

    TiXmlElement* definition = new TiXmlElement("DEFINITION");
    SetAttribute(definition, "name", m_Definition.GetObjectName());
    SetAttribute(definition, "class", m_Definition.GetObjectClass());
    root->LinkEndChild(definition);
    root->LinkEndChild(new TiXmlElement("UPDATE"));

    TiXmlElement* params = new TiXmlElement("CONFIGPARAMS");
    root->LinkEndChild(params);
    for (unsigned int i = 0; i < m_Params.Count(); i++)
    {
        zeParam& param = m_Params.GetRef(static_cast<int>(i));
        zeParamDefinition& pdef = param.GetParamDefinition();
        TiXmlElement* element = new TiXmlElement("PARAM");
        params->LinkEndChild(element);
        SetAttribute(element, "name", pdef.GetName());
        SetAttribute(element, "type", pdef.GetTypeStr());
        if (pdef.GetProperty().Length() > 0)
            SetAttribute(element, "property", pdef.GetProperty());
        if (pdef.GetGroup().Length() > 0)
            SetAttribute(element, "group", pdef.GetGroup());
        if (pdef.GetOptionsStr().Length() > 0)
            SetAttribute(element, "options", pdef.GetOptionsStr());
        zeText0 function = pdef.GetInterpolation().GetFunctionToText();
        if (function != "none")
        {
            SetAttribute(element, "interpolation", function);
            SetAttribute(element, "duration", IntToStr(pdef.GetInterpolation().GetDuration()));
        }
        zeValues& values = param.GetValues();
        const auto writeEmpty = [&](int before)
        {
            for (int n = param.EmptyValuesBefore(before); n > 0; n--)
                element->LinkEndChild(new TiXmlElement("VAL"));
        };
        for (unsigned int v = 0; v < values.Count(); v++)
        {
            writeEmpty(static_cast<int>(v));
            zeValue& value = values.GetRef(static_cast<int>(v));
            TiXmlElement* val = new TiXmlElement("VAL");
            element->LinkEndChild(val);
            for (int s = 0; s < value.GetSubValueCount(); s++)
            {
                zeValueBase& sub = value.GetSubValue(s);
                TiXmlElement* d = new TiXmlElement("D");
                val->LinkEndChild(d);
                zeText0 type = sub.GetTypeStr();
                SetAttribute(d, "type", type);
                if (sub.GetCodeName().Length() > 0)
                    SetAttribute(d, "code", sub.GetCodeName());
                if (sub.GetAttribute().Length() > 0)
                    SetAttribute(d, "attribute", sub.GetAttribute());
                // The ends are compared as written, never as values: ends
                // that print the same would not come back as they were, and
                // ends that print differently must be written again on the
                // next save, even when they read back equal (-0 and 0).
                float min = 0.0f;
                float max = 0.0f;
                sub.GetRange(&min, &max);
                zeText0 minText = FloatToStr(min);
                zeText0 maxText = FloatToStr(max);
                if (minText != maxText)
                {
                    SetAttribute(d, "min", minText);
                    SetAttribute(d, "max", maxText);
                }
                if (type == "XML")
                    AppendXML(d, sub.Text());
                else if (type == "CHAR")
                    AppendText(d, CharText(sub.Char()));
                else
                    AppendText(d, sub.ToText());
            }
        }
        writeEmpty(static_cast<int>(values.Count()));
    }

    TiXmlElement* preconfigs = new TiXmlElement("PRECONFIGS");
    root->LinkEndChild(preconfigs);
    for (unsigned int i = 0; i < m_PreConfigs.Count(); i++)
    {
        const zePreConfig& preconfig = m_PreConfigs.Get(static_cast<int>(i));
        TiXmlElement* pre = new TiXmlElement("PRE");
        preconfigs->LinkEndChild(pre);
        if (preconfig.m_Name.Length() > 0)
            SetAttribute(pre, "name", preconfig.m_Name);
        for (unsigned int k = 0; k < preconfig.m_Indexes.Count(); k++)
        {
            const zePreconfigParamIndex& entry = preconfig.m_Indexes.Get(static_cast<int>(k));
            TiXmlElement* p = new TiXmlElement("P");
            pre->LinkEndChild(p);
            // An entry whose parameter was not found keeps the name it had.
            bool found =
                entry.m_ParamIndex >= 0 && entry.m_ParamIndex < static_cast<int>(m_Params.Count());
            SetAttribute(
                p, "name",
                found
                    ? GetParam(static_cast<int>(entry.m_ParamIndex)).GetParamDefinition().GetName()
                    : entry.m_ParamName);
            AppendText(p, IntToStr(static_cast<int>(entry.m_ValueIndex)));
        }
    }

    Out("zeConfig::SaveConfig > saving file to " + path);
    std::string why;
    if (!WriteWhole(document, static_cast<const char*>(path), why))
    {
        Out("zeConfig::SaveConfig > ERROR ");
        zeAbstract::ZEDebug2->Error("zeConfig::SaveConfig > Error writing " + path + ": " +
                                    why.c_str());
        return -1;
    }
    Out("zeConfig::SaveConfig > success ");
    m_FileName = path;
    return 0;
}

int zeConfig::CreateDefault(const zeText0& path)
{
    zeText0 target = path;
    target.ReplaceChar("\\", "/");
    zeFile file(target);
    if (file.Exists())
    {
        Out("zeConfig::CreateDefault > file already exists " + target);
        return 0;
    }
    if (IsConfigLoaded())
    {
        Out("zeConfig::CreateDefault > config has information already (is loaded) ");
        return 0;
    }
    UnloadConfig();
    zeParamDefinitions& declared = m_Definition.GetParamDefinitions();
    Out("zeConfig::CreateDefault > Loading default ParamDefinition in zeConfig : number of "
        "params : " +
        IntToStr(static_cast<int>(declared.Count())));
    for (unsigned int i = 0; i < declared.Count(); i++)
    {
        zeParamDefinition definition = declared.Get(static_cast<int>(i));
        CreateParam(definition);
    }
    Out("zeConfig::CreateDefault > Saving Config to disk...");
    if (SaveConfig(target) == 0)
    {
        Out("zeConfig::CreateDefault > Saved Config Succesfully ");
        return 1;
    }
    Out("zeConfig::CreateDefault > Error Saving Config to disk ");
    Out("zeConfig::CreateDefault > Errors occured ");
    return 0;
}
