#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "graphics/IFontDescription.h"

namespace Orvex::Graphics
{

// A font description held by value. Two descriptions denote the same font when face name
// (case-sensitive), height, weight, italic and escapement are equal; width, quality, underline
// and the extra style do not count. The change event is notified after any attribute changed;
// the fonts derived from this class listen to it. Main thread.
class CFontDescription : public virtual IFontDescription
{
public:
    // Face "", width 0, height 0, quality 1, weight 400, no style, escapement 0.
    CFontDescription();
    // All nine attributes, with a fresh change event.
    CFontDescription(const CFontDescription& other);
    // The defaults, then CopyFrom(other).
    explicit CFontDescription(const IFontDescription& other);
    ~CFontDescription() override;

    CFontDescription& operator=(const CFontDescription&) = delete;

    void SetFaceName(const char* face) override;
    const char* GetFaceName() const override;
    void SetWidth(int width) override;
    int GetWidth() const override;
    void SetHeight(int height) override;
    int GetHeight() const override;
    void SetQuality(int quality) override;
    int GetQuality() const override;
    void SetWeight(int weight) override;
    int GetWeight() const override;
    void SetItalic(bool italic) override;
    bool IsItalic() const override;
    void SetUnderline(bool underline) override;
    bool IsUnderline() const override;
    void SetExtraStyle(bool extraStyle) override;
    bool IsExtraStyle() const override;
    void SetEscapement(float escapement) override;
    float GetEscapement() const override;

    // When the two do not denote the same font, copies all nine attributes and notifies the
    // change event once; otherwise nothing happens.
    virtual void CopyFrom(const IFontDescription& other);
    virtual void CopyFrom(const CFontDescription& other);

    // The same-font test.
    static bool IsSameFont(const IFontDescription& a, const IFontDescription& b);

protected:
    Core::CEventProvider& GetDescriptionChangedEvent() { return descriptionChanged; }

private:
    void CopyAttributes(const IFontDescription& other);

    Core::CCharString faceName;
    int width;
    int height;
    int quality;
    int weight;
    bool italic;
    bool underline;
    bool extraStyle;
    float escapement;
    Core::CEventProvider descriptionChanged;
};

} // namespace Orvex::Graphics
