/*
 * Checks how a parametrized capture object recomputes its value when the objects bound to it
 * change, and which events it passes on. Each test hands such an object a fake formula, binds
 * parameters, a curve or a surface by name, then changes them and reads back the value and the
 * listener counts. Bound values enter the fake through its setters, which update one result in
 * place, and that result is what the tested object shows. The tested object owns the formula,
 * while the bound objects stay with the test.
 */
#include "datamodel/Objects/TParametrizedCaptureObject.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "math/CBinaryFunctionProxy.h"
#include "math/CConstant.h"
#include "math/CFunctionProxy.h"
#include "math/FunctionsLibrary.h"
#include "math/TBinaryFunction.h"
#include "tests/datamodel/CScaledCurve.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Orvex::Containers::IConstValueIterator;
using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CCaptureSurface;
using Orvex::DataModel::Objects::CParametrizedCaptureCurve;
using Orvex::DataModel::Objects::CParametrizedCaptureParam;
using Orvex::DataModel::Objects::CParametrizedCaptureSurface;
using Orvex::DataModel::Tests::CScaledCurve;
using Orvex::DataModel::Tests::CScopedListener;
using Orvex::Math::CBinaryFunctionProxy;
using Orvex::Math::CConstant;
using Orvex::Math::CFunctionProxy;
using Orvex::Math::FunctionsLibrary;
using Orvex::Math::IBinaryFunction;
using Orvex::Math::IConstant;
using Orvex::Math::IFunction;
using Orvex::Math::TBinaryFunction;
using Orvex::Math::TIParametrizedFunction;

namespace
{

// A compiled formula with one placeholder of each kind, standing in for the formula compiler:
// the constant formula is 2 * a, the curve formula gain(x), the surface formula mix(x, y).
template <class I, class Result> class CFakeFormula : public TIParametrizedFunction<I>
{
public:
    explicit CFakeFormula(int* deletions = nullptr) : deletions(deletions) {}
    ~CFakeFormula() override
    {
        if (deletions != nullptr)
        {
            ++*deletions;
        }
    }

    // The result is a member, so the pointer lasts as long as the formula, and whoever holds it
    // sees later settings without asking again.
    I* GetFunction() override { return &result; }
    bool SetParameter(const char* name, float value) override { return Set(name, "a", value); }
    bool SetFunctionParameter(const char* name, const IFunction& function) override
    {
        return Set(name, "gain", function);
    }
    bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) override
    {
        return Set(name, "mix", function);
    }
    IConstValueIterator<const char*>* GetParameterNames() override { return nullptr; }
    IConstValueIterator<const char*>* GetFunctionParameterNames() override { return nullptr; }
    IConstValueIterator<const char*>* GetBinaryFunctionParameterNames() override { return nullptr; }

    int sets = 0;

private:
    // Accepts a value only if the name is the placeholder for that kind and Result can hold it.
    // Null is ruled out before strcmp reads the name, and Take comes last because it already
    // changes the result. CDoubling given "a" passes both tests; CMix given "a" passes the name
    // test but is refused by Take.
    template <class V> bool Set(const char* name, const char* used, const V& value)
    {
        if (name == nullptr || std::strcmp(name, used) != 0 || !Take(value))
        {
            return false;
        }
        ++sets;
        return true;
    }
    bool Take(float value) { return TakeValue(result, value); }
    bool Take(const IFunction& f) { return TakeCurve(result, f); }
    bool Take(const IBinaryFunction& f) { return TakeSurface(result, f); }

    // For a CConstant the compiler prefers this plain overload to the template of the same name,
    // which catches the other result types and refuses. A bound 3 is stored as 6.
    static bool TakeValue(CConstant& constant, float value)
    {
        constant.SetValue(2 * value);
        return true;
    }
    template <class R> static bool TakeValue(R&, float) { return false; }
    static bool TakeCurve(CFunctionProxy& proxy, const IFunction& f)
    {
        // The proxy is given a clone, so the result does not depend on the caller's function
        // staying alive.
        proxy.SetTarget(f.Clone(), 1);
        return true;
    }
    template <class R> static bool TakeCurve(R&, const IFunction&) { return false; }
    static bool TakeSurface(CBinaryFunctionProxy& proxy, const IBinaryFunction& f)
    {
        proxy.SetTarget(f.Clone(), 1);
        return true;
    }
    template <class R> static bool TakeSurface(R&, const IBinaryFunction&) { return false; }

