// The formula language of skins: constants, curves f(x) and surfaces f(x, y).
//
// The tree walks of the formula builders dispatch on the token type numbers, so the numbers are
// fixed by FormulaTokens.tokens (imported as the token vocabulary); the three punctuation literals
// take the next free numbers, 31 to 33, in the order '(' ')' ','.
//
// Every binary level loops and is left-associative. The prefix operators apply to a primary
// expression only, so they cannot be repeated (--1 and not not a are syntax errors).
grammar Formula;

options
{
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
    tokenVocab = FormulaTokens;
}

tokens
{
    PARAM;
    NEGATE;
}

formulaExpression
    : logicalExpression EOF!
    ;

logicalExpression
    : andExpression (OR^ andExpression)*
    ;

andExpression
    : equalityExpression (AND^ equalityExpression)*
    ;

equalityExpression
    : comparisonExpression ((EQUALS | NOTEQUALS)^ comparisonExpression)*
    ;

comparisonExpression
    : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
    ;

additiveExpression
    : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
    ;

multiplicativeExpression
    : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
    ;

powerExpression
    : unaryExpression (POW^ unaryExpression)*
    ;

unaryExpression
    : primaryExpression
    | NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    ;

primaryExpression
    : '('! logicalExpression ')'!
    | operand
    ;

operand
    : INTEGER
    | FLOAT
    | DATETIME
    | BOOLEAN
    | STRING
    | functionCall
    | parameter
    ;

// An identifier followed by "(" is a call; its arguments become the children of the name's node.
functionCall
    : IDENT^ '('! (logicalExpression (','! logicalExpression)*)? ')'!
    ;

parameter
    : IDENT -> ^(PARAM IDENT)
    ;

// Escapes are kept as written: the token's text is the literal with its apostrophes.
STRING
    : '\'' (EscapeSequence | ~('\u0000'..'\u001f' | '\'' | '\\'))* '\''
    ;

OR : '||' | 'or' ;
AND : '&&' | 'and' ;
EQUALS : '=' | '==' ;
NOTEQUALS : '!=' | '<>' ;
LTH : '<' ;
LTEQ : '<=' ;
GT : '>' ;
GTEQ : '>=' ;
PLUS : '+' ;
MINUS : '-' ;
MULT : '*' ;
DIV : '/' ;
MOD : '%' ;
POW : '^' ;
NOT : '!' | 'not' ;

// No sign and no exponent: a leading minus is a NEGATE node, and 1e3 is 1 followed by e3.
INTEGER
    : ('0'..'9')+
    ;

FLOAT
    : ('0'..'9')* '.' ('0'..'9')+
    ;

DATETIME
    : '#' (~'#')* '#'
    ;

BOOLEAN
    : 'true'
    | 'false'
    ;

// The keywords above are lower case only; a keyword followed by an identifier character is part
// of a longer identifier (notes, and2, true.x).
IDENT
    : ('a'..'z' | 'A'..'Z' | '_' | '$') ('a'..'z' | 'A'..'Z' | '_' | '$' | '0'..'9' | '.')*
    ;

fragment EscapeSequence
    : '\\' ('n' | 'r' | 't' | '\'' | '\\' | UnicodeEscape)
    ;

fragment UnicodeEscape
    : 'u' HexDigit HexDigit HexDigit HexDigit
    ;

fragment HexDigit
    : '0'..'9' | 'a'..'f' | 'A'..'F'
    ;

// One whitespace character per token; vertical tab is not whitespace.
WS
    : (' ' | '\t' | '\n' | '\f' | '\r') { $channel = HIDDEN; }
    ;
