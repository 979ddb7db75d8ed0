/*
 * Links a declaration and a root element into a heap-allocated TinyXML document, which then owns
 * both, so one delete frees the tree.
 */
#include "core/Serialization/CXmlDocHolder.h"

#include "core/Serialization/XmlNames.h"

#include <tinyxml.h>

namespace Orvex
{
namespace Serialization
{

CXmlDocHolder::CXmlDocHolder(const char* rootName) : document(new TiXmlDocument())
{
    document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    document->LinkEndChild(new TiXmlElement(XmlNameFromKey(rootName).c_str()));
}

CXmlDocHolder::~CXmlDocHolder()
{
    delete document;
}

TiXmlElement* CXmlDocHolder::GetRootElement() const
{
    // Skips nodes that are not elements, such as the declaration linked first.
    return document->FirstChildElement();
}

} // namespace Serialization
} // namespace Orvex
