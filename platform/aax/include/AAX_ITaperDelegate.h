#pragma once

// Maps a parameter's real values to normalised values in [0, 1] and back. Owned by its
// parameter; used on any thread that uses the parameter.

class AAX_ITaperDelegateBase
{
public:
    virtual ~AAX_ITaperDelegateBase() = default;
};

template <typename T> class AAX_ITaperDelegate : public AAX_ITaperDelegateBase
{
public:
    // A new copy owned by the caller.
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T GetMaximumValue() const = 0;
    virtual T GetMinimumValue() const = 0;
    // The value limited to the taper's range.
    virtual T ConstrainRealValue(T value) const = 0;
    virtual T NormalizedToReal(double normalizedValue) const = 0;
    virtual double RealToNormalized(T realValue) const = 0;
};
