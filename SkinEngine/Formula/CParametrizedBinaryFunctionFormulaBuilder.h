#pragma once

#include "SkinEngine/Formula/TParametrizedFunctionFormulaBuilder.h"

namespace Orvex::SkinEngine::Formula
{

// Builds a surface f(x, y) of two named variables whose other names become placeholders of
// target.
class CParametrizedBinaryFunctionFormulaBuilder
    : public TParametrizedFunctionFormulaBuilder<Math::IBinaryFunction>
{
public:
    CParametrizedBinaryFunctionFormulaBuilder(const char* xName, const char* yName,
                                              TParametrizedFunction<Math::IBinaryFunction>* target)
        : TParametrizedFunctionFormulaBuilder<Math::IBinaryFunction>(target, xName, yName)
    {
    }
};

} // namespace Orvex::SkinEngine::Formula
