/*
 * Turns program text into a tree of statements and expressions by recursive descent, without going
 * back over tokens. Parse has the source split into tokens, and Parser walks them: Peek looks,
 * Next and the Take methods consume, the Expect methods consume or report a mistake. Statement
 * methods read their bodies through ParseBlock and their values through ParseExpression, below
 * which each level of precedence calls the next tighter one. A mistake is recorded, not thrown:
 * the position jumps to the last token, the methods return in the ordinary way, and Run drops the
 * partial tree.
 */
#include "tools/kaprel-host/parser.h"

#include <algorithm>

#include "tools/kaprel-host/lexer.h"

namespace lang {

namespace {

// Words that end a block or cannot start an expression.
const char *const kReserved[] = {"dim",  "as",   "new", "if",    "then", "else", "elseif", "end", "for",
                                 "to",   "step", "next", "while", "wend", "do",   "loop",   "until", "exit",
                                 "print", "and", "or",   "not",  "mod",  "true", "false",  "nil"};

// Statements of the host's language that this one lacks, by the word that
// starts them, and how the host's language names them.
struct Lacking {
    // In lower case, because IsWord compares it with the lowered text of the token.
    const char *word;
    const char *statement;
};
// Unlike the words of kReserved, these remain usable as names inside an expression, since neither
// ExpectName nor ParsePrimary looks here. ParseStatement refuses them as the first word of a
// statement.
const Lacking kLacking[] = {
    {"sub", "Sub"},         {"function", "Function"},   {"select", "Select Case"}, {"case", "Select Case"},
    {"class", "Class"},     {"module", "Module"},       {"interface", "Interface"}, {"try", "Try"},
    {"catch", "Try"},       {"finally", "Try"},         {"exception", "Exception"}, {"raise", "Raise"},
    {"return", "Return"},   {"goto", "Goto"},           {"continue", "Continue"},   {"const", "Const"},
    {"static", "Static"},   {"redim", "ReDim"},         {"call", "Call"},           {"declare", "Declare"},
    {"event", "Event"},     {"property", "Property"},   {"private", "Private"},     {"public", "Public"},
    {"protected", "Protected"}, {"break", "Break"},
};

bool IsReserved(const std::string &name) {
    for (const char *word : kReserved)
        if (Lower(name) == word) return true;
    return false;
}

// Words a token for the "found ..." part of a message. A string's content is left out, as its text
// may hold arbitrary bytes.
std::string Describe(const Token &t) {
    switch (t.kind) {
        case Tok::Newline: return "the end of the line";
        case Tok::End: return "the end of the program";
        case Tok::String: return "a string";
        case Tok::Integer:
        case Tok::Double:
        case Tok::Color: return "the number " + t.text;
        default: return "'" + t.text + "'";
    }
}

// Deeper programs are refused rather than risk the stack: nesting while
// reading (parentheses, Not, -, If, For) and the depth of a finished
// expression (long chains of operators or members).
const int kMaxNesting = 200;
// Needed beside kMaxNesting because 1 + 1 + 1 ... is read by a loop: nesting_ does not grow with
// it, yet each operator makes the tree one level deeper.
const int kMaxDepth = 500;

// Leaves the depth at its default. A node that is given children must pass through Measured
// afterwards, or the depth limit would not see them.
ExprPtr NewExpr(ExprKind kind, Pos pos) {
    ExprPtr e = std::make_unique<Expr>();
    e->kind = kind;
    e->pos = pos;
    return e;
}

// Reads one token list once, through Run. The list must not be empty and must end with Tok::End:
// Peek and Next stop at the last index, and size() - 1 would wrap around for an empty list.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    bool Run(Program &program, ProgramError &error) {
        SkipNewlines();
        program.statements = ParseBlock();
        // ParseBlock also stops at a closing word. At the top level no statement is open to claim
        // it, so a stray Next or Else is reported here.
        if (Peek().kind != Tok::End) Fail(Peek(), Describe(Peek()) + " without a matching statement before it");
        if (failed_) {
            // The caller gets either a whole program or an empty one; error is written only on
            // failure.
            program = Program();
            error = error_;
        }
        return !failed_;
    }

private:
    // Not changed after construction, so a reference from Peek or Next stays valid while reading
    // goes on. ParseFor depends on this: it uses the counter's token after the whole body has been
    // read.
    std::vector<Token> t_;
    size_t k_ = 0;
    // The first mistake is kept and the reading moves to the end of the
    // program, where every rule stops; what is read after it is dropped.
    bool failed_ = false;
    ProgramError error_;
    // One count for statements, expressions, Not and signs together, raised and lowered by Nest.
    int nesting_ = 0;
    // The loops open where the parser is, the innermost last: their kind and,
    // for a For, its counter.
    struct OpenLoop {
        StmtKind kind;
        std::string counter;
    };
    std::vector<OpenLoop> loops_;

