#pragma once

#include "math/FunctionsLibrary.h"
#include "math/IBinaryFunction.h"

namespace Orvex::Math
{

namespace Detail
{
// Class id and sharing of each catalogue surface. Only the instances listed below exist.
template <float (*F)(float, float)> struct TBinaryFunctionTraits;

#define ORVEX_MATH_SURFACE(Name, Id, IsShared)                                                     \
    template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Name>                              \
    {                                                                                              \
        static constexpr const char* ClassId = Id;                                                 \
        static constexpr bool Shared = IsShared;                                                   \
    };
ORVEX_MATH_SURFACE(Average, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", true)
ORVEX_MATH_SURFACE(Max, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", true)
ORVEX_MATH_SURFACE(Min, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", true)
ORVEX_MATH_SURFACE(Sum, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", true)
ORVEX_MATH_SURFACE(Difference, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", true)
ORVEX_MATH_SURFACE(Product, "{6CD1764A-CCA1-4872-B522-E5D286388A08}", true)
ORVEX_MATH_SURFACE(Power, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", true)
ORVEX_MATH_SURFACE(Division, "{B5669294-5F80-4c67-B405-5D4B61363532}", true)
ORVEX_MATH_SURFACE(Module, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", false)
ORVEX_MATH_SURFACE(Distance, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", false)
ORVEX_MATH_SURFACE(Equality, "{63B8D979-D152-438a-87B6-B48231AA2B6E}", true)
ORVEX_MATH_SURFACE(NotEqual, "{BA4B3571-18B4-41af-90BE-C43889CFB186}", true)
ORVEX_MATH_SURFACE(LowerThan, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", true)
ORVEX_MATH_SURFACE(LowerThanEqual, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", true)
ORVEX_MATH_SURFACE(GreaterThan, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", true)
ORVEX_MATH_SURFACE(GreaterThanEqual, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", true)
ORVEX_MATH_SURFACE(And, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", true)
ORVEX_MATH_SURFACE(Or, "{31547569-62DE-4f2d-817B-E272ACD7E188}", true)
ORVEX_MATH_SURFACE(X, "{665E9CCB-3130-40d1-A010-CF45501EF826}", true)
ORVEX_MATH_SURFACE(Y, "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", true)
#undef ORVEX_MATH_SURFACE
} // namespace Detail

// A catalogue surface: z = F(x, y) for a two-variable function of FunctionsLibrary. Stateless,
// so its class id alone stores and recreates it; may be used from any thread at once.
template <float (*F)(float, float)> class TBinaryFunction : public IBinaryFunction
{
public:
    static constexpr const char* ClassId = Detail::TBinaryFunctionTraits<F>::ClassId;
    static const char* GetStaticClassId() { return ClassId; }

    // The process-wide object of a shared instance (all but Module and Distance), built on first
    // use (thread-safe) and destroyed at unload. Borrow it or clone it; never delete it.
    static TBinaryFunction* GetInstance()
    {
        static_assert(Detail::TBinaryFunctionTraits<F>::Shared,
                      "this surface has no shared instance");
        static TBinaryFunction instance;
        return &instance;
    }

    bool Serialize(Serialization::IWriteDataStream& /*stream*/) const override { return true; }
    const char* GetClassId() const override { return ClassId; }
    float Evaluate(float x, float y) const override { return F(x, y); }
    IBinaryFunction* Clone() const override { return new TBinaryFunction(); }
    bool DeSerialize(const Serialization::IReadDataStream& /*stream*/) override { return true; }
};

} // namespace Orvex::Math
