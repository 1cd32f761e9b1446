/*
 * Gives one test databases of its own in a PostgreSQL cluster that is started elsewhere, and drops
 * them afterwards. SetUp finds the cluster by its socket, skips or fails the test when there is
 * none, and then fills in the connection strings that the other methods build on. Those methods
 * open a short connection for each call, so they work only after a SetUp that got through.
 */
#include "server/support/test_database.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>

namespace pwtest {

namespace {

bool PostgresInstalled() {
    std::error_code error;
    // The error_code overload turns a folder that cannot be read into "not there" instead of an
    // exception.
    if (std::filesystem::exists("/usr/lib/postgresql", error))
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
            if (std::filesystem::exists(entry.path() / "bin" / "initdb")) return true;
    return std::system("command -v initdb >/dev/null 2>&1") == 0;
}

// The cluster's folder, as tests/server/cluster.sh names it.
std::string ClusterFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const char* key = std::getenv("PELLWICK_TEST_CLUSTER");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/pellwick-pg-" + (key ? key : "");
}

std::atomic<int> counter = 0;

}  // namespace

void DatabaseTest::SetUp() {
    const std::string folder = ClusterFolder();
    const std::string socket = folder + "/socket";
    struct stat info {};
    // The stat does two jobs: it shows that the server's socket exists, and its owner becomes the
    // user to connect as.
    if (!std::getenv("PELLWICK_TEST_CLUSTER") ||
        stat((socket + "/.s.PGSQL.5432").c_str(), &info) != 0) {
        if (!PostgresInstalled())
            GTEST_SKIP() << "PostgreSQL is not installed (scripts/setup.sh installs it)";
        FAIL() << "the tests' PostgreSQL cluster is not running in " << folder
               << "; run these tests through ctest, whose fixture server_db starts it";
    }
    // The cluster's owner is its database superuser.
    const passwd* owner = getpwuid(info.st_uid);
    ASSERT_NE(owner, nullptr);
    cluster_ = "host=" + socket + " user=" + owner->pw_name;
    // The process id keeps test programs running side by side apart, the counter the tests within
    // one: process 77 makes pw_test_77_0, then pw_test_77_1.
    name_ = "pw_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    pqxx::connection admin(cluster_ + " dbname=postgres");
    // PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside a transaction block, hence
    // nontransaction.
    pqxx::nontransaction work(admin);
    work.exec("CREATE DATABASE " + name_);
    address_ = cluster_ + " dbname=" + name_;
}

void DatabaseTest::TearDown() {
    // GoogleTest calls TearDown after a skipped or failed SetUp too; the name is then still empty
    // and there is nothing to drop.
    if (name_.empty()) return;
    pqxx::connection admin(cluster_ + " dbname=postgres");
    pqxx::nontransaction work(admin);
    // FORCE ends sessions that are still open: a derived fixture's stores are members, destroyed
    // only after TearDown.
    for (const std::string& other : others_)
        work.exec("DROP DATABASE IF EXISTS " + other + " WITH (FORCE)");
    work.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

std::string DatabaseTest::AnotherDatabase() {
    const std::string name = name_ + "_" + std::to_string(others_.size() + 1);
    pqxx::connection admin(cluster_ + " dbname=postgres");
    pqxx::nontransaction work(admin);
    work.exec("CREATE DATABASE " + name);
    others_.push_back(name);
    return cluster_ + " dbname=" + name;
}

void DatabaseTest::Execute(const std::string& sql) {
    pqxx::connection connection(address_);
    pqxx::nontransaction work(connection);
    work.exec(sql);
}

}  // namespace pwtest
