/*
 * Gives each test its own shop database built from db/schema.sql, in a fresh temporary folder.
 * SetUp saves the old values of BEACONMILL_CONFIG and XDG_DATA_HOME, points them at the folder's
 * config and data subfolders, loads the schema through a bare sqlite3 connection, writes an
 * aliases.ini, and creates the owner component last. TearDown undoes these steps in reverse order.
 * It frees the owner (and the components it owns), restores the environment, then deletes the
 * folder. Exec and CopyWithUnfinishedChange each open their own short-lived connection to DbFile,
 * apart from any TDatabase the test makes.
 */
#include "platform/data/testing/ShopDbTest.h"

#include "platform/classes/Component.h"
#include "platform/data/Database.h"

#include <cstdlib>
#include <fstream>
#include <sqlite3.h>
#include <sstream>

namespace {

// A file that cannot be opened reads as an empty string, which SetUp reports as a missing schema.
std::string ReadFile(const std::filesystem::path& Path) {
    std::ifstream In(Path);
    std::stringstream Content;
    Content << In.rdbuf();
    return Content.str();
}

// Had keeps "unset" apart from "set to empty", so RestoreEnv can tell whether to set the variable
// again or remove it.
void SaveEnv(const char* Name, std::string& Value, bool& Had) {
    const char* Current = std::getenv(Name);
    Had = Current != nullptr;
    Value = Current ? Current : "";
}

// A variable that did not exist before SetUp is removed, not left set to an empty string.
void RestoreEnv(const char* Name, const std::string& Value, bool Had) {
    if (Had)
        setenv(Name, Value.c_str(), 1);
    else
        unsetenv(Name);
}

} // namespace

void ShopDbTest::SetUp() {
    // mkdtemp replaces the six X's in place, which is why the string's own buffer is passed
    // through data(); each run gets a folder of its own.
    std::string Template =
        (std::filesystem::temp_directory_path() / "beaconmill-data-XXXXXX").string();
    // An ASSERT in SetUp returns from SetUp on failure, so none of the later steps run on a
    // missing folder.
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    Folder = Template;
    ConfigFolder = Folder / "config";
    DataFolder = Folder / "data";
    std::filesystem::create_directories(ConfigFolder);
    // The beaconmill subfolder is where an alias without an entry resolves, e.g.
    // DataFolder/beaconmill/Pellworth11.db.
    std::filesystem::create_directories(DataFolder / "beaconmill");
    DbFile = Folder / "shop.db";

    // Both values are saved before setenv overwrites them; in the other order the originals would
    // be lost.
    SaveEnv("BEACONMILL_CONFIG", SavedConfig, HadConfig);
    SaveEnv("XDG_DATA_HOME", SavedData, HadData);
    setenv("BEACONMILL_CONFIG", ConfigFolder.c_str(), 1);
    setenv("XDG_DATA_HOME", DataFolder.c_str(), 1);

    sqlite3* Db = nullptr;
    ASSERT_EQ(sqlite3_open(DbFile.c_str(), &Db), SQLITE_OK);
    const std::string Schema =
        ReadFile(std::filesystem::path(BEACONMILL_SOURCE_DIR) / "db" / "schema.sql");
    ASSERT_FALSE(Schema.empty()) << "db/schema.sql is missing";
    char* Error = nullptr;
    // sqlite3_exec runs the schema's statements in order and stops at the first that fails,
    // leaving its text in Error.
    const int Rc = sqlite3_exec(Db, Schema.c_str(), nullptr, nullptr, &Error);
    // The text is copied before sqlite3_free, and the connection is closed before the assertion,
    // so a failed schema does not leave the file open.
    const std::string Message = Error ? Error : "";
    sqlite3_free(Error);
    sqlite3_close(Db);
    ASSERT_EQ(Rc, SQLITE_OK) << Message;

    // "Shop" for the data-access tests; the program's own alias for the
    // libraries above, which open the database the way the program does.
    WriteAliases("[Shop]\nDriver=SQLITE\nPath=" + DbFile.string() + "\n[Pellworth11]\nDriver=SQLITE\nPath=" +
                 DbFile.string() + "\n");
    Owner = new TComponent(nullptr);
}

void ShopDbTest::TearDown() {
    // The owner goes first, so the components it frees still see the environment and the files
    // they were made with.
    delete Owner;
    RestoreEnv("BEACONMILL_CONFIG", SavedConfig, HadConfig);
    RestoreEnv("XDG_DATA_HOME", SavedData, HadData);
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code Ignored;
    std::filesystem::remove_all(Folder, Ignored);
}

void ShopDbTest::Exec(const std::string& Sql) const {
    sqlite3* Db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing DbFile fails the assertion rather than being made anew
    // as an empty database.
    ASSERT_EQ(sqlite3_open_v2(DbFile.c_str(), &Db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Waits up to 5000 ms for a lock another connection holds, instead of failing at once with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(Db, 5000);
    char* Error = nullptr;
    const int Rc = sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, &Error);
    const std::string Message = Error ? Error : "";
    sqlite3_free(Error);
    sqlite3_close(Db);
    // A failure reports SQLite's message and the statement that caused it.
    ASSERT_EQ(Rc, SQLITE_OK) << Message << "\n" << Sql;
}

void ShopDbTest::WriteAliases(const std::string& Text) const {
    // trunc replaces the whole file, so every call states the complete set of aliases.
    std::ofstream Out(ConfigFolder / "aliases.ini", std::ios::trunc);
    Out << Text;
}

TDatabase* ShopDbTest::NewDatabase(const AnsiString& DatabaseName) {
    // Owned by Owner, so a test may leave it for TearDown or delete it itself earlier.
    auto* Db = new TDatabase(Owner);
    Db->SetAliasName("Shop");
    Db->SetDatabaseName(DatabaseName);
    Db->SetLoginPrompt(false);
    return Db;
}

void ShopDbTest::CopyWithUnfinishedChange(const std::filesystem::path& To) const {
    sqlite3* Db = nullptr;
    // READWRITE without CREATE, for the same reason as in Exec.
    ASSERT_EQ(sqlite3_open_v2(DbFile.c_str(), &Db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // A cache of one page spills the change into the file while the
    // journal keeps the pages it replaced.
    const int Rc = sqlite3_exec(Db,
                                "pragma journal_mode = delete; pragma cache_size = 1; begin;"
                                "create table UNFINISHED (X);"
                                "with recursive N(I) as (select 1 union all select I + 1 from N "
                                "where I < 2000) insert into UNFINISHED select randomblob(500) "
                                "from N;",
                                nullptr, nullptr, nullptr);
    // The rollback journal only exists while a transaction is open in delete mode, so its presence
    // shows the spill happened.
    const std::string Journal = DbFile.string() + "-journal";
    const bool Spilled = Rc == SQLITE_OK && std::filesystem::exists(Journal);
    if (Spilled) {
        // Both files are copied while the transaction is still open, so the copy pair is the state
        // a writer leaves when it stops mid-change.
        std::filesystem::copy_file(DbFile, To, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(Journal, To.string() + "-journal",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The rollback runs before the assertion, so the fixture's own database is put back even when
    // no journal was written.
    sqlite3_exec(Db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(Db);
    ASSERT_TRUE(Spilled) << "no rollback journal was written";
}
