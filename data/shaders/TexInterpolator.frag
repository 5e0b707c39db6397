// Cross-fades from source 0 to source 1; par_flt1 is the position of the
// fade, 0 (source 0 only) to 1 (source 1 only).
uniform sampler2D src_tex_unit0;
uniform sampler2D src_tex_unit1;
uniform float par_flt1;

void main()
{
    vec4 start = texture2D(src_tex_unit0, gl_TexCoord[0].st);
    vec4 end = texture2D(src_tex_unit1, gl_TexCoord[1].st);
    gl_FragColor = mix(start, end, clamp(par_flt1, 0.0, 1.0));
}
