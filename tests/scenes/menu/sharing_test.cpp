// Sharing, rating and the other addresses the menu opens, as they reach
// the platform's opener and clipboard.

#include "frontend/app_sharing.hpp"
#include "menu_fixture.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/device/url_opener.hpp"

namespace menutest {
namespace {

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=io.pellwick.game";

class Sharing : public FrontEndTest {
  protected:
    const std::vector<std::string>& opened() { return world->Service<pw::UrlOpener>().opened(); }
    AppSharing& sharing() { return *world->FindComponent<AppSharing>(); }
};

TEST_F(Sharing, ShareCopiesTheSubjectAndLinkAndSaysSo) {
    OpenMenu();
    ASSERT_TRUE(Press("OnAndroidTextSharingClick"));
    EXPECT_EQ(world->Service<pw::Clipboard>().GetText(), std::string("Pellwick ") + kStorePage);
    EXPECT_TRUE(Shown("LinkCopied"));
    EXPECT_TRUE(log.contains("share: \"Pellwick\""));
    Run(2.1);
    EXPECT_FALSE(Shown("LinkCopied"));
}

TEST_F(Sharing, RateButtonsOpenTheStorePage) {
    OpenMenu();
    ASSERT_TRUE(Press("RateGame"));
    // The sharing component's own rate button, on the quit panel.
    ASSERT_TRUE(Press("Button_Quit_Game"));
    ASSERT_TRUE(Press("RateUs"));
    ASSERT_TRUE(Press("Button_No_Quit"));
    ASSERT_TRUE(Press("Button_MoreApps"));
    ASSERT_EQ(opened().size(), 3u);
    EXPECT_EQ(opened()[0], kStorePage);
    EXPECT_EQ(opened()[1], kStorePage);
    EXPECT_EQ(opened()[2].rfind("https://play.google.com/store/apps/developer?id=", 0), 0u);
}

TEST_F(Sharing, SettableTextsGoOutEncodedAndCleaned) {
    OpenMenu();
    sharing().subject = "Pell\nwick\x07";
    sharing().body = "https://example.org/a page?q=\"x\"&n='y'";
    sharing().OnAndroidTextSharingClick();
    Frame();
    EXPECT_EQ(world->Service<pw::Clipboard>().GetText(),
              "Pellwick https://example.org/a%20page?q=%22x%22&n=%27y%27");
    menu().OpenUrl("https://example.org/a b\"c");
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], "https://example.org/a%20b%22c");
}

TEST_F(Sharing, OnlyWebMailAndStoreAddressesOpen) {
    OpenMenu();
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "", "https://",
                                "market://details?id=", "; rm -rf ~", "ftp://example.org"}) {
        menu().OpenUrl(refused);
    }
    EXPECT_TRUE(opened().empty());
    menu().OpenUrl("mailto:hello@example.org");
    menu().OpenUrl("HTTP://example.org/");
    menu().OpenUrl("market://details?id=org.other.app");
    ASSERT_EQ(opened().size(), 3u);
    EXPECT_EQ(opened()[2], "https://play.google.com/store/apps/details?id=org.other.app");
}

}  // namespace
}  // namespace menutest
