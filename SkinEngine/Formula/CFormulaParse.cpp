#include "SkinEngine/Formula/CFormulaParse.h"

#include "SkinEngine/Formula/FormulaToken.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// The generated headers define every token name (EOF, FLOAT, ...) as a macro: they are included
// last, and only here.
#include "FormulaLexer.h"
#include "FormulaParser.h"

namespace Orvex::SkinEngine::Formula
{

// The builders know the token types by FormulaToken; the generated recognizers must agree.
static_assert(PARAM == FormulaToken::kParam && NEGATE == FormulaToken::kNegate);
static_assert(STRING == FormulaToken::kString && OR == FormulaToken::kOr);
static_assert(AND == FormulaToken::kAnd && EQUALS == FormulaToken::kEquals);
static_assert(NOTEQUALS == FormulaToken::kNotEquals && LTH == FormulaToken::kLowerThan);
static_assert(LTEQ == FormulaToken::kLowerThanEqual && GT == FormulaToken::kGreaterThan);
static_assert(GTEQ == FormulaToken::kGreaterThanEqual && PLUS == FormulaToken::kPlus);
static_assert(MINUS == FormulaToken::kMinus && MULT == FormulaToken::kMult);
static_assert(DIV == FormulaToken::kDiv && MOD == FormulaToken::kMod);
static_assert(POW == FormulaToken::kPow && NOT == FormulaToken::kNot);
static_assert(INTEGER == FormulaToken::kInteger && FLOAT == FormulaToken::kFloat);
static_assert(DATETIME == FormulaToken::kDateTime && BOOLEAN == FormulaToken::kBoolean);
static_assert(IDENT == FormulaToken::kIdent && EscapeSequence == FormulaToken::kEscapeSequence);
static_assert(UnicodeEscape == FormulaToken::kUnicodeEscape);
static_assert(HexDigit == FormulaToken::kHexDigit && WS == FormulaToken::kWhitespace);
static_assert(T__31 == FormulaToken::kOpenParenthesis);
static_assert(T__32 == FormulaToken::kCloseParenthesis && T__33 == FormulaToken::kComma);

namespace
{

// The binary levels, loosest first.
enum EBinaryLevel
{
    kOrLevel,
    kAndLevel,
    kEqualityLevel,
    kComparisonLevel,
    kAdditiveLevel,
    kMultiplicativeLevel,
    kPowerLevel,
    kLevels
};

} // namespace

CFormulaParse::CShape CFormulaParse::ShapeOf(pANTLR3_VECTOR all)
{
    CShape shape;
    if (all == nullptr)
        return shape;
    // Operators of each level in the innermost open group (parentheses or one argument).
    struct CGroup
    {
        long long operators[kLevels] = {};
    };
    std::vector<CGroup> groups(1);
    long long longest = 0;
    const auto close = [&longest](const CGroup& group)
    {
        for (long long count : group.operators)
            if (count > 0)
            {
                longest = std::max(longest, count);
                return;
            }
    };
    bool afterOperand = false;
    for (ANTLR3_UINT32 i = 0; i < all->count; ++i)
    {
        pANTLR3_COMMON_TOKEN token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
        if (token == nullptr || token->getChannel(token) != ANTLR3_TOKEN_DEFAULT_CHANNEL)
            continue;
        const int type = static_cast<int>(token->getType(token));
        if (type == FormulaToken::kEndOfText || type == static_cast<int>(ANTLR3_TOKEN_EOF))
            continue;
        ++shape.tokens;
        int level = -1;
        switch (type)
        {
        case FormulaToken::kOr:
            level = kOrLevel;
            break;
        case FormulaToken::kAnd:
            level = kAndLevel;
            break;
        case FormulaToken::kEquals:
        case FormulaToken::kNotEquals:
            level = kEqualityLevel;
            break;
        case FormulaToken::kLowerThan:
        case FormulaToken::kLowerThanEqual:
        case FormulaToken::kGreaterThan:
        case FormulaToken::kGreaterThanEqual:
            level = kComparisonLevel;
            break;
        case FormulaToken::kPlus:
            level = kAdditiveLevel;
            break;
        case FormulaToken::kMinus:
            // A sign where no operand precedes it.
            level = afterOperand ? kAdditiveLevel : -1;
            break;
        case FormulaToken::kMult:
        case FormulaToken::kDiv:
        case FormulaToken::kMod:
            level = kMultiplicativeLevel;
            break;
        case FormulaToken::kPow:
            level = kPowerLevel;
            break;
        case FormulaToken::kOpenParenthesis:
            groups.emplace_back();
            ++shape.parentheses;
            shape.parenthesisDepth =
                std::max(shape.parenthesisDepth,
                         static_cast<int>(std::min<std::size_t>(groups.size() - 1, 1 << 30)));
            break;
        case FormulaToken::kComma:
            close(groups.back());
            groups.back() = CGroup();
            break;
        case FormulaToken::kCloseParenthesis:
            close(groups.back());
            if (groups.size() > 1)
                groups.pop_back();
            break;
        default:
            break;
        }
        if (level >= 0)
            ++groups.back().operators[level];
        afterOperand = type == FormulaToken::kCloseParenthesis || type == FormulaToken::kString ||
                       type == FormulaToken::kInteger || type == FormulaToken::kFloat ||
                       type == FormulaToken::kDateTime || type == FormulaToken::kBoolean ||
                       type == FormulaToken::kIdent;
    }
    for (const CGroup& group : groups)
        close(group);
    shape.leastDepth = static_cast<int>(std::min<long long>(longest + 1, 1 << 30));
    return shape;
}

namespace
{

// Errors are still counted by the recognizers (their reportError calls this); only their display
// is left out.
void DisplayNothing(pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8*) {}

// What the runtime allocates for a text, with room to spare: about 1 MB of pools and 400 bytes a
// character for its tokens, stream and tree, as measured on chains of operators, of operands and
// of parentheses.
const std::size_t kRuntimeBaseBytes = std::size_t(4) << 20;
const std::size_t kRuntimeBytesPerCharacter = 1024;

// The runtime does not check every allocation it makes: one that fails is written through as if
// it had not (a null pointer). Before the runtime is given a text, the room it may take for that
// text is asked of the system and given back at once: a text the memory cannot hold now is
// refused as out of memory, as operator new refuses what it cannot give (the new handler is
// asked first, then std::bad_alloc), before the runtime can fail halfway. The room is only
// mapped, never touched: it costs no memory.
void RequireRoomFor(std::size_t length)
{
    const std::size_t most = (SIZE_MAX - kRuntimeBaseBytes) / kRuntimeBytesPerCharacter;
    const std::size_t bytes = kRuntimeBaseBytes + std::min(length, most) * kRuntimeBytesPerCharacter;
    for (;;)
    {
        void* room =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room != MAP_FAILED)
        {
            munmap(room, bytes);
            return;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

} // namespace

CFormulaParse::CShape CFormulaParse::Measure(const char* text)
{
    CShape shape;
    if (text == nullptr)
        return shape;
    const std::size_t length = std::strlen(text);
    RequireRoomFor(length);
    static const char name[] = "formula";
    pANTLR3_INPUT_STREAM input = antlr3StringStreamNew(
        reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text)), ANTLR3_ENC_8BIT,
        static_cast<ANTLR3_UINT32>(std::min<std::size_t>(length, 0xFFFFFFFFu)),
        reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(name)));
    if (input == nullptr)
        return shape;
    pFormulaLexer lexer = FormulaLexerNew(input);
    pANTLR3_COMMON_TOKEN_STREAM tokens =
        lexer != nullptr ? antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(lexer))
                         : nullptr;
    if (tokens != nullptr)
    {
        // What the parser would be given, its errors counted there, not shown here.
        lexer->pLexer->rec->displayRecognitionError = &DisplayNothing;
        shape = ShapeOf(tokens->getTokens(tokens));
        tokens->free(tokens);
    }
    if (lexer != nullptr)
        lexer->free(lexer);
    input->close(input);
    return shape;
}

