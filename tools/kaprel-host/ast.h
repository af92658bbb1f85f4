// The program as read: expressions and statements. The resolver fills in
// the types and what each name and call stands for before the program runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/kaprel-host/source.h"
#include "tools/kaprel-host/types.h"
#include "tools/kaprel-host/values.h"

namespace lang {

struct Callable;
struct PropertyAccess;

enum class ExprKind {
    // as read
    Literal,  // literal
    Name,     // name
    Member,   // left.name
    Call,     // left(args), left a Name or a Member
    Unary,    // name (the operator) left
    Binary,   // left name right
    New,      // New name(args)
    // as resolved
    Variable,     // slot
    Invoke,       // callable(args), the object first for a member
    GetProperty,  // left.property(args)
    Convert,      // left as type
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    ExprKind kind;
    Pos pos;  // for a Member or a Call of one: where the member's name stands
    Value literal;
    std::string name;
    ExprPtr left, right;
    std::vector<ExprPtr> args;
    bool parenthesized = false;  // a Call written with ( )
    int depth = 1;               // of the tree below, this node included

    Type type;
    int slot = -1;
    const Callable *callable = nullptr;
    const PropertyAccess *property = nullptr;
};

enum class StmtKind { Dim, Assign, Call, If, For, While, Do, Exit, Print };

struct Stmt;
using Block = std::vector<Stmt>;

struct Stmt {
    StmtKind kind;
    Pos pos;
    // Dim names As [New] type [= init]; For name [As type] = init To limit [Step step]
    std::vector<std::string> names;
    std::vector<Pos> namePos;
    std::string typeName;  // empty: a For over a variable Dim'd before
    Pos typePos;
    ExprPtr init, limit, step;
    // Assign target = value; Call value; Print [value]
    ExprPtr target, value;
    // If conds[0] Then blocks[0] ElseIf conds[1] ... [Else blocks.back()];
    // While conds[0] ... Wend
    std::vector<ExprPtr> conds;
    std::vector<Block> blocks;  // For, While, Do: blocks[0] is the body
    // Do [Until before] ... Loop [Until after]
    ExprPtr before, after;
    // Exit: how many loops it leaves, itself the innermost
    int levels = 0;

    Type type;               // Dim and For: the variables' type
    std::vector<int> slots;  // Dim and For: the variables
};

struct Program {
    Block statements;
    int slotCount = 0;
};

}  // namespace lang
