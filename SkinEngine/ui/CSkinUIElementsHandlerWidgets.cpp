// Operations shared by the widget elements: image loading, common widget attributes with their
// exports, and the placement of light and native widgets in the layout and the widget tree.

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/LoadSetImage.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "SkinEngine/ui/SkinUILayoutCells.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "graphics/CFont.h"
#include "graphics/CFontManager.h"
#include "graphics/CGraphicResourcesManager.h"
#include "graphics/CSharedFont.h"
#include "graphics/CTextDrawer.h"
#include "graphics/DefaultFont.h"
#include "graphics/FontFile.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"
#include "gui/CLightWidgetAdapter.h"
#include "gui/CLightWidgetLayoutCell.h"
#include "gui/CWidgetLayoutCell.h"
#include "gui/EStandardCursor.h"
#include "gui/GUICaptureValueWrapperInstances.h"
#include "gui/IChildCreate.h"
#include "gui/ICursor.h"
#include "gui/ILightWidget.h"
#include "gui/IWidget.h"
#include "gui/Widgets/CTooltipBase.h"
#include "guiwidgets/CPushableImageWidgetGraphics.h"
#include "guiwidgets/CPushableWidgetState.h"
#include "guiwidgets/GUIWidgetsCaptureValueWrapperInstances.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace Orvex::SkinEngine
{

namespace
{

// A path from the parser (new[] text) freed on scope exit.
struct CResolvedPath
{
    // Takes over the array and may hold null, which stands for an attribute that was not given.
    // Deleting null is harmless, so callers need no test before the scope ends.
    explicit CResolvedPath(char* text) : text(text) {}
    ~CResolvedPath() { delete[] text; }
    // A copy would delete the same array a second time.
    CResolvedPath(const CResolvedPath&) = delete;
    CResolvedPath& operator=(const CResolvedPath&) = delete;
    char* text;
};

// The exports every widget offers: ".mouse_over" (read-only), ".focus" and ".opacity".
bool ExportWidgetStates(CSkinUIElementsHandler& handler, GUI::IWidgetBase& widget,
                        const Containers::IConstNamedAttributes& attributes)
{
    using DataModel::Objects::CParamInfo;
    // One string serves all three exports: GetPropertyExposure fills it with the full identifier
    // whenever it returns a nonzero exposure, and zero skips the export.
    Core::CCharString fullId;
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "mouse_over", fullId))
    {
        CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeBoolean, 0.0f, 1.0f,
                                           0.0f, nullptr, nullptr);
        auto* wrapper = new GUI::CWidgetBaseMouseOverCaptureValueWrapper(
            &widget, &GUI::IWidgetBase::IsMouseOver, &widget.GetMouseOverChangedEventProvider(),
            nullptr, nullptr);
        // The first failure ends the function, so the states further down are not published for
        // this widget.
        if (!PublishConstProperty(handler, fullId.GetString(), exposure, wrapper, info))
        {
            return false;
        }
    }
    // The focus and opacity wrappers are built from members of IObject, so they need the widget
    // under that type.
    GUI::IObject& object = widget;
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "focus", fullId))
    {
        CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeBoolean, 0.0f, 1.0f,
                                           0.0f, nullptr, nullptr);
        auto* wrapper = new GUI::CObjectFocusCaptureValueWrapper(
            &object, &GUI::IObject::HasFocus, &GUI::IObject::SetFocus, nullptr, nullptr,
            &object.GetFocusChangedEventProvider(), nullptr, nullptr);
        if (!PublishProperty(handler, fullId.GetString(), exposure, wrapper, info))
        {
            return false;
        }
    }
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "opacity", fullId))
    {
        // The current opacity becomes the default of the property. The callers therefore apply the
        // "opacity" attribute before they call this function.
        CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeFloat, 0.0f, 1.0f,
                                           object.GetOpacity(), nullptr, nullptr);
        auto* wrapper = new GUI::CObjectOpacityCaptureValueWrapper(
            &object, &GUI::IObject::GetOpacity, &GUI::IObject::SetOpacity, nullptr, nullptr,
            &object.GetOpacityChangedEventProvider(), nullptr, nullptr);
        if (!PublishProperty(handler, fullId.GetString(), exposure, wrapper, info))
        {
            return false;
        }
    }
    return true;
}

