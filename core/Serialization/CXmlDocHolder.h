#pragma once

class TiXmlDocument;
class TiXmlElement;

namespace Orvex
{
namespace Serialization
{

// Owns one XML document, made as a declaration (version "1.0", encoding "utf-8") followed by an
// empty root element of the given name. Destroying the holder destroys the document.
class CXmlDocHolder
{
public:
    explicit CXmlDocHolder(const char* rootName);
    ~CXmlDocHolder();
    CXmlDocHolder(const CXmlDocHolder&) = delete;
    CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;

    TiXmlDocument& GetDocument() { return *document; }
    const TiXmlDocument& GetDocument() const { return *document; }
    // The document's first child element, or null.
    TiXmlElement* GetRootElement() const;

private:
    TiXmlDocument* document;
};

} // namespace Serialization
} // namespace Orvex
