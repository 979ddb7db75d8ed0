#pragma once

// A 3D view: a perspective camera looking at a scene that is translated, rotated and scaled
// (the scale is the view's x, y and z ratios). Dragging rotates the scene with a virtual
// trackball, dragging with Control (or with both buttons held) pans it, the wheel moves it nearer
// or farther (z within [-10, 0]), a right click resets it. Every translation and rotation is
// observable, and a capture spans each mouse interaction so that bound parameters know the user
// is acting. Angles are degrees at this interface and radians inside. Main (GUI) thread.

#include "core/Core/CCapture.h"
#include "core/Core/CEventProvider.h"
#include "gui/CMouseTarget.h"
#include "gui/OpenGL/COpenGLWidgetBase.h"

namespace Orvex::GUI::OpenGL
{

class COpenGLWidget : public COpenGLWidgetBase
{
public:
    COpenGLWidget();
    ~COpenGLWidget() override;

    void SetTranslationX(float value);
    void SetTranslationY(float value);
    void SetTranslationZ(float value);
    float GetTranslationX() const { return translation[0]; }
    float GetTranslationY() const { return translation[1]; }
    float GetTranslationZ() const { return translation[2]; }
    void SetDefaultTranslationX(float value) { defaultTranslation[0] = value; }
    void SetDefaultTranslationY(float value) { defaultTranslation[1] = value; }
    void SetDefaultTranslationZ(float value) { defaultTranslation[2] = value; }

    void SetRotationX(float degrees);
    void SetRotationY(float degrees);
    void SetRotationZ(float degrees);
    float GetRotationX() const;
    float GetRotationY() const;
    float GetRotationZ() const;
    void SetDefaultRotationX(float degrees);
    void SetDefaultRotationY(float degrees);
    void SetDefaultRotationZ(float degrees);

    void SetScaleX(float value);
    void SetScaleY(float value);
    void SetScaleZ(float value);
    float GetScaleX() const { return scale[0]; }
    float GetScaleY() const { return scale[1]; }
    float GetScaleZ() const { return scale[2]; }
    // The ratios are the scene's scale along each axis: redrawn when changed, never announced.
    void SetXRatio(float value) { SetScaleX(value); }
    void SetYRatio(float value) { SetScaleY(value); }
    void SetZRatio(float value) { SetScaleZ(value); }
    float GetXRatio() const { return scale[0]; }
    float GetYRatio() const { return scale[1]; }
    float GetZRatio() const { return scale[2]; }

    Core::IEventProvider& GetTranslationXChangedEventProvider() { return changed[0]; }
    Core::IEventProvider& GetTranslationYChangedEventProvider() { return changed[1]; }
    Core::IEventProvider& GetTranslationZChangedEventProvider() { return changed[2]; }
    Core::IEventProvider& GetRotationXChangedEventProvider() { return changed[3]; }
    Core::IEventProvider& GetRotationYChangedEventProvider() { return changed[4]; }
    Core::IEventProvider& GetRotationZChangedEventProvider() { return changed[5]; }
    Core::CCapture& GetCapture() { return capture; }
    Core::CCapture& GetViewCapture() { return capture; }

    // Translation and rotation back to their defaults; all six events are notified.
    void ResetView();
    // The current viewpoint becomes the one ResetView restores.
    void RecordDefaultView();

    IMouseTarget* GetMouseTarget() override;

protected:
    void InitializeGL() override;
    void RenderGL() override;
    // A demonstration scene: a pyramid and a cube.
    virtual void DrawScene();

private:
    class CMouseTarget : public GUI::CMouseTarget
    {
    public:
        CMouseTarget(IMouseTarget* next, COpenGLWidget& widget);
        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

    private:
        bool dragging;
        Core::C2DPoint last;
        COpenGLWidget& widget;
    };
    friend class CMouseTarget;

    void SetTranslation(int axis, float value);
    void SetRotationRadians(int axis, float radians);
    void Drag(const Core::C2DPoint& from, const IMouseEvent& event);

    float translation[3];
    float defaultTranslation[3];
    float scale[3];
    float rotation[3]; // radians
    float defaultRotation[3];
    CMouseTarget openGLMouseTarget;
    Core::CEventProvider changed[6]; // translation x, y, z, rotation x, y, z
    Core::CCapture capture;
};

} // namespace Orvex::GUI::OpenGL