// The skin language's names of the standard cursors, indexed by cursor code.
const char* const StandardCursorNames[] = {
    "normal", "hand",         "cross",         "wait", "up",      "size",  "size_h",
    "size_v", "size_up_left", "size_up_right", "no",   "working", "Ibeam", "open_hand"};

// A template because light widgets and native widgets both come through here and share no
// parameter type in these signatures.
template <class W>
void ApplyWidgetCursor(CSkinUIElementsHandler& handler, W& widget,
                       const Containers::IConstNamedAttributes& attributes)
{
    // The widget keeps its own copy.
    std::unique_ptr<GUI::ICursor> cursor(handler.ApplyCursor(attributes));
    // Null means that no cursor was named or that it could not be made. The widget then keeps the
    // cursor it has.
    if (cursor != nullptr)
    {
        widget.SetCursor(cursor.get());
    }
}

template <class W>
void ApplyVisibilityAndFocus(W& widget, const Containers::IConstNamedAttributes& attributes)
{
    // Without the attribute the widget's own setting stays. With it, only "false" hides the
    // widget, so a value such as "0" still shows it. "auto_focus" follows the same rule.
    if (HasAttribute(attributes, "visible"))
    {
        widget.SetVisible(!IsAttribute(attributes, "visible", "false"));
    }
    if (HasAttribute(attributes, "auto_focus"))
    {
        widget.SetFocusOnMouseOver(!IsAttribute(attributes, "auto_focus", "false"));
    }
}

// The text ends up behind a colon in a longer message, hence the small first letter: "No such file
// or directory" becomes "no such file or directory".
std::string SystemReason(int error)
{
    std::string reason = std::strerror(error);
    if (!reason.empty())
    {
        // std::tolower is undefined for negative values, which a plain char can hold in a
        // localized message, so the character goes through unsigned char.
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    }
    return reason;
}

// Why a picture the skin names could not be read, in words ("no such file or directory").
std::string WhyPictureUnreadable(const char* path)
{
    // The checks run from the general to the special, and the first that fits names the reason.
    // This is meant for a path already found unreadable as a picture, since the last answer is
    // reached by elimination.
    struct stat status;
    if (::stat(path, &status) != 0)
    {
        // errno has to be read before another call can overwrite it.
        return SystemReason(errno);
    }
    if (S_ISDIR(status.st_mode))
    {
        return "it is a folder";
    }
    // Pipes, sockets and devices end here, before the open below.
    if (!S_ISREG(status.st_mode))
    {
        return "it is no regular file";
    }
    // stat succeeds without read permission on the file, so only opening it shows a missing right.
    // O_NONBLOCK keeps the call from waiting should the path have become a pipe since the check,
    // and O_CLOEXEC keeps the descriptor out of started programs.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        return SystemReason(errno);
    }
    ::close(fd);
    return "it is no PNG picture of a size that can be drawn";
}

} // namespace

// A picture the skin names and that cannot be shown is said, so that a widget without it
// (a knob-less editor) does not go without a word.
void CSkinUIElementsHandler::WarnUnreadablePicture(const char* path, const char* reason) const
{
    // The set remembers each path, with null filed as an empty one, and insert reports whether it
    // was new. A picture used by twenty widgets is thus reported once, with the reason met first.
    if (!picturesWarnedOf.insert(path != nullptr ? path : "").second)
    {
        return;
    }
    std::string text = "Could not load picture \"";
    text += CSkinParser::QuoteBounded(path).GetString();
    text += "\": ";
    text += reason;
    AddMessage(1, text.c_str());
}