CFormulaParse::CFormulaParse(const char* text)
{
    if (text == nullptr)
        return;
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(MaxLength))
        return;
    RequireRoomFor(length);
    static const char name[] = "formula";
    pANTLR3_UINT8 data = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
    input = antlr3StringStreamNew(data, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(length),
                                  reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(name)));
    if (input == nullptr)
        return;
    lexer = FormulaLexerNew(input);
    if (lexer == nullptr)
        return;
    tokens = antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(lexer));
    if (tokens == nullptr)
        return;
    lexer->pLexer->rec->displayRecognitionError = &DisplayNothing;
    // Parsing a long chain costs far more than lexing it, and its tree is refused anyway: the
    // depth is judged on the very tokens the parser would read.
    if (ShapeOf(tokens->getTokens(tokens)).leastDepth > MaxDepth)
        return;
    parser = FormulaParserNew(tokens);
    if (parser == nullptr)
        return;
    parser->pParser->rec->displayRecognitionError = &DisplayNothing;
}

CFormulaParse::~CFormulaParse()
{
    if (parser != nullptr)
        parser->free(parser);
    if (tokens != nullptr)
        tokens->free(tokens);
    if (lexer != nullptr)
        lexer->free(lexer);
    if (input != nullptr)
        input->close(input);
}

FormulaNode* CFormulaParse::Parse()
{
    if (parsed)
        return tree;
    parsed = true;
    if (parser == nullptr || !IsNestingWithinLimit())
        return nullptr;
    FormulaParser_formulaExpression_return result = parser->formulaExpression(parser);
    if (GetSyntaxErrorCount() != 0)
        return nullptr;
    if (!CFormulaTree::IsDepthWithin(result.tree, MaxTreeDepth))
    {
        tooDeep = true;
        return nullptr;
    }
    tree = result.tree;
    return tree;
}

int CFormulaParse::GetSyntaxErrorCount() const
{
    if (parser == nullptr)
        return 0;
    return static_cast<int>(parser->pParser->rec->state->errorCount);
}

// The parser recurses once per open parenthesis it enters, and each one it enters is a "(" token
// of the stream: the depth of the parenthesis tokens bounds its recursion on every text it can
// accept, and their total count bounds it whatever its error recovery skips. Lexing the whole
// text here is what the parser's first look-ahead would do anyway.
bool CFormulaParse::IsNestingWithinLimit()
{
    pANTLR3_VECTOR all = tokens->getTokens(tokens);
    if (all == nullptr)
        return false;
    int depth = 0;
    int opened = 0;
    for (ANTLR3_UINT32 i = 0; i < all->count; ++i)
    {
        pANTLR3_COMMON_TOKEN token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
        if (token == nullptr)
            continue;
        const ANTLR3_UINT32 type = token->getType(token);
        if (type == FormulaToken::kOpenParenthesis)
        {
            if (++depth > MaxParenthesisDepth || ++opened > MaxParentheses)
                return false;
        }
        else if (type == FormulaToken::kCloseParenthesis && depth > 0)
        {
            --depth;
        }
    }
    return true;
}

} // namespace Orvex::SkinEngine::Formula
