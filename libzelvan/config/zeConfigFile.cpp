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
#include <functional>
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

// Fills val, a VAL element, with the sub-values of value.
void AppendValue(TiXmlElement* val, zeValue& value)
{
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
// does, and without the UTF-8 byte-order mark an editor may have put at its
// start (TinyXML, reading 8-bit texts, would find no document before it). The
// file is opened so that a FIFO or a device in its place cannot hold the
// program: why tells what was refused.
bool ReadWhole(const char* path, std::string& content, zeText0& why)
{
    if (!zeFileManager::ReadWhole(path, content, why))
        return false;
    const size_t mark = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Made in place: the text is never held twice.
    size_t out = 0;
    for (size_t i = mark; i < content.size(); i++)
    {
        if (content[i] == '\r')
        {
            content[out++] = '\n';
            if (i + 1 < content.size() && content[i + 1] == '\n')
                i++;
        }
        else
            content[out++] = content[i];
    }
    content.resize(out);
    return true;
}

// The text of the configuration file at path (its separators made "/"), with
// the lines LoadConfig writes on the way.
bool ReadConfigText(zeText0& path, std::string& content)
{
    path.ReplaceChar("\\", "/");
    if (!zeFileManager::FileExists(path))
        zeAbstract::ZEDebug2->Error("zeConfig::LoadConfig > Error " + path + " doesn't exists.");

    Out("XML DOM about to load...");
    zeText0 why;
    if (!ReadWhole(path, content, why))
    {
        zeAbstract::ZEDebug2->Error("XML ERROR:" + path + " XML error:Failed to open file (" + why +
                                    ")");
        return false;
    }
    return true;
}

// The document printed as TinyXML writes it to a file.
bool PrintDocument(const TiXmlDocument& document, std::string& text)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    if (file == nullptr)
        return false;
    const bool printed = document.SaveFile(file);
    const bool closed = std::fclose(file) == 0;
    if (printed && closed)
        text.assign(buffer, size);
    std::free(buffer);
    return printed && closed;
}

// The element that stands where the values of a streamed parameter go, and
// as the printer lays it out: one line of its own at the depth of a VAL of a
// parameter (3).
const char* const kStreamedMarker = "zestreamedvalues";
const int kValDepth = 3;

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

// The sub-value text of an XML D element: the first child printed back to
// XML (a text child gives its text), taken from condensed (the same D in a
// parse with white space condensed) when that has one.
zeText0 Fragment(const TiXmlElement* d, const std::function<const TiXmlElement*()>& condensed)
{
    const TiXmlNode* first = d->FirstChild();
    if (first == nullptr)
        return zeText0();
    if (first->ToText() != nullptr)
        return zeText0(first->Value());
    const TiXmlElement* same = condensed();
    if (same != nullptr && same->FirstChild() != nullptr)
        first = same->FirstChild();
    TiXmlPrinter printer;
    first->Accept(&printer);
    return zeText0(printer.CStr());
}

// The value of a VAL element (no sub-value for a VAL without D) of the
// parameter param of the file path; condensedVal gives the same VAL parsed
// with white space condensed.
void ReadVal(const TiXmlElement* val, const std::function<const TiXmlElement*()>& condensedVal,
             const zeText0& path, const zeText0& param, zeValue& value)
{
    int k = 0;
    for (const TiXmlElement* d = val->FirstChildElement("D"); d != nullptr;
         d = d->NextSiblingElement("D"), k++)
    {
        zeText0 type = Attribute(d, "type");
        zeText0 text = type == "XML" ? Fragment(d, [&condensedVal, k]()
                                                { return NthChild(condensedVal(), "D", k); })
                                     : ElementText(d);
        value.AddSubValue(text, type);
        zeValueBase& sub = value.GetLastSubValue();
        if (type == "NUM")
            WarnLostFraction(path, param, text, sub.Int());
        sub.SetCodeName(Attribute(d, "code"));
        sub.SetAttribute(Attribute(d, "attribute"));
        sub.SetRange(Attribute(d, "min"), Attribute(d, "max"));
    }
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
            ReadVal(
                val, [this, index, v]() { return CondensedVal(index, v); }, m_Path,
                definition.GetName(), value);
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
// synced to disc, with the save's lines; the temporary files that ended
// saves of the same file left beside it are removed first, each with a line.
// True when the file was written.
bool WriteWhole(const std::function<bool(FILE*)>& write, const zeText0& path)
{
    Out("zeConfig::SaveConfig > saving file to " + path);
    std::vector<std::string> removed;
    std::string why;
    const bool ok =
        zeFileManager::WriteReplacing(static_cast<const char*>(path), write, why, true, &removed);
    for (const std::string& leftover : removed)
        zeAbstract::ZEDebug2->Message(
            zeText0("zeConfig::SaveConfig > removed the temporary file of an ended save: ") +
            leftover.c_str());
    if (!ok)
    {
        Out("zeConfig::SaveConfig > ERROR ");
        zeAbstract::ZEDebug2->Error("zeConfig::SaveConfig > Error writing " + path + ": " +
                                    why.c_str());
        return false;
    }
    Out("zeConfig::SaveConfig > success ");
    return true;
}

} // namespace