    Result result;
    // Counter that belongs to the test, or null if deletions are not counted. It must outlive the
    // formula, whose destructor writes to it.
    int* deletions;
};

typedef CFakeFormula<IConstant, CConstant> CDoubling;
typedef CFakeFormula<IFunction, CFunctionProxy> CGain;
typedef CFakeFormula<IBinaryFunction, CBinaryFunctionProxy> CMix;

// A parameter 0..10 at the given value.
struct CValue : public CCaptureParam
{
    explicit CValue(float value)
    {
        // The maximum is set first, so that the range is already in place when the value arrives.
        GetInfo().SetMax(10);
        SetValue(value);
    }
};

} // namespace

TEST(TParametrizedCaptureObjectTest, ABoundValueIsPushedAndAnnouncedAtBindingAndOnEachChange)
{
    CValue a(3);
    CParametrizedCaptureParam object(new CDoubling());
    CScopedListener changed(object.GetValueChangedEventProvider());
    EXPECT_EQ(object.GetValue(), 0);
    // Binding alone pushes 2 * 3 = 6 and counts as one change; the later write of 4 gives 8 and
    // the second.
    object.BindParam("a", a);
    EXPECT_EQ(object.GetValue(), 6);
    EXPECT_EQ(changed.count, 1);
    a.SetValue(4);
    EXPECT_EQ(object.GetValue(), 8);
    EXPECT_EQ(changed.count, 2);
}

TEST(TParametrizedCaptureObjectTest, ANameTheFormulaDoesNotUseChangesNothing)
{
    CValue b(3);
    CParametrizedCaptureParam object(new CDoubling());
    CScopedListener changed(object.GetValueChangedEventProvider());
    // The fake refuses "b", so neither the binding nor the later change to 5 alters the result,
    // and nothing is announced.
    object.BindParam("b", b);
    b.SetValue(5);
    EXPECT_EQ(object.GetValue(), 0);
    EXPECT_EQ(changed.count, 0);
}

TEST(TParametrizedCaptureObjectTest, CapturesShowFromTheFirstBeginToTheLastEnd)
{
    CValue a(1), other(2);
    CParametrizedCaptureParam object(new CDoubling());
    CScopedListener begin(object.GetBeginCaptureEventProvider());
    CScopedListener end(object.GetEndCaptureEventProvider());
    object.BindParam("a", a);
    // The formula has no placeholder of this name, yet the object's captures still count. The
    // number of open captures goes 1, 2, 1, 0: the begin is announced on reaching 1, the end only
    // on the return to 0.
    object.BindParam("other", other);
    a.BeginCapture();
    other.BeginCapture();
    EXPECT_EQ(begin.count, 1);
    a.EndCapture();
    EXPECT_EQ(end.count, 0);
    other.EndCapture();
    EXPECT_EQ(end.count, 1);
    EXPECT_FALSE(object.IsCaptured());
}

TEST(TParametrizedCaptureObjectTest, AnEndWithoutItsBeginTakesTheCountBelowZeroSilently)
{
    CValue a(1);
    CValue b(1);
    CParametrizedCaptureParam object(new CDoubling());
    CScopedListener begin(object.GetBeginCaptureEventProvider());
    CScopedListener end(object.GetEndCaptureEventProvider());
    // This capture starts before the binding, so the object has not counted it. The end takes the
    // count from 0 to -1 and the next begin takes it back to 0, both without an event.
    a.BeginCapture();
    object.BindParam("a", a);
    a.EndCapture();
    EXPECT_EQ(end.count, 0);
    a.BeginCapture();
    EXPECT_EQ(begin.count, 0);
    // Back at 0: the next begin is announced again.
    object.BindParam("b", b);
    b.BeginCapture();
    EXPECT_EQ(begin.count, 1);
}

