// The parameter set handed to a texture filter pass: three floats, a 2x2, a
// 3x3 and a 4x4 matrix, and the uniform locations they are written to
// ("par_flt1", "par_flt2", "par_flt3", "par_mat2", "par_mat3", "par_mat4").
// Typed data carries one by value as its filter parameters, so the type lives
// with the configuration; its two GL operations are built with the texture
// filters (render/zeTextureFilter.cpp).
//
// A default-constructed set holds zeros and locations of -1: handed to a pass
// it sets none of the six uniforms. To set them, copy a filter's own set
// (zeTextureFilter::GetTextFilterParam, whose locations were looked up when
// the filter was made), change the values and pass the copy.
//
// The matrices are handed to GL as stored, untransposed (GL reads them
// column by column).
#ifndef ZE_CONFIG_ZETEXTFILTERPARAM_H
#define ZE_CONFIG_ZETEXTFILTERPARAM_H

#include <cstdint>

class zeTextFilterParam
{
public:
    // All floats 0, all locations -1.
    zeTextFilterParam()
    {
        m_par_flt1 = m_par_flt2 = m_par_flt3 = 0.0f;
        for (int i = 0; i < 4; i++)
            m_par_mat2[i] = 0.0f;
        for (int i = 0; i < 9; i++)
            m_par_mat3[i] = 0.0f;
        for (int i = 0; i < 16; i++)
            m_par_mat4[i] = 0.0f;
        for (int i = 0; i < 6; i++)
            m_ParUniformIds[i] = -1;
    }
    // Copies values and locations.
    zeTextFilterParam(const zeTextFilterParam&) = default;
    zeTextFilterParam& operator=(const zeTextFilterParam&) = default;
    virtual ~zeTextFilterParam() {}

    // Looks the six locations up in a linked GLSL program; the pointer is a
    // zeShaderGLSL. Null changes nothing.
    void getParamIDs(void* shader);
    // Sets each uniform whose location is 0 or more from the values; a
    // shader program must be in use.
    void setParamValues();

    float m_par_flt1;
    float m_par_flt2;
    float m_par_flt3;
    float m_par_mat2[4];
    float m_par_mat3[9];
    float m_par_mat4[16];
    // Locations of "par_flt1", "par_flt2", "par_flt3", "par_mat2", "par_mat3"
    // and "par_mat4"; -1 when not looked up or absent.
    int32_t m_ParUniformIds[6];
};

#endif
