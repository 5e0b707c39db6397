// The velocity pass of the sample swarm: one texel per cell.
uniform sampler2D src_tex_unit0;
uniform sampler2D src_tex_unit1;
uniform sampler2D src_tex_unit2;
uniform vec2 tempo_angle;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    gl_FragColor = texture2D(src_tex_unit2, uv);
}