TEST(TParametrizedCaptureObjectTest, BindingANameAgainDropsTheFirstObject)
{
    CValue first(1), second(2);
    CParametrizedCaptureParam object(new CDoubling());
    object.BindParam("a", first);
    // The second object takes over the name and its value is pushed at once, giving 2 * 2 = 4. A
    // change of the first to 5 would show as 10 if it were still bound.
    object.BindParam("a", second);
    EXPECT_EQ(object.GetValue(), 4);
    first.SetValue(5);
    EXPECT_EQ(object.GetValue(), 4);
    second.SetValue(3);
    EXPECT_EQ(object.GetValue(), 6);
}

TEST(TParametrizedCaptureObjectTest, DisconnectKeepsTheLastValueAndIgnoresFormerBindings)
{
    CValue a(2);
    CParametrizedCaptureParam object(new CDoubling());
    CScopedListener changed(object.GetValueChangedEventProvider());
    CScopedListener end(object.GetEndCaptureEventProvider());
    object.BindParam("a", a);
    a.BeginCapture();
    // After this the write of 9 must not turn the 4 into 18, and the one change counted is the
    // binding's. The capture is still open here, but its end is not announced either.
    object.Disconnect();
    a.SetValue(9);
    a.EndCapture();
    EXPECT_EQ(object.GetValue(), 4);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(end.count, 0);
}

TEST(TParametrizedCaptureObjectTest, CurveAndSurfaceFormulasTakeCopiesOfTheirBoundObjects)
{
    CParametrizedCaptureCurve curveObject(new CGain());
    CScopedListener curveChanged(curveObject.GetValueChangedEventProvider());
    // With nothing bound the formula passes x through, so 3 gives 3. The curves bound below scale
    // it to 2 * 3 = 6 and then 4 * 3 = 12.
    EXPECT_FLOAT_EQ(curveObject.GetValue().Evaluate(3), 3);
    {
        CCaptureCurve gain;
        gain.SetValue(CScaledCurve(2));
        curveObject.BindCurve("gain", gain);
        EXPECT_FLOAT_EQ(curveObject.GetValue().Evaluate(3), 6);
        gain.SetValue(CScaledCurve(4));
        EXPECT_FLOAT_EQ(curveObject.GetValue().Evaluate(3), 12);
        // Unbinds before gain goes out of scope. The 12 read after the block comes from the
        // formula's own clone, as the bound curve is gone by then.
        curveObject.Disconnect();
    }
    EXPECT_FLOAT_EQ(curveObject.GetValue().Evaluate(3), 12);
    EXPECT_EQ(curveChanged.count, 2);

    // Declared before surfaceObject and so destroyed after it: the binding ends while the surface
    // still exists, without a Disconnect.
    CCaptureSurface mix;
    CParametrizedCaptureSurface surfaceObject(new CMix());
    EXPECT_FLOAT_EQ(surfaceObject.GetValue().Evaluate(1, 3), 2);
    mix.SetValue(*TBinaryFunction<&FunctionsLibrary::Product>::GetInstance());
    surfaceObject.BindSurface("mix", mix);
    EXPECT_FLOAT_EQ(surfaceObject.GetValue().Evaluate(2, 3), 6);
}

TEST(TParametrizedCaptureObjectTest, DestroyingTheObjectDeletesTheFormulaAndUnbinds)
{
    // Declared outside the block, like the parameter, because both are used after the object has
    // gone. The count must be exactly 1: 0 would mean a leaked formula, 2 a double deletion.
    int deletions = 0;
    CValue a(1);
    {
        CParametrizedCaptureParam object(new CDoubling(&deletions));
        object.BindParam("a", a);
    }
    EXPECT_EQ(deletions, 1);
    // Changes a parameter whose former listener no longer exists; a binding left behind would be
    // called here.
    a.SetValue(2);
}
