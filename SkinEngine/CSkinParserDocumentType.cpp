// The bounds on what a skin file's document type declaration may make the XML reader do.

#include "SkinEngine/CSkinParserDocumentType.h"

#include "SkinEngine/CSkinParserBudget.h"
#include "SkinEngine/InternalSubsetCheck.h"
#include "core/Core/CCharString.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <cstring>

XERCES_CPP_NAMESPACE_USE

namespace Orvex
{
namespace SkinEngine
{

namespace
{

// Entity expansions one skin file may make inside its own DTD before the reader stops (see
// LimitEntityExpansions).
constexpr XMLSize_t EntityExpansionLimit = 4000;
// The characters of entity text one file may produce (see LimitEntityExpansions).
constexpr long long MaxEntityCharactersPerFile = 1024 * 1024;
// Declarations of one internal subset (a skin needs none; a few would be plenty).
constexpr long long MaxDeclarations = 1024;
// Expansions while the prolog alone is read (entity references in attribute defaults): each may
// deliver the subset's whole text, before its figures are known.
constexpr XMLSize_t PrologExpansionLimit =
    static_cast<XMLSize_t>(MaxEntityCharactersPerFile / MaxInternalSubsetCharacters);

bool IsPredefinedEntity(const std::u16string& name)
{
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"apos" || name == u"quot";
}

// Figures of the read that its prolog's reading did not show: a declaration the measurement did
// not see.
bool IsBeyond(long long read, long long measured)
{
    return read > measured;
}

} // namespace

void ResetProgressiveParse(SAX2XMLReader& reader, XMLPScanToken& token)
{
    try
    {
        reader.parseReset(token);
    }
    catch (const XMLException&)
    {
    }
}

CSkinParserDocumentType::CSkinParserDocumentType(CSkinParserBudget& budget,
                                                 EntityResolver& resolver)
    : budget(budget), resolver(resolver)
{
    securityManager.setEntityExpansionLimit(EntityExpansionLimit);
}

SAX2XMLReader* CSkinParserDocumentType::CreateReader(DefaultHandler& handler)
{
    SAX2XMLReader* reader = XMLReaderFactory::createXMLReader();
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    reader->setDeclarationHandler(this);
    reader->setLexicalHandler(this);
    reader->setEntityResolver(&resolver);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadSchema, false);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(XMLUni::fgXercesSecurityManager, &securityManager);
    return reader;
}
bool CSkinParserDocumentType::LimitEntityExpansions(const std::string& text)
{
    // The reader builds a start tag whole before anything sees it: what the text may hold is
    // bounded first.
    CMarkupCounts markup;
    MeasureMarkup(text.data(), text.size(), markup);
    if (markup.attributesInOneTag > MaxAttributesPerTag)
        return budget.Refuse("start tag", "attributes in one start tag", MaxAttributesPerTag);
    if (markup.namespaceBindings > MaxNamespaceBindings)
        return budget.Refuse("start tag", "namespace bindings", MaxNamespaceBindings);

    // The reader counts expansions, not characters: one expansion yields at most the longest
    // entity text, so that length sets how many one file may make, and the text they may
    // produce is counted per parse. The subset is looked at in the bytes first (cheap, and it
    // sees a parameter entity before the reader expands it), then as the reader itself reads it
    // (whatever prolog, version or encoding a look at the bytes could miss).
    long long characters = 0;
    switch (CheckInternalSubset(text.data(), text.size(), characters))
    {
    case EInternalSubset::None:
        // Nothing seen in the bytes proves nothing about what the reader will read.
        characters = -1;
        break;
    case EInternalSubset::Bounded:
        break;
    case EInternalSubset::TooLarge:
        return budget.Refuse("DOCTYPE", "characters in the internal DTD subset",
                             MaxInternalSubsetCharacters);
    case EInternalSubset::ParameterEntityReference:
        return budget.Refuse("DOCTYPE", "parameter entity references", 0);
    }
    scannedSubsetCharacters = characters;
    if (!MeasureProlog(text))
        return false;
    deliveredEntityCharacters = 0;
    entityCharacterBound = 0;
    characters = std::max(characters, measured.longestEntity);
    if (characters <= 0)
        return true;
    const long long perFile = MaxEntityCharactersPerFile / characters;
    // An item's files reserve from the share of all items at a time.
    const long long reserved = budget.IsOwn()
                                   ? budget.GetShared()->Spent(ESkinCost::EntityCharacters)
                                   : budget.GetShared()->ItemsSpent(ESkinCost::EntityCharacters);
    const long long left = (CSkinLoadBudget::MaxEntityCharacters - reserved) / characters;
    // What an item's files deliver is counted as its text.
    CSkinOpeningBudget* const inOpening = budget.IsOwn() ? budget.GetCurrentOpening() : nullptr;
    const long long leftInOpening = inOpening != nullptr
                                        ? (CSkinOpeningBudget::MaxEntityCharacters -
                                           inOpening->Spent(ESkinCost::EntityCharacters)) /
                                              characters
                                        : left;
    const long long allowed = std::min<long long>(
        {static_cast<long long>(EntityExpansionLimit), perFile, left, leftInOpening});
    if (left <= 0)
        return budget.Refuse("DOCTYPE",
                             budget.IsOwn() ? "characters of entity text"
                                            : "characters of entity text in collection items",
                             CSkinLoadBudget::MaxEntityCharacters);
    if (allowed <= 0)
        return budget.Refuse("DOCTYPE", "characters of entity text in one opening",
                             CSkinOpeningBudget::MaxEntityCharacters);
    // Every expansion may bring the bindings its text holds.
    if (markup.namespaceBindings + allowed * measured.entityNamespaceBindings >
        MaxNamespaceBindings)
        return budget.Refuse("DOCTYPE", "namespace bindings", MaxNamespaceBindings);
    budget.AddSpent(ESkinCost::EntityCharacters, allowed * characters);
    entityCharacterBound = allowed * characters;
    securityManager.setEntityExpansionLimit(static_cast<XMLSize_t>(allowed));
    return true;
}

bool CSkinParserDocumentType::MeasureProlog(const std::string& text)
{
    const XMLSize_t keptExpansions = securityManager.getEntityExpansionLimit();
    securityManager.setEntityExpansionLimit(PrologExpansionLimit);
    measuringProlog = true;
    bool within = true;
    SAX2XMLReader* reader = nullptr;
    try
    {
        reader = CreateReader(*this);
        static const char systemId[] = "skin";
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                 systemId, false);
        source.setEncoding(XMLUni::fgUTF8EncodingString);
        // The first step reads the prolog, up to the root element's start; its errors are the
        // read's own, reported by the read.
        XMLPScanToken token;
        reader->parseFirst(source, token);
        ResetProgressiveParse(*reader, token);
    }
    catch (const CRefused&)
    {
        within = false;
    }
    catch (...)
    {
        // The read meets the same fault and reports it.
    }
    delete reader;
    measuringProlog = false;
    securityManager.setEntityExpansionLimit(keptExpansions);
    return within;
}

