// The position pass of the sample swarm: one texel per cell.
uniform sampler2D src_tex_unit0;
uniform sampler2D src_tex_unit1;
uniform sampler2D src_tex_unit2;
uniform vec2 tempo_angle;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float a = tempo_angle.x + 6.2831853 * uv.x;
    gl_FragColor = vec4((uv.x - 0.5) * 8.0, (uv.y - 0.5) * 8.0, 0.5 * sin(a), 1.0);
}
