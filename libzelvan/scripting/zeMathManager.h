// zeMathManager: the resource that owns every math function of a running
// project. AddFunction turns an expression text into a function (a built-in
// interpolant for its exact name, otherwise a parser function) and returns
// the function's index in the manager's list; the evaluation and parameter
// operations take that index. Data hold the function objects themselves
// (zeData::SetFun). Released entries become null; the list never shrinks
// while the project runs. After Finish every function handle is dead.
//
// A function is never deleted before Finish, since data anywhere may hold
// it. When an object's value is set again and again (a fader on the remote
// control), the function of its former text is compiled again in place for
// the new one (RebuildFunction) instead of a new function being added each
// time, so that the list does not grow with every setting; the object keeps
// track of which of its functions still serve a value.
//
// zeMathFunctionIndex compiles, through the manager, one sub-value of every
// value of one parameter of a configuration and keeps the functions in value
// order, so that the function of the parameter's current value can be looked
// up. A value whose text does not build keeps a null entry, so entry i always
// answers for value i.
#ifndef ZE_SCRIPTING_ZEMATHMANAGER_H
#define ZE_SCRIPTING_ZEMATHMANAGER_H

#include <cstdint>
#include <vector>

#include "config/zeParamIndex.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "math/zeMath.h"
#include "resources/zeResource.h"
#include "scripting/zeMathFunction.h"

class zeConfig;
class zeZelvanObject;

class zeMathManager : public zeResource
{
public:
    // An object of kind resource, of resource type math, named and labelled
    // "mathmanager".
    zeMathManager();
    // Finishes.
    ~zeMathManager() override;

    zeMathManager(const zeMathManager&) = delete;
    zeMathManager& operator=(const zeMathManager&) = delete;

    // Empties the function list.
    bool Init() override;
    // Finishes and deletes every function; the list is then empty.
    bool Finish() override;

    // The object kind (GetType).
    int32_t GetObjectType() const { return GetType(); }

    // The index of the function for the expression, or -1 (empty text, or a
    // function that does not build; the parser function logs why). With force
    // 0 an existing function of exactly the same text is shared, whatever
    // owner it was built for; with force 1 a new function is always built.
    // The function's variables bind to the parameters and inlets of object,
    // which may be null.
    int AddFunction(const zeText0& expression, unsigned force, zeZelvanObject* object);
    // Whether AddFunction would build a function for the expression, told
    // without building one or logging: false for an empty text (message
    // left empty) and for one the parser refuses (message, when not null,
    // takes the parser's words).
    static bool Builds(const zeText0& expression, zeText0* message);
    // The first index whose function's expression equals the text exactly;
    // -1 when none.
    int GetFunctionIdx(const zeText0& expression);
    // Whether the function at the index may be built again for the
    // expression and owner: a forced addition built it for that owner, no
    // unforced addition has shared it since, and it is of the kind the text
    // builds (a parser function for a text that names no built-in function,
    // the same built-in function for its name).
    bool Rebuildable(unsigned index, const zeText0& expression, const zeZelvanObject* object);
    // Builds a rebuildable function again, in place, for the expression: its
    // address and index stay, whoever holds it evaluates the new text. True
    // when it built; false (nothing changed) when the function is not
    // rebuildable for it, and false when the text does not build (the parser
    // function logs why): the function then holds no expression, is found by
    // no text and evaluates quietly to its last value.
    bool RebuildFunction(unsigned index, const zeText0& expression, zeZelvanObject* object);
    // The function; null when released or out of range.
    zeMathFunction* GetFunction(unsigned index);
    bool ValidFunction(unsigned index);
    int GetFunctionCount() const { return static_cast<int>(m_Functions.Count()); }

    // The function's Eval(x ...) when the index is valid, else 0.
    double EvalFunction(unsigned index, double x);
    double EvalFunction(unsigned index, double x, double y);
    double EvalFunction(unsigned index, double x, double y, double z);
    // The function's SetParameters(a ...) when the index is valid; the other
    // parameters keep their values.
    void SetFunctionParam(unsigned index, double a);
    void SetFunctionParam(unsigned index, double a, double b);
    void SetFunctionParam(unsigned index, double a, double b, double c);

    // The process-wide scalar math object.
    static zeMath<double>* mathfd;

private:
    zeMathFunctionArray m_Functions;
    // One flag per entry: built by a forced addition and never shared by an
    // unforced one.
    std::vector<bool> m_Private;
};

class zeMathFunctionIndex : public zeAbstract
{
public:
    zeMathFunctionIndex();
    // Finishes (the functions stay the manager's).
    ~zeMathFunctionIndex() override;

    zeMathFunctionIndex(const zeMathFunctionIndex&) = delete;
    zeMathFunctionIndex& operator=(const zeMathFunctionIndex&) = delete;

    using zeAbstract::Init;
    // LoadFunctions for the parameter at that position, by the position held
    // by a zeParamIndex, or by the position that the configuration's
    // definition registered for a reference number. Always true.
    virtual bool Init(zeConfig* config, zeMathManager* manager, int param, unsigned subValue);
    virtual bool Init(zeConfig* config, zeMathManager* manager, zeParamIndex param,
                      unsigned subValue);
    virtual bool Init(zeConfig* config, zeMathManager* manager, zeParamReference param,
                      unsigned subValue);
    // Empties the index without releasing the functions.
    bool Finish() override;

    // Appends, for every value of the parameter in order, the unforced,
    // ownerless function of its sub-value subValue (the text of a FUNCTION
    // sub-value, the number of any other as FloatToStr gives it), or null when
    // it does not build. The parameter becomes the configuration's current
    // one, at its last value. Returns the number of entries, or 65535 (index
    // unchanged) for a null configuration. A second load appends.
    int LoadFunctions(zeConfig* config, zeMathManager* manager, unsigned param, unsigned subValue);
    // Appends the manager's unforced, ownerless function of the text; its
    // position, or -1 (nothing appended) when it does not build.
    int Add(zeText0 expression, zeMathManager* manager);
    // Appends the function; its position.
    int Add(zeMathFunction* function);
    // Entry i (null for a value that did not build); null and an error line
    // when i is not an entry.
    zeMathFunction* GetFunction(unsigned i);
    // True when i is an entry; otherwise logs "Error(zeMathFunctionIndex): the
    // index: <i> does not exists.".
    bool ValidIndex(unsigned i);
    // The function of value i of the parameter; i = -1 is the parameter's
    // current value. Null without a configuration.
    zeMathFunction* Fun(int i = -1);
    int Count() const { return static_cast<int>(m_Functions.Count()); }

private:
    zeMathFunctionArray m_Functions;
    zeConfig* m_pConfig;
    uint32_t m_ParamIndex;
    uint32_t m_SubValueIndex;
};

#endif
