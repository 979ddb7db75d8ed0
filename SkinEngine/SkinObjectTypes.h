/*
 * Each kind of object is a pairing of a value type with an info interface, put into the data
 * model's templates. The read-only and writable object types come first because the proxies and
 * timer proxies take them as arguments, while the wrappers take the value type and info interface
 * directly. The entries at the end attach a word and an id to the object types and to several
 * plain interfaces; wrappers and proxies get none of their own.
 */
#pragma once

// The kinds of objects a skin model publishes, and the interface ids (member keys of their
// dynamic objects) and kind words (named in lookup errors) of the facets they offer.

#include "core/Core/IRefreshTime.h"
#include "core/Core/IValueChangedEventProvider.h"
#include "core/Runtime/TTypeInfo.h"
#include "datamodel/ICollection.h"
#include "datamodel/IConstCollection.h"
#include "datamodel/Objects/IConstAction.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/Objects/IConstStringInfo.h"
#include "datamodel/Objects/IConstSurfaceInfo.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TICaptureObjectProxy.h"
#include "datamodel/TICaptureObjectTimerProxy.h"
#include "datamodel/TICaptureObjectWrapper.h"
#include "datamodel/TIConstCaptureObject.h"
#include "datamodel/TIConstCaptureObjectProxy.h"
#include "datamodel/TIConstCaptureObjectTimerProxy.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"

namespace Orvex::Math
{
// The typedefs below use these classes only by reference, so declaring them is enough here. Code
// that calls into a curve or surface value needs the full class.
class IFunction;
class IBinaryFunction;
} // namespace Orvex::Math

namespace Orvex::SkinEngine
{

// Both parameter types take the same two arguments; the template alone separates read-only from
// writable. A typedef makes no new type, so spelling the template out elsewhere gives the very
// type that carries the id below.
typedef DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>
    TConstParamObject;
typedef DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo> TParamObject;
// The value type is itself a const reference. It owns nothing, so a value is usable only while the
// function behind it lives.
typedef DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>
    TConstCurveObject;
typedef DataModel::TICaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>
    TCurveObject;
// Surfaces follow the curve scheme with their own function and info interfaces, which keeps the
// two kinds distinct types for the compiler and for the ids below.
typedef DataModel::TIConstCaptureObject<const Math::IBinaryFunction&,
                                        DataModel::Objects::IConstSurfaceInfo>
    TConstSurfaceObject;
typedef DataModel::TICaptureObject<const Math::IBinaryFunction&,
                                   DataModel::Objects::IConstSurfaceInfo>
    TSurfaceObject;
// The value is a bare pointer: copying it copies no characters, and whoever keeps the text longer
// than its source must copy it.
typedef DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>
    TConstStringObject;
typedef DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo> TStringObject;

// Wrappers (disconnectable), multi-thread proxies (tracked) and timer proxies of each kind.
typedef DataModel::TIConstCaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>
    TConstParamWrapper;
typedef DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo> TParamWrapper;
typedef DataModel::TIConstCaptureObjectProxy<TConstParamObject> TConstParamProxy;
// The writable proxy takes the read-only type first and the writable type second; the read-only
// proxy takes just the first.
typedef DataModel::TICaptureObjectProxy<TConstParamObject, TParamObject> TParamProxy;
typedef DataModel::TIConstCaptureObjectTimerProxy<TConstParamObject> TConstParamTimerProxy;
// Parameters are the one kind with a writable timer proxy here; the other kinds have a read-only
// one.
typedef DataModel::TICaptureObjectTimerProxy<TConstParamObject, TParamObject> TParamTimerProxy;

// Curves and surfaces have a read-only wrapper alone, though both have a writable proxy.
typedef DataModel::TIConstCaptureObjectWrapper<const Math::IFunction&,
                                               DataModel::Objects::IConstCurveInfo>
    TConstCurveWrapper;
typedef DataModel::TIConstCaptureObjectProxy<TConstCurveObject> TConstCurveProxy;
typedef DataModel::TICaptureObjectProxy<TConstCurveObject, TCurveObject> TCurveProxy;
typedef DataModel::TIConstCaptureObjectTimerProxy<TConstCurveObject> TConstCurveTimerProxy;

typedef DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction&,
                                               DataModel::Objects::IConstSurfaceInfo>
    TConstSurfaceWrapper;
typedef DataModel::TIConstCaptureObjectProxy<TConstSurfaceObject> TConstSurfaceProxy;
typedef DataModel::TICaptureObjectProxy<TConstSurfaceObject, TSurfaceObject> TSurfaceProxy;
typedef DataModel::TIConstCaptureObjectTimerProxy<TConstSurfaceObject> TConstSurfaceTimerProxy;

typedef DataModel::TIConstCaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>
    TConstStringWrapper;
// Strings, like parameters, have a writable wrapper as well as the read-only one.
typedef DataModel::TICaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>
    TStringWrapper;
typedef DataModel::TIConstCaptureObjectProxy<TConstStringObject> TConstStringProxy;
typedef DataModel::TICaptureObjectProxy<TConstStringObject, TStringObject> TStringProxy;
typedef DataModel::TIConstCaptureObjectTimerProxy<TConstStringObject> TConstStringTimerProxy;

} // namespace Orvex::SkinEngine

// Facets without a kind word are never asked for by a typed lookup; their name is empty.
ORVEX_TYPE_INFO(Orvex::Core::IRefreshTime, "", "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}")
ORVEX_TYPE_INFO(Orvex::DataModel::Objects::IConstAction, "action",
                "{4C631B07-8FDD-4987-9124-736B79C0F3E0}")
ORVEX_TYPE_INFO(Orvex::DataModel::Objects::IConstParamInfo, "parameter info",
                "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}")
ORVEX_TYPE_INFO(Orvex::SkinEngine::TParamObject, "parameter",
                "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}")
ORVEX_TYPE_INFO(Orvex::SkinEngine::TCurveObject, "curve", "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}")
ORVEX_TYPE_INFO(Orvex::SkinEngine::TSurfaceObject, "surface",
                "{98B642F9-935C-4f63-94FD-66A23E6E11B2}")
ORVEX_TYPE_INFO(Orvex::SkinEngine::TStringObject, "string",
                "{1D41C51D-D802-4836-BFC9-14D33EDE6974}")
ORVEX_TYPE_INFO(Orvex::SkinEngine::TConstParamObject, "read only parameter",
                "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}")
ORVEX_TYPE_INFO(Orvex::SkinEngine::TConstCurveObject, "read only curve",
                "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}")
ORVEX_TYPE_INFO(Orvex::SkinEngine::TConstSurfaceObject, "read only surface",
                "{72BCFC64-1048-4321-BA13-3A56808BD2F3}")
ORVEX_TYPE_INFO(Orvex::SkinEngine::TConstStringObject, "read only string",
                "{30196F3F-B5D5-4571-930A-83D3F0E32D16}")
ORVEX_TYPE_INFO(Orvex::Core::IValueChangedEventProvider, "",
                "{DC3A7CEB-F679-4717-9E05-43AA308C0208}")
ORVEX_TYPE_INFO(Orvex::DataModel::IConstCollection, "read only collection",
                "{678763D0-382C-4946-A1B9-5F13ACD72127}")
ORVEX_TYPE_INFO(Orvex::DataModel::ICollection, "collection",
                "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}")
