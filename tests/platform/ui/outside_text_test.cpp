/*
 * Runs a table of strings through CleanOutsideText and compares the results: control characters
 * and line separators vanish, malformed UTF-8 is replaced, and the length limit counts characters.
 */
#include "platform/ui/outside_text.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::string in;
    std::size_t max;
    std::string out;
};

TEST(OutsideText, DropsControlCharactersAndCapsTheLength) {
    const Case cases[] = {
        {"Ann", 16, "Ann"},
        {"\x1b[2J\r\nAnn\t", 16, "[2JAnn"},
        {"\x01\x02\x7f", 16, ""},
        {"\xc2\x85Zoe\xe2\x80\xa8", 16, "Zoe"},                 // C1 NEL, line separator
        {"J\xc3\xbcrgen M\xc3\xbcller", 8, "J\xc3\xbcrgen M"},  // counted in characters
        {std::string(1 << 20, 'x'), 16, std::string(16, 'x')},
        {"bad\xff", 16, "bad\xef\xbf\xbd"},  // malformed bytes become U+FFFD
    };
    for (const Case& c : cases)
        EXPECT_EQ(pw::CleanOutsideText(c.in, c.max), c.out) << c.in.substr(0, 20);
}

}  // namespace
