// The birth pass of the sample swarm: one texel per cell.
uniform sampler2D src_tex_unit0;
uniform sampler2D src_tex_unit1;
uniform sampler2D src_tex_unit2;
uniform vec2 tempo_angle;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 s = texture2D(src_tex_unit0, uv);
    gl_FragColor = vec4(min(s.x + 0.01, 1.0), s.yz, 1.0);
}
