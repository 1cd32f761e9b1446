/*
 * Joins the request's filled-in items into one log line, group by group in a fixed order, such as
 * "test device A; keyword cars; child-directed false".
 */
#include "platform/sdk/ad_request.hpp"

namespace pw {

std::string AdRequest::Describe() const {
    std::string out;
    auto add = [&out](const std::string& item) {
        if (!out.empty()) out += "; ";
        out += item;
    };
    for (const auto& device : testDevices)
        add("test device " + device);
    for (const auto& keyword : keywords)
        add("keyword " + keyword);
    // Tests whether a value was given, not what it is: Gender::Unknown prints "gender unknown",
    // while an unset gender prints nothing. The child-directed flag works alike, so an explicit
    // false is still shown.
    if (gender)
        add(std::string("gender ") + (*gender == Gender::Male     ? "male"
                                      : *gender == Gender::Female ? "female"
                                                                  : "unknown"));
    if (birthday)
        add("birthday " + std::to_string(birthday->year) + "-" + std::to_string(birthday->month) +
            "-" + std::to_string(birthday->day));
    if (childDirected) add(std::string("child-directed ") + (*childDirected ? "true" : "false"));
    for (const auto& [key, value] : extras)
        add("extra " + key + "=" + value);
    return out.empty() ? "empty" : out;
}

}  // namespace pw
