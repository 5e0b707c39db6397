// zeConfig: an object's configuration in memory. It holds the parameters read
// from the object's XML file, the preconfigs (stored choices of one value per
// parameter) and the object's declaration (zeConfigDefinition).
//
// Files: LoadConfig reads a configuration document, SaveConfig writes one
// (into a temporary file beside the target, renamed over it when complete),
// CreateDefault writes the declared defaults into a new file.
//
// Reading: objects read their parameters every frame through their own
// reference numbers (zeParamReference), which the definition's
// parameter-index table turns into positions with two array accesses. A
// reference never bound reads the current parameter. Getters never fail: a
// missing parameter or datum gives a neutral value or one of the shared
// fallback objects below, never a null pointer where the fallback exists.
//
// Document layout (XML 1.0, ISO-8859-1, read byte for byte):
//   <ZECONFIG majorversion minorversion>
//     <DEFINITION name class/>
//     <UPDATE/>
//     <CONFIGPARAMS>
//       <PARAM name type [property] [group] [options] [interpolation duration]>
//         <VAL><D type [code] [attribute] [min max]>text</D>...</VAL>...
//       </PARAM>...
//     </CONFIGPARAMS>
//     <PRECONFIGS><PRE [name]><P name="param">valueindex</P>...</PRE>...</PRECONFIGS>
//   </ZECONFIG>
#ifndef ZE_CONFIG_ZECONFIG_H
#define ZE_CONFIG_ZECONFIG_H

#include <cstdint>
#include <functional>
#include <string>

#include "config/zeConfigDefinition.h"
#include "config/zeData.h"
#include "config/zeParam.h"
#include "config/zeParamIndex.h"
#include "config/zePreConfig.h"
#include "config/zeTextFilterParam.h"
#include "config/zeValue.h"
#include "foundation/zeText0.h"
#include "math/zeVector.h"

class TiXmlDocument;
class TiXmlElement;

class zeMathFunction;
class zeParserFunction;
class zeFont;
class zeTextureBuffer;
class zeSceneNode;
class zeSound;
class zeTexture;
class zeTempo;
class zeZelvanObject;

class zeConfig
{
public:
    // At most this many PRE elements are read from a file.
    static const int MaxPreconfigs = 64;

    zeConfig();
    virtual ~zeConfig();

    // ---- Files ---------------------------------------------------------------
    // 0 when the file was loaded, -1 otherwise. A file that cannot be read or
    // is no configuration document leaves the configuration as it was. A
    // UTF-8 byte-order mark at the file's start is passed over (the file reads
    // as the same file without it).
    int LoadConfig(zeText0 path);
    // 0 when the file was written, -1 otherwise; an empty path means the
    // configuration's current file name. The old file stays whole when the
    // write fails.
    int SaveConfig(zeText0 path = zeText0());
    // SaveConfig with the values of the parameter named name (one that
    // exists) given one at a time by value(i, out), i from 0 to count - 1, in
    // place of its own: each is written as it comes and none is held, so
    // that a parameter of millions of values takes no more memory to write
    // than one of them. The file is byte for byte the one SaveConfig writes
    // with those values in the parameter.
    int SaveConfigStreamed(zeText0 path, const zeText0& name, int count,
                           const std::function<void(int, zeValue&)>& value);
    // LoadConfig that hands the values the file holds for the parameter named
    // name to take(i, value), in file order, and leaves the parameter without
    // them (no value when the file has no such parameter). A file laid out
    // from its first byte to its last as a save lays it out is read one value
    // at a time: the memory of the read is the file's text and one value. Any
    // other file (edited by hand: a comment, a CDATA section, another layout,
    // attributes in another order...) is read whole as LoadConfig reads it,
    // and its values handed from there. Either way the values are those of a
    // whole read; when a file proves not to be laid out as a save only part
    // way through its values, take is called again from 0.
    int LoadConfigStreamed(zeText0 path, const zeText0& name,
                           const std::function<void(int, const zeValue&)>& take);
    // 1 when a new file was created and written, 0 otherwise (also when a
    // file exists at the path or the configuration is loaded).
    int CreateDefault(const zeText0& path);

    // ---- Typed getters (reference, name or position) ----------------------------
    int Int(zeParamReference reference);
    int Int(const zeText0& name);
    double Double(zeParamReference reference);
    double Double(const zeText0& name);
    zeText0 Text(zeParamReference reference);
    zeText0 Text(const zeText0& name);
    zeText0 Text(int position);
    double Eval(zeParamReference reference);
    double Eval(const zeText0& name);
    // Further arguments are ignored.
    double Eval(zeParamReference reference, double x, ...);
    double Eval(const zeText0& name, double x, ...);
    // The current value's four sub-values evaluated as red, green, blue and
    // alpha; (0, 0, 0, 1) when it does not have exactly four.
    zeVector4<double> EvalColor(zeParamReference reference);
    zeVector4<double> EvalColor(zeParamReference reference, double x, ...);