    // Keeps the loop on loops_ exactly while its body is read, so that ParseExit counts the loops
    // around it. The pop is reached after a mistake too, since ParseBlock then returns normally.
    Block LoopBody(StmtKind kind, const std::string &counter = {}) {
        loops_.push_back(OpenLoop{kind, counter});
        Block body = ParseBlock();
        loops_.pop_back();
        return body;
    }

    // Counts one level of nesting for as long as the object lives, so that each return path of a
    // method gives it back.
    class Nest {
    public:
        Nest(Parser &p) : p_(p) {
            // Past the limit the method that holds the Nest still runs on, but Fail has moved to
            // the last token, so the recursion finds nothing more to descend into.
            if (++p_.nesting_ > kMaxNesting) p_.Fail(p_.Peek(), "the program nests too deeply here");
        }
        ~Nest() { --p_.nesting_; }

    private:
        Parser &p_;
    };

    // Sets a new node's depth from its children.
    ExprPtr Measured(ExprPtr e) {
        // The children must be attached, and measured themselves, before this is called; the new
        // depth is one more than the deepest of left, right and args.
        int deepest = 0;
        if (e->left) deepest = e->left->depth;
        if (e->right) deepest = std::max(deepest, e->right->depth);
        for (const ExprPtr &a : e->args) deepest = std::max(deepest, a->depth);
        e->depth = deepest + 1;
        if (e->depth > kMaxDepth) Fail(e->pos, "this expression is too long");
        return e;
    }

    // Past the end this gives the last token again, so callers need no bounds check.
    const Token &Peek(size_t ahead = 0) const { return t_[std::min(k_ + ahead, t_.size() - 1)]; }
    const Token &Next() {
        const Token &t = Peek();
        // The last token is returned but not passed, so that reading on after the end, as happens
        // after a mistake, is harmless.
        if (k_ < t_.size() - 1) ++k_;
        return t;
    }
    void Fail(const Token &at, const std::string &message) { Fail(at.pos, message); }
    void Fail(Pos pos, const std::string &message) {
        // Later mistakes are mostly results of the jump to the end, so the first one is the one
        // worth showing.
        if (!failed_) error_ = ProgramError{Stage::Syntax, pos, message};
        failed_ = true;
        k_ = t_.size() - 1;
    }
    // A mistake where a value was wanted, and a value in its place.
    ExprPtr FailedValue(const Token &at, const std::string &message) {
        // Copied, as the position is needed again for the literal that callers use without a null
        // test.
        Pos pos = at.pos;
        Fail(pos, message);
        return NewExpr(ExprKind::Literal, pos);
    }
    // The word must be given in lower case. Word operators such as Mod and And are names to the
    // lexer, so they are tested here and not with IsOp.
    bool IsWord(const Token &t, const char *word) const { return t.kind == Tok::Name && Lower(t.text) == word; }
    bool IsOp(const Token &t, const char *op) const { return t.kind == Tok::Op && t.text == op; }
    // Consumes the token only on a match, so a caller can try one word after another.
    bool TakeWord(const char *word) {
        if (!IsWord(Peek(), word)) return false;
        Next();
        return true;
    }
    bool TakeOp(const char *op) {
        if (!IsOp(Peek(), op)) return false;
        Next();
        return true;
    }
    void ExpectWord(const char *word, const char *display) {
        if (!TakeWord(word)) Fail(Peek(), std::string("expected ") + display + " here, found " + Describe(Peek()));
    }
    void ExpectOp(const char *op) {
        if (!TakeOp(op)) Fail(Peek(), std::string("expected '") + op + "' here, found " + Describe(Peek()));
    }
    // After a mistake this returns the last token. The caller may store its text as a name, which
    // does no harm because Run drops the tree.
    const Token &ExpectName(const char *what) {
        if (Peek().kind != Tok::Name || IsReserved(Peek().text))
            Fail(Peek(), std::string("expected ") + what + " here, found " + Describe(Peek()));
        return Next();
    }
    void SkipNewlines() {
        while (Peek().kind == Tok::Newline) Next();
    }
    // Takes empty lines along with the line end, so the next token starts a statement or ends the
    // program. The last line needs no line end of its own.
    void EndOfStatement() {
        if (Peek().kind != Tok::Newline && Peek().kind != Tok::End)
            Fail(Peek(), "expected the end of the statement, found " + Describe(Peek()));
        SkipNewlines();
    }

