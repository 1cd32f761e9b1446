#pragma once
// A database of its own for each test, in the private PostgreSQL cluster
// that CTest starts for the server's tests (tests/server/cluster.sh, the
// fixture "server_db"), dropped when the test ends. Skips the test only
// when PostgreSQL is not installed at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pwtest {

class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A libpq connection string for this test's database.
    const std::string& address() const { return address_; }
    // Runs SQL in this test's database (to set up what the server would
    // not do itself).
    void Execute(const std::string& sql);
    // Another empty database beside this test's (dropped with it); returns
    // its connection string.
    std::string AnotherDatabase();

  private:
    std::string cluster_;
    std::string name_;
    std::string address_;
    std::vector<std::string> others_;
};

}  // namespace pwtest
