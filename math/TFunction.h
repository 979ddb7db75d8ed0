#pragma once

#include "math/FunctionsLibrary.h"
#include "math/IFunction.h"

namespace Orvex::Math
{

namespace Detail
{
// Class id and sharing of each catalogue curve. Only the instances listed below exist.
template <float (*F)(float)> struct TFunctionTraits;

#define ORVEX_MATH_CURVE(Name, Id, IsShared)                                                       \
    template <> struct TFunctionTraits<&FunctionsLibrary::Name>                                    \
    {                                                                                              \
        static constexpr const char* ClassId = Id;                                                 \
        static constexpr bool Shared = IsShared;                                                   \
    };
ORVEX_MATH_CURVE(Identity, "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", true)
ORVEX_MATH_CURVE(Negate, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", true)
ORVEX_MATH_CURVE(Square, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", true)
ORVEX_MATH_CURVE(SquareRoot, "{9BA5267D-D300-4315-8C25-BDF46423F139}", true)
ORVEX_MATH_CURVE(Exp, "{40211AEA-B310-4254-BE94-B7E5B99CE707}", true)
ORVEX_MATH_CURVE(Log, "{7367BBAB-A156-48b9-A512-4F1912C56839}", true)
ORVEX_MATH_CURVE(NormExp, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", true)
ORVEX_MATH_CURVE(NormLog, "{94E073D9-BACD-49be-B08C-A70980F5E84E}", true)
ORVEX_MATH_CURVE(NormExp1, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", true)
ORVEX_MATH_CURVE(NormLog1, "{10DF14BD-357A-4458-905B-369AD2FD8B21}", true)
ORVEX_MATH_CURVE(NormExp2, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", true)
ORVEX_MATH_CURVE(NormLog2, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", true)
ORVEX_MATH_CURVE(NormExp3, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", true)
ORVEX_MATH_CURVE(NormLog3, "{7F4CF089-3DF2-40e4-83F3-736603B40160}", true)
ORVEX_MATH_CURVE(TodB, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", false)
ORVEX_MATH_CURVE(FromdB, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", false)
ORVEX_MATH_CURVE(Not, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", true)
ORVEX_MATH_CURVE(Cos, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", true)
ORVEX_MATH_CURVE(Sin, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", true)
ORVEX_MATH_CURVE(Tan, "{4E0F4888-B561-4e5a-9563-315B667D1E18}", true)
ORVEX_MATH_CURVE(Cosh, "{83C7C189-D7BB-4b92-899F-892D82545E44}", true)
ORVEX_MATH_CURVE(Sinh, "{07429AE8-D018-4df8-B2F3-C9534773818F}", true)
ORVEX_MATH_CURVE(Tanh, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", true)
ORVEX_MATH_CURVE(Floor, "{D40F8690-718C-4618-8C0F-0557C0DE4093}", true)
ORVEX_MATH_CURVE(Ceil, "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", true)
ORVEX_MATH_CURVE(Round, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", true)
ORVEX_MATH_CURVE(Abs, "{7D162F87-5903-4052-9DE6-1A40211A5812}", true)
#undef ORVEX_MATH_CURVE
} // namespace Detail

// A catalogue curve: y = F(x) for a one-variable function of FunctionsLibrary. Stateless, so its
// class id alone stores and recreates it; all objects of one instance are interchangeable and
// may be used from any thread at once.
template <float (*F)(float)> class TFunction : public virtual IFunction
{
public:
    static constexpr const char* ClassId = Detail::TFunctionTraits<F>::ClassId;
    static const char* GetStaticClassId() { return ClassId; }

    // The process-wide object of a shared instance (all but TodB and FromdB), built on first use
    // (thread-safe) and destroyed at unload. Borrow it or clone it; never delete it.
    static TFunction* GetInstance()
    {
        static_assert(Detail::TFunctionTraits<F>::Shared, "this curve has no shared instance");
        static TFunction instance;
        return &instance;
    }

    bool Serialize(Serialization::IWriteDataStream& /*stream*/) const override { return true; }
    const char* GetClassId() const override { return ClassId; }
    float Evaluate(float x) const override { return F(x); }
    IFunction* Clone() const override { return new TFunction(); }
    bool DeSerialize(const Serialization::IReadDataStream& /*stream*/) override { return true; }
};

} // namespace Orvex::Math