    // Statements up to (not including) a line that starts with a word that
    // closes a block, or the end of the program. Which closer it is, the
    // statement that opened the block checks.
    Block ParseBlock() {
        static const char *const kClosers[] = {"elseif", "else", "end", "next", "wend", "loop"};
        Block block;
        for (;;) {
            const Token &t = Peek();
            if (t.kind == Tok::End) return block;
            // The closer is left unread for the statement that opened the block. A For body
            // therefore also ends at a Wend, and ParseFor then finds its Next missing.
            for (const char *word : kClosers)
                if (IsWord(t, word)) return block;
            block.push_back(ParseStatement());
            // After a mistake in the statement the current token is End: this accepts it, and the
            // next turn of the loop returns.
            EndOfStatement();
        }
    }

    // A block left open is reported where it was opened, with what ended it.
    void Unclosed(const Stmt &opener, const char *what, const char *closer) {
        const Token &found = Peek();
        std::string message = std::string("this ") + what + " has no " + closer;
        if (found.kind == Tok::End)
            message += " before the end of the program";
        else
            message += ", found " + Describe(found) + " on line " + std::to_string(found.pos.line) + " first";
        Fail(opener.pos, message);
    }

    Stmt ParseStatement() {
        Nest nest(*this);
        const Token &t = Peek();
        if (IsWord(t, "dim")) return ParseDim();
        if (IsWord(t, "if")) return ParseIf();
        if (IsWord(t, "for")) return ParseFor();
        if (IsWord(t, "while")) return ParseWhile();
        if (IsWord(t, "do")) return ParseDo();
        if (IsWord(t, "exit")) return ParseExit();
        if (IsWord(t, "print")) return ParsePrint();
        // Catches words such as Then and To. A closing word gets here from a one-line If, as in
        // "If c Then Next", which calls this method without ParseBlock.
        if (t.kind == Tok::Name && IsReserved(t.text)) {
            Fail(t, "'" + t.text + "' cannot start a statement");
            return Stmt();
        }
        // Must come before ParseSimple, which would read "Return x" as a call of a method named
        // Return.
        for (const Lacking &l : kLacking) {
            if (IsWord(t, l.word)) {
                Fail(t, NotInPlayground(l.statement));
                return Stmt();
            }
        }
        return ParseSimple();
    }

    Stmt ParseDim() {
        Stmt s;
        s.kind = StmtKind::Dim;
        s.pos = Next().pos;
        do {
            // names and namePos grow together, so one index serves both.
            const Token &name = ExpectName("a variable name");
            s.names.push_back(name.text);
            s.namePos.push_back(name.pos);
        } while (TakeOp(","));
        ExpectWord("as", "As");
        if (IsWord(Peek(), "new")) {
            // ParseNew takes the word New itself, hence the mere look at it above. The class name
            // then serves as the declared type, and the one init belongs to all the names listed.
            s.init = ParseNew();
            s.typeName = s.init->name;
            s.typePos = s.init->pos;
            return s;
        }
        const Token &type = ExpectName("a type");
        s.typeName = type.text;
        s.typePos = type.pos;
        if (TakeOp("=")) s.init = ParseExpression();
        return s;
    }

