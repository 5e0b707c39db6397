// Stroke ribbons of the live-drawing effect: the texture, averaged with its
// four neighbouring texels to soften hard texture edges, times the stroke's
// colour.
uniform sampler2D texture;
uniform vec2 texelsize;

void main()
{
    vec2 st = gl_TexCoord[0].st;
    vec4 c = 0.5 * texture2D(texture, st);
    c += 0.125 * texture2D(texture, st + vec2(texelsize.x, 0.0));
    c += 0.125 * texture2D(texture, st - vec2(texelsize.x, 0.0));
    c += 0.125 * texture2D(texture, st + vec2(0.0, texelsize.y));
    c += 0.125 * texture2D(texture, st - vec2(0.0, texelsize.y));
    gl_FragColor = c * gl_Color;
}
