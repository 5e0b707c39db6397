// Vertex program of the system's texture filters: the grid's points in the
// pass's orthographic view, with the texture coordinates of units 0 and 1.
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_Position = ftransform();
}
