/*
 * Checks the parser by itself: the shape of its trees, the type and text of their nodes, the texts
 * it refuses and its limits on nesting, depth and length. TreeText writes a tree as nested prefix
 * text, so an expected tree fits in one string, and Parsed adds the parse and a marker for
 * failure. The tests never free a node, and they read a tree only while the CFormulaParse that
 * gave it is alive.
 */
#include "SkinEngine/Formula/CFormulaParse.h"
#include "SkinEngine/Formula/CFormulaTree.h"
#include "SkinEngine/Formula/FormulaToken.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Orvex::SkinEngine::Formula::CFormulaParse;
using Orvex::SkinEngine::Formula::CFormulaTree;
using Orvex::SkinEngine::Formula::FormulaNode;
namespace FormulaToken = Orvex::SkinEngine::Formula::FormulaToken;

// (root child1 child2 ...) with each node's text; a leaf is its text.
std::string TreeText(FormulaNode* node)
{
    // A node may report no text, and building a std::string from a null pointer is undefined,
    // hence the marker.
    const char* text = CFormulaTree::GetText(node);
    std::string result = text != nullptr ? text : "<null>";
    const int count = CFormulaTree::GetChildCount(node);
    // A leaf gets no parentheses, so the call f() prints as f, while a reference to the name f
    // prints as (PARAM f).
    if (count == 0)
        return result;
    result = "(" + result;
    // Recurses once per level of the tree; the parser's own depth limit keeps this bounded. For 1
    // + 2 * 3 the root + prints 1, then descends into (* 2 3).
    for (int i = 0; i < count; ++i)
        result += " " + TreeText(CFormulaTree::GetChild(node, i));
    return result + ")";
}

// The tree of text, or "<error>" when the parse fails.
std::string Parsed(const std::string& text)
{
    CFormulaParse parse(text.c_str());
    // The tree becomes a string before parse goes out of scope, so no node is handed to the
    // caller.
    FormulaNode* tree = parse.Parse();
    return tree != nullptr ? TreeText(tree) : "<error>";
}

std::string Repeated(const std::string& part, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += part;
    return result;
}

