// The parameter set handed to a texture filter pass: three floats, a 2x2, a
// 3x3 and a 4x4 matrix, and the uniform locations they are written to. Typed
// data carries one as its filter parameters, so the type lives here until the
// texture filters bring their shader side (locating and setting the uniforms).
#ifndef ZE_CONFIG_ZETEXTFILTERPARAM_H
#define ZE_CONFIG_ZETEXTFILTERPARAM_H

#include <cstdint>

class zeTextFilterParam
{
public:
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
    zeTextFilterParam(const zeTextFilterParam&) = default;
    zeTextFilterParam& operator=(const zeTextFilterParam&) = default;
    virtual ~zeTextFilterParam() {}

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
