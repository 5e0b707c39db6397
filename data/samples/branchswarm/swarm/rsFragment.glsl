// The sample swarm's particles: their colour, tinted by the effect.
uniform vec3 color;
uniform float opacity;
varying vec4 v_color;

void main()
{
    gl_FragColor = vec4(color * v_color.rgb, v_color.a * opacity);
}
