#include "gui/COSXThreadInvoker.h"

#include "core/Core/CAutoLock.h"
#include "core/Core/ICommand.h"
#include "gui/RuntimeClasses.h"

#include <Foundation/Foundation.h>

#include <memory>
#include <mutex>
#include <thread>

namespace Orvex
{
namespace GUI
{

namespace
{

const char* const kCallbackClassName = "COSXThreadInvoker_ObjCCallback";
const char* const kCallbackVariable = "ObjCCallbackClass_callbackData";

// Guards the link from a callback object to its record: a record is freed only after its
// callback object's variable was cleared under this lock, so a callback that reads a record
// under the lock reads a live one. Taken last, after the invoker's locks.
std::mutex& CallbackLinkLock()
{
    // A plain static: a bundle that unloads takes it along instead of leaking it, and its
    // destruction frees nothing that a late callback could still need.
    static std::mutex lock;
    return lock;
}

// The class an unlinked callback object takes. A cancelled call still waits in the thread's run
// loop, which may run it, or only release it, after this bundle has unloaded and disposed of its
// classes: the object then must not be of a class of the bundle, nor answer with its code. This
// class is the run-time's NSObject with OnCallback answered by NSObject's own -self (nothing
// done); it is never disposed, and every bundle shares it. Null when it cannot be had.
Class UnlinkedCallbackClass()
{
    static std::mutex buildLock;
    std::lock_guard<std::mutex> guard(buildLock);
    static const char* const kName = "OrvexThreadInvoker_UnlinkedCallback";
    Class cls = objc_getClass(kName);
    if (cls != nullptr)
    {
        return cls;
    }
    Method self = class_getInstanceMethod(NSObject::classObject(), OBJC_SEL("self"));
    cls = self != nullptr ? objc_allocateClassPair(NSObject::classObject(), kName, 0) : nullptr;
    if (cls == nullptr)
    {
        return objc_getClass(kName); // another bundle made it meanwhile
    }
    class_addMethod(cls, OBJC_SEL("OnCallback"), method_getImplementation(self),
                    method_getTypeEncoding(self));
    objc_registerClassPair(cls);
    return cls;
}

// Unlinks the callback object from the record and drops the record's reference to it (the
// thread's run loop holds its own while the call is on its way).
void ClearCallbackLink(COSXThreadInvoker::CallbackStruct* record)
{
    Class unlinked = UnlinkedCallbackClass();
    {
        std::lock_guard<std::mutex> guard(CallbackLinkLock());
        object_setInstanceVariable(record->callback, kCallbackVariable, nullptr);
        if (unlinked != nullptr)
        {
            object_setClass(record->callback, unlinked);
        }
    }
    objc_release(record->callback);
    record->callback = nil;
}

// OnCallback: runs the call of the record in the instance variable, if it is still linked.
void OnCallback(id self, SEL)
{
    COSXThreadInvoker::CallbackStruct* record = nullptr;
    std::shared_ptr<COSXThreadInvoker::CShared> invoker;
    uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> guard(CallbackLinkLock());
        void* value = nullptr;
        object_getInstanceVariable(self, kCallbackVariable, &value);
        record = static_cast<COSXThreadInvoker::CallbackStruct*>(value);
        if (record != nullptr)
        {
            invoker = record->invoker;
            serial = record->serial;
        }
    }
    if (invoker)
    {
        invoker->RunCallback(record, serial);
    }
}

Class GetCallbackClass()
{
    // Invokers are used from any thread: the class is built under a lock of its own.
    static std::mutex buildLock;
    std::lock_guard<std::mutex> guard(buildLock);
    char* name = MakeImageUniqueClassName(kCallbackClassName);
    Class cls = FindClass(name);
    if (cls == nullptr)
    {
        cls = AllocateRuntimeClass(name, "NSObject");
        if (cls != nullptr)
        {
            class_addMethod(cls, OBJC_SEL("OnCallback"), objc_imp(&OnCallback),
                            MakeMethodTypes("v", nullptr).GetString());
            AddOwnerInstanceVariable(cls, kCallbackVariable, "^v");
            RegisterRuntimeClass(cls);
        }
    }
    delete[] name;
    return cls;
}

} // namespace

void COSXThreadInvoker::CShared::RunCallback(CallbackStruct* record, uint64_t serial)
{
    Core::CAutoLock execution(executionLock);
    {
        Core::CAutoLock guard(setLock);
        auto found = pending.find(record);
        if (found == pending.end() || record->serial != serial)
        {
            return; // cancelled
        }
        pending.erase(found);
        runningOn = std::this_thread::get_id();
        ++runningDepth;
    }
    if (record->command.Get() != nullptr)
    {
        record->command->Execute();
    }
    record->ran->store(true);
    {
        Core::CAutoLock guard(setLock);
        --runningDepth;
    }
    ClearCallbackLink(record);
    delete record; // deletes the command when owned
}

void COSXThreadInvoker::CShared::CancelAll()
{
    // Waits only for a call running on another thread. A call running on this thread is further
    // up this stack, and with none running there is nothing to wait for: taking the execution
    // lock then would only order it after whatever lock the caller holds (an editor closing under
    // its own lock), the reverse of a call that takes that lock while it runs.
    std::unique_ptr<Core::CAutoLock> execution;
    {
        Core::CAutoLock guard(setLock);
        if (runningDepth == 0 || runningOn == std::this_thread::get_id())
        {
            ClearPending();
            return;
        }
    }
    execution = std::make_unique<Core::CAutoLock>(executionLock);
    Core::CAutoLock guard(setLock);
    ClearPending();
}

void COSXThreadInvoker::CShared::ClearPending()
{
    for (CallbackStruct* record : pending)
    {
        ClearCallbackLink(record);
        delete record;
    }
    pending.clear();
}

COSXThreadInvoker::COSXThreadInvoker(NSThread* thread) : shared(std::make_shared<CShared>())
{
    SetThread(thread);
}

COSXThreadInvoker::~COSXThreadInvoker()
{
    shared->CancelAll();
    SetThread(nullptr);
}

void COSXThreadInvoker::SetThread(NSThread* thread)
{
    NSThread* previous = nullptr;
    {
        Core::CAutoLock guard(shared->setLock);
        previous = shared->thread;
        shared->thread = thread != nullptr ? static_cast<NSThread*>(thread->retain()) : nullptr;
    }
    if (previous != nullptr)
    {
        previous->release();
    }
}

bool COSXThreadInvoker::InvokeSync(Core::ICommand* command, bool deleteAfter)
{
    return Invoke(command, deleteAfter, true);
}

bool COSXThreadInvoker::InvokeAsync(Core::ICommand* command, bool deleteAfter)
{
    return Invoke(command, deleteAfter, false);
}

bool COSXThreadInvoker::Invoke(Core::ICommand* command, bool deleteAfter, bool wait)
{
    NSThread* thread = nullptr;
    {
        Core::CAutoLock guard(shared->setLock);
        if (CastObjectToClass(shared->thread, NSThread::classObject()) != nil)
        {
            thread = static_cast<NSThread*>(shared->thread->retain());
        }
    }
    Class callbackClass = thread != nullptr ? GetCallbackClass() : nullptr;
    if (thread == nullptr || callbackClass == nullptr)
    {
        if (thread != nullptr)
        {
            thread->release();
        }
        if (deleteAfter && command != nullptr)
        {
            delete command;
        }
        return false;
    }
    NSObject* callback = static_cast<NSObject*>(class_createInstance(callbackClass, 0));
    std::shared_ptr<std::atomic<bool>> ran = std::make_shared<std::atomic<bool>>(false);
    CallbackStruct* record = new CallbackStruct{
        Core::TOwnership<Core::ICommand>(command, deleteAfter ? 1 : 0), callback, shared, 0, ran};
    object_setInstanceVariable(callback, kCallbackVariable, record);
    // Once pending, the record may be cancelled (and freed) by another thread at any moment:
    // only its serial and a reference of our own to the callback object are used afterwards.
    callback->retain();
    uint64_t serial = 0;
    {
        Core::CAutoLock guard(shared->setLock);
        serial = shared->nextSerial++;
        record->serial = serial;
        shared->pending.insert(record);
    }
    callback->performSelector_onThread_withObject_waitUntilDone(OBJC_SEL("OnCallback"), thread, nil,
                                                                wait ? YES : NO);
    callback->release();
    thread->release();
    if (!wait)
    {
        return true;
    }
    // A waited call still pending was dropped unrun (its thread has ended), and one cancelled
    // meanwhile never ran: neither is a success.
    shared->ForgetUnrun(record, serial);
    return ran->load();
}

bool COSXThreadInvoker::CShared::ForgetUnrun(CallbackStruct* record, uint64_t serial)
{
    // A record still pending has not started (a run takes it out first): no run to wait for.
    Core::CAutoLock guard(setLock);
    auto found = pending.find(record);
    if (found == pending.end() || record->serial != serial)
    {
        return false;
    }
    pending.erase(found);
    ClearCallbackLink(record);
    delete record;
    return true;
}

void COSXThreadInvoker::CancelPendingCalls()
{
    shared->CancelAll();
}

int COSXThreadInvoker::GetPendingCount() const
{
    Core::CAutoLock guard(shared->setLock);
    return static_cast<int>(shared->pending.size());
}

} // namespace GUI
} // namespace Orvex