    // Objects held by the datum; the configuration's shared fallback when the
    // datum holds none of that kind. The caller does not own the result.
    zeMathFunction* Fun(zeParamReference reference);
    zeFont* Font(zeParamReference reference);
    zeTextureBuffer* TextureBuffer(zeParamReference reference);
    zeSceneNode* Model(zeParamReference reference);
    zeVector2<double>* Vector2d(zeParamReference reference);
    zeVector2<long>* Vector2i(zeParamReference reference);
    zeVector3<double>* Vector3d(zeParamReference reference);
    zeVector3<long>* Vector3i(zeParamReference reference);
    zeVector4<double>* Vector4d(zeParamReference reference);
    zeVector4<long>* Vector4i(zeParamReference reference);
    zeDatas* Message(zeParamReference reference);
    zeDataMessages* Messages(zeParamReference reference);
    zeSound* Sound(zeParamReference reference);
    zeTexture* Texture(zeParamReference reference);

    // ---- Texture names for drawing (0 when the datum names none) -----------------
    unsigned int GetGLId(zeParamReference reference, zeZelvanObject* object, zeTempo* tempo,
                         float fade, const zeTextFilterParam& param);
    unsigned int GetGLId(zeParamReference reference, zeZelvanObject* object, zeTempo* tempo);
    unsigned int GetGLId(zeParamReference reference, zeZelvanObject* object);
    unsigned int GetGLId(zeParamReference reference, float cycle, float fade,
                         const zeTextFilterParam& param);
    unsigned int GetGLId(zeParamReference reference, zeTempo* tempo, float fade,
                         const zeTextFilterParam& param);
    unsigned int GetGLId(zeParamReference reference, unsigned int frame, float fade,
                         const zeTextFilterParam& param);
    unsigned int GetGLId(zeParamReference reference, float fade, const zeTextFilterParam& param);
    unsigned int GetGLId(zeParamReference reference, float cycle);
    unsigned int GetGLId(zeParamReference reference, zeTempo* tempo);
    unsigned int GetGLId(zeParamReference reference, unsigned int frame);
    unsigned int GetGLId(zeParamReference reference);

    // ---- Parameters by position and by name ------------------------------------
    zeParams& GetParams() { return m_Params; }
    int GetParamsCount() const { return static_cast<int>(m_Params.Count()); }
    // Position -1 is the current parameter; out of range, the fallback one.
    zeParam& GetParam(int position)
    {
        return m_Params.GetRef(position == -1 ? static_cast<int>(m_CurrentParam) : position);
    }
    zeParam& GetParam(zeParamIndex position)
    {
        return GetParam(static_cast<int>(position.m_Index));
    }
    // The first parameter of that exact name; the fallback parameter when none.
    zeParam& GetParam(const zeText0& name);
    // Position of the first parameter of that exact name, -1 when none.
    int GetParamIndex(const zeText0& name) const;
    zeParam& operator[](zeParamReference reference) { return Resolve(reference); }
    zeParam& operator[](const zeText0& name) { return GetParam(name); }
    zeParam& operator[](int position) { return GetParam(position); }
    // Number of values of the parameter at that position (no -1 shortcut).
    int GetValuesCount(int position);
    zeValue& GetValue(const zeText0& name, int value);
    zeValue& GetValue(int position, int value);

    // ---- Current parameter and current value ------------------------------------
    void FirstParam();
    void NextParam();
    void PrevParam();
    int GetCurrentParamIndex() const { return m_CurrentParam; }
    bool SetCurrentParamIndex(int position);
    bool SetCurrentParam(const zeText0& name);
    zeParam& GetCurrentParam();
    zeValue& GetCurrentValue();
    bool FirstValue();
    bool NextValue();
    bool PreviousValue();
    // No -1 shortcut; a position outside the parameters changes nothing.
    void SetCurrentValueIndex(int position, int value);
    int GetCurrentValueIndex(int position);

    // ---- Editing values (position -1 is the current parameter) -----------------
    // A position that names no parameter is logged, changes nothing and
    // gives false.
    bool AddValue(int position, zeValue& value);
    bool InsertValue(int position, int index, zeValue& value);
    bool SetValue(int position, int index, zeValue& value);
    bool DeleteValue(int position, int index);

