#include "config/zeData.h"

#include <cmath>
#include <utility>

#include "config/zeMathExpression.h"

namespace
{

// Halves go away from zero; values beyond the 32-bit range give 0.
int32_t RoundToInt(double v)
{
    if (!(v >= -2147483648.5 && v <= 2147483647.5))
        return 0;
    int64_t r = v >= 0 ? static_cast<int64_t>(v + 0.5) : static_cast<int64_t>(v - 0.5);
    return static_cast<int32_t>(r);
}

// Truncated toward zero; values beyond the 32-bit range give 0.
int32_t TruncToInt(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return static_cast<int32_t>(v);
}

// Truncated toward zero; values beyond the 64-bit range give 0.
int64_t TruncToLong(double v)
{
    if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
        return 0;
    return static_cast<int64_t>(v);
}

// The low 8 bits of a whole number that lies in -32768..32767, else 0.
char LowByte(int32_t v)
{
    if (v < -32768 || v > 32767)
        return 0;
    return static_cast<char>(static_cast<unsigned char>(v & 0xff));
}

int SignedCode(char c)
{
    return static_cast<int>(static_cast<signed char>(c));
}

const char* const kTypeTexts[] = {"ZE_DATA_NUMBER",
                                  "ZE_DATA_NUMBER_CHAR",
                                  "ZE_DATA_NUMBER_INT",
                                  "ZE_DATA_NUMBER_LONG",
                                  "ZE_DATA_NUMBER_DOUBLE",
                                  "ZE_DATA_NUMBER_FLOAT",
                                  "ZE_DATA_NUMBER_MIDI",
                                  "ZE_DATA_FUNCTION",
                                  "ZE_DATA_POINTER",
                                  "ZE_DATA_VECTOR2I",
                                  "ZE_DATA_VECTOR3I",
                                  "ZE_DATA_VECTOR4I",
                                  "ZE_DATA_VECTOR2F",
                                  "ZE_DATA_VECTOR3F",
                                  "ZE_DATA_VECTOR4F",
                                  "ZE_DATA_IMAGESAMPLE",
                                  "ZE_DATA_IMAGESAMPLE_FILTERED",
                                  nullptr,
                                  "ZE_DATA_SOUNDSAMPLE",
                                  "ZE_DATA_VIDEOSAMPLE",
                                  nullptr,
                                  nullptr,
                                  "ZE_DATA_TEXT",
                                  "ZE_DATA_MESSAGE",
                                  "ZE_DATA_MESSAGES"};
const int kTypeCount = static_cast<int>(sizeof(kTypeTexts) / sizeof(kTypeTexts[0]));

zeText0 MessageText(const zeDatas* message)
{
    zeText0 text;
    if (message == nullptr)
        return text;
    for (unsigned int i = 0; i < message->Count(); i++)
        text += zeText0(";") + message->Get(static_cast<int>(i)).ToText();
    return text;
}

} // namespace

ZE_ARRAY_OUT_OF_LINE_DESTRUCTOR(zeDatas)
ZE_ARRAY_OUT_OF_LINE_DESTRUCTOR(zeDataMessages)

zeData::zeData()
    : m_Type(ZE_DATA_UNDEFINED), m_Size(0), m_bFilteredAlpha(false), m_bFilteredParam(false),
      m_FilterAlpha(1.0f), m_LastEval(0.0)
{
    m_Number.l = 0;
}

zeData::zeData(char c) : zeData()
{
    m_Number.c = c;
    m_Type = ZE_DATA_NUMBER_CHAR;
}

zeData::zeData(int i) : zeData()
{
    m_Number.i = i;
    m_Type = ZE_DATA_NUMBER_INT;
}

zeData::zeData(long long l) : zeData()
{
    m_Number.l = l;
    m_Type = ZE_DATA_NUMBER_LONG;
}

zeData::zeData(double d) : zeData()
{
    m_Number.d = d;
    m_Type = ZE_DATA_NUMBER_DOUBLE;
}

zeData::zeData(float f) : zeData()
{
    m_Number.f = f;
    m_Type = ZE_DATA_NUMBER_FLOAT;
}

zeData::zeData(void* reference, unsigned long size, zeDataType type) : zeData()
{
    m_Number.p = reference;
    m_Size = static_cast<uint32_t>(size);
    m_Type = type;
}