    // blocks[n] belongs to conds[n], and one block more than there are conditions is the Else. If,
    // ElseIf and Else together give 2 conditions and 3 blocks.
    Stmt ParseIf() {
        Stmt s;
        s.kind = StmtKind::If;
        s.pos = Next().pos;
        s.conds.push_back(ParseExpression());
        ExpectWord("then", "Then");
        // Anything but a line end after Then selects the one-line form, the end of the program
        // included; ParseStatement then reports that a value is wanted.
        if (Peek().kind != Tok::Newline) {
            // If c Then statement [Else statement], all on one line.
            s.blocks.emplace_back();
            s.blocks.back().push_back(ParseStatement());
            // In "If a Then If b Then x Else y" the inner If is read first and takes the Else.
            if (TakeWord("else")) {
                s.blocks.emplace_back();
                s.blocks.back().push_back(ParseStatement());
            }
            return s;
        }
        SkipNewlines();
        s.blocks.push_back(ParseBlock());
        bool hasElse = false;
        for (;;) {
            // After an Else neither word is taken any more, so a second Else leaves the loop and
            // is reported as an If without its End If.
            if (!hasElse && TakeWord("elseif")) {
                s.conds.push_back(ParseExpression());
                ExpectWord("then", "Then");
                EndOfStatement();
                s.blocks.push_back(ParseBlock());
            } else if (!hasElse && TakeWord("else")) {
                EndOfStatement();
                s.blocks.push_back(ParseBlock());
                hasElse = true;
            } else {
                break;
            }
        }
        // End and If are two tokens: a missing End is reported at the opening If, a wrong word
        // after End at that word.
        if (!TakeWord("end")) Unclosed(s, "If", "End If");
        ExpectWord("if", "If (after End)");
        return s;
    }

    Stmt ParseFor() {
        Stmt s;
        s.kind = StmtKind::For;
        s.pos = Next().pos;
        const Token &name = ExpectName("the loop variable");
        s.names.push_back(name.text);
        s.namePos.push_back(name.pos);
        if (TakeWord("as")) {
            const Token &type = ExpectName("a type");
            s.typeName = type.text;
            s.typePos = type.pos;
        }
        ExpectOp("=");
        s.init = ParseExpression();
        ExpectWord("to", "To");
        s.limit = ParseExpression();
        // Without Step the pointer stays null.
        if (TakeWord("step")) s.step = ParseExpression();
        EndOfStatement();
        s.blocks.push_back(LoopBody(StmtKind::For, name.text));
        if (!TakeWord("next")) Unclosed(s, "For", "Next");
        // The name after Next is optional, but it must be the counter's: "Next j" at the end of a
        // For of i is a mistake.
        if (Peek().kind == Tok::Name && !IsReserved(Peek().text)) {
            const Token &again = Next();
            if (!SameName(again.text, name.text))
                Fail(again, "Next " + again.text + " closes the For of " + name.text);
        }
        return s;
    }

    Stmt ParseWhile() {
        Stmt s;
        s.kind = StmtKind::While;
        s.pos = Next().pos;
        s.conds.push_back(ParseExpression());
        EndOfStatement();
        s.blocks.push_back(LoopBody(StmtKind::While));
        if (!TakeWord("wend")) Unclosed(s, "While", "Wend");
        return s;
    }

    // Do [Until c] ... Loop [Until c]: the host's language tests a Do with
    // Until alone, at its top, its bottom or both.
    ExprPtr DoCondition(const Token &word) {
        // word is the Do or Loop already read, used for the place and the wording of the message.
        // A null result means there is no condition here.
        if (IsWord(Peek(), "while")) Fail(word, NotInPlayground(std::string(IsWord(word, "do") ? "Do" : "Loop") + " While"));
        if (!TakeWord("until")) return nullptr;
        return ParseExpression();
    }

    Stmt ParseDo() {
        Stmt s;
        s.kind = StmtKind::Do;
        const Token &word = Next();
        s.pos = word.pos;
        s.before = DoCondition(word);
        EndOfStatement();
        s.blocks.push_back(LoopBody(StmtKind::Do));
        // Only looks at Loop, because the next line reads it and passes the token on to
        // DoCondition.
        if (!IsWord(Peek(), "loop")) Unclosed(s, "Do", "Loop");
        s.after = DoCondition(Next());
        return s;
    }

