/*
 * Keeps a view as translation, rotation and scale and turns it into the modelview matrix on each
 * render. Mouse events reach the nested target, which changes the view through SetTranslation,
 * Drag or ResetView; these store the new values, invalidate the widget and then notify. Drag reads
 * back the viewport and projection that InitializeGL put into the context, so pointer positions
 * are interpreted through the same camera that draws the scene.
 */
#include "gui/OpenGL/COpenGLWidget.h"

#include "gui/IMouseEvent.h"
#include "gui/IMouseWheelEvent.h"
#include "gui/OpenGL/OpenGLTransforms.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace Orvex::GUI::OpenGL
{

namespace
{

constexpr float kDegreesToRadians = 0.017453292519943295f;
// Least length of the cross product in Drag that still gives a usable rotation axis.
constexpr float kShortest = 4.37114e-5f;

// Different means less or greater, so a NaN never changes a value.
bool Differs(float a, float b)
{
    return a < b || a > b;
}

} // namespace

// The qualified call fetches the base class's target as the next one in the chain; an unqualified
// call would return openGLMouseTarget and chain it to itself.
COpenGLWidget::COpenGLWidget()
    : translation{0, 0, 0}, defaultTranslation{0, 0, 0}, scale{1, 1, 1}, rotation{0, 0, 0},
      defaultRotation{0, 0, 0}, openGLMouseTarget(CWidget::GetMouseTarget(), *this)
{
}

COpenGLWidget::~COpenGLWidget() {}

IMouseTarget* COpenGLWidget::GetMouseTarget()
{
    return &openGLMouseTarget;
}

// Axis is 0 to 2. An unchanged value ends here without an event, so a listener that writes the
// same value back does not loop. The value is stored before the notification, so listeners read
// the new one.
void COpenGLWidget::SetTranslation(int axis, float value)
{
    if (Differs(value, translation[axis]))
    {
        translation[axis] = value;
        InvalidateAll();
        changed[axis].Notify();
    }
}

void COpenGLWidget::SetTranslationX(float value)
{
    SetTranslation(0, value);
}

void COpenGLWidget::SetTranslationY(float value)
{
    SetTranslation(1, value);
}

void COpenGLWidget::SetTranslationZ(float value)
{
    SetTranslation(2, value);
}

void COpenGLWidget::SetRotationRadians(int axis, float radians)
{
    if (Differs(radians, rotation[axis]))
    {
        rotation[axis] = radians;
        InvalidateAll();
        // Rotation events follow the three translation events: axis 1 notifies changed[4].
        changed[3 + axis].Notify();
    }
}

void COpenGLWidget::SetRotationX(float degrees)
{
    // 90 degrees are stored as about 1.5708 radians.
    SetRotationRadians(0, degrees * kDegreesToRadians);
}

void COpenGLWidget::SetRotationY(float degrees)
{
    SetRotationRadians(1, degrees * kDegreesToRadians);
}

void COpenGLWidget::SetRotationZ(float degrees)
{
    SetRotationRadians(2, degrees * kDegreesToRadians);
}

// Multiplies by 180 and by 1/pi in double and rounds to float at the end: a stored 1.5708 reads
// back as about 90.
float COpenGLWidget::GetRotationX() const
{
    return static_cast<float>(180.0 * rotation[0] * 0.3183098861837907);
}

float COpenGLWidget::GetRotationY() const
{
    return static_cast<float>(180.0 * rotation[1] * 0.3183098861837907);
}

float COpenGLWidget::GetRotationZ() const
{
    return static_cast<float>(180.0 * rotation[2] * 0.3183098861837907);
}

// Changes only what the next ResetView restores; the current view stays and nothing is redrawn.
void COpenGLWidget::SetDefaultRotationX(float degrees)
{
    defaultRotation[0] = degrees * kDegreesToRadians;
}

void COpenGLWidget::SetDefaultRotationY(float degrees)
{
    defaultRotation[1] = degrees * kDegreesToRadians;
}

void COpenGLWidget::SetDefaultRotationZ(float degrees)
{
    defaultRotation[2] = degrees * kDegreesToRadians;
}

void COpenGLWidget::SetScaleX(float value)
{
    if (Differs(value, scale[0]))
    {
        scale[0] = value;
        InvalidateAll();
    }
}

void COpenGLWidget::SetScaleY(float value)
{
    if (Differs(value, scale[1]))
    {
        scale[1] = value;
        InvalidateAll();
    }
}

void COpenGLWidget::SetScaleZ(float value)
{
    if (Differs(value, scale[2]))
    {
        scale[2] = value;
        InvalidateAll();
    }
}

// All six values are in place before the first event, so no listener sees a half-reset view. The
// events go out even for values that did not change, and the scale is left as it is.
void COpenGLWidget::ResetView()
{
    std::copy(defaultTranslation, defaultTranslation + 3, translation);
    std::copy(defaultRotation, defaultRotation + 3, rotation);
    InvalidateAll();
    for (Core::CEventProvider& event : changed)
    {
        event.Notify();
    }
}

void COpenGLWidget::RecordDefaultView()
{
    std::copy(translation, translation + 3, defaultTranslation);
    std::copy(rotation, rotation + 3, defaultRotation);
}

// Sets the state that RenderGL and Drag rely on. It ends with the modelview matrix selected, so
// later matrix calls do not alter the projection.
void COpenGLWidget::InitializeGL()
{
    const Core::C2DPoint size = GetSize();
    const int w = size.x;
    const int h = size.y;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // An empty view has no aspect: keep the projection finite until it gets a size.
    const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    // A 400 x 200 view has aspect 2. The clip range of 0.1 to 100 leaves room for the wheel's
    // farthest z of -10.
    gluPerspective(45.0, aspect, 0.1f, 100.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 0);
    // Blending makes the alpha of drawn colours act as opacity, and the smoothing enabled below
    // needs it too, because it expresses edge coverage as alpha.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_MULTISAMPLE);
}

// OpenGL applies the last multiplied matrix first: the scene is scaled, then rotated about its own
// origin, then translated. Translating after the rotation keeps panning along the view's axes
// however the scene is turned.
void COpenGLWidget::RenderGL()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(translation[0], translation[1], translation[2]);
    float matrix[16];
    BuildRotationMatrix(rotation[0], rotation[1], rotation[2], matrix);
    glMultMatrixf(matrix);
    glScalef(scale[0], scale[1], scale[2]);
    DrawScene();
    glPopMatrix();
}

