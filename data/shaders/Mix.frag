// Mixes source 0 and source 1 in equal parts.
uniform sampler2D src_tex_unit0;
uniform sampler2D src_tex_unit1;

void main()
{
    vec4 a = texture2D(src_tex_unit0, gl_TexCoord[0].st);
    vec4 b = texture2D(src_tex_unit1, gl_TexCoord[1].st);
    gl_FragColor = mix(a, b, 0.5);
}