bool CSkinParserDocumentType::RefuseForExpansions(const char* message)
{
    if (message == nullptr || std::strstr(message, "entity expansions") == nullptr)
        return false;
    Core::CCharString what;
    what.Format("more than %llu entity expansions in one file: %lld characters of entity text a "
                "file over the length of its longest entity, at most %llu",
                static_cast<unsigned long long>(securityManager.getEntityExpansionLimit()),
                MaxEntityCharactersPerFile, static_cast<unsigned long long>(EntityExpansionLimit));
    budget.Refuse("DOCTYPE", what.GetString(), -1);
    return true;
}

void CSkinParserDocumentType::Refuse(const char* what, long long bound)
{
    budget.Refuse("DOCTYPE", what, bound);
    throw CRefused();
}

// ---- The reader's reports

void CSkinParserDocumentType::startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const)
{
    if (measuringProlog)
    {
        measured.seen = true;
        return;
    }
    read.seen = true;
    if (!measured.seen)
        Refuse("unmeasured document type declarations", 0);
}

void CSkinParserDocumentType::elementDecl(const XMLCh* const, const XMLCh* const)
{
    CFigures& type = measuringProlog ? measured : read;
    if (++type.declarations > MaxDeclarations)
        Refuse("declarations in the internal DTD subset", MaxDeclarations);
    if (!measuringProlog && IsBeyond(type.declarations, measured.declarations))
        Refuse("unmeasured document type declarations", 0);
}