// The result tells whether an image with alpha was loaded, not whether loading worked: an opaque
// picture returns false with image set. Callers have to look at image itself to learn if there is
// one.
bool CSkinUIElementsHandler::LoadImages(const Containers::IConstNamedAttributes& attributes,
                                        std::initializer_list<const char*> parts,
                                        Graphics::ISharedImage*& image,
                                        Graphics::ISharedBitmap*& mouseMask)
{
    // Both outputs are cleared first, so that each early return leaves them null and not with a
    // caller's old values.
    image = nullptr;
    mouseMask = nullptr;
    Core::CCharString name;
    // The parts join into the attribute name, and the masks derive from it. The parts "knob" and
    // "_image" give "knob_image", "knob_image_mask" and "knob_image_mouse_mask".
    for (const char* part : parts)
    {
        name.Append(part);
    }
    Core::CCharString maskName(name);
    maskName.Append("_mask");
    Core::CCharString mouseMaskName(name);
    mouseMaskName.Append("_mouse_mask");
    CResolvedPath imagePath(parser->ResolveFileAttribute(attributes, name.GetString()));
    // Without the main image the masks are not even looked up, so a mask named alone has no effect
    // and causes no warning.
    if (imagePath.text == nullptr || resources == nullptr)
    {
        return false;
    }
    CResolvedPath maskPath(parser->ResolveFileAttribute(attributes, maskName.GetString()));
    CResolvedPath mousePath(parser->ResolveFileAttribute(attributes, mouseMaskName.GetString()));
    // Each file is counted from its header before anything decodes it, so that no picture past
    // the budget is ever decoded; one whose header does not read as a picture would not decode,
    // and is not tried.
    bool imageReadable = false;
    bool maskReadable = false;
    bool mouseReadable = false;
    // The chain stops at the first charge that is refused, and then nothing is loaded and no
    // picture is warned of. The two mask paths may be null here. An image with a readable mask
    // costs an extra charge for the combined picture, which needs both flags and so comes last.
    if (!parser->GetBudget().SpendPictureFile(imagePath.text, imageReadable) ||
        !parser->GetBudget().SpendPictureFile(maskPath.text, maskReadable) ||
        !parser->GetBudget().SpendPictureFile(mousePath.text, mouseReadable) ||
        (imageReadable && maskReadable &&
         !parser->GetBudget().SpendMaskedPicture(imagePath.text, maskPath.text)))
    {
        return false;
    }
    const std::pair<const char*, bool> named[] = {{imagePath.text, imageReadable},
                                                  {maskPath.text, maskReadable},
                                                  {mousePath.text, mouseReadable}};
    for (const auto& picture : named)
    {
        // A null path is an attribute the skin did not give, which is no reason for a warning.
        // Only a file that was named and did not read is reported.
        if (picture.first != nullptr && !picture.second)
        {
            WarnUnreadablePicture(picture.first, WhyPictureUnreadable(picture.first).c_str());
        }
    }
    bool hasAlpha = false;
    if (imageReadable)
    {
        // An unreadable mask was reported above and does not stop the image from being requested.
        // hasAlpha is set by this call and decides both the alpha mask below and the result.
        image =
            resources->GetMaskedImage(imagePath.text, maskReadable ? maskPath.text : "", &hasAlpha);
        if (image == nullptr)
        {
            WarnUnreadablePicture(imagePath.text, "it could not be decoded");
        }
    }
    // A mouse mask named by the skin goes before one derived from the image. If the named one is
    // unreadable, the mouse mask stays null: the alpha fallback applies only when none was named.
    if (mouseReadable)
    {
        mouseMask = resources->GetBitmap(mousePath.text);
        if (mouseMask == nullptr)
        {
            WarnUnreadablePicture(mousePath.text, "it could not be decoded");
        }
    }
    else if (image != nullptr && hasAlpha && mousePath.text == nullptr)
    {
        mouseMask = resources->GetAlphaMask(imagePath.text);
    }
    return image != nullptr && hasAlpha;
}

