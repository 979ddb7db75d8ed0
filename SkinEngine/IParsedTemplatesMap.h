#pragma once

#include "core/Serialization/ISerializable.h"

namespace Orvex
{
namespace SkinEngine
{

class IParsedTemplate;

// The recorded templates of a recorder, by id (exact, case-sensitive). Serializable as
// "itemsCount" then "item0", "item1", ... each holding "name" and "value" (the recorded tree).
class IParsedTemplatesMap : public virtual Serialization::ISerializable
{
public:
    // The template recorded under id, or null; the map keeps it.
    virtual IParsedTemplate* FindTemplate(const char* id) const = 0;
    // Takes the template out of the map; the caller owns it from then on. Null when absent.
    virtual IParsedTemplate* RemoveTemplate(const char* id) = 0;
};

} // namespace SkinEngine
} // namespace Orvex
