#pragma once

#include "SkinEngine/Formula/CFormulaTree.h"

#include <cstddef>
#include <string>

struct ANTLR3_BASE_RECOGNIZER_struct;
struct ANTLR3_INPUT_STREAM_struct;
struct ANTLR3_COMMON_TOKEN_STREAM_struct;
struct ANTLR3_VECTOR_struct;
struct FormulaLexer_Ctx_struct;
struct FormulaParser_Ctx_struct;

namespace Orvex::SkinEngine::Formula
{

// One formula text run through the generated FormulaLexer and FormulaParser: the input stream,
// the lexer, the token stream and the parser are made for the text and released with this object
// (parser, token stream, lexer, input stream, in that order), and with the parser every tree node.
// The text is read in place, without a copy, and must outlive the object. Syntax and lexical
// errors are counted, not shown: the runtime's own display quotes the text and token names of
// the grammar, which tell a skin's author nothing; the caller reports an invalid formula in its
// own words. A text the memory cannot hold what the runtime takes for is refused with
// std::bad_alloc (by Measure and by the constructor) before the runtime sees it. Used on the
// thread that compiles the formula.
class CFormulaParse
{
public:
    // Formula texts come from skins: no chain of one level's binary operators inside one group
    // may make a tree deeper than this (127 operators)...
    static constexpr int MaxDepth = 128;
    // ... and the recursive tree walks are bounded by refusing trees deeper than this, whatever
    // their chains (an operand's own node, groups within groups, signs: each is a level); well
    // under the 256 levels a function read back from a document may nest.
    static constexpr int MaxTreeDepth = 192;
    // ... and the recursive parser by refusing texts that nest parentheses deeper than this
    // (each level takes about ten of its frames, large ones in instrumented builds).
    static constexpr int MaxParenthesisDepth = 64;
    // ... and texts with more "(" than this in all.
    static constexpr int MaxParentheses = 4 * MaxDepth;
    // Longer texts are refused unread.
    static constexpr int MaxLength = 65536;

    // What a text costs to compile and the least depth its tree can have, from the generated
    // lexer's own tokens (the parser is not made): the tokens other than white space, and the
    // longest chain of the loosest binary operators inside one pair of parentheses or one
    // argument (every binary level loops left-associatively, so a chain of n operators is n + 1
    // nodes deep whatever else the text holds).
    // Also how deeply its parentheses nest and how many open, as the parser would judge them.
    struct CShape
    {
        long long tokens = 0;
        int leastDepth = 0;
        int parenthesisDepth = 0;
        long long parentheses = 0;
    };
    static CShape Measure(const char* text);

    // Makes the streams and recognizers over text (none for a null text, one longer than
    // MaxLength, or one whose tree would be deeper than MaxDepth: refused before it is parsed).
    explicit CFormulaParse(const char* text);
    ~CFormulaParse();
    CFormulaParse(const CFormulaParse&) = delete;
    CFormulaParse& operator=(const CFormulaParse&) = delete;

    // Runs the start rule once and answers the formula's tree, owned by this object; null for a
    // null or too long text, for a text nesting parentheses deeper than MaxParenthesisDepth or
    // holding more than MaxParentheses of them (not parsed), for a syntax error and for a tree
    // deeper than MaxTreeDepth (IsTooDeep). Lexical errors alone do not fail: the formula is
    // judged by the tokens that remain. Later calls answer the first call's result.
    FormulaNode* Parse();

    // The syntax errors the parser counted (errors met while recovering from the previous one are
    // not counted again); 0 before Parse.
    int GetSyntaxErrorCount() const;
    // True once Parse found the tree deeper than MaxTreeDepth.
    bool IsTooDeep() const { return tooDeep; }

private:
    bool IsNestingWithinLimit();
    static CShape ShapeOf(ANTLR3_VECTOR_struct* tokens);

    ANTLR3_INPUT_STREAM_struct* input = nullptr;
    FormulaLexer_Ctx_struct* lexer = nullptr;
    ANTLR3_COMMON_TOKEN_STREAM_struct* tokens = nullptr;
    FormulaParser_Ctx_struct* parser = nullptr;
    bool parsed = false;
    bool tooDeep = false;
    FormulaNode* tree = nullptr;
};

} // namespace Orvex::SkinEngine::Formula