bool CSkinUIElementsHandler::OnLoadFontStart(const Containers::IConstNamedAttributes& attributes)
{
    CResolvedPath path(parser->ResolveFileAttribute(attributes, "file"));
    if (path.text == nullptr)
    {
        AddMessage(0, "Cannot load font. \"file\" attribute missing.");
        return false;
    }
    // Any earlier load of the same path is dropped first, so the load below does not meet one that
    // is still in place.
    Graphics::UnloadFontFile(path.text);
    const bool ok = Graphics::LoadFontFile(path.text);
    // Unloading the skin unloads the file, loaded or not.
    skinUI->AddLoadedFontFile(path.text);
    // The result is reported only after the path has been recorded, so a failed load takes the
    // same way through the skin's bookkeeping as a good one.
    if (!ok)
    {
        Core::CCharString text("Could not load font ");
        text.Append(path.text);
        AddMessage(0, text.GetString());
    }
    return ok;
}

bool CSkinUIElementsHandler::LoadStateImages(
    DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
    const Containers::IConstNamedAttributes& attributes)
{
    // The qualified name is needed: inside the class, plain LoadStateImages would find this member
    // and hide the free function with three parameters.
    return SkinEngine::LoadStateImages(*this, graphics, attributes);
}

GUI::ICursor*
CSkinUIElementsHandler::ApplyCursor(const Containers::IConstNamedAttributes& attributes)
{
    // The caller owns the returned cursor. Null covers a missing attribute, an unknown system name
    // and a file that does not load, and the last two also leave a message.
    CResolvedPath path(parser->ResolveFileAttribute(attributes, "cursor"));
    if (path.text == nullptr)
    {
        return nullptr;
    }
    static const char SystemPrefix[] = "system::";
    // Path resolution may have put a folder in front of the system name.
    if (const char* system = std::strstr(path.text, SystemPrefix))
    {
        // sizeof counts the closing zero, hence the 1 taken off: 9 - 1 skips the eight characters
        // of "system::". A resolved "skins/a/system::hand" leaves "hand".
        const char* name = system + sizeof(SystemPrefix) - 1;
        for (int code = 0;
             code < static_cast<int>(sizeof(StandardCursorNames) / sizeof(StandardCursorNames[0]));
             ++code)
        {
            // The comparison is exact, including case: "hand" gives code 1, while "Hand" is
            // unknown. The position in the table is the code handed on, so entries cannot be
            // reordered or inserted freely.
            if (std::strcmp(name, StandardCursorNames[code]) == 0)
            {
                return GUI::CreateStandardCursor(code);
            }
        }
        Core::CCharString text("'");
        text.Append(name);
        text.Append("': unknown system cursor. Using default cursor instead.");
        AddMessage(1, text.GetString());
        // An unknown system name is not tried as a file.
        return nullptr;
    }
    GUI::ICursor* cursor = GUI::CreateCursorFromFile(path.text);
    if (cursor == nullptr)
    {
        Core::CCharString text("'");
        text.Append(path.text);
        text.Append("': could not load cursor. Using default cursor instead.");
        AddMessage(1, text.GetString());
    }
    return cursor;
}

bool CSkinUIElementsHandler::ApplyTextAttributes(
    Graphics::CTextDrawer& drawer, const Containers::IConstNamedAttributes& attributes)
{
    // Font and color come from the handler's current state and not from this element's attributes,
    // so they must be set up before the drawer is configured.
    drawer.SetFont(GetCurrentFont());
    drawer.SetTextColor(PackedToColor(GetCurrentTextColor()));
    drawer.SetTransparent(true);
    int flags = 0;
    // Text is single-line unless "multiline" is "true". "word_break" is read on its own, so
    // without "multiline" both flags are set together.
    if (!IsAttribute(attributes, "multiline", "true"))
    {
        flags |= Graphics::CTextFormat::kSingleLine;
    }
    if (IsAttribute(attributes, "word_break", "true"))
    {
        flags |= Graphics::CTextFormat::kWordBreak;
    }
    // Centering is the default in both directions, and it also applies to a value that is not
    // recognized, as no message is given for one.
    Core::Align::EHAlign hAlign = Core::Align::kHCenter;
    if (IsAttribute(attributes, "text_h_align", "left"))
    {
        hAlign = Core::Align::kLeft;
    }
    else if (IsAttribute(attributes, "text_h_align", "right"))
    {
        hAlign = Core::Align::kRight;
    }
    Core::Align::EVAlign vAlign = Core::Align::kVCenter;
    if (IsAttribute(attributes, "text_v_align", "top"))
    {
        vAlign = Core::Align::kTop;
    }
    else if (IsAttribute(attributes, "text_v_align", "bottom"))
    {
        vAlign = Core::Align::kBottom;
    }
    drawer.SetTextFormat(Graphics::CTextFormat(flags, vAlign, hAlign));
    return true;
}