zeData::zeData(zeText0 text) : zeData()
{
    m_Text = text;
    m_Type = ZE_DATA_TEXT;
}

zeData::zeData(zeDataType type) : zeData()
{
    m_Type = type;
}

zeData::zeData(const zeData& other) : zeData()
{
    *this = other;
}

zeData& zeData::operator=(const zeData& other)
{
    m_Type = other.m_Type;
    m_Number = other.m_Number;
    m_Text = other.m_Text;
    m_Size = other.m_Size;
    m_bFilteredAlpha = other.m_bFilteredAlpha;
    m_bFilteredParam = other.m_bFilteredParam;
    m_FilterAlpha = other.m_FilterAlpha;
    m_FilterParam = other.m_FilterParam;
    m_LastEval = other.m_LastEval;
    return *this;
}

zeData::~zeData() {}

void zeData::SetText(zeText0 text)
{
    m_Type = ZE_DATA_TEXT;
    m_Text = std::move(text);
}

void zeData::SetNumber(zeNumber number)
{
    m_Type = ZE_DATA_NUMBER;
    m_Number = number;
    if (m_Text.Length() != 0)
        m_Text = "";
}

void zeData::SetChar(char c)
{
    m_Type = ZE_DATA_NUMBER_CHAR;
    m_Number.c = c;
    m_Text = IntToStr(SignedCode(c));
}

void zeData::SetInt(int i)
{
    m_Type = ZE_DATA_NUMBER_INT;
    m_Number.i = i;
    m_Text = IntToStr(i);
    m_LastEval = i;
}

void zeData::SetLong(long long l)
{
    m_Type = ZE_DATA_NUMBER_LONG;
    m_Number.l = l;
    m_Text = IntToStr(l);
    m_LastEval = static_cast<double>(l);
}

void zeData::SetFloat(float f)
{
    m_Type = ZE_DATA_NUMBER_FLOAT;
    m_Number.f = f;
    m_Text = FloatToStr(f);
    m_LastEval = f;
}

void zeData::SetDouble(double d)
{
    m_Type = ZE_DATA_NUMBER_DOUBLE;
    m_Number.d = d;
    m_Text = FloatToStr(d);
    m_LastEval = d;
}

void zeData::SetPointer(void* p, unsigned long size)
{
    if (m_Type == ZE_DATA_UNDEFINED)
        m_Type = ZE_DATA_POINTER;
    m_Number.p = p;
    m_Size = static_cast<uint32_t>(size);
}

void zeData::SetFun(const zeText0& expression)
{
    m_Type = ZE_DATA_FUNCTION;
    m_Text = expression;
    m_Number.p = nullptr;
}

void zeData::SetFun(zeMathFunction* f)
{
    m_Type = ZE_DATA_FUNCTION;
    m_Number.p = f;
    if (f != nullptr)
        m_Text = f->GetExpression();
}

void zeData::SetTexture(zeTexture* t)
{
    m_Type = ZE_DATA_IMAGESAMPLE;
    m_Number.p = t;
}

void zeData::SetTextureFilter(zeTextureFilter* f)
{
    m_Type = ZE_DATA_IMAGESAMPLE_FILTERED;
    m_Number.p = f;
}

void zeData::SetTextureBuffer(zeTextureBuffer* b)
{
    m_Type = ZE_DATA_TEXTURE_BUFFER;
    m_Number.p = b;
}

void zeData::SetSound(zeSound* s)
{
    m_Type = ZE_DATA_SOUNDSAMPLE;
    m_Number.p = s;
}

void zeData::SetVideoBuffer(zeVideoBuffer* v)
{
    m_Type = ZE_DATA_VIDEOSAMPLE;
    m_Number.p = v;
}

void zeData::SetFont(zeFont* f)
{
    m_Type = ZE_DATA_FONT;
    m_Number.p = f;
}

void zeData::SetModel(zeSceneNode* n)
{
    m_Type = ZE_DATA_SCENENODE;
    m_Number.p = n;
}

void zeData::SetMessage(zeDatas* m)
{
    m_Type = ZE_DATA_MESSAGE;
    m_Number.p = m;
}

void zeData::SetMessages(zeDataMessages* m)
{
    m_Type = ZE_DATA_MESSAGES;
    m_Number.p = m;
}

