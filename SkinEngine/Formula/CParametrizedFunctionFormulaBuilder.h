#pragma once

#include "SkinEngine/Formula/TParametrizedFunctionFormulaBuilder.h"

namespace Orvex::SkinEngine::Formula
{

// Builds a curve f(v) of one named variable whose other names become placeholders of target.
class CParametrizedFunctionFormulaBuilder
    : public TParametrizedFunctionFormulaBuilder<Math::IFunction>
{
public:
    CParametrizedFunctionFormulaBuilder(const char* variableName,
                                        TParametrizedFunction<Math::IFunction>* target)
        : TParametrizedFunctionFormulaBuilder<Math::IFunction>(target, variableName)
    {
    }
};

} // namespace Orvex::SkinEngine::Formula