    // ---- Identity, state and summary ------------------------------------------
    zeConfigDefinition* GetConfigDefinition() { return &m_Definition; }
    void Set(zeText0 name, zeText0 objectclass) { m_Definition.Set(name, objectclass); }
    zeText0& GetObjectName() { return m_Definition.GetObjectName(); }
    zeText0& GetObjectClass() { return m_Definition.GetObjectClass(); }
    zeText0 GetName() const { return m_FileName; }
    bool IsConfigLoaded() const { return m_bLoaded != 0; }
    int GetMajorVersion() const { return m_MajorVersion; }
    int GetMinorVersion() const { return m_MinorVersion; }
    // The version the next save writes (a load takes the file's).
    void SetVersion(int major, int minor)
    {
        m_MajorVersion = major;
        m_MinorVersion = minor;
    }
    // Empties the parameters and clears the loaded flag; preconfigs,
    // definition, file name and current indexes stay.
    void UnloadConfig();
    void DeleteConfig() { UnloadConfig(); }
    zeText0 GetFullText() const { return zeText0("unloaded"); }
    zeText0& ToJSON();
    // Brings the parameters into line with the declaration.
    void FixConfig();
    // Appends one parameter made from the definition, with its default value.
    void CreateParam(zeParamDefinition& definition);
    // Binds every declared parameter to its loaded position.
    void Indexation();
    // Binds reference number `reference` to the position of the first loaded
    // parameter named `name` (what every object does in Init for each
    // parameter it reads by number). False when it could not be bound; the
    // table entry then keeps its placeholder.
    bool DefineParamIndex(int reference, const zeText0& name);

    // ---- Preconfigs --------------------------------------------------------------
    int GetPreConfCount() const { return static_cast<int>(m_PreConfigs.Count()); }
    int GetCurrentPreConf() const { return m_CurrentPreConfig; }
    // Applies preconfig i; nothing when i is not a preconfig.
    void SetCurrentPreConf(int i);
    void PreConfFirst();
    void PreConfNext();
    void PreConfPrev();
    zePreConfig& GetPreconfig(int i);
    zePreConfigs& GetPreconfigs() { return m_PreConfigs; }
    void AddPreconfig(zePreconfigIndexes& entries);
    // Builds preconfigs from the parameters' values until preconfig i exists.
    void AddPreconfig(int i);
    // These three take a position of an existing preconfig; any other is
    // logged, changes nothing and gives false. The current preconfig index
    // does not follow them.
    bool InsertPreconfig(int i, zePreconfigIndexes& entries);
    // Replaces the entries of preconfig i; its name stays.
    bool SetPreconfig(int i, zePreconfigIndexes& entries);
    bool DeletePreconfig(int i);

    // ---- Shared fallback objects (created once, never deleted) -------------------
    // The kinds whose classes the rendering and media code bring (font,
    // texture buffer, model, sound, texture) are null until that code
    // provides them.
    static zeFont* m_pFont;
    static zeParserFunction* m_pFun;
    static zeTextureBuffer* m_pTextureBuffer;
    static zeSceneNode* m_pModel;
    static zeVector2<double>* m_pVector2d;
    static zeVector2<long>* m_pVector2i;
    static zeVector3<double>* m_pVector3d;
    static zeVector3<long>* m_pVector3i;
    static zeVector4<double>* m_pVector4d;
    static zeVector4<long>* m_pVector4i;
    static zeDatas* m_pMessage;
    static zeDataMessages* m_pMessages;
    static zeSound* m_pSound;
    static zeTexture* m_pTexture;

protected:
    // The document SaveConfig writes, the values of parameter streamed (-1:
    // none) left out: there stands the element marker (when given).
    void MakeDocument(TiXmlDocument& document, int streamed, TiXmlElement* marker, int count);
    // The document SaveConfig writes with the values of parameter streamed
    // left out, printed into text: head is where its values would start (the
    // end of the PARAM's start tag), tail where the text after them starts
    // (the line of its end tag). False when it cannot be printed so.
    bool PrintAround(int streamed, std::string& text, size_t& head, size_t& tail);
    // LoadConfig on the text of a file; report false leaves a refusal
    // unlogged. fileParams (when given) receives the number of parameters
    // the file held: those FixConfig added come after them.
    int LoadContent(const std::string& content, const zeText0& path, bool report = true,
                    int* fileParams = nullptr);

    // The parameter a reference number stands for.
    zeParam& Resolve(zeParamReference reference)
    {
        return GetParam(
            static_cast<int>(m_Definition.ParamIndexes().Get(reference.m_Reference).m_Index));
    }
    // The parameter at a position (-1: the current one) for editing; null and
    // a log line when there is none.
    zeParam* EditedParam(int position, const char* operation);

    int32_t m_bLoaded;
    zeParams m_Params;
    zePreConfigs m_PreConfigs;
    zeConfigDefinition m_Definition;
    int32_t m_MajorVersion;
    int32_t m_MinorVersion;
    zeText0 m_FileName;
    int32_t m_CurrentParam;
    int32_t m_CurrentPreConfig;
    zeText0 m_JSON;
};

#endif
