// Parameter types and parameter definitions. A definition names and types one
// parameter of an object: name, type, index in its configuration, two free
// texts (property and group), default value, options and interpolation.
#ifndef ZE_CONFIG_ZEPARAMDEFINITION_H
#define ZE_CONFIG_ZEPARAMDEFINITION_H

#include <cstdint>

#include "config/zeParamInterpolation.h"
#include "config/zeValue.h"
#include "foundation/zeArray.h"
#include "foundation/zeText0.h"

enum zeParamType : int32_t
{
    ZE_PARAM_UNDEFINED = -1,
    ZE_PARAM_ALPHA = 0,
    ZE_PARAM_COLOR = 1,
    ZE_PARAM_BLENDING = 2,
    ZE_PARAM_POLYGONMODE = 3,
    ZE_PARAM_SYNC = 4,
    ZE_PARAM_PHASE = 5,
    ZE_PARAM_TEXT = 6,
    ZE_PARAM_TEXTURE = 7,
    ZE_PARAM_TEXTUREFOLDER = 8,
    ZE_PARAM_FONT = 9,
    ZE_PARAM_3DMODEL = 10,
    ZE_PARAM_FILE = 11,
    ZE_PARAM_ZELVANOBJECT = 12,
    ZE_PARAM_OBJECT = 13,
    ZE_PARAM_VIDEO = 14,
    ZE_PARAM_SOUND = 15,
    ZE_PARAM_NUM = 16,
    ZE_PARAM_FUNCTION = 17,
    ZE_PARAM_TRANSLATEX = 18,
    ZE_PARAM_TRANSLATEY = 19,
    ZE_PARAM_TRANSLATEZ = 20,
    ZE_PARAM_SCALEX = 21,
    ZE_PARAM_SCALEY = 22,
    ZE_PARAM_SCALEZ = 23,
    ZE_PARAM_ROTATEX = 24,
    ZE_PARAM_ROTATEY = 25,
    ZE_PARAM_ROTATEZ = 26,
    ZE_PARAM_SCRIPT = 27,
    ZE_PARAM_FILTER = 28,
    ZE_PARAM_COMPOSE = 29,
    ZE_PARAM_VECTOR = 30,
    ZE_PARAM_INLET = 31,
    ZE_PARAM_OUTLET = 32
};

class zeParamDefinition
{
public:
    zeParamDefinition();
    zeParamDefinition(const zeText0& name, zeParamType type);
    // From the texts of a PARAM element's attributes (absent ones empty).
    zeParamDefinition(const zeText0& name, const zeText0& type, const zeText0& property,
                      const zeText0& group, const zeText0& interpolation, const zeText0& duration,
                      const zeText0& options);
    // As above with an options list; the options text stays empty.
    zeParamDefinition(const zeText0& name, const zeText0& type, const zeText0& property,
                      const zeText0& group, const zeText0& interpolation, const zeText0& duration,
                      const zeTextArray& options);
    zeParamDefinition(const zeParamDefinition& other);
    // Copies everything but the JSON and XML texts.
    zeParamDefinition& operator=(const zeParamDefinition& other);
    virtual ~zeParamDefinition();

    zeText0 GetName() const { return m_Name; }
    zeParamType GetType() const { return m_Type; }
    int GetIndex() const { return m_Index; }
    zeText0 GetProperty() const { return m_Property; }
    zeText0 GetGroup() const { return m_Group; }
    zeTextArray& GetOptions() { return m_Options; }
    zeText0& GetOptionsStr() { return m_OptionsStr; }
    zeValue& GetDefaultValue() { return m_DefaultValue; }
    zeParamInterpolation& GetInterpolation() { return m_Interpolation; }
    const zeParamInterpolation& GetInterpolation() const { return m_Interpolation; }

    void SetName(const zeText0& name) { m_Name = name; }
    void SetType(zeParamType type) { m_Type = type; }
    void SetIndex(int index) { m_Index = index; }
    void SetProperty(zeText0 property) { m_Property = property; }
    void SetGroup(zeText0 group) { m_Group = group; }
    bool IsValid() const { return m_Type != ZE_PARAM_UNDEFINED; }

    zeText0 GetTypeStr() const { return TypeToStr(m_Type); }
    // "UNDEFINED" for -1 and every number outside 0..32.
    static zeText0 TypeToStr(zeParamType type);
    // -1 for "UNDEFINED" and every text that names no type.
    static zeParamType ParamTypeFromStr(const zeText0& text);
    // Whether a parameter of the type read from a file interpolates.
    static bool TypeInterpolates(zeParamType type);

    // Stores the value; an empty value or one whose first sub-value has no
    // value type becomes the type's standard default.
    void SetDefault(const zeValue& value);
    void SetOptions(const zeTextArray& options);
    void SetOptions(const zeText0& options);

    zeText0& ToJSON();
    zeText0& ToXML();
    int Set(const zeText0& xml);

protected:
    zeText0 m_Name;
    zeParamType m_Type;
    int32_t m_Index;
    zeText0 m_Property;
    zeText0 m_Group;
    zeValue m_DefaultValue;
    zeTextArray m_Options;
    zeText0 m_OptionsStr;
    zeParamInterpolation m_Interpolation;
    zeText0 m_JSON;
    zeText0 m_XML;
};

ZE_ARRAY(zeParamDefinitions, zeParamDefinition);

#endif
