#pragma once

#include "gui/ICreatableWidget.h"

namespace Orvex
{
namespace Core
{
class IEventProvider;
}
namespace Graphics
{
class I2DGraphics;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class ISkinUI;

// The skin window as the SKIN element of a skin sees it while the skin is parsed: the skin's
// descriptive texts, the parse-report switches, the refresh priority, the background and the
// window's opacity, and whether the skin is loaded. Main (GUI) thread.
class ISkinWindow : public virtual GUI::ICreatableWidget
{
public:
    ~ISkinWindow() override {}

    // Each copies the text.
    virtual void SetSkinAuthor(const char* text) = 0;
    virtual void SetSkinComment(const char* text) = 0;
    virtual void SetSkinName(const char* text) = 0;
    virtual void SetSkinLanguageVersion(const char* text) = 0;
    virtual void SetSkinEngineVersion(const char* text) = 0;
    virtual void SetShowParseInfo(bool show) = 0;
    virtual void SetShowParseWarnings(bool show) = 0;
    // The window's skin data, owned by the window.
    virtual ISkinUI* GetSkinData() = 0;
    // 0 run-loop timers, 1 normal, 2 high (threaded timer).
    virtual void SetRefreshPriority(int priority) = 0;
    virtual bool IsSkinLoaded() const = 0;
    virtual Core::IEventProvider& GetSkinLoadedChangedEventProvider() = 0;
    // Takes the background over (never null), sized to the window.
    virtual void SetBackground(Graphics::I2DGraphics* background) = 0;
    // Opacity from 0 to 1.
    virtual void SetWindowOpacity(float opacity) = 0;
    virtual float GetWindowOpacity() const = 0;
};

} // namespace Orvex::SkinEngine
