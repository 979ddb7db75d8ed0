#pragma once

#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <string>
#include <unordered_map>

XERCES_CPP_NAMESPACE_BEGIN
class SAX2XMLReader;
class XMLPScanToken;
XERCES_CPP_NAMESPACE_END

namespace Orvex
{
namespace SkinEngine
{

class CSkinParserBudget;

// Ends a step-by-step reading. After a fatal error the reader no longer takes the token and
// throws: the error was reported already, and nothing is left to reset.
void ResetProgressiveParse(XERCES_CPP_NAMESPACE::SAX2XMLReader& reader,
                           XERCES_CPP_NAMESPACE::XMLPScanToken& token);

// What one skin file's document type declaration may make the XML reader do. Before the file is
// read, a reading of its prolog alone measures the declaration as the reader reports it; during
// the read the reader's reports are held to those figures, and the entity text its references
// deliver to what the expansion bound assumed. One for each file being read: an include has its
// own, and the including file's figures are untouched by it.
class CSkinParserDocumentType : public XERCES_CPP_NAMESPACE::DefaultHandler
{
public:
    // Thrown from a reader callback to stop the reading where it is; the refusal is reported.
    struct CRefused
    {
    };

    // The skin is refused through budget; resolver answers the readers' entity requests.
    CSkinParserDocumentType(CSkinParserBudget& budget,
                            XERCES_CPP_NAMESPACE::EntityResolver& resolver);

    // Bounds the entity expansions the reader may make in a file of these bytes; false, with
    // the skin refused, when its internal DTD subset is too large or references a parameter
    // entity, or a start tag of it could cost the reader too much.
    bool LimitEntityExpansions(const std::string& text);
    // A reader set up as every skin file is read: its elements and errors go to handler, what
    // it builds from a document type declaration to this. No external DTD, entity or schema is
    // ever loaded, and entity expansion is bounded.
    XERCES_CPP_NAMESPACE::SAX2XMLReader*
    CreateReader(XERCES_CPP_NAMESPACE::DefaultHandler& handler);
    // A fatal error of the read that is the reader's expansion bound: the skin refused, said as
    // the other bounds are (the reader's own words name neither the bound's reason nor the
    // file's budget). False for any other error.
    bool RefuseForExpansions(const char* message);

    // The reader's reports of the declaration.
    void startDTD(const XMLCh* const name, const XMLCh* const publicId,
                  const XMLCh* const systemId) override;
    void elementDecl(const XMLCh* const name, const XMLCh* const model) override;
    void attributeDecl(const XMLCh* const elementName, const XMLCh* const attributeName,
                       const XMLCh* const type, const XMLCh* const mode,
                       const XMLCh* const value) override;
    void internalEntityDecl(const XMLCh* const name, const XMLCh* const value) override;
    void externalEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                            const XMLCh* const systemId) override;
    void startEntity(const XMLCh* const name) override;
    // The prolog's reading reports nothing: the read meets the same errors.
    void fatalError(const XERCES_CPP_NAMESPACE::SAXParseException&) override {}

private:
    // A declaration as the reader reported it.
    struct CFigures
    {
        bool seen = false;
        long long declarations = 0;
        long long entityCharacters = 0;
        long long longestEntity = 0;
        // Characters of each general entity's text, by name.
        std::unordered_map<std::u16string, long long> entities;
        // Attribute declarations (default values included), by element name.
        std::unordered_map<std::u16string, long long> attributes;
        // The markup the entities' texts hold.
        long long entityAttributesInOneTag = 0;
        long long entityNamespaceBindings = 0;
    };

    // Reads the prolog alone, so that the reader reports the declaration before any element is
    // read; false, with the skin refused, past a bound.
    bool MeasureProlog(const std::string& text);
    // Stops the reading at once (from a reader callback), the skin refused.
    [[noreturn]] void Refuse(const char* what, long long bound);

    CSkinParserBudget& budget;
    XERCES_CPP_NAMESPACE::EntityResolver& resolver;
    XERCES_CPP_NAMESPACE::SecurityManager securityManager;
    // What the reading of the prolog measured, and what the read itself reports.
    CFigures measured;
    CFigures read;
    bool measuringProlog = false;
    // The subset's length as the look at the file's bytes found it (-1: it found none).
    long long scannedSubsetCharacters = -1;
    // Characters the read's entity references delivered, and how many they may.
    long long deliveredEntityCharacters = 0;
    long long entityCharacterBound = 0;
};

} // namespace SkinEngine
} // namespace Orvex
