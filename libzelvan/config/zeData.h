// zeData: the one typed datum of the system. A datum holds a number of one of
// several widths, a text, a math expression, an untyped memory block or a
// reference to something that lives elsewhere (texture, filter, texture
// buffer, video buffer, sound, font, model, vector, message, message list).
//
// A datum owns its text and its filter parameters and nothing else: every
// reference it holds is borrowed, copies share it, and the owner keeps the
// referred object alive while data refer to it.
//
// zeDatas is a list of data (a message); zeDataMessages a list of messages.
#ifndef ZE_CONFIG_ZEDATA_H
#define ZE_CONFIG_ZEDATA_H

#include <cstdint>

#include "config/zeTextFilterParam.h"
#include "foundation/zeArray.h"
#include "foundation/zeText0.h"
#include "scripting/zeMathFunction.h"

template <typename T>
class zeVector2;
template <typename T>
class zeVector3;
template <typename T>
class zeVector4;

class zeMathFunction;
class zeTexture;
class zeTextureFilter;
class zeTextureBuffer;
class zeVideoBuffer;
class zeSound;
class zeFont;
class zeSceneNode;
class zeTempo;
class zeZelvanObject;
class zeDatas;
class zeDataMessages;

enum zeDataType : int32_t
{
    ZE_DATA_UNDEFINED = -1,
    ZE_DATA_NUMBER = 0,
    ZE_DATA_NUMBER_CHAR = 1,
    ZE_DATA_NUMBER_INT = 2,
    ZE_DATA_NUMBER_LONG = 3,
    ZE_DATA_NUMBER_DOUBLE = 4,
    ZE_DATA_NUMBER_FLOAT = 5,
    ZE_DATA_NUMBER_MIDI = 6,
    ZE_DATA_FUNCTION = 7,
    ZE_DATA_POINTER = 8,
    ZE_DATA_VECTOR2I = 9,
    ZE_DATA_VECTOR3I = 10,
    ZE_DATA_VECTOR4I = 11,
    ZE_DATA_VECTOR2F = 12,
    ZE_DATA_VECTOR3F = 13,
    ZE_DATA_VECTOR4F = 14,
    ZE_DATA_IMAGESAMPLE = 15,
    ZE_DATA_IMAGESAMPLE_FILTERED = 16,
    ZE_DATA_TEXTURE_BUFFER = 17,
    ZE_DATA_SOUNDSAMPLE = 18,
    ZE_DATA_VIDEOSAMPLE = 19,
    ZE_DATA_FONT = 20,
    ZE_DATA_SCENENODE = 21,
    ZE_DATA_TEXT = 22,
    ZE_DATA_MESSAGE = 23,
    ZE_DATA_MESSAGES = 24
};

// Eight bytes holding a number of any width or a reference; every member
// starts at the first byte.
union zeNumber
{
    char c;
    int32_t i;
    int64_t l;
    float f;
    double d;
    void* p;
};

class zeData
{
public:
    zeData();
    // The number and its type; text and last evaluated number stay default.
    zeData(char c);
    zeData(int i);
    zeData(long long l);
    zeData(double d);
    zeData(float f);
    zeData(void* reference, unsigned long size, zeDataType type);
    zeData(zeText0 text);
    zeData(zeDataType type);
    zeData(const zeData& other);
    zeData& operator=(const zeData& other);
    void Copy(const zeData& other) { *this = other; }
    virtual ~zeData();

    // Setters; each leaves the fields it does not name unchanged.
    void SetText(zeText0 text);
    void SetNumber(zeNumber number);
    void SetChar(char c);
    void SetInt(int i);
    void SetLong(long long l);
    void SetFloat(float f);
    void SetDouble(double d);
    void SetType(zeDataType type) { m_Type = type; }
    // Type ZE_DATA_POINTER only when the datum had no type yet.
    void SetPointer(void* p, unsigned long size);
    void SetSize(unsigned long size) { m_Size = static_cast<uint32_t>(size); }
    // A function of the expression only, no function object.
    void SetFun(const zeText0& expression);
    void SetFun(zeMathFunction* f);
    void SetTexture(zeTexture* t);
    void SetTextureFilter(zeTextureFilter* f);
    void SetTextureBuffer(zeTextureBuffer* b);
    void SetSound(zeSound* s);
    void SetVideoBuffer(zeVideoBuffer* v);
    void SetFont(zeFont* f);
    void SetModel(zeSceneNode* n);
    void SetMessage(zeDatas* m);
    void SetMessages(zeDataMessages* m);
    void SetVector(zeVector2<long>* v);
    void SetVector(zeVector3<long>* v);
    void SetVector(zeVector4<long>* v);
    void SetVector(zeVector2<double>* v);
    void SetVector(zeVector3<double>* v);
    void SetVector(zeVector4<double>* v);
    // The alpha that replaces the caller's fade when a filter datum is
    // resolved: a number's value, a function's value at 0, else 1.0.
    void SetTextureFilterAlpha(zeData* alpha);
    void SetTextureFilterParam(const zeTextFilterParam& param);

