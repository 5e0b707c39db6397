// Stroke ribbons of the live-drawing effect: the quad's colour and texture
// coordinate.
void main()
{
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
