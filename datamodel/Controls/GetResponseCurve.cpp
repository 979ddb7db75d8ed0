/*
 * Chooses a pair of curves by number, one for each direction between position and value.
 * GetResponseCurveType turns a name into such a number, which GetResponseCurve then resolves to
 * the functions.
 */
#include "datamodel/Controls/GetResponseCurve.h"

#include <cstring>

#include "math/TFunction.h"

namespace Orvex::DataModel::Controls
{

namespace
{

// The function is a template argument, so each one has its own TFunction type and thus its own
// GetInstance.
template <float (*F)(float)> const Math::IFunction* Shared()
{
    return Math::TFunction<F>::GetInstance();
}

} // namespace

void GetResponseCurve(int type, const Math::IFunction*& positionToValue,
                      const Math::IFunction*& valueToPosition)
{
    using Math::FunctionsLibrary;
    switch (type)
    {
    case 0:
        positionToValue = Shared<&FunctionsLibrary::NormLog3>();
        valueToPosition = Shared<&FunctionsLibrary::NormExp3>();
        break;
    case 1:
        positionToValue = Shared<&FunctionsLibrary::NormLog2>();
        valueToPosition = Shared<&FunctionsLibrary::NormExp2>();
        break;
    case 2:
        positionToValue = Shared<&FunctionsLibrary::NormLog1>();
        valueToPosition = Shared<&FunctionsLibrary::NormExp1>();
        break;
    case 4:
        positionToValue = Shared<&FunctionsLibrary::SquareRoot>();
        valueToPosition = Shared<&FunctionsLibrary::Square>();
        break;
    case 5:
        positionToValue = Shared<&FunctionsLibrary::NormLog>();
        valueToPosition = Shared<&FunctionsLibrary::NormExp>();
        break;
    // From here on the earlier pairs return with their directions swapped: type 12 - n mirrors
    // type n, so 7 mirrors 5 and 12 mirrors 0.
    case 7:
        positionToValue = Shared<&FunctionsLibrary::NormExp>();
        valueToPosition = Shared<&FunctionsLibrary::NormLog>();
        break;
    case 8:
        positionToValue = Shared<&FunctionsLibrary::Square>();
        valueToPosition = Shared<&FunctionsLibrary::SquareRoot>();
        break;
    case 10:
        positionToValue = Shared<&FunctionsLibrary::NormExp1>();
        valueToPosition = Shared<&FunctionsLibrary::NormLog1>();
        break;
    case 11:
        positionToValue = Shared<&FunctionsLibrary::NormExp2>();
        valueToPosition = Shared<&FunctionsLibrary::NormLog2>();
        break;
    case 12:
        positionToValue = Shared<&FunctionsLibrary::NormExp3>();
        valueToPosition = Shared<&FunctionsLibrary::NormLog3>();
        break;
    // Numbers without a case, such as 3, 6 and 9, end here, so both outputs are set for any input.
    // One function serves both directions, as identity is its own inverse.
    default:
        positionToValue = Shared<&FunctionsLibrary::Identity>();
        valueToPosition = positionToValue;
        break;
    }
}

int GetResponseCurveType(const char* name)
{
    struct CResponseName
    {
        const char* name;
        int type;
    };
    // These numbers must stay in step with the switch above. Names match exactly, including letter
    // case.
    static const CResponseName names[] = {
        {"log3", 0}, {"log2", 1},   {"log1", 2},  {"square_root", 4}, {"log", 5},
        {"exp", 7},  {"square", 8}, {"exp1", 10}, {"exp2", 11},       {"exp3", 12}};
    // strcmp must not be given a null pointer, so a null name skips the search.
    if (name != nullptr)
    {
        for (const CResponseName& entry : names)
        {
            if (std::strcmp(entry.name, name) == 0)
            {
                return entry.type;
            }
        }
    }
    // A null or unknown name selects the identity curve through the default branch of
    // GetResponseCurve.
    return 6;
}

} // namespace Orvex::DataModel::Controls
