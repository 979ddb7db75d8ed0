/*
 * Checks how Objective-C classes made at run time are named, built, shared, recorded and cast. A
 * class name joins the load address of the image, a base name and the superclass name, and
 * FindOrBuildRuntimeClass calls the builder only when there is no class of that name yet. The
 * builder here counts its calls in a global, so a test that checks the count has to reset it
 * first.
 */
#include "gui/RuntimeClasses.h"

#include "core/System/CCodeModule.h"
#include "gui/CRuntimeClassRegistry.h"

#include <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Orvex::GUI;

namespace
{

int builds = 0;

void Marker(id, SEL) {}

// Works on a class that is allocated but not yet registered, because the runtime accepts new
// instance variables only in that state; FindOrBuildRuntimeClass registers the result afterwards.
// The class name doubles as the selector of the marker method.
Class BuildWithMarker(Class superclass, const char* name)
{
    ++builds;
    Class cls = AllocateRuntimeClass(name, class_getName(superclass));
    class_addMethod(cls, sel_registerName(name), objc_imp(&Marker), "v@:");
    AddOwnerInstanceVariable(cls, "m_GUIWidgetBaseMember", "^{CWidgetBase=^^?}");
    return cls;
}

Class WidgetClass(Class superclass, const char* baseName)
{
    return FindOrBuildRuntimeClass(superclass, baseName, &BuildWithMarker);
}

} // namespace

TEST(GUIRuntimeClasses, NamesStartWithTheImageLoadAddress)
{
    char expected[64];
    std::snprintf(expected, sizeof(expected), "%p_",
                  Orvex::System::CCodeModule::FromAddress().GetBaseAddress());
    EXPECT_STREQ(GetImageClassPrefix(), expected);
    char* name = MakeImageUniqueClassName("CWidgetBase_ObjCAreaTrackerClass");
    EXPECT_EQ(std::string(name), std::string(expected) + "CWidgetBase_ObjCAreaTrackerClass")
        << "a class without superclass part";
    // The name comes back as an array the caller has to free with delete[]; a null base name gives
    // null, with nothing to free.
    delete[] name;
    EXPECT_EQ(MakeImageUniqueClassName(nullptr), nullptr);
    EXPECT_STREQ(MakeRuntimeClassName("CWidget", NSView::classObject()).GetString(),
                 (std::string(expected) + "CWidget_NSView").c_str());
}

TEST(GUIRuntimeClasses, SameBaseNameOverTheSameSuperclassSharesOneClassBuiltOnce)
{
    builds = 0;
    Class first = WidgetClass(NSView::classObject(), "RuntimeTest_Shared");
    Class second = WidgetClass(NSView::classObject(), "RuntimeTest_Shared");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(class_isRegistered(first));
    EXPECT_EQ(CRuntimeClassRegistry::GetInstance().FindRecordedClass(class_getName(first)), first);
    // Registered before any object exists; the owner variable is pointer-sized.
    Ivar owner = class_getInstanceVariable(first, "m_GUIWidgetBaseMember");
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(ivar_getSize(owner), sizeof(void*));
    EXPECT_EQ(ivar_getOffset(owner) % static_cast<ptrdiff_t>(alignof(void*)), 0);
}

TEST(GUIRuntimeClasses, SameBaseNameOverAnotherSuperclassGivesAnotherClass)
{
    Class hostViewClass = objc_allocateClassPair(NSView::classObject(), "RuntimeTest_HostView", 0);
    objc_registerClassPair(hostViewClass);
    Class overView = WidgetClass(NSView::classObject(), "GUIWidgetAdapter");
    // The base name is the same, but the superclass name at the end differs, so the lookup misses
    // the first class and a second one is built.
    Class overHost = WidgetClass(hostViewClass, "GUIWidgetAdapter");
    EXPECT_NE(overView, overHost);
    EXPECT_EQ(class_getSuperclass(overHost), hostViewClass);
    const std::string prefix = GetImageClassPrefix();
    EXPECT_EQ(class_getName(overView), prefix + "GUIWidgetAdapter_NSView");
    EXPECT_EQ(class_getName(overHost), prefix + "GUIWidgetAdapter_RuntimeTest_HostView");
}

TEST(GUIRuntimeClasses, NullArgumentsCreateNothing)
{
    EXPECT_EQ(AllocateRuntimeClass(nullptr, "NSView"), nullptr);
    // A superclass name that cannot be found makes the call fail, while a null one falls back to
    // NSObject, as the next allocation shows.
    EXPECT_EQ(AllocateRuntimeClass("RuntimeTest_NoSuper", "RuntimeTest_Missing"), nullptr);
    Class plain = AllocateRuntimeClass("RuntimeTest_OverNSObject", nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(class_getSuperclass(plain), NSObject::classObject());
    objc_disposeClassPair(plain);
    EXPECT_FALSE(RegisterRuntimeClass(nullptr));
    EXPECT_EQ(FindClass(nullptr), nullptr);
    EXPECT_EQ(WidgetClass(nullptr, "CWidget"), nullptr);
    EXPECT_EQ(SetObjectClass(nil, NSView::classObject()), nullptr);
    EXPECT_EQ(CastObjectToClass(nil, NSView::classObject()), nil);
}

TEST(GUIRuntimeClasses, CastAnswersObjectsOfTheClassOrItsSubclasses)
{
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    Class widgetClass = WidgetClass(NSView::classObject(), "RuntimeTest_Cast");
    id view = class_createInstance(widgetClass, 0);
    EXPECT_EQ(CastObjectToClass(view, NSView::classObject()), view);
    EXPECT_EQ(CastObjectToClass(view, NSWindow::classObject()), nil);
    id string = NSString::stringWithUTF8String("text");
    EXPECT_EQ(CastObjectToClass(string, NSView::classObject()), nil);
    // The call answers the class the object had before, and the object itself reports NSView from
    // then on.
    EXPECT_EQ(SetObjectClass(view, NSView::classObject()), widgetClass);
    EXPECT_EQ(object_getClass(view), NSView::classObject());
    objc_release(view);
    pool->drain();
}

TEST(GUIRuntimeClasses, MethodTypesAreReturnReceiverSelectorArgument)
{
    // The receiver and selector part "@:" goes between the return type and the argument, so "v"
    // and "@" give "v@:@"; a null argument adds nothing after it.
    EXPECT_STREQ(MakeMethodTypes("v", "@").GetString(), "v@:@");
    EXPECT_STREQ(MakeMethodTypes("c", nullptr).GetString(), "c@:");
    EXPECT_STREQ(MakeMethodTypes("v", "{_NSRect={_NSPoint=ff}{_NSSize=ff}}").GetString(),
                 "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
}
