#pragma once

// Draws with a GL context current on an offscreen buffer in feedback mode, so that tests read
// back the primitives a scene object emitted: kinds, counts and vertices in display positions
// (an orthographic projection maps -1..2 on x and y to the 1000-pixel viewport, so that lines on
// the ends of the 0..1 range are never clipped; z is kept).

#include <AppKit/NSOpenGL.h>
#include <AppKit/NSView.h>
#include <GL/gl.h>

#include <functional>
#include <vector>

struct CGLPrimitive
{
    GLenum kind; // GL_POINT_TOKEN, GL_LINE_TOKEN (and GL_LINE_RESET_TOKEN) or GL_POLYGON_TOKEN
    std::vector<float> vertices; // x, y, z, r, g, b, a per vertex; x, y in display positions
};

class CGLFeedback
{
public:
    CGLFeedback()
    {
        const NSOpenGLPixelFormatAttribute attributes[] = {NSOpenGLPFADepthSize, 24, 0};
        NSOpenGLPixelFormat* format = NSOpenGLPixelFormat::alloc()->initWithAttributes(attributes);
        context = NSOpenGLContext::alloc()->initWithFormat_shareContext(format, nullptr);
        format->release();
        view = NSView::alloc()->initWithFrame(NSMakeRect(0, 0, 1000, 1000));
        context->setView(view);
    }
    ~CGLFeedback()
    {
        context->clearDrawable();
        context->release();
        view->release();
    }
    CGLFeedback(const CGLFeedback&) = delete;
    CGLFeedback& operator=(const CGLFeedback&) = delete;

    std::vector<CGLPrimitive> Record(const std::function<void()>& draw)
    {
        context->makeCurrentContext();
        std::vector<GLfloat> buffer(4 * 1024 * 1024);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glViewport(0, 0, 1000, 1000);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 2, -1, 2, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        draw();
        const GLint size = glRenderMode(GL_RENDER);
        NSOpenGLContext::clearCurrentContext();
        std::vector<CGLPrimitive> primitives;
        for (GLint i = 0; i < size;)
        {
            const GLenum token = static_cast<GLenum>(buffer[i++]);
            int count = 0;
            if (token == GL_POINT_TOKEN)
            {
                count = 1;
            }
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            {
                count = 2;
            }
            else if (token == GL_POLYGON_TOKEN)
            {
                count = static_cast<int>(buffer[i++]);
            }
            else
            {
                continue;
            }
            CGLPrimitive primitive{token == GL_LINE_RESET_TOKEN ? GL_LINE_TOKEN : token, {}};
            for (int v = 0; v < count; ++v, i += 7)
            {
                for (int k = 0; k < 7; ++k)
                {
                    // Window x and y back to display positions; depth back to z.
                    float value = buffer[i + k];
                    if (k < 2)
                    {
                        value = value / 1000.0f * 3.0f - 1.0f;
                    }
                    else if (k == 2)
                    {
                        value = (value * 2.0f - 1.0f) * -100.0f;
                    }
                    primitive.vertices.push_back(value);
                }
            }
            primitives.push_back(primitive);
        }
        return primitives;
    }

private:
    NSOpenGLContext* context;
    NSView* view;
};
