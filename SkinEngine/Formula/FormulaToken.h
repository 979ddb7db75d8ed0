#pragma once

namespace Orvex::SkinEngine::Formula
{
namespace FormulaToken
{

// The token types of the formula language, which are also the types of the nodes of a parsed
// formula's tree. The numbers are fixed (the grammar imports them): the builders dispatch on
// them. 0 to 3 are the runtime's own; the end of the text is -1.
enum EType
{
    kEndOfText = -1,
    kParam = 4,  // imaginary: root of a reference to a named value
    kNegate = 5, // imaginary: root of an arithmetic negation
    kString = 6,
    kOr = 7,
    kAnd = 8,
    kEquals = 9,
    kNotEquals = 10,
    kLowerThan = 11,
    kLowerThanEqual = 12,
    kGreaterThan = 13,
    kGreaterThanEqual = 14,
    kPlus = 15,
    kMinus = 16,
    kMult = 17,
    kDiv = 18,
    kMod = 19,
    kPow = 20,
    kNot = 21,
    kInteger = 22,
    kFloat = 23,
    kDateTime = 24,
    kBoolean = 25,
    kIdent = 26,
    kEscapeSequence = 27, // lexer fragment, never a token of its own
    kUnicodeEscape = 28,  // lexer fragment
    kHexDigit = 29,       // lexer fragment
    kWhitespace = 30,     // on the hidden channel
    kOpenParenthesis = 31,
    kCloseParenthesis = 32,
    kComma = 33
};

} // namespace FormulaToken
} // namespace Orvex::SkinEngine::Formula
