// zeParserFunction: a math function given by an expression text, compiled
// with the expression parser (muParser's default grammar: its operators,
// functions and constants, plus the system's own functions and constants
// added by AddMathFunctions and AddMathConstants). Names are matched exactly,
// letter case included.
//
// Every other name of the expression becomes a zeMathVariable when the
// expression is compiled, in the order of first use: a name beginning with
// "_" is a parameter (set only through SetParameters, never bound), any
// other is a variable, bound by name to the owning object's parameter or
// inlet of that name (the parameter is read when both exist). The parser
// reads every variable in place through its address, so evaluation copies
// one double per bound variable and compiles nothing.
//
// Errors are logged as "<owner label or 'undefined ZOB'> > <expression>:
// <message>" (the parser's own expression and message texts). A function
// that failed to compile, was never initialised or was finished holds no
// parser and evaluates quietly to its last value (0 unless it evaluated
// before).
#ifndef ZE_SCRIPTING_ZEMATHPARSERFUNCTION_H
#define ZE_SCRIPTING_ZEMATHPARSERFUNCTION_H

#include "scripting/zeMathFunction.h"

namespace mu
{
class Parser;
}

class zeParserFunction : public zeMathFunction
{
public:
    // No parser, no owner: evaluates to 0.
    zeParserFunction();
    ~zeParserFunction() override;

    using zeMathFunction::Init;
    // Compiles the expression for the object (which may be null) and binds
    // its variables; true when it compiled and the variables check out.
    // Compiled again, the function first drops its parser and its variables:
    // whoever holds it evaluates the new expression.
    bool Init(const zeText0& expression, zeZelvanObject* object) override;
    // Releases the parser; evaluation then gives the last value.
    bool Finish() override;

    void OnParamUpdate() override;
    // Refreshes the variables and evaluates (the base's Eval, without its
    // second dispatch).
    double Eval() override;
    using zeMathFunction::Eval;
    // Evaluates the compiled expression and stores the result; an evaluation
    // error is logged and gives 0.
    double OnFuncEval() override;
    // No derivatives: gives the order itself.
    double OnDerivEval(int order) override;
    void BuildParamList() override;
    void BuildVarList() override;

    // Define the system's functions and constants on the parser (nothing
    // without one).
    void AddMathFunctions();
    void AddMathConstants();
    // The parser's variables agree with the two lists: as many names without
    // "_" as variables and as many with "_" as parameters. A mismatch pushes
    // "Error in number of parser variables." (or "... parameters.") on the
    // log's recent messages.
    bool CheckVariables();

    bool HasParser() const { return m_pParser != nullptr; }

    // Whether the expression compiles as Init compiles it (the system's
    // functions and constants, every other name a variable), without
    // logging, binding or keeping anything: the editor's fields check a
    // text this way while it is typed. When it does not, message (when not
    // null) takes the parser's own words ("Unexpected end of expression at
    // position 5").
    static bool Compiles(const zeText0& expression, zeText0* message);

    // The parser's variable factory: forwards to
    // zeMathVariableFactory::CreateNewVariable.
    static double* AddParserVariableFunction(const char* name, void* factory);

private:
    // Evaluates the compiled expression into the last value (see OnFuncEval).
    double EvalParser();

    mu::Parser* m_pParser;
};

#endif
