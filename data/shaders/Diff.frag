// Marks where source 0 and source 1 differ: red 1 where any channel differs
// by more than 2 levels in 255, 0 elsewhere.
uniform sampler2D src_tex_unit0;
uniform sampler2D src_tex_unit1;

void main()
{
    vec3 a = texture2D(src_tex_unit0, gl_TexCoord[0].st).rgb;
    vec3 b = texture2D(src_tex_unit1, gl_TexCoord[0].st).rgb;
    vec3 d = abs(a - b);
    float changed = max(max(d.r, d.g), d.b) > 2.5 / 255.0 ? 1.0 : 0.0;
    gl_FragColor = vec4(changed, 0.0, 0.0, 1.0);
}
