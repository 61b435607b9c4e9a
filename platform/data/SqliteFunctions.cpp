/*
 * Registers three SQL functions on a connection: now() gives the time ::Now reports as SQL date
 * and time text, add_days(date, n) moves a date text by whole days, and get_identity(table, count)
 * reserves key numbers for a table. Each reads its arguments as SQLite values and sets its result
 * through ResultText or ResultError. get_identity also runs statements on the same connection,
 * reading sqlite_sequence or the table's highest rowid and writing the new last number back.
 */
#include "platform/data/SqliteFunctions.h"

#include "platform/data/SqlDateText.h"
#include "platform/rtl/DateTime.h"

#include <cmath>
#include <sqlite3.h>
#include <string>

namespace {

void ResultText(sqlite3_context* Context, const std::string& Text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, which the caller's string would otherwise take
    // with it when it goes.
    sqlite3_result_text(Context, Text.c_str(), static_cast<int>(Text.size()), SQLITE_TRANSIENT);
}

void ResultError(sqlite3_context* Context, const std::string& Message) {
    sqlite3_result_error(Context, Message.c_str(), static_cast<int>(Message.size()));
}

std::string ValueText(sqlite3_value* Value) {
    // sqlite3_value_bytes is read after sqlite3_value_text, so the length fits the converted text;
    // a NULL value gives empty text.
    const auto* Text = reinterpret_cast<const char*>(sqlite3_value_text(Value));
    return Text ? std::string(Text, sqlite3_value_bytes(Value)) : std::string();
}

void Now(sqlite3_context* Context, int, sqlite3_value**) {
    ResultText(Context, SqlDateTimeText(::Now()));
}

void AddDays(sqlite3_context* Context, int, sqlite3_value** Args) {
    // A NULL argument gives NULL, as SQL's own functions do. Days is truncated toward zero, so 1.7
    // moves one day and -1.7 one day back; date-only text gives date-only text, and text with a
    // time keeps its time.
    if (sqlite3_value_type(Args[0]) == SQLITE_NULL || sqlite3_value_type(Args[1]) == SQLITE_NULL) {
        sqlite3_result_null(Context);
        return;
    }
    const std::string Text = ValueText(Args[0]);
    TDateTime Value;
    if (!TryParseSqlDateTime(Text, Value)) {
        ResultError(Context, "add_days: '" + Text + "' is not a date");
        return;
    }
    const double Days = sqlite3_value_double(Args[1]);
    if (!std::isfinite(Days)) {
        ResultError(Context, "add_days: the day count is not a number");
        return;
    }
    // Whole days on the calendar; the time of day stays as it is.
    const double Moved = Value + std::trunc(Days);
    ResultText(Context, SqlTextHasTime(Text) ? SqlDateTimeText(Moved) : SqlDateText(Moved));
}

void GetIdentity(sqlite3_context* Context, int, sqlite3_value** Args) {
    // Reserves Count numbers and returns the first: with seq at 10 and Count 3 it writes 13 and
    // returns 11, leaving 11 to 13 to the caller. Count 0 returns the next number and writes
    // nothing. Name is the table's own spelling from the schema, found without regard to case, and
    // is what sqlite_sequence and the rowid query use.
    sqlite3* Db = sqlite3_context_db_handle(Context);
    const std::string Table = ValueText(Args[0]);
    const sqlite3_int64 Count = sqlite3_value_int64(Args[1]);
    if (Count < 0) {
        ResultError(Context, "get_identity: the count must not be negative");
        return;
    }

    sqlite3_stmt* Stmt = nullptr;
    // The table must exist; its sequence row appears with its first insert.
    if (sqlite3_prepare_v2(Db,
                           "select name from sqlite_schema where type = 'table' and name = ?1 "
                           "collate nocase",
                           -1, &Stmt, nullptr) != SQLITE_OK) {
        ResultError(Context, sqlite3_errmsg(Db));
        return;
    }
    sqlite3_bind_text(Stmt, 1, Table.c_str(), static_cast<int>(Table.size()), SQLITE_TRANSIENT);
    int Rc = sqlite3_step(Stmt);
    const std::string Name =
        Rc == SQLITE_ROW ? ValueText(sqlite3_column_value(Stmt, 0)) : std::string();
    sqlite3_finalize(Stmt);
    if (Rc != SQLITE_ROW && Rc != SQLITE_DONE) {
        ResultError(Context, std::string("get_identity: ") + sqlite3_errmsg(Db));
        return;
    }
    if (Rc == SQLITE_DONE) {
        ResultError(Context, "get_identity: no table '" + Table + "'");
        return;
    }

    // The last number handed out must be read, not guessed: a number guessed
    // low after a failed read would be handed out a second time.
    sqlite3_int64 Last = 0;
    bool HasRow = false;
    // Returns false only when the query cannot be prepared, as when sqlite_sequence does not
    // exist; the step's code is left in Rc for the caller, and Last stays 0 when no row comes
    // back.
    const auto ReadLast = [&](const std::string& Query, bool Bind) {
        if (sqlite3_prepare_v2(Db, Query.c_str(), -1, &Stmt, nullptr) != SQLITE_OK) return false;
        if (Bind)
            sqlite3_bind_text(Stmt, 1, Name.c_str(), static_cast<int>(Name.size()),
                              SQLITE_TRANSIENT);
        Rc = sqlite3_step(Stmt);
        if (Rc == SQLITE_ROW) Last = sqlite3_column_int64(Stmt, 0);
        sqlite3_finalize(Stmt);
        return true;
    };
    // A database without AUTOINCREMENT tables has no sequence table at all.
    if (ReadLast("select seq from sqlite_sequence where name = ?1", true)) {
        if (Rc != SQLITE_ROW && Rc != SQLITE_DONE) {
            ResultError(Context, std::string("get_identity: ") + sqlite3_errmsg(Db));
            return;
        }
        HasRow = Rc == SQLITE_ROW;
    }
    // Without a sequence (no AUTOINCREMENT, or none at all yet) the highest
    // key in use stands for the last number handed out.
    if (!HasRow) {
        // coalesce turns an empty table into 0, so the first number handed out is 1.
        if (!ReadLast("select coalesce(max(rowid), 0) from \"" + Name + "\"", false) ||
            Rc != SQLITE_ROW) {
            ResultError(Context, std::string("get_identity: ") + sqlite3_errmsg(Db));
            return;
        }
    }

    if (Count > 0) {
        // An existing sequence row is updated, otherwise one is inserted. A failed prepare leaves
        // its own code in Rc, which is never SQLITE_DONE, so it is reported too.
        const char* Sql = HasRow ? "update sqlite_sequence set seq = ?2 where name = ?1"
                                 : "insert into sqlite_sequence (name, seq) values (?1, ?2)";
        Rc = sqlite3_prepare_v2(Db, Sql, -1, &Stmt, nullptr);
        if (Rc == SQLITE_OK) {
            sqlite3_bind_text(Stmt, 1, Name.c_str(), static_cast<int>(Name.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(Stmt, 2, Last + Count);
            Rc = sqlite3_step(Stmt);
            sqlite3_finalize(Stmt);
        }
        if (Rc != SQLITE_DONE) {
            ResultError(Context, std::string("get_identity: ") + sqlite3_errmsg(Db));
            return;
        }
    }
    sqlite3_result_int64(Context, Last + 1);
}

} // namespace

// Stops at the first failing registration and returns its code; functions registered before it
// stay. Only add_days is marked deterministic: now changes with the clock and get_identity writes
// to the database, so SQLite must call them each time.
int RegisterSqlFunctions(sqlite3* Db) {
    struct Function {
        const char* Name;
        int Args;
        int Flags;
        void (*Call)(sqlite3_context*, int, sqlite3_value**);
    };
    const Function Functions[] = {
        {"now", 0, SQLITE_UTF8, Now},
        {"add_days", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, AddDays},
        {"get_identity", 2, SQLITE_UTF8, GetIdentity},
    };
    for (const Function& F : Functions) {
        const int Rc = sqlite3_create_function_v2(Db, F.Name, F.Args, F.Flags, nullptr, F.Call,
                                                  nullptr, nullptr, nullptr);
        if (Rc != SQLITE_OK) return Rc;
    }
    return SQLITE_OK;
}
