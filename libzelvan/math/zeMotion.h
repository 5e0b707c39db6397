// Motion functions: a motion value (the current value of a parameter) is a
// base offset followed by periodic terms, each of four sub-values:
//   sub-value 0        base offset (float)
//   sub-value 4i + 1   kind of term i (a letter, either case)
//   sub-value 4i + 2   amplitude A
//   sub-value 4i + 3   frequency w (a period in degrees for kind R)
//   sub-value 4i + 4   phase in degrees
// movx, movy and movz evaluate the value at a beat angle t (radians), one
// coordinate at a time. The term kinds:
//   B bucle, C square path, E ellipse, F spiral, G sawtooth (y only),
//   L line, P pulse (always 0, y and z), R random steps, S rectified ellipse.
#ifndef ZE_MATH_ZEMOTION_H
#define ZE_MATH_ZEMOTION_H

class zeParam;
class zeTempo;

class zeMotion
{
public:
    zeMotion() {}
    virtual ~zeMotion() {}

    // The coordinate at the tempo's current beat angle (getTempo, which also
    // updates the tempo's angle).
    float movx(zeParam& param, zeTempo& tempo);
    float movy(zeParam& param, zeTempo& tempo);
    float movz(zeParam& param, zeTempo& tempo);

    // The coordinate at beat angle t in radians.
    float movx(zeParam& param, double t);
    float movy(zeParam& param, double t);
    float movz(zeParam& param, double t);

    // The contribution of one term to coordinate axis ('x', 'y' or 'z', either
    // case): n is the term number, t the beat angle, A the amplitude, w the
    // frequency and phase the phase in radians.
    double movEsf(char axis, int n, double t, double A, double w, double phase);
    double movLin(char axis, int n, double t, double A, double w, double phase);
    double movSEs(char axis, int n, double t, double A, double w, double phase);
    double movCub(char axis, int n, double t, double A, double w, double phase);
    double movFij(char axis, int n, double t, double A, double w, double phase);
    double movBuc(char axis, int n, double t, double A, double w, double phase);
    double movRan(char axis, int n, double t, double A, double w, double phase);
    double movGan(char axis, int n, double t, double A, double w, double phase);
    double movPul(char axis, int n, double t, double A, double w, double phase);

private:
    float Evaluate(char axis, zeParam& param, double t);
};

#endif