    // Exit leaves the innermost loop; Exit For, Exit While and Exit Do the
    // innermost of their kind, and Exit For i the For of i.
    Stmt ParseExit() {
        Stmt s;
        s.kind = StmtKind::Exit;
        const Token &exit = Next();
        s.pos = exit.pos;
        if (IsWord(Peek(), "sub") || IsWord(Peek(), "function"))
            Fail(exit, NotInPlayground(IsWord(Peek(), "sub") ? "Exit Sub" : "Exit Function"));
        struct Kind {
            const char *word;
            StmtKind kind;
            const char *name;
        };
        static const Kind kKinds[] = {
            {"for", StmtKind::For, "For"}, {"while", StmtKind::While, "While"}, {"do", StmtKind::Do, "Do"}};
        const Kind *wanted = nullptr;
        // Once a kind is found the test of wanted keeps TakeWord from running again, so a second
        // loop word is not swallowed.
        for (const Kind &k : kKinds)
            if (!wanted && TakeWord(k.word)) wanted = &k;
        std::string counter;
        if (wanted && wanted->kind == StmtKind::For && Peek().kind == Tok::Name && !IsReserved(Peek().text))
            counter = Next().text;
        // Goes from the innermost loop outwards and counts how many to leave. With For i, While
        // and For j open, a plain Exit gives 1, Exit While 2 and Exit For i 3.
        for (size_t k = loops_.size(); k-- > 0;) {
            const OpenLoop &loop = loops_[k];
            if (wanted && (loop.kind != wanted->kind || (!counter.empty() && !SameName(counter, loop.counter))))
                continue;
            s.levels = static_cast<int>(loops_.size() - k);
            return s;
        }
        std::string what = !wanted ? "Exit is not inside a For, a While or a Do"
                           : counter.empty() ? std::string("Exit ") + wanted->name + " is not inside a " + wanted->name
                                             : "Exit For " + counter + " is not inside a For of " + counter;
        Fail(exit, what);
        return s;
    }

    Stmt ParsePrint() {
        Stmt s;
        s.kind = StmtKind::Print;
        s.pos = Next().pos;
        // Else ends a bare Print too, for "If c Then Print Else Print 1"; value then stays null.
        if (Peek().kind != Tok::Newline && Peek().kind != Tok::End && !IsWord(Peek(), "else"))
            s.value = ParseExpression();
        return s;
    }

    // An assignment, or a method called as a statement: with its arguments
    // in ( ) or after the name, separated by commas.
    Stmt ParseSimple() {
        Stmt s;
        s.pos = Peek().pos;
        // Reads a postfix expression and not a full one, which would take the "=" of an assignment
        // for a comparison.
        ExprPtr target = ParsePostfix();
        if (TakeOp("=")) {
            // A Call can be a target because a property with parameters, as in p.Pixel(x, y) = c,
            // looks like one. The token at k_ - 1 is the "=" just taken.
            if (target->kind != ExprKind::Name && target->kind != ExprKind::Member && target->kind != ExprKind::Call)
                Fail(t_[k_ - 1], "only a variable or a property can be assigned to");
            s.kind = StmtKind::Assign;
            s.target = std::move(target);
            s.value = ParseExpression();
            return s;
        }
        s.kind = StmtKind::Call;
        bool endsHere = Peek().kind == Tok::Newline || Peek().kind == Tok::End || IsWord(Peek(), "else");
        // A bare name or member becomes a call here, with no arguments or with those listed after
        // it. Its parenthesized flag is not set, unlike that of a call read by ParsePostfix.
        if (target->kind == ExprKind::Name || target->kind == ExprKind::Member) {
            ExprPtr call = NewExpr(ExprKind::Call, target->pos);
            call->left = std::move(target);
            if (!endsHere) {
                do call->args.push_back(ParseExpression());
                while (TakeOp(","));
            }
            s.value = Measured(std::move(call));
        } else if (target->kind == ExprKind::Call && endsHere) {
            s.value = std::move(target);
        } else {
            // "Foo (1) + 2" ends here, marked at the "+", because ParsePostfix has already taken
            // (1) as the argument list. When nothing follows, as for a lone 5, the last token read
            // is marked.
            Fail(endsHere ? t_[k_ - 1] : Peek(), "expected a method call or an assignment");
        }
        return s;
    }

    // Or < And < Not < comparisons < & < + - < * / \ Mod < unary - < postfix
    ExprPtr ParseExpression() {
        // Parentheses and arguments come back through this method, so each pair of parentheses
        // counts as one level.
        Nest nest(*this);
        return ParseOr();
    }