void zeData::SetVector(zeVector2<long>* v)
{
    m_Type = ZE_DATA_VECTOR2I;
    m_Number.p = v;
}

void zeData::SetVector(zeVector3<long>* v)
{
    m_Type = ZE_DATA_VECTOR3I;
    m_Number.p = v;
}

void zeData::SetVector(zeVector4<long>* v)
{
    m_Type = ZE_DATA_VECTOR4I;
    m_Number.p = v;
}

void zeData::SetVector(zeVector2<double>* v)
{
    m_Type = ZE_DATA_VECTOR2F;
    m_Number.p = v;
}

void zeData::SetVector(zeVector3<double>* v)
{
    m_Type = ZE_DATA_VECTOR3F;
    m_Number.p = v;
}

void zeData::SetVector(zeVector4<double>* v)
{
    m_Type = ZE_DATA_VECTOR4F;
    m_Number.p = v;
}

void zeData::SetTextureFilterAlpha(zeData* alpha)
{
    if (alpha == nullptr)
        return;
    m_bFilteredAlpha = true;
    if (alpha->Type() >= ZE_DATA_NUMBER && alpha->Type() <= ZE_DATA_NUMBER_FLOAT)
        m_FilterAlpha = alpha->Float();
    else if (alpha->Type() == ZE_DATA_FUNCTION)
        m_FilterAlpha =
            alpha->Fun() != nullptr ? static_cast<float>(alpha->Fun()->Eval(0.0)) : 0.0f;
    else
        m_FilterAlpha = 1.0f;
}

void zeData::SetTextureFilterParam(const zeTextFilterParam& param)
{
    m_FilterParam = param;
    m_bFilteredParam = true;
}

zeVector2<long>* zeData::Vector2i() const
{
    return static_cast<zeVector2<long>*>(m_Number.p);
}

zeVector3<long>* zeData::Vector3i() const
{
    return static_cast<zeVector3<long>*>(m_Number.p);
}

zeVector4<long>* zeData::Vector4i() const
{
    return static_cast<zeVector4<long>*>(m_Number.p);
}

zeVector2<double>* zeData::Vector2d() const
{
    return static_cast<zeVector2<double>*>(m_Number.p);
}

zeVector3<double>* zeData::Vector3d() const
{
    return static_cast<zeVector3<double>*>(m_Number.p);
}

zeVector4<double>* zeData::Vector4d() const
{
    return static_cast<zeVector4<double>*>(m_Number.p);
}

zeDatas* zeData::Message() const
{
    return static_cast<zeDatas*>(m_Number.p);
}

zeDataMessages* zeData::Messages() const
{
    return static_cast<zeDataMessages*>(m_Number.p);
}

zeFont* zeData::Font() const
{
    return static_cast<zeFont*>(m_Number.p);
}

zeSceneNode* zeData::Model() const
{
    return static_cast<zeSceneNode*>(m_Number.p);
}

zeSound* zeData::Sound() const
{
    return static_cast<zeSound*>(m_Number.p);
}

zeTextureBuffer* zeData::TextureBuffer() const
{
    return static_cast<zeTextureBuffer*>(m_Number.p);
}

zeMathFunction* zeData::Fun() const
{
    return m_Type == ZE_DATA_FUNCTION ? static_cast<zeMathFunction*>(m_Number.p) : nullptr;
}

zeText0 zeData::TypeToText(zeDataType type)
{
    int t = static_cast<int>(type);
    if (t >= 0 && t < kTypeCount && kTypeTexts[t] != nullptr)
        return zeText0(kTypeTexts[t]);
    return zeText0("ZE_DATA_UNDEFINED");
}

zeDataType zeData::TextToType(zeText0 text)
{
    for (int t = 0; t < kTypeCount; t++)
        if (kTypeTexts[t] != nullptr && text == kTypeTexts[t])
            return static_cast<zeDataType>(t);
    return ZE_DATA_UNDEFINED;
}

int zeData::Int() const
{
    switch (m_Type)
    {
        case ZE_DATA_NUMBER_CHAR:
            return SignedCode(m_Number.c);
        case ZE_DATA_NUMBER_INT:
            return m_Number.i;
        case ZE_DATA_NUMBER_LONG:
            return static_cast<int32_t>(static_cast<uint32_t>(m_Number.l & 0xffffffff));
        case ZE_DATA_NUMBER_DOUBLE:
            return RoundToInt(m_Number.d);
        case ZE_DATA_NUMBER_FLOAT:
            return RoundToInt(m_Number.f);
        case ZE_DATA_FUNCTION:
            return TruncToInt(m_LastEval);
        default:
            return m_Number.i;
    }
}

