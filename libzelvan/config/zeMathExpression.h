// The math expressions that values and parameters hold: zeMathFunction (the
// base of every math function) and zeParserFunction (an expression text
// compiled with the expression parser). The classes live with the scripting
// code; this header is what the configuration code includes.
#ifndef ZE_CONFIG_ZEMATHEXPRESSION_H
#define ZE_CONFIG_ZEMATHEXPRESSION_H

#include "scripting/zeMathFunction.h"
#include "scripting/zeMathParserFunction.h"

#endif