void CSkinParserDocumentType::attributeDecl(const XMLCh* const elementName, const XMLCh* const,
                                            const XMLCh* const, const XMLCh* const,
                                            const XMLCh* const)
{
    // Declared attributes with defaults are added to every element of that name.
    elementDecl(nullptr, nullptr);
    CFigures& type = measuringProlog ? measured : read;
    if (++type.attributes[elementName != nullptr ? elementName : u""] > MaxAttributesPerTag)
        Refuse("attribute declarations for one element", MaxAttributesPerTag);
}

void CSkinParserDocumentType::internalEntityDecl(const XMLCh* const name, const XMLCh* const value)
{
    const std::u16string entity(name != nullptr ? name : u"");
    elementDecl(nullptr, nullptr);
    CFigures& type = measuringProlog ? measured : read;
    const long long length =
        value != nullptr ? static_cast<long long>(XMLString::stringLen(value)) : 0;
    // The reader names parameter entities with their '%', and neither reports nor counts their
    // references; nested ones cost millions of expansions in a few hundred bytes. A skin never
    // needs one: one with text is only let through when the look at the bytes read this very
    // subset and found no reference in it (an empty one expands to nothing).
    if (!entity.empty() && entity[0] == u'%' && length > 0 && scannedSubsetCharacters < 0)
        Refuse("parameter entity references", 0);
    type.entityCharacters += length;
    type.longestEntity = std::max(type.longestEntity, length);
    // The first declaration of a name is the one that holds.
    type.entities.emplace(entity, length);
    CMarkupCounts markup;
    if (value != nullptr)
        MeasureMarkup(value, static_cast<std::size_t>(length), markup);
    type.entityAttributesInOneTag =
        std::max(type.entityAttributesInOneTag, markup.attributesInOneTag);
    type.entityNamespaceBindings += markup.namespaceBindings;
    if (type.entityCharacters > MaxInternalSubsetCharacters)
        Refuse("characters in the internal DTD subset", MaxInternalSubsetCharacters);
    // More entity text than the subset the bytes showed: that look read another subset than
    // the reader does, and its verdict on parameter entities does not hold.
    if (scannedSubsetCharacters >= 0 && type.entityCharacters > scannedSubsetCharacters)
        Refuse("unmeasured document type declarations", 0);
    if (type.entityAttributesInOneTag > MaxAttributesPerTag)
        Refuse("attributes in one start tag", MaxAttributesPerTag);
    if (!measuringProlog &&
        (IsBeyond(type.entityCharacters, measured.entityCharacters) ||
         IsBeyond(type.longestEntity, measured.longestEntity) ||
         IsBeyond(type.entityNamespaceBindings, measured.entityNamespaceBindings)))
        Refuse("unmeasured document type declarations", 0);
}

void CSkinParserDocumentType::externalEntityDecl(const XMLCh* const name, const XMLCh* const,
                                                 const XMLCh* const)
{
    // Never loaded: its references deliver nothing.
    elementDecl(nullptr, nullptr);
    CFigures& type = measuringProlog ? measured : read;
    type.entities.emplace(std::u16string(name != nullptr ? name : u""), 0);
}

void CSkinParserDocumentType::startEntity(const XMLCh* const name)
{
    const std::u16string entity(name != nullptr ? name : u"");
    if (measuringProlog || IsPredefinedEntity(entity) || entity == u"[dtd]")
        return;
    const auto found = read.entities.find(entity);
    if (found == read.entities.end())
        Refuse("unmeasured entities", 0);
    // What the references actually deliver, against what the expansion bound assumed.
    deliveredEntityCharacters += found->second;
    if (deliveredEntityCharacters > entityCharacterBound)
        Refuse("characters of entity text", entityCharacterBound);
}

} // namespace SkinEngine
} // namespace Orvex
