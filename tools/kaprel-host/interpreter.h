// Runs a resolved program.
#pragma once

#include <ostream>
#include <vector>

#include "tools/kaprel-host/ast.h"
#include "tools/kaprel-host/members.h"

namespace lang {

class Interpreter {
public:
    Interpreter(const Program &program, Context &context, std::ostream &out);
    // False, with a Run error, where the program stops with a mistake, and
    // with a Stop error where it is stopped from outside.
    bool Run(ProgramError &stopped);
    // Drops every value the program still holds.
    void Clear() { std::vector<Value>().swap(slots_); }

private:
    void Exec(const Block &block);
    void ExecStatement(const Stmt &s);
    void ExecFor(const Stmt &s);
    void ExecWhile(const Stmt &s);
    void ExecDo(const Stmt &s);
    bool Leaving();
    bool Ending(Pos pos);
    bool Stopped() const { return context_.stopped; }
    Value Fail(Pos pos, const std::string &message);
    void Assign(const Expr &target, Value value);
    Value Eval(const Expr &e);
    Value Invoke(const Expr &e);
    Value GetProperty(const Expr &e);
    Value Unary(const Expr &e);
    Value Binary(const Expr &e);
    Value Compare(const Expr &e, const Value &l, const Value &r);
    std::vector<Value> Arguments(const std::vector<ExprPtr> &args);
    bool NeedObject(const Value &object, Pos pos, const std::string &what);

    const Program &program_;
    Context &context_;
    std::ostream &out_;
    std::vector<Value> slots_;
    int exiting_ = 0;  // loops an Exit still has to leave
};

}  // namespace lang