long long zeData::Long() const
{
    switch (m_Type)
    {
        case ZE_DATA_NUMBER_CHAR:
            return SignedCode(m_Number.c);
        case ZE_DATA_NUMBER_INT:
            return m_Number.i;
        case ZE_DATA_NUMBER_LONG:
            return m_Number.l;
        case ZE_DATA_NUMBER_DOUBLE:
            return RoundToInt(m_Number.d);
        case ZE_DATA_NUMBER_FLOAT:
            return RoundToInt(m_Number.f);
        case ZE_DATA_FUNCTION:
            return TruncToLong(m_LastEval);
        default:
            return m_Number.l;
    }
}

float zeData::Float() const
{
    switch (m_Type)
    {
        case ZE_DATA_NUMBER_CHAR:
            return static_cast<float>(SignedCode(m_Number.c));
        case ZE_DATA_NUMBER_INT:
            return static_cast<float>(m_Number.i);
        case ZE_DATA_NUMBER_LONG:
            return static_cast<float>(m_Number.l);
        case ZE_DATA_NUMBER_DOUBLE:
            return static_cast<float>(m_Number.d);
        case ZE_DATA_NUMBER_FLOAT:
            return m_Number.f;
        case ZE_DATA_FUNCTION:
            return static_cast<float>(m_LastEval);
        default:
            return m_Number.f;
    }
}

char zeData::Char() const
{
    switch (m_Type)
    {
        case ZE_DATA_NUMBER_CHAR:
            return m_Number.c;
        case ZE_DATA_NUMBER_INT:
            return static_cast<char>(static_cast<unsigned char>(m_Number.i & 0xff));
        case ZE_DATA_NUMBER_LONG:
            return static_cast<char>(static_cast<unsigned char>(m_Number.l & 0xff));
        case ZE_DATA_NUMBER_DOUBLE:
            return LowByte(RoundToInt(m_Number.d));
        case ZE_DATA_NUMBER_FLOAT:
            return LowByte(RoundToInt(m_Number.f));
        case ZE_DATA_FUNCTION:
            return LowByte(TruncToInt(m_LastEval));
        default:
            return m_Number.c;
    }
}

double zeData::LastEval() const
{
    switch (m_Type)
    {
        case ZE_DATA_NUMBER_CHAR:
            return SignedCode(m_Number.c);
        case ZE_DATA_NUMBER_INT:
            return m_Number.i;
        case ZE_DATA_NUMBER_LONG:
            return static_cast<double>(m_Number.l);
        case ZE_DATA_NUMBER_DOUBLE:
            return m_Number.d;
        case ZE_DATA_NUMBER_FLOAT:
            return m_Number.f;
        default:
            return m_LastEval;
    }
}

zeText0 zeData::ToText() const
{
    switch (m_Type)
    {
        case ZE_DATA_NUMBER:
        case ZE_DATA_NUMBER_INT:
            return IntToStr(Int());
        case ZE_DATA_NUMBER_CHAR:
            return IntToStr(SignedCode(m_Number.c));
        case ZE_DATA_NUMBER_LONG:
            return IntToStr(Long());
        case ZE_DATA_NUMBER_DOUBLE:
            return FloatToStr(Double());
        case ZE_DATA_NUMBER_FLOAT:
            return FloatToStr(Float());
        case ZE_DATA_MESSAGE:
            return MessageText(Message());
        case ZE_DATA_MESSAGES:
        {
            zeText0 text;
            const zeDataMessages* messages = Messages();
            if (messages != nullptr)
                for (unsigned int i = 0; i < messages->Count(); i++)
                    text += MessageText(&messages->Get(static_cast<int>(i))) + "\n";
            return text;
        }
        default:
            return m_Text;
    }
}

double zeData::Eval(double x)
{
    if (m_Type == ZE_DATA_FUNCTION)
    {
        m_LastEval = 0.0;
        if (Fun() != nullptr)
            m_LastEval = Fun()->Eval(x);
    }
    return LastEval();
}