    // Getters.
    zeDataType Type() const { return m_Type; }
    bool IsValid() const { return m_Type != ZE_DATA_UNDEFINED; }
    uint32_t Size() const { return m_Size; }
    zeNumber Number() const { return m_Number; }
    zeText0 Text() const { return m_Text; }
    // The text itself, for reading without a copy.
    const zeText0& TextRef() const { return m_Text; }
    zeData& GetData() { return *this; }

    zeVector2<long>* Vector2i() const;
    zeVector3<long>* Vector3i() const;
    zeVector4<long>* Vector4i() const;
    zeVector2<double>* Vector2d() const;
    zeVector3<double>* Vector3d() const;
    zeVector4<double>* Vector4d() const;
    zeDatas* Message() const;
    zeDataMessages* Messages() const;
    zeFont* Font() const;
    zeSceneNode* Model() const;
    zeSound* Sound() const;
    zeTextureBuffer* TextureBuffer() const;
    // The function object of a function datum, else null.
    zeMathFunction* Fun() const;
    // For a filter datum the filter's first destination texture, otherwise
    // the stored reference.
    void* Pointer() const;
    // The texture of a texture datum, the first source texture of a filter
    // datum; null for every other type.
    zeTexture* Texture() const;
    // As Texture(), but the first destination texture of a filter datum.
    zeTexture* TextureDestination() const;

    bool FilteredAlpha() const { return m_bFilteredAlpha; }
    bool FilteredParam() const { return m_bFilteredParam; }
    float FilterAlpha() const { return m_FilterAlpha; }
    const zeTextFilterParam& FilterParam() const { return m_FilterParam; }

    zeText0 TypeToText() const { return TypeToText(m_Type); }
    // "ZE_DATA_UNDEFINED" for -1, 17, 20, 21 and numbers outside -1..24.
    static zeText0 TypeToText(zeDataType type);
    // -1 for "ZE_DATA_UNDEFINED" and for every text that names no type.
    static zeDataType TextToType(zeText0 text);

    // Conversions; none changes the datum and none evaluates a function.
    int Int() const;
    long long Long() const;
    float Float() const;
    double Double() const;
    char Char() const;
    double LastEval() const;
    zeText0 ToText() const;

    // A function datum evaluates its function object (0 without one) and
    // keeps the result; every datum returns LastEval().
    double Eval();
    double Eval(double x);

    // The OpenGL name of the datum's texture (0 when there is none). A filter
    // datum first applies its filter and names its first destination texture.
    unsigned int GetGLId();
    unsigned int GetGLId(float fade, const zeTextFilterParam& param);
    unsigned int GetGLId(float cycle);
    unsigned int GetGLId(float cycle, float fade, const zeTextFilterParam& param);
    unsigned int GetGLId(zeTempo* tempo);
    unsigned int GetGLId(zeTempo* tempo, float fade, const zeTextFilterParam& param);
    unsigned int GetGLId(unsigned int frame);
    unsigned int GetGLId(unsigned int frame, float fade, const zeTextFilterParam& param);
    unsigned int GetGLId(zeZelvanObject* object);
    unsigned int GetGLId(zeZelvanObject* object, zeTempo* tempo);
    unsigned int GetGLId(zeZelvanObject* object, float fade, const zeTextFilterParam& param);
    unsigned int GetGLId(zeZelvanObject* object, zeTempo* tempo, float fade,
                         const zeTextFilterParam& param);

protected:
    zeDataType m_Type;
    zeNumber m_Number;
    zeText0 m_Text;
    uint32_t m_Size;
    bool m_bFilteredAlpha;
    bool m_bFilteredParam;
    float m_FilterAlpha;
    zeTextFilterParam m_FilterParam;
    double m_LastEval;
};

// Every parameter read of every effect, each frame: kept inline.
inline double zeData::Eval()
{
    if (m_Type == ZE_DATA_FUNCTION)
    {
        zeMathFunction* function = static_cast<zeMathFunction*>(m_Number.p);
        m_LastEval = function != nullptr ? function->Eval() : 0.0;
        return m_LastEval;
    }
    return LastEval();
}

// Read for every variable of every expression each frame: kept inline.
inline double zeData::Double() const
{
    switch (m_Type)
    {
        case ZE_DATA_NUMBER_CHAR:
            return static_cast<int>(static_cast<signed char>(m_Number.c));
        case ZE_DATA_NUMBER_INT:
            return m_Number.i;
        case ZE_DATA_NUMBER_LONG:
            return static_cast<double>(m_Number.l);
        case ZE_DATA_NUMBER_DOUBLE:
            return m_Number.d;
        case ZE_DATA_NUMBER_FLOAT:
            return m_Number.f;
        case ZE_DATA_FUNCTION:
            return m_LastEval;
        default:
            return m_Number.d;
    }
}

// Requests, replies and messages built by a plug-in reach the console and
// may outlive the plug-in's objects: their destructors are the core's.
ZE_ARRAY_CORE(zeDatas, zeData);
ZE_ARRAY_CORE(zeDataMessages, zeDatas);

#endif
