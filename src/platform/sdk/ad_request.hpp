#pragma once
// The contents of one advert request, as the game builds it and a service
// receives it. The local stand-ins only record it in the log; nothing is
// sent anywhere.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pw {

struct AdRequest {
    enum class Gender { Unknown, Male, Female };
    struct Date {
        int year = 0, month = 0, day = 0;
    };

    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::optional<Gender> gender;
    std::optional<Date> birthday;
    std::optional<bool> childDirected;
    std::vector<std::pair<std::string, std::string>> extras;

    // One line naming every item, in the order added ("empty" for none).
    std::string Describe() const;
};

}  // namespace pw
