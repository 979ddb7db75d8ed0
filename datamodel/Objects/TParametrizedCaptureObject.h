#pragma once

#include "core/Core/TCommand.h"
#include "datamodel/Objects/CConstCaptureCurve.h"
#include "datamodel/Objects/CConstCaptureSurface.h"
#include "datamodel/Objects/CConstantToCaptureParamAdapter.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/Objects/IConstSurfaceInfo.h"
#include "datamodel/TIConstCaptureObject.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"
#include "math/IBinaryFunction.h"
#include "math/IConstant.h"
#include "math/IFunction.h"
#include "math/TIParametrizedFunction.h"

#include <map>
#include <string>

namespace Orvex::DataModel::Objects
{

// A model object whose value is a compiled formula (F: a constant, a curve or a surface),
// presented through Base (the read-only parameter, curve or surface built around the formula's
// result, which it does not own). Each placeholder name of the formula is bound to a model
// object of its kind: the object's current value is pushed into the formula at binding and on
// every change, and each push that the formula takes (the name is used) is announced as a change
// of this object. Captures of bound objects show as this object's capture events, from the first
// begin to the last matching end; IsCaptured itself stays false.
//
// The formula is owned; bound objects are borrowed and must be unbound (Disconnect) before they
// go. No lock: the handlers run on the thread that notifies the bound objects.
template <class F, class Base, class Wrapper>
class TParametrizedCaptureObject : public Base, public virtual Wrapper
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TParamSource;
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TCurveSource;
    typedef TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> TSurfaceSource;

    // Takes over the compiled formula. The creator then fills the descriptions.
    explicit TParametrizedCaptureObject(Math::TIParametrizedFunction<F>* formula)
        : Base(formula != nullptr ? formula->GetFunction() : nullptr, 0), formula(formula),
          captureCount(0)
    {
    }

    ~TParametrizedCaptureObject() override
    {
        Disconnect();
        delete formula;
    }

    TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
    TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;

    // Binding a name again drops its previous binding first.
    void BindParam(const char* name, TParamSource& object) { Bind(paramHandlers, name, object); }
    void BindCurve(const char* name, TCurveSource& object) { Bind(curveHandlers, name, object); }
    void BindSurface(const char* name, TSurfaceSource& object)
    {
        Bind(surfaceHandlers, name, object);
    }

    // Drops every binding without any notification; the formula keeps the values last pushed.
    void Disconnect() override
    {
        captureCount = 0;
        Clear(paramHandlers);
        Clear(curveHandlers);
        Clear(surfaceHandlers);
    }

private:
    template <class Source> class THandler
    {
    public:
        THandler(TParametrizedCaptureObject& owner, const char* name, Source& source)
            : owner(owner), name(name), source(source),
              beginCaptureListener(this, &THandler::OnBeginCapture),
              endCaptureListener(this, &THandler::OnEndCapture),
              valueChangedListener(this, &THandler::OnValueChanged)
        {
            source.GetBeginCaptureEventProvider().AddListener(&beginCaptureListener);
            source.GetEndCaptureEventProvider().AddListener(&endCaptureListener);
            source.GetValueChangedEventProvider().AddListener(&valueChangedListener);
        }

        ~THandler()
        {
            source.GetBeginCaptureEventProvider().RemoveListener(&beginCaptureListener);
            source.GetEndCaptureEventProvider().RemoveListener(&endCaptureListener);
            source.GetValueChangedEventProvider().RemoveListener(&valueChangedListener);
        }

        THandler(const THandler&) = delete;
        THandler& operator=(const THandler&) = delete;

        void OnValueChanged() { owner.Push(name.c_str(), source); }

    private:
        void OnBeginCapture()
        {
            if (owner.captureCount++ == 0)
            {
                owner.beginCapture.Notify();
            }
        }

        void OnEndCapture()
        {
            if (--owner.captureCount == 0)
            {
                owner.endCapture.Notify();
            }
        }

        TParametrizedCaptureObject& owner;
        std::string name;
        Source& source;
        Core::TCommand<THandler> beginCaptureListener;
        Core::TCommand<THandler> endCaptureListener;
        Core::TCommand<THandler> valueChangedListener;
    };

    template <class Source> using THandlers = std::map<std::string, THandler<Source>*>;

    template <class Source> void Bind(THandlers<Source>& handlers, const char* name, Source& object)
    {
        if (name == nullptr)
        {
            return;
        }
        typename THandlers<Source>::iterator found = handlers.find(name);
        if (found != handlers.end())
        {
            delete found->second;
            handlers.erase(found);
        }
        THandler<Source>* handler = new THandler<Source>(*this, name, object);
        handler->OnValueChanged();
        handlers[name] = handler;
    }

    template <class Source> static void Clear(THandlers<Source>& handlers)
    {
        for (typename THandlers<Source>::value_type& entry : handlers)
        {
            delete entry.second;
        }
        handlers.clear();
    }

    // Pushes the object's current value under the name; a push the formula takes is a change.
    template <class Source> void Push(const char* name, Source& object)
    {
        if (formula != nullptr && Set(name, object.GetValue()))
        {
            this->valueChanged.Notify();
        }
    }

    bool Set(const char* name, float value) { return formula->SetParameter(name, value); }
    bool Set(const char* name, const Math::IFunction& curve)
    {
        return formula->SetFunctionParameter(name, curve);
    }
    bool Set(const char* name, const Math::IBinaryFunction& surface)
    {
        return formula->SetBinaryFunctionParameter(name, surface);
    }

    Math::TIParametrizedFunction<F>* formula;
    THandlers<TParamSource> paramHandlers;
    THandlers<TCurveSource> curveHandlers;
    THandlers<TSurfaceSource> surfaceHandlers;
    int captureCount;
};

// The three formula objects of a skin model: FORMULA_PARAM, FORMULA_CURVE and FORMULA_SURFACE.
typedef TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                   TIConstCaptureObjectWrapper<float, IConstParamInfo>>
    CParametrizedCaptureParam;
typedef TParametrizedCaptureObject<
    Math::IFunction, CConstCaptureCurve,
    TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>
    CParametrizedCaptureCurve;
typedef TParametrizedCaptureObject<
    Math::IBinaryFunction, CConstCaptureSurface,
    TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>
    CParametrizedCaptureSurface;

} // namespace Orvex::DataModel::Objects
