/*
 * Builds an Objective-C class at run time and keeps, in one process-wide recorder, which of its
 * methods ran, on which thread and with what argument. The runtime hands the static functions no
 * recorder, so they reach the shared state through Get. A mutex guards the list and the
 * deallocation count is atomic, so calls may arrive on different threads. Records outlast a test,
 * so a test calls Clear first.
 */
#pragma once

// A run-time class whose methods record their calls, for tests of calls made through Cocoa.

#include <Foundation/Foundation.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CallRecord
{
    std::string what;
    std::thread::id thread;
    // Kept as a bare pointer without a retain, so it may dangle once the object is freed; nil for
    // "note".
    id argument;
};

class CallRecorder
{
public:
    static CallRecorder& Get();

    // A new recorder object (retain count 1); its methods "note" and "noteWith:" record calls.
    NSObject* MakeObject();
    std::vector<CallRecord> Calls();
    void Clear();
    int Deallocations() const { return deallocations.load(); }

private:
    CallRecorder();
    static void Note(id self, SEL);
    static void NoteWith(id self, SEL, id argument);
    static void Dealloc(id self, SEL);

    Class cls;
    std::mutex lock;
    std::vector<CallRecord> calls;
    std::atomic<int> deallocations{0};
};

inline CallRecorder& CallRecorder::Get()
{
    static CallRecorder recorder;
    return recorder;
}

inline CallRecorder::CallRecorder()
{
    cls = objc_allocateClassPair(NSObject::classObject(), "CocoaTest_CallRecorder", 0);
    class_addMethod(cls, OBJC_SEL("note"), objc_imp(&Note), "v@:");
    class_addMethod(cls, OBJC_SEL("noteWith:"), objc_imp(&NoteWith), "v@:@");
    class_addMethod(cls, OBJC_SEL("dealloc"), objc_imp(&Dealloc), "v@:");
    objc_registerClassPair(cls);
}

inline NSObject* CallRecorder::MakeObject()
{
    return static_cast<NSObject*>(class_createInstance(cls, 0));
}

// Returns a copy made under the lock, so the caller can walk it while other threads still record.
inline std::vector<CallRecord> CallRecorder::Calls()
{
    std::lock_guard<std::mutex> guard(lock);
    return calls;
}

inline void CallRecorder::Clear()
{
    std::lock_guard<std::mutex> guard(lock);
    calls.clear();
    deallocations = 0;
}

inline void CallRecorder::Note(id, SEL)
{
    CallRecorder& recorder = Get();
    std::lock_guard<std::mutex> guard(recorder.lock);
    recorder.calls.push_back({"note", std::this_thread::get_id(), nil});
}

inline void CallRecorder::NoteWith(id, SEL, id argument)
{
    CallRecorder& recorder = Get();
    std::lock_guard<std::mutex> guard(recorder.lock);
    recorder.calls.push_back({"noteWith", std::this_thread::get_id(), argument});
}

inline void CallRecorder::Dealloc(id self, SEL _cmd)
{
    ++Get().deallocations;
    // Lookup starts at NSObject, past this override, and its dealloc frees the object; self must
    // not be used afterwards.
    objc_super super{self, NSObject::classObject()};
    objc_msgSendSuper<void()>(&super, _cmd);
}