// From loosest to tightest the rows show: or, and, equality, ordering, + and -, then * / %, then
// ^, then the unary signs. Operators of one level group from the left, the power included.
// Parentheses leave no node behind, as (1) gives just 1.
TEST(FormulaGrammar, TreesFollowPrecedenceAndAssociativity)
{
    // Word operators and true are recognized only as whole lowercase words, so True, Or, notes and
    // and2 are ordinary names. Strings and dates keep their delimiters and escapes exactly as
    // written, and leading zeros stay in 007; turning them into values is left to whoever reads
    // the tree.
    const struct
    {
        const char* text;
        const char* tree;
    } rows[] = {
        {"1 + 2 * 3", "(+ 1 (* 2 3))"},
        {"1 * 2 + 3", "(+ (* 1 2) 3)"},
        {"1 - 2 - 3", "(- (- 1 2) 3)"},
        {"8 / 4 / 2", "(/ (/ 8 4) 2)"},
        {"2^3^2", "(^ (^ 2 3) 2)"},
        {"2 * 3 ^ 2", "(* 2 (^ 3 2))"},
        {"7 % 2 * 3", "(* (% 7 2) 3)"},
        {"-x^2", "(^ (NEGATE (PARAM x)) 2)"},
        {"-(-2)", "(NEGATE (NEGATE 2))"},
        {"!(!a)", "(! (! (PARAM a)))"},
        {"not a = b", "(= (not (PARAM a)) (PARAM b))"},
        {"!a", "(! (PARAM a))"},
        {"not(a)", "(not (PARAM a))"},
        {"a or b and c", "(or (PARAM a) (and (PARAM b) (PARAM c)))"},
        {"a and b or c", "(or (and (PARAM a) (PARAM b)) (PARAM c))"},
        {"a || b && c", "(|| (PARAM a) (&& (PARAM b) (PARAM c)))"},
        {"a = b and c <> d", "(and (= (PARAM a) (PARAM b)) (<> (PARAM c) (PARAM d)))"},
        {"a < b = c >= d", "(= (< (PARAM a) (PARAM b)) (>= (PARAM c) (PARAM d)))"},
        {"a < b < c", "(< (< (PARAM a) (PARAM b)) (PARAM c))"},
        {"a + b <= c - d", "(<= (+ (PARAM a) (PARAM b)) (- (PARAM c) (PARAM d)))"},
        {"a > b != c", "(!= (> (PARAM a) (PARAM b)) (PARAM c))"},
        {"a == b", "(== (PARAM a) (PARAM b))"},
        {"a=-1", "(= (PARAM a) (NEGATE 1))"},
        {"(1)", "1"},
        {"((1 + 2)) * 3", "(* (+ 1 2) 3)"},
        {"x", "(PARAM x)"},
        {"sin (x)", "(sin (PARAM x))"},
        {"f()", "f"},
        {"max(a, b + 1)", "(max (PARAM a) (+ (PARAM b) 1))"},
        {"f(1, 2, 3)", "(f 1 2 3)"},
        {"f(g(x), -y)", "(f (g (PARAM x)) (NEGATE (PARAM y)))"},
        {"true", "true"},
        {"True", "(PARAM True)"},
        {"TRUE", "(PARAM TRUE)"},
        {"Or", "(PARAM Or)"},
        {"notes", "(PARAM notes)"},
        {"order", "(PARAM order)"},
        {"and2", "(PARAM and2)"},
        {"true.x", "(PARAM true.x)"},
        {"a.b", "(PARAM a.b)"},
        {"$x", "(PARAM $x)"},
        {"_1", "(PARAM _1)"},
        {"gain_2.db", "(PARAM gain_2.db)"},
        {".5", ".5"},
        {"1.5", "1.5"},
        {"007", "007"},
        {"'it\\'s'", "'it\\'s'"},
        {"'\\n\\r\\t\\\\\\u00aF'", "'\\n\\r\\t\\\\\\u00aF'"},
        {"#2010-01-01#", "#2010-01-01#"},
        {"##", "##"},
        {"#a\nb#", "#a\nb#"},
        {"\t1\n+\r2\f", "(+ 1 2)"},
        // Lexical errors alone do not fail: the formula is judged by the tokens that remain.
        {"1 + 2;", "(+ 1 2)"},
        {"1 + 2\xC3\xA9", "(+ 1 2)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.tree, Parsed(row.text)) << "formula: " << row.text;
}

// Alternative spellings share one type: or and || are both kOr, yet each node keeps the text it
// was written with. Code walking a tree should therefore choose by type. PARAM and NEGATE are
// texts the parser supplies itself, as the source holds no such words.
TEST(FormulaGrammar, NodesCarryTheFixedTokenTypesAndTheirSpelling)
{
    const struct
    {
        const char* text;
        int type;
        const char* spelling;
    } rows[] = {
        {"x", FormulaToken::kParam, "PARAM"},
        {"-x", FormulaToken::kNegate, "NEGATE"},
        {"'s'", FormulaToken::kString, "'s'"},
        {"a or b", FormulaToken::kOr, "or"},
        {"a || b", FormulaToken::kOr, "||"},
        {"a and b", FormulaToken::kAnd, "and"},
        {"a && b", FormulaToken::kAnd, "&&"},
        {"a = b", FormulaToken::kEquals, "="},
        {"a == b", FormulaToken::kEquals, "=="},
        {"a != b", FormulaToken::kNotEquals, "!="},
        {"a <> b", FormulaToken::kNotEquals, "<>"},
        {"a < b", FormulaToken::kLowerThan, "<"},
        {"a <= b", FormulaToken::kLowerThanEqual, "<="},
        {"a > b", FormulaToken::kGreaterThan, ">"},
        {"a >= b", FormulaToken::kGreaterThanEqual, ">="},
        {"a + b", FormulaToken::kPlus, "+"},
        {"a - b", FormulaToken::kMinus, "-"},
        {"a * b", FormulaToken::kMult, "*"},
        {"a / b", FormulaToken::kDiv, "/"},
        {"a % b", FormulaToken::kMod, "%"},
        {"a ^ b", FormulaToken::kPow, "^"},
        {"!a", FormulaToken::kNot, "!"},
        {"not a", FormulaToken::kNot, "not"},
        {"12", FormulaToken::kInteger, "12"},
        {"1.25", FormulaToken::kFloat, "1.25"},
        {"#x#", FormulaToken::kDateTime, "#x#"},
        {"false", FormulaToken::kBoolean, "false"},
        {"f(a)", FormulaToken::kIdent, "f"},
    };
    for (const auto& row : rows)
    {
        // Declared inside the loop so that each row has its own parser, alive until the node has
        // been checked.
        CFormulaParse parse(row.text);
        FormulaNode* tree = parse.Parse();
        ASSERT_NE(nullptr, tree) << "formula: " << row.text;
        EXPECT_EQ(row.type, CFormulaTree::GetType(tree)) << "formula: " << row.text;
        EXPECT_STREQ(row.spelling, CFormulaTree::GetText(tree)) << "formula: " << row.text;
    }
    // A reference to a name is a PARAM node over an IDENT leaf.
    CFormulaParse parse("x");
    FormulaNode* name = CFormulaTree::GetChild(parse.Parse(), 0);
    EXPECT_EQ(FormulaToken::kIdent, CFormulaTree::GetType(name));
    EXPECT_EQ(0, CFormulaTree::GetChildCount(name));
    // A child index out of range, too large or negative, gives null instead of reading past the
    // children.
    EXPECT_EQ(nullptr, CFormulaTree::GetChild(name, 0));
    EXPECT_EQ(nullptr, CFormulaTree::GetChild(name, -1));
}

TEST(FormulaGrammar, SyntaxErrorsFailTheParse)
{
    const char* texts[] = {
        "",        "   ",   "1 2",   "x y",     "x(",        "(1",        "1)",   "+1",
        "--1",     "--2",   "!-x",   "-!x",     "not not a", "1a",        "1e3",  "5.",
        "1.2.3",   "'a",    "'\\q'", "'\\u12'", "2 ; 3",     "1 +",       "f(,)", "f(1,)",
        "a === b", "x 'a'", "x 1",   "x not",   "()",        "#unclosed",
    };
    for (const char* text : texts)
    {
        CFormulaParse parse(text);
        EXPECT_EQ(nullptr, parse.Parse()) << "formula: " << text;
    }
    CFormulaParse parse("1 2");
    parse.Parse();
    // A refused text is told from a null one by this count, which stays 0 when there was no text
    // to parse.
    EXPECT_GT(parse.GetSyntaxErrorCount(), 0);
}

TEST(FormulaGrammar, NullTextParsesToNothing)
{
    CFormulaParse parse(nullptr);
    EXPECT_EQ(nullptr, parse.Parse());
    EXPECT_EQ(0, parse.GetSyntaxErrorCount());
}

TEST(FormulaGrammar, NestingIsBoundedWithoutExhaustingTheStack)
{
    // Exactly limit pairs must pass and one more must fail, so an off-by-one change in the check
    // shows in one of the next two lines.
    const int limit = CFormulaParse::MaxParenthesisDepth;
    EXPECT_EQ("1", Parsed(Repeated("(", limit) + "1" + Repeated(")", limit)));
    EXPECT_EQ("<error>", Parsed(Repeated("(", limit + 1) + "1" + Repeated(")", limit + 1)));
    // Without closing parentheses the text is wrong anyway; the point is that it is refused
    // without running out of stack.
    EXPECT_EQ("<error>", Parsed(Repeated("(", 60000)));
    EXPECT_EQ("<error>", Parsed(Repeated("f(", 20000) + "1" + Repeated(")", 20000)));
    // Parentheses that close again still count against the total.
    EXPECT_EQ("<error>", Parsed(Repeated("(1)+", 10000) + "1"));
    // Lexical errors inside parentheses cannot hide their nesting.
    EXPECT_EQ("<error>", Parsed(Repeated("((('x))\n", 5000)));
}

TEST(FormulaGrammar, LongOperatorChainsAreRefusedOnceTheTreeIsTooDeep)
{
    // For example, 1 + 1 + 1 becomes (+ (+ 1 1) 1): three operands, three levels.
    const int limit = CFormulaParse::MaxDepth;
    // n operands make a left-leaning tree of depth n.
    EXPECT_NE("<error>", Parsed("1" + Repeated(" + 1", limit - 1)));
    // One operand more than the line above, hence a depth of limit + 1.
    EXPECT_EQ("<error>", Parsed("1" + Repeated(" + 1", limit)));
    EXPECT_EQ("<error>", Parsed("1" + Repeated("+1", 30000)));
}

// A chain too deep for the tree is refused from a look at its characters, before the
// recognizers run (parsing a 64 KB chain took about a second in this build); the look only
// refuses what the parser's tree would be refused for, whatever the operators' levels, the
// parentheses and the arguments around the chain.
TEST(FormulaGrammar, TooDeepChainsAreRefusedBeforeTheyAreParsed)
{
    const int limit = CFormulaParse::MaxDepth;
    // The list has operators of each binary level, since each level could build its chain
    // separately. The spaces around or are needed: xorx would be a single name.
    for (const char* op : {"^", "+", "*", "-", "/", "%", " or ", "&&", "==", "<>", "<=", ">"})
    {
        SCOPED_TRACE(op);
        // limit - 1 operators join limit operands, so the estimate has to land on the limit
        // itself, neither above nor below it.
        EXPECT_EQ(CFormulaParse::Measure(("x" + Repeated(std::string(op) + "x", limit - 1)).c_str())
                      .leastDepth,
                  limit);
        const std::string chain = "x" + Repeated(std::string(op) + "x", 32000);
        EXPECT_GT(CFormulaParse::Measure(chain.c_str()).leastDepth, limit);
        const double started = OrvexTest::ThreadCpuSeconds();
        EXPECT_EQ("<error>", Parsed(chain));
        // An early and a late refusal both give <error>; only the time spent tells them apart.
        EXPECT_LT(OrvexTest::ThreadCpuSeconds() - started, 0.1);
    }
    // Texts whose chains are split by looser operators, parentheses or arguments: each part is
    // within the bound, and the look does not refuse them.
    const std::string part = "x" + Repeated("+x", 100);
    // 101 operands in one chain. Three of these joined by + and - hold 302 operators, yet the tree
    // is only a little deeper than one chain, so a plain tally of operators would overstate the
    // depth. Signs in front of an operand and plus characters inside a string must not lengthen a
    // chain either.
    const std::string powers = "x" + Repeated("^x", 100);
    for (const std::string& text :
         {part + "<" + part, "(" + part + ")*(" + part + ")", "max(" + part + "," + part + ")",
          powers + "+" + powers + "-" + powers, "-x" + Repeated("*-x", 100),
          "'a+b+c" + Repeated("+", 500) + "'", "not x and " + part})
    {
        // Cut to 40 characters, as the full texts run to hundreds.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_LE(CFormulaParse::Measure(text.c_str()).leastDepth, limit);
        EXPECT_NE("<error>", Parsed(text));
    }
    // The twelve are f ( a , b ) + 'x y' * #1/1/2000# - 1.5: a string or a date counts as one
    // token, whatever spaces or slashes it holds, and blanks count for nothing.
    EXPECT_EQ(CFormulaParse::Measure("f(a, b) + 'x y' * #1/1/2000# - 1.5").tokens, 12);
}

TEST(FormulaGrammar, TextsLongerThanTheLimitAreRefusedUnread)
{
    // One digit and MaxLength - 1 spaces make exactly MaxLength characters. The extra space below
    // changes no token, so length alone causes that refusal.
    const std::string longest = "1" + Repeated(" ", CFormulaParse::MaxLength - 1);
    EXPECT_EQ("1", Parsed(longest));
    EXPECT_EQ("<error>", Parsed(longest + " "));
}

} // namespace