void COpenGLWidget::DrawScene()
{
    glPushMatrix();
    // The pyramid is centred at x -1.5; the later shift by 3 puts the cube at 1.5.
    glTranslatef(-1.5f, 0.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    const float apex[3] = {0, 1, 0};
    const float base[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
    const float colors[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (int face = 0; face < 4; ++face)
    {
        glColor3fv(colors[face]);
        glVertex3fv(apex);
        glVertex3fv(base[face]);
        // The modulo closes the ring of base corners: face 3 joins corners 3 and 0.
        glVertex3fv(base[(face + 1) % 4]);
    }
    glEnd();
    glTranslatef(3.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    const float corners[8][3] = {{-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
                                 {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
    // Each row lists the corner indices of one face in order around its edge; row 0 is the face at
    // z 1.
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {3, 2, 6, 7},
                             {4, 5, 1, 0}, {1, 5, 6, 2}, {4, 0, 3, 7}};
    const float faceColors[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                    {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    for (int face = 0; face < 6; ++face)
    {
        glColor3fv(faceColors[face]);
        for (int corner : faces[face])
        {
            glVertex3fv(corners[corner]);
        }
    }
    glEnd();
    glPopMatrix();
}

// Applies one step of a drag, from the previous pointer position to the event's: either a pan or a
// trackball rotation.
void COpenGLWidget::Drag(const Core::C2DPoint& from, const IMouseEvent& event)
{
    const Core::C2DPoint size = GetSize();
    const int w = size.x;
    const int h = size.y;
    const Core::C2DPoint to = event.GetPosition();
    // Without a context there is no projection to read the pointer through.
    if (w <= 1 || h <= 1 || GetOpenGLContext() == nullptr)
    {
        return;
    }
    int viewport[4] = {0, 0, 0, 0};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The matrix queries need a current context; it is released again before any event can reach
    // listeners.
    MakeCurrentContext();
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    ClearCurrentContext();

    if (event.IsModifierDown(2) || (event.IsButtonDown(0) && event.IsButtonDown(1)))
    {
        // Both pointer positions are projected onto the plane at the scene's own depth, so the pan
        // distance fits the perspective: the same pointer step moves a distant scene farther than
        // a near one.
        const C3DVector a = UnprojectToPlane(from.x, from.y, viewport, projection, translation[2]);
        const C3DVector b = UnprojectToPlane(to.x, to.y, viewport, projection, translation[2]);
        SetTranslation(0, translation[0] + (b.x - a.x));
        SetTranslation(1, translation[1] + (a.y - b.y));
        return;
    }

    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double wx = 0, wy = 0, wz = 0;
    // Finds where the scene's origin appears in the window, to serve as the trackball's centre.
    // The translation is passed as the point itself, hence the identity modelview matrix.
    gluProject(translation[0], translation[1], translation[2], identity, projection, viewport, &wx,
               &wy, &wz);
    const float cx = static_cast<float>(wx);
    // gluProject counts y from the bottom and the pointer from the top: with h 300, a wy of 100
    // becomes 200.
    const float cy = static_cast<float>(h - wy);
    const C3DVector ta =
        TrackballVector(static_cast<float>(from.x), static_cast<float>(from.y), cx, cy, w, h);
    const C3DVector tb =
        TrackballVector(static_cast<float>(to.x), static_cast<float>(to.y), cx, cy, w, h);
    // Rounding can push the dot product slightly past 1, for which acos would give NaN.
    const float dot = std::clamp(ta.x * tb.x + ta.y * tb.y + ta.z * tb.z, -1.0f, 1.0f);
    // In degrees, unlike the stored rotation, because glRotatef expects them.
    const float angle = std::acos(dot) * 180.0f / 3.14159265358979f;
    // The cross product is perpendicular to both vectors, the axis that turns ta towards tb.
    const C3DVector axis = {ta.y * tb.z - ta.z * tb.y, ta.z * tb.x - ta.x * tb.z,
                            ta.x * tb.y - ta.y * tb.x};
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // Parallel vectors, as when the pointer has not moved, give no axis to divide by. The negated
    // test also stops a NaN length.
    if (!(length > kShortest))
    {
        return;
    }
    float current[16];
    BuildRotationMatrix(rotation[0], rotation[1], rotation[2], current);
    float result[16];
    MakeCurrentContext();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The new turn is multiplied before the current rotation and so acts after it: the scene turns
    // about the view's axes, not its own already rotated ones.
    glRotatef(angle, axis.x / length, axis.y / length, axis.z / length);
    glMultMatrixf(current);
    glGetFloatv(GL_MODELVIEW_MATRIX, result);
    // Writes the three angles directly rather than through SetRotationRadians, so that listeners
    // are notified only when all of them are consistent. The angles must follow the convention of
    // BuildRotationMatrix, or the scene would jump on the next render.
    MatrixToAngles(result, rotation[0], rotation[1], rotation[2]);
    glPopMatrix();
    ClearCurrentContext();
    InvalidateAll();
    changed[3].Notify();
    changed[4].Notify();
    changed[5].Notify();
}

// Runs while the widget is still being constructed, before its events and capture exist, so it may
// only store the reference.
COpenGLWidget::CMouseTarget::CMouseTarget(IMouseTarget* next, COpenGLWidget& widget)
    : GUI::CMouseTarget(next), dragging(false), last(0, 0), widget(widget)
{
}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    // This capture stays open until the button is released, so the whole drag counts as one
    // interaction.
    widget.capture.BeginCapture();
    last = event.GetPosition();
    dragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent&)
{
    dragging = false;
    widget.capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent&)
{
    widget.capture.BeginCapture();
    widget.ResetView();
    widget.capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    widget.capture.BeginCapture();
    const float step = event.IsModifierDown(1) ? 0.03f : 0.3f;
    // A delta of 2 takes z from -5 to -5.6, or to -5.06 with the modifier's finer step. At either
    // limit the clamped value equals the old one, and SetTranslation then announces nothing.
    const float z = std::clamp(widget.translation[2] - static_cast<float>(event.GetDelta()) * step,
                               -10.0f, 0.0f);
    widget.SetTranslation(2, z);
    widget.capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    if (!dragging)
    {
        return;
    }
    widget.Drag(last, event);
    // Each event continues from the previous one, so Drag adds small steps to the current view
    // instead of measuring from where the button went down.
    last = event.GetPosition();
}

} // namespace Orvex::GUI::OpenGL
