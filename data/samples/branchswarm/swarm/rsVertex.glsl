// The sample swarm's render shader: one point per cell at its position.
attribute vec4 position;
attribute vec4 colors;
attribute vec4 scale;
attribute vec4 orientation;
attribute vec4 normal;
uniform mat4 projmatrix;
uniform vec3 scalev;
varying vec4 v_color;

void main()
{
    v_color = colors;
    gl_Position = projmatrix * vec4(position.xyz, 1.0);
}