void CSkinUIElementsHandler::ApplyTooltipAttributes(
    GUI::Widgets::CTooltipBase& tooltip, const Containers::IConstNamedAttributes& attributes)
{
    const Graphics::CColor black;
    tooltip.SetBackgroundColor(GetColorAttribute(attributes, "background_color", black));
    tooltip.SetTextColor(GetColorAttribute(attributes, "text_color", black));
    // -1 is handed on when the attribute is absent, for the delay and the show time alike.
    tooltip.SetDelay(GetIntAttribute(attributes, "delay_ms", -1));
    tooltip.SetShowTime(GetIntAttribute(attributes, "show_time_ms", -1));
    tooltip.SetShowOnClick(IsAttribute(attributes, "show_on_click", "true"));
    // Tooltips start from the system's default font, not from the inherited one.
    if (tooltipFont == nullptr)
    {
        // Created for the first tooltip and kept in the handler, so later tooltips start from the
        // same font object.
        tooltipFont = new Graphics::CFont(Graphics::GetDefaultFontDescription());
    }
    Graphics::CSharedFont font(&Graphics::CFontManager::GetInstance(), *tooltipFont);
    // The font attributes have to be worked into the shared font before it is given to the
    // tooltip.
    ApplyFontAttributes(font, attributes);
    tooltip.SetFont(font);
}

bool CSkinUIElementsHandler::ApplyPushedState(DataModel::GUIWidgets::CPushableWidgetState& state,
                                              const Containers::IConstNamedAttributes& attributes)
{
    using DataModel::GUIWidgets::CPushableWidgetState;
    using DataModel::Objects::CParamInfo;
    Core::CCharString fullId;
    const int exposure = GetPropertyExposure(*this, attributes, nullptr, "pushed", fullId);
    // Zero means the skin does not ask for this property. That is a normal case and counts as
    // success.
    if (exposure == 0)
    {
        return true;
    }
    // Range 0 to 2 and the state value as default are what stored skins see; 1 reads "down".
    CParamInfo info = MakePropertyInfo("Pushed", CParamInfo::TypeBoolean, 0.0f, 2.0f,
                                       static_cast<float>(state.GetValue()),
                                       DataModel::GUIWidgets::kPushedTexts, nullptr);
    // The wrapper is given the address of the state, not a copy, so the state has to live as long
    // as the wrapper is used.
    auto* wrapper = new DataModel::GUIWidgets::CPushableWidgetStatePushedCaptureValueWrapper(
        &state, &CPushableWidgetState::IsPushed, &CPushableWidgetState::SetPushed, nullptr, nullptr,
        &state.GetValueChangedEventProvider(), nullptr, nullptr);
    // Publishing goes through the const variant, as with ".mouse_over", although the wrapper is
    // also built with a setter.
    return PublishConstProperty(*this, fullId.GetString(), exposure, wrapper, info);
}