    ExprPtr Binary(ExprPtr left, const Token &op, ExprPtr right) {
        ExprPtr e = NewExpr(ExprKind::Binary, op.pos);
        // Lowered so that Mod, MOD and mod become one operator name. The node's position is the
        // operator's, not that of its left side.
        e->name = Lower(op.text);
        e->left = std::move(left);
        e->right = std::move(right);
        return Measured(std::move(e));
    }

    ExprPtr ParseOr() {
        ExprPtr left = ParseAnd();
        while (IsWord(Peek(), "or")) {
            const Token &op = Next();
            // The order in which the arguments are evaluated does not matter: op is already read,
            // and ParseAnd does not touch left.
            left = Binary(std::move(left), op, ParseAnd());
        }
        return left;
    }

    ExprPtr ParseAnd() {
        ExprPtr left = ParseNot();
        while (IsWord(Peek(), "and")) {
            const Token &op = Next();
            left = Binary(std::move(left), op, ParseNot());
        }
        return left;
    }

    ExprPtr ParseNot() {
        if (IsWord(Peek(), "not")) {
            Nest nest(*this);
            const Token &op = Next();
            ExprPtr e = NewExpr(ExprKind::Unary, op.pos);
            e->name = "not";
            // The operand is another Not or a whole comparison, so "Not a = b" means Not (a = b).
            e->left = ParseNot();
            return Measured(std::move(e));
        }
        return ParseComparison();
    }

    ExprPtr ParseComparison() {
        ExprPtr left = ParseConcat();
        static const char *const kOps[] = {"=", "<>", "<", ">", "<=", ">="};
        for (;;) {
            bool found = false;
            for (const char *op : kOps) found = found || IsOp(Peek(), op);
            if (!found) return left;
            const Token &op = Next();
            // Comparisons chain to the left: a = b = c compares the result of a = b with c.
            left = Binary(std::move(left), op, ParseConcat());
        }
    }

    ExprPtr ParseConcat() {
        ExprPtr left = ParseAdditive();
        // Looser than + and -, so "n" & 1 + 2 adds first and then joins.
        while (IsOp(Peek(), "&")) {
            const Token &op = Next();
            left = Binary(std::move(left), op, ParseAdditive());
        }
        return left;
    }

    ExprPtr ParseAdditive() {
        ExprPtr left = ParseMultiplicative();
        // The loop groups from the left: 10 - 4 - 3 is (10 - 4) - 3, which is 3. Recursion on the
        // right side would give 9.
        while (IsOp(Peek(), "+") || IsOp(Peek(), "-")) {
            const Token &op = Next();
            left = Binary(std::move(left), op, ParseMultiplicative());
        }
        return left;
    }

    ExprPtr ParseMultiplicative() {
        ExprPtr left = ParseUnary();
        while (IsOp(Peek(), "*") || IsOp(Peek(), "/") || IsOp(Peek(), "\\") || IsWord(Peek(), "mod")) {
            const Token &op = Next();
            left = Binary(std::move(left), op, ParseUnary());
        }
        return left;
    }

    ExprPtr ParseUnary() {
        if (IsOp(Peek(), "-") || IsOp(Peek(), "+")) {
            Nest nest(*this);
            const Token &op = Next();
            // -2147483648 is an Integer, as in the host's language, though
            // 2147483648 alone is too large for one.
            if (op.text == "-" && Peek().kind == Tok::Integer && Peek().pastMaximum) {
                const Token &literal = Next();
                // The token's integer is used as it is, without negation, so the lexer must have
                // stored the negative value in it. The literal has to follow the minus directly:
                // -(2147483648) is refused by ParsePrimary.
                return Literal(op, Value::Integer(literal.integer));
            }
            ExprPtr operand = ParseUnary();
            // A plus leaves no node, so later stages cannot tell +x from x.
            if (op.text == "+") return operand;
            ExprPtr e = NewExpr(ExprKind::Unary, op.pos);
            e->name = "-";
            e->left = std::move(operand);
            return Measured(std::move(e));
        }
        return ParsePostfix();
    }

