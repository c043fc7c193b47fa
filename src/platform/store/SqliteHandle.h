#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

namespace platform::sqlite {

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Clears a cached statement's bindings and state when a use of it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_;
};

// A statement prepared on db; empty when it could not be (sqlite3_errmsg tells why).
[[nodiscard]] inline Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// The connection's last error, with its code, for log lines.
[[nodiscard]] inline std::string ErrorText(sqlite3* db) {
    return std::string(sqlite3_errmsg(db)) + ", code " +
           std::to_string(sqlite3_extended_errcode(db));
}

}  // namespace platform::sqlite