int zeConfig::LoadConfig(zeText0 path)
{
    std::string content;
    if (!ReadConfigText(path, content))
        return -1;
    return LoadContent(content, path);
}

int zeConfig::LoadContent(const std::string& content, const zeText0& path, bool report,
                          int* fileParams)
{
    WhiteSpace keep(false);
    TiXmlDocument document;
    document.Parse(content.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
    {
        if (report)
            zeAbstract::ZEDebug2->Error("XML ERROR:" + path + " XML error:" + document.ErrorDesc());
        return -1;
    }
    Out("XML DOM loaded");

    // Nothing held so far is dropped before the document proves to be a
    // configuration.
    const TiXmlElement* root = document.FirstChildElement("ZECONFIG");
    if (root == nullptr)
    {
        if (report)
            zeAbstract::ZEDebug2->Error("zeConfig::LoadConfig > Error " + path +
                                        " is no configuration (no ZECONFIG element).");
        return -1;
    }
    const TiXmlElement* definition = root->FirstChildElement("DEFINITION");
    if (definition == nullptr)
    {
        if (report)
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
    if (fileParams != nullptr)
        *fileParams = params != nullptr ? CountChildren(params, "PARAM") : 0;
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

void zeConfig::MakeDocument(TiXmlDocument& document, int streamed, TiXmlElement* marker, int count)
{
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
        if (static_cast<int>(i) == streamed)
        {
            if (marker != nullptr)
                element->LinkEndChild(marker);
            else
                for (int n = param.EmptyValuesBefore(0, count); n > 0; n--)
                    element->LinkEndChild(new TiXmlElement("VAL"));
            continue;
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
            AppendValue(val, value);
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
    MakeDocument(document, -1, nullptr, 0);
    if (!WriteWhole([&document](FILE* file) { return document.SaveFile(file); }, path))
        return -1;
    m_FileName = path;
    return 0;
}

int zeConfig::SaveConfigStreamed(zeText0 path, const zeText0& name, int count,
                                 const std::function<void(int, zeValue&)>& value)
{
    const int streamed = GetParamIndex(name);
    if (streamed < 0)
    {
        zeAbstract::ZEDebug2->Error("zeConfig::SaveConfig > Error: no parameter " + name +
                                    " to save in " + m_Definition.GetObjectName());
        return -1;
    }
    zeParam& param = GetParam(streamed);
    // Where the printed document is not laid out as expected, the values go
    // into the parameter and the document is written whole.
    const auto whole = [&]()
    {
        zeValues& values = param.GetValues();
        values.Empty();
        for (int i = 0; i < count; i++)
        {
            zeValue one;
            value(i, one);
            param.AddValue(one);
        }
        const int saved = SaveConfig(path);
        values.Empty();
        return saved;
    };
    if (count <= 0)
        return whole();

    if (path.Length() == 0)
        path = m_FileName;
    path.ReplaceChar("\\", "/");
    if (path.Length() == 0)
        return whole();
    Out("zeConfig::SaveConfig > filename is " + path);

    // The document without the values, printed: the file is its text up to
    // where the values go, each value's VAL printed as the document would
    // print it there, then the rest of the text.
    WhiteSpace keep(false);
    std::string text;
    size_t head = 0;
    size_t tail = 0;
    if (!PrintAround(streamed, text, head, tail))
        return whole();

    const auto write = [&](FILE* file)
    {
        if (std::fwrite(text.data(), 1, head, file) != head)
            return false;
        const auto writeEmpty = [&](int before)
        {
            for (int n = param.EmptyValuesBefore(before, count); n > 0; n--)
            {
                const TiXmlElement val("VAL");
                std::fputc('\n', file);
                val.Print(file, kValDepth);
            }
        };
        for (int i = 0; i < count; i++)
        {
            writeEmpty(i);
            zeValue one;
            value(i, one);
            TiXmlElement val("VAL");
            AppendValue(&val, one);
            std::fputc('\n', file);
            val.Print(file, kValDepth);
            if (std::ferror(file) != 0)
                return false;
        }
        writeEmpty(count);
        const size_t rest = text.size() - tail;
        return std::fwrite(text.data() + tail, 1, rest, file) == rest && std::ferror(file) == 0;
    };
    if (!WriteWhole(write, path))
        return -1;
    m_FileName = path;
    return 0;
}

int zeConfig::LoadConfigStreamed(zeText0 path, const zeText0& name,
                                 const std::function<void(int, const zeValue&)>& take)
{
    std::string content;
    if (!ReadConfigText(path, content))
        return -1;
    // The document read whole, the values the file holds for the parameter
    // handed from there: none when the file has no such parameter (the one
    // the declaration then adds holds its default, no value of the file).
    const auto whole = [&]()
    {
        int fileParams = 0;
        const int loaded = LoadContent(content, path, true, &fileParams);
        const int position = GetParamIndex(name);
        if (loaded != 0 || position < 0)
            return loaded;
        zeValues& values = GetParam(position).GetValues();
        if (position < fileParams)
            for (unsigned int i = 0; i < values.Count(); i++)
                take(static_cast<int>(i), values.GetRef(static_cast<int>(i)));
        values.Empty();
        return loaded;
    };

    // The values are read one at a time only from a file laid out as a save
    // lays it out, from its first byte to its last (once its line ends are
    // made "\n" and a byte-order mark passed over, as for every read of a
    // file, so that both reads parse the same text): the parameter's start
    // tag at the start of a line at the depth of a PARAM, then its VAL
    // elements each at the start of a line at the depth of a VAL, then its
    // end tag at the start of a line at the depth of the PARAM, and around
    // them the very text a save of the rest of the document prints. Any
    // other file is read whole: outside the values a comment, a CDATA
    // section, a processing instruction, another layout or other white
    // space, an attribute more or in another order, a character reference,
    // a parameter the declaration adds, a value of another parameter that a
    // save writes otherwise. The values themselves are parsed by TinyXML
    // as in the whole document, so that whatever they hold reads the same.
    const std::string paramLine = "\n" + std::string(4 * (kValDepth - 1), ' ');
    const std::string valLine = "\n" + std::string(4 * kValDepth, ' ');
    const std::string tag =
        paramLine + "<PARAM name=\"" + std::string(static_cast<const char*>(name)) + "\" ";
    const size_t start = content.find(tag);
    if (start == std::string::npos)
        return whole();
    const size_t open = content.find('>', start);
    if (open == std::string::npos || content[open - 1] == '/')
        return whole();
    const size_t first = open + 1;
    const size_t last = content.find(paramLine + "</PARAM>", first);
    if (last == std::string::npos)
        return whole();

    // The document without the values, read into a configuration of the same
    // declaration (this one stays as it is until the file is read), and
    // printed again as a save prints it: the text before the values and after
    // them, byte for byte.
    std::string rest;
    rest.reserve(first + content.size() - last);
    rest.append(content, 0, first);
    rest.append(content, last, std::string::npos);
    zeConfig probe;
    *probe.GetConfigDefinition() = m_Definition;
    if (probe.LoadContent(rest, path, false) != 0)
        return whole();
    const int position = probe.GetParamIndex(name);
    if (position < 0)
        return whole();
    {
        WhiteSpace keep(false);
        std::string text;
        size_t head = 0;
        size_t tail = 0;
        if (!probe.PrintAround(position, text, head, tail) || head != first ||
            content.compare(0, first, text, 0, head) != 0 ||
            content.size() - last != text.size() - tail ||
            content.compare(last, std::string::npos, text, tail, std::string::npos) != 0)
            return whole();
    }

    // The code names the declaration gives the values, as after a whole read.
    const zeValue* declared = nullptr;
    zeParamDefinitions& definitions = probe.GetConfigDefinition()->GetParamDefinitions();
    for (unsigned int d = 0; d < definitions.Count() && declared == nullptr; d++)
        if (definitions.GetRef(static_cast<int>(d)).GetIndex() == position)
            declared = &definitions.GetRef(static_cast<int>(d)).GetDefaultValue();

    // The VAL elements one at a time, each parsed by TinyXML as the whole
    // document's parse reads it there (a fault inside one is the document's
    // fault): their values are those of a whole read. A value found not laid
    // out as a save lays it out (which the text around the values cannot show
    // before it is reached) leaves the read to the whole document, which
    // hands the values again from 0.
    std::vector<int> empty;
    int count = 0;
    for (size_t at = first; at != last;)
    {
        if (at > last || content.compare(at, valLine.size(), valLine) != 0 ||
            content.compare(at + valLine.size(), 4, "<VAL") != 0)
            return whole();
        const char* from = content.c_str() + at + valLine.size();
        TiXmlDocument parsed;
        TiXmlElement* val = new TiXmlElement("");
        parsed.LinkEndChild(val);
        const char* end = nullptr;
        {
            WhiteSpace kept(false);
            end = val->Parse(from, nullptr, TIXML_ENCODING_LEGACY);
        }
        if (end == nullptr || parsed.Error() || val->ValueStr() != "VAL")
            return whole();
        at = static_cast<size_t>(end - content.c_str());
        TiXmlElement condensed("");
        int condensedParsed = 0;
        const auto condensedVal = [&]() -> const TiXmlElement*
        {
            if (condensedParsed == 0)
            {
                WhiteSpace condensing(true);
                condensedParsed =
                    condensed.Parse(from, nullptr, TIXML_ENCODING_LEGACY) != nullptr ? 1 : -1;
            }
            return condensedParsed > 0 ? &condensed : nullptr;
        };
        zeValue value;
        ReadVal(val, condensedVal, path, name, value);
        if (declared != nullptr)
            for (int m = 0; m < value.GetSubValueCount(); m++)
                value.GetSubValue(m).SetCodeName(declared->GetSubValue(m).GetCodeName());
        // A VAL without D leaves no value, as in a whole read.
        if (value.GetSubValueCount() > 0)
            take(count++, value);
        else
            empty.push_back(count);
    }
    // The rest of the document, the parameter without its values.
    std::string().swap(content);
    if (LoadContent(rest, path) != 0)
        return -1;
    GetParam(position).SetEmptyValues(empty, count);
    return 0;
}

bool zeConfig::PrintAround(int streamed, std::string& text, size_t& head, size_t& tail)
{
    {
        TiXmlDocument document;
        TiXmlElement* marker = new TiXmlElement("VAL");
        marker->SetAttribute(kStreamedMarker, "");
        MakeDocument(document, streamed, marker, 0);
        if (!PrintDocument(document, text))
            return false;
    }
    const std::string mark = std::string("<VAL ") + kStreamedMarker + "=\"\" />";
    const std::string indent = "\n" + std::string(4 * kValDepth, ' ');
    const size_t at = text.find(mark);
    if (at == std::string::npos || text.find(mark, at + 1) != std::string::npos ||
        at < indent.size() || text.compare(at - indent.size(), indent.size(), indent) != 0)
        return false;
    head = at - indent.size();
    tail = at + mark.size();
    return true;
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
