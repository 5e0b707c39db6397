// Copies source 0 into the destination.
uniform sampler2D src_tex_unit0;

void main()
{
    gl_FragColor = texture2D(src_tex_unit0, gl_TexCoord[0].st);
}