bool CSkinUIElementsHandler::ApplyLightWidgetAttributes(
    GUI::ILightWidget& widget, const Containers::IConstNamedAttributes& attributes)
{
    ApplyWidgetCursor(*this, widget, attributes);
    ApplyVisibilityAndFocus(widget, attributes);
    // A failure here is remembered and does not stop the rest, so the widget still gets its
    // opacity, buffering and exports.
    bool ok = modelFactory.ApplyEnabledAttribute(widget, attributes, nullptr);
    float opacity = 1.0f;
    // The widget's opacity is set only if the attribute could be read. The 1.0 above is just a
    // starting value and is not forced on the widget.
    if (GetOpacityAttribute(attributes, "opacity", opacity))
    {
        widget.SetOpacity(opacity);
    }
    // "buffered" takes precedence and "anti_flicker" counts only in its absence: with
    // buffered="false" and anti_flicker="true" the widget stays unbuffered.
    if (IsAttribute(attributes, "buffered", "true") ||
        (!HasAttribute(attributes, "buffered") && IsAttribute(attributes, "anti_flicker", "true")))
    {
        widget.SetBufferedDrawing(true);
    }
    // The export call stands in front of ok, since the other order would skip the exports after an
    // earlier failure.
    return ExportWidgetStates(*this, widget, attributes) && ok;
}

bool CSkinUIElementsHandler::ApplyNativeWidgetAttributes(
    GUI::IWidget& widget, const Containers::IConstNamedAttributes& attributes)
{
    ApplyWidgetCursor(*this, widget, attributes);
    ApplyVisibilityAndFocus(widget, attributes);
    // "card" selects mode 1 and "none" mode 0. A missing or different value gives mode 2.
    if (IsAttribute(attributes, "offscreen_type", "card"))
    {
        widget.SetBufferingMode(1);
    }
    else if (IsAttribute(attributes, "offscreen_type", "none"))
    {
        widget.SetBufferingMode(0);
    }
    else
    {
        widget.SetBufferingMode(2);
    }
    // This comes after the choice above because it overrides it. Either attribute, if present and
    // not "true", switches buffering off: offscreen_type="card" with anti_flicker="false" ends at
    // 0. Unlike for light widgets, buffered="true" does not outweigh the other attribute.
    if ((HasAttribute(attributes, "anti_flicker") &&
         !IsAttribute(attributes, "anti_flicker", "true")) ||
        (HasAttribute(attributes, "buffered") && !IsAttribute(attributes, "buffered", "true")))
    {
        widget.SetBufferingMode(0);
    }
    if (skinUI->GetRefreshPriority() > 1)
    {
        widget.SetImmediateRedraw(true);
    }
    bool ok = modelFactory.ApplyEnabledAttribute(widget, attributes, nullptr);
    float opacity = 1.0f;
    if (GetOpacityAttribute(attributes, "opacity", opacity))
    {
        widget.SetOpacity(opacity);
    }
    return ExportWidgetStates(*this, widget, attributes) && ok;
}

bool CSkinUIElementsHandler::PlaceLightWidget(GUI::ILightWidget* widget,
                                              const Containers::IConstNamedAttributes& attributes,
                                              bool mouseSensitiveDefault, const Core::C2DSize& size,
                                              bool fitWidth, bool fitHeight, bool usePreferredSize)
{
    // Read before anything is placed, because PushWidgetParent below changes the current parent.
    GUI::ILightWidget* parent = GetCurrentLightParent();
    bool ok = false;
    // A light widget needs a light parent to live in. Without one, outside light mode, or when the
    // skin asks for a system widget, it is wrapped in an adapter and placed as a native widget.
    if (parent == nullptr || !state.lightMode || IsAttribute(attributes, "system_widget", "true"))
    {
        GUI::CLightWidgetAdapter* adapter = new GUI::CLightWidgetAdapter(widget, 1);
        // Ownership is handed over before the steps that can fail, so a false result does not
        // leave the adapter without an owner.
        skinUI->AddOwnedWidget(adapter);
        // The two results are kept apart so that both steps run. Joined directly with &&, a bad
        // attribute would leave the widget unplaced.
        const bool applied = ApplyNativeWidgetAttributes(*adapter, attributes);
        const bool placed =
            PlaceWidgetAdapter(adapter, attributes, size, fitWidth, fitHeight, usePreferredSize);
        ok = applied && placed;
    }
    else
    {
        const bool applied = ApplyLightWidgetAttributes(*widget, attributes);
        bool cellOk = false;
        // The cell is made while the parent is still the current one. Then the widget joins the
        // parent and the skin, and last it becomes the parent for the elements nested in it.
        CreateLightWidgetLayoutCell(*this, widget, attributes, size, fitWidth, fitHeight,
                                    usePreferredSize, cellOk);
        parent->AddChild(widget, 1);
        skinUI->AddLightWidget(widget);
        PushWidgetParent(nullptr, widget);
        ok = cellOk && applied;
    }
    // The default decides which word the skin has to write. If it is true, only "false" turns the
    // mouse off; if it is false, only "true" turns it on.
    widget->SetMouseSensitive(mouseSensitiveDefault
                                  ? !IsAttribute(attributes, "mouse_sensitive", "false")
                                  : IsAttribute(attributes, "mouse_sensitive", "true"));
    // Each frame draws the widget's whole size (pictures, layers, frames): counted once placed,
    // so that the widget is owned whatever the budget says.
    return SpendDrawnArea(size.width, size.height) && ok;
}