    std::vector<ExprPtr> ParseArguments() {
        std::vector<ExprPtr> args;
        ExpectOp("(");
        // Handles "()" apart, since the loop below wants at least one value; for the same reason
        // "f(1,)" is a mistake at the closing parenthesis.
        if (TakeOp(")")) return args;
        do args.push_back(ParseExpression());
        while (TakeOp(","));
        ExpectOp(")");
        return args;
    }

    ExprPtr ParseNew() {
        const Token &word = Next();
        const Token &cls = ExpectName("a class name after New");
        // Placed at the class name, which ParseDim reuses as the position of the type.
        ExprPtr e = NewExpr(ExprKind::New, cls.pos);
        (void)word;
        e->name = cls.text;
        // The parentheses are optional: New C and New C() give the same node, with no arguments.
        if (IsOp(Peek(), "(")) e->args = ParseArguments();
        return Measured(std::move(e));
    }

    ExprPtr ParsePostfix() {
        // Grows the tree outwards from left to right: a.b(1).c is the member c of the call of a.b.
        ExprPtr e = ParsePrimary();
        for (;;) {
            if (IsOp(Peek(), ".")) {
                Next();
                const Token &name = Peek();
                // Any name is accepted after the dot, reserved words too, which is why ExpectName
                // is not used.
                if (name.kind != Tok::Name) {
                    Fail(name, "expected a member name after '.', found " + Describe(name));
                    return e;
                }
                Next();
                ExprPtr m = NewExpr(ExprKind::Member, name.pos);
                m->name = name.text;
                m->left = std::move(e);
                e = Measured(std::move(m));
            } else if (IsOp(Peek(), "(") && (e->kind == ExprKind::Name || e->kind == ExprKind::Member)) {
                // The call takes the position of the name before it. That name is moved into the
                // node once its arguments are read.
                ExprPtr call = NewExpr(ExprKind::Call, e->pos);
                call->args = ParseArguments();
                call->parenthesized = true;
                call->left = std::move(e);
                e = Measured(std::move(call));
            } else {
                return e;
            }
        }
    }

    ExprPtr Literal(const Token &t, Value v) {
        ExprPtr e = NewExpr(ExprKind::Literal, t.pos);
        e->literal = std::move(v);
        return e;
    }

    ExprPtr ParsePrimary() {
        const Token &t = Peek();
        switch (t.kind) {
            case Tok::Integer:
                if (t.pastMaximum) return FailedValue(t, "the integer " + t.text + " is too large for an Integer");
                Next();
                return Literal(t, Value::Integer(t.integer));
            case Tok::Double: Next(); return Literal(t, Value::Double(t.number));
            case Tok::String: Next(); return Literal(t, Value::String(t.text));
            case Tok::Color: Next(); return Literal(t, Value::Color(t.color));
            case Tok::Name: break;
            case Tok::Op:
                if (t.text == "(") {
                    Next();
                    // Parentheses leave no node; they act by having the inner expression read as
                    // one operand, as in (1 + 2) * 3.
                    ExprPtr inner = ParseExpression();
                    ExpectOp(")");
                    return inner;
                }
                return FailedValue(t, "expected a value here, found " + Describe(t));
            default: return FailedValue(t, "expected a value here, found " + Describe(t));
        }
        // True, False, Nil and New are reserved words themselves, so they must be tried before the
        // IsReserved test further down.
        if (IsWord(t, "true") || IsWord(t, "false")) {
            Next();
            return Literal(t, Value::Boolean(IsWord(t, "true")));
        }
        if (IsWord(t, "nil")) {
            Next();
            return Literal(t, Value::Nil());
        }
        if (IsWord(t, "new")) return ParseNew();
        if (IsReserved(t.text)) return FailedValue(t, "expected a value here, found " + Describe(t));
        Next();
        ExprPtr e = NewExpr(ExprKind::Name, t.pos);
        e->name = t.text;
        return e;
    }
};

}  // namespace

// When the lexer fails, program is left as it was; when the parser fails, Run has emptied it. In
// both cases error holds the mistake.
bool Parse(const std::string &source, Program &program, ProgramError &error) {
    std::vector<Token> tokens;
    if (!Lex(source, tokens, error)) return false;
    return Parser(std::move(tokens)).Run(program, error);
}

}  // namespace lang
