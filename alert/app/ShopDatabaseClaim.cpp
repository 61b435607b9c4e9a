#include "alert/app/ShopDatabaseClaim.h"

#include "platform/data/AliasConfig.h"
#include "platform/data/DBExceptions.h"
#include "platform/data/DatabaseFile.h"
#include "platform/sys/InstanceLock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The tables every shop database has and the program cannot run without.
const std::vector<AnsiString> ShopTables = {"DORNWICK_OPTIONS", "ALERT_SETTING",
                                            "ALERT_TRANSACTION", "ALERT_HISTORY"};

} // namespace

std::unique_ptr<TInstanceLock> ClaimShopDatabase(const AnsiString& AliasName) {
    TAliasTarget Target;
    try {
        Target = ResolveAlias(AliasName);
    } catch (const EDatabaseError& E) {
        DatabaseError("Cannot connect to alias '" + AliasName + "': " + E.Message);
    }
    // The messages name the file itself, not the link or ".." that led to it.
    char Real[PATH_MAX];
    if (!realpath(Target.FileName.c_str(), Real)) {
        if (errno == ENOENT) return nullptr;
        DatabaseError("Database file '" + Target.FileName +
                      "' cannot be reached: " + std::strerror(errno));
    }
    const AnsiString File = Real;
    CheckDatabaseFile(File, ShopTables);
    try {
        return std::make_unique<TInstanceLock>(File);
    } catch (const EInstanceLocked& E) {
        throw Exception("Another instance of the program works on this database: " + E.Message);
    }
}