bool CSkinUIElementsHandler::SpendDrawnArea(long long width, long long height,
                                            long long costPerPixel)
{
    // The type is spelled out because std::clamp needs all its arguments to be of one type.
    constexpr long long side = CSkinLoadBudget::MaxSurfaceSide;
    // -1 stands for an extent not known here and is charged as the longest side allowed. Other
    // negative values become 0, so -5 by 20 costs nothing. Clamping before the multiplication also
    // bounds the area.
    width = width == -1 ? side : std::clamp(width, 0LL, side);
    height = height == -1 ? side : std::clamp(height, 0LL, side);
    return parser->GetBudget().SpendDrawing(width * height * costPerPixel);
}

bool CSkinUIElementsHandler::PlaceWidgetAdapter(GUI::CLightWidgetAdapter* adapter,
                                                const Containers::IConstNamedAttributes& attributes,
                                                const Core::C2DSize& size, bool fitWidth,
                                                bool fitHeight, bool usePreferredSize)
{
    bool ok = false;
    GUI::CWidgetLayoutCell* cell = CreateWidgetLayoutCell(
        *this, adapter, attributes, size, fitWidth, fitHeight, usePreferredSize, ok);
    // There may be no cell even though the widget goes on into the tree, so the origin is set only
    // where one exists.
    if (cell != nullptr)
    {
        cell->SetPlacementOrigin(GetCurrentLightParent());
    }
    OpenWidget(adapter);
    // The adapter and the light widget inside it are pushed together, giving nested elements both
    // a native and a light parent. Ownership was already settled by PlaceLightWidget.
    PushWidgetParent(adapter, adapter->GetHostedLightWidget());
    return ok;
}

bool CSkinUIElementsHandler::PlaceNativeWidget(GUI::IWidget* widget, GUI::IChildCreate* child,
                                               const Containers::IConstNamedAttributes& attributes,
                                               const Core::C2DSize& size, bool fitWidth,
                                               bool fitHeight, bool usePreferredSize)
{
    bool ok = false;
    GUI::CWidgetLayoutCell* cell = CreateWidgetLayoutCell(*this, widget, attributes, size, fitWidth,
                                                          fitHeight, usePreferredSize, ok);
    if (cell != nullptr)
    {
        // The origin is the light parent around this widget, so it must be read before the push
        // below replaces it.
        cell->SetPlacementOrigin(GetCurrentLightParent());
    }
    // The widget serves the layout and the parent stack, while the child interface serves the tree
    // and ownership. These steps run even if the cell reported a failure, so the closing element
    // finds what it expects to pop.
    OpenWidget(child);
    skinUI->AddOwnedWidget(child);
    PushWidgetParent(widget, nullptr);
    return ok;
}

} // namespace Orvex::SkinEngine
