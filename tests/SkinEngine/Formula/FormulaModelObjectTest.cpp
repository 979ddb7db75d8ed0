/*
 * Compiles formula text into a parametrized function, hands it to a model object and binds live
 * parameters or curves to the names in the text. After binding, a change to a bound object shows
 * in the next GetValue, with no second binding. Each test ends with Disconnect while the bound
 * objects still exist.
 */
#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/TParametrizedCaptureObject.h"
#include "math/CConstantFunction.h"

#include <gtest/gtest.h>

namespace
{

using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CParametrizedCaptureCurve;
using Orvex::DataModel::Objects::CParametrizedCaptureParam;
using Orvex::SkinEngine::Formula::CFormulaCompiler;

struct CValue : public CCaptureParam
{
    explicit CValue(float value)
    {
        // The maximum of 10 is set before the value; the values used in these tests, 1 to 4, lie
        // below it.
        GetInfo().SetMax(10);
        SetValue(value);
    }
};

// A compiled formula drives the model object that a skin's FORMULA_PARAM makes of it.
TEST(FormulaModelObject, BoundParametersDriveTheFormulasValue)
{
    CParametrizedCaptureParam object(
        CFormulaCompiler().CompileParametrizedConstantFormula("gain * 2 + offset"));
    CValue gain(3.0f);
    CValue offset(1.0f);
    object.BindParam("gain", gain);
    object.BindParam("offset", offset);
    EXPECT_FLOAT_EQ(7.0f, object.GetValue());
    gain.SetValue(4.0f);
    EXPECT_FLOAT_EQ(9.0f, object.GetValue());
    // Locals are destroyed in reverse order, so offset and gain go before object, which therefore
    // has to disconnect while they are alive.
    object.Disconnect();
}

TEST(FormulaModelObject, BoundCurvesDriveTheFormulasCurve)
{
    CParametrizedCaptureCurve object(
        CFormulaCompiler().CompileParametrizedFunctionFormula("shape(x) * k", "x"));
    CValue k(2.0f);
    CCaptureCurve shape;
    shape.SetValue(Orvex::Math::CConstantFunction(5.0f));
    object.BindParam("k", k);
    object.BindCurve("shape", shape);
    EXPECT_FLOAT_EQ(10.0f, object.GetValue().Evaluate(0.3f));
    shape.SetValue(Orvex::Math::CConstantFunction(1.5f));
    EXPECT_FLOAT_EQ(3.0f, object.GetValue().Evaluate(0.3f));
    object.Disconnect();
}

} // namespace
