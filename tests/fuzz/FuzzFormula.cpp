// Formula texts of skins through every compile operation, then the results evaluated and their
// parameters set: a formula is outside input and must compile or be refused, never crash or hang.

#include "tests/fuzz/FuzzSupport.h"

#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "core/Containers/IConstValueIterator.h"

#include <memory>
#include <string>

using namespace Orvex;

namespace
{

// Sets every named parameter of a parametrized result to a few values and evaluates after each.
template <class Parametrized, class Evaluate>
void Exercise(Parametrized* compiled, Evaluate evaluate)
{
    if (compiled == nullptr)
        return;
    std::unique_ptr<Parametrized> owned(compiled);
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(owned->GetParameterNames());
    if (names)
    {
        for (names->First(); !names->IsDone(); names->Next())
        {
            for (float value : {0.0f, -1.5f, 1e30f})
            {
                owned->SetParameter(names->GetCurrent(), value);
                if (owned->GetFunction() != nullptr)
                    evaluate(*owned->GetFunction());
            }
        }
    }
    if (owned->GetFunction() != nullptr)
        evaluate(*owned->GetFunction());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SkinEngine::Formula::CFormulaCompiler compiler;
    const float points[] = {0.0f, 0.5f, 1.0f, -3.0f, 1e20f};

    std::unique_ptr<Math::IConstant> constant(compiler.CompileConstantFormula(text.c_str()));
    if (constant)
    {
        constant->GetValue();
        std::unique_ptr<Math::IConstant> copy(constant->Clone());
    }
    std::unique_ptr<Math::IFunction> curve(compiler.CompileFunctionFormula(text.c_str(), "x"));
    if (curve)
    {
        for (float x : points)
            curve->Evaluate(x);
        std::unique_ptr<Math::IFunction> copy(curve->Clone());
    }
    Exercise(compiler.CompileParametrizedConstantFormula(text.c_str()),
             [](Math::IConstant& c) { c.GetValue(); });
    Exercise(compiler.CompileParametrizedFunctionFormula(text.c_str(), "x"),
             [&](Math::IFunction& f)
             {
                 for (float x : points)
                     f.Evaluate(x);
             });
    Exercise(compiler.CompileParametrizedBinaryFunctionFormula(text.c_str(), "x", "y"),
             [&](Math::IBinaryFunction& f)
             {
                 for (float x : points)
                     f.Evaluate(x, 1.0f - x);
             });
    return 0;
}
