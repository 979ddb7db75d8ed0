#pragma once

#include "core/Core/CEventProvider.h"
#include "layout/ILayoutOptions.h"

namespace Orvex::Layout
{

// Layout options as values: centred, no fixed position, no relative size, no flex. A copy takes
// the values and gets an empty options-changed event of its own: listeners are never copied.
class CLayoutOptions : public virtual ILayoutOptions
{
public:
    CLayoutOptions();
    CLayoutOptions(const CLayoutOptions& other);
    // Takes the values only; the listeners of this object stay, and nothing is notified.
    CLayoutOptions& operator=(const CLayoutOptions& other);
    ~CLayoutOptions() override;

    void SetVAlign(int vAlign) override;
    void SetHAlign(int hAlign) override;
    void SetHPosition(int x) override;
    void SetVPosition(int y) override;
    void SetRelativeWidth(float ratio) override;
    void SetRelativeHeight(float ratio) override;
    void SetFlex(float flex) override;

    Core::Align::EVAlign GetVAlign() const override;
    Core::Align::EHAlign GetHAlign() const override;
    int GetHPosition() const override;
    int GetVPosition() const override;
    float GetRelativeWidth() const override;
    float GetRelativeHeight() const override;
    float GetFlex() const override;

    Core::IEventProvider& GetOptionsChangedEventProvider() override;

    // Whether a position was given; only the groups read these, from their own copies.
    bool IsHPositionSet() const { return hPositionSet; }
    bool IsVPositionSet() const { return vPositionSet; }
    bool HasRelativeWidth() const { return relativeWidth >= 0.0f; }
    bool HasRelativeHeight() const { return relativeHeight >= 0.0f; }

private:
    void CopyValues(const CLayoutOptions& other);
    void SetFloat(float& stored, float value);

    int hAlign;
    int vAlign;
    int hPosition;
    int vPosition;
    bool hPositionSet;
    bool vPositionSet;
    float relativeWidth;
    float relativeHeight;
    float flex;
    Core::CEventProvider optionsChanged;
};

} // namespace Orvex::Layout
