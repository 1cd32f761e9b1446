// Sharing, rating and the other addresses the menu opens, as they reach
// the platform's opener and clipboard.

#include "frontend/app_sharing.hpp"
#include "menu_fixture.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/device/url_opener.hpp"
#include "platform/ui/ui_system.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace menutest {
namespace {

// What the menu sends out is read back from the world's clipboard and from the opener's list of
// addresses. That list keeps the order of opening, and each test has its own world, so counts
// start at zero. Some calls go through buttons, others straight to the method when the text or
// address has to be chosen by the test.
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
    // The notice is gone once 2.1 s have passed.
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
    // The newline and the bell character are removed without a space in their place, which gives
    // "Pellwick".
    sharing().subject = "Pell\nwick\x07";
    // The space and both kinds of quote become %20, %22 and %27, while ?, = and & stay, so the
    // query keeps its shape.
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
    // The scheme is matched without regard to case.
    menu().OpenUrl("HTTP://example.org/");
    menu().OpenUrl("market://details?id=org.other.app");
    ASSERT_EQ(opened().size(), 3u);
    // A market address is opened as the https store page of the same app id.
    EXPECT_EQ(opened()[2], "https://play.google.com/store/apps/details?id=org.other.app");
}

// An opener that cannot start, or that starts and then reports a failure
// at its next poll (as xdg-open does when it finds no browser).
class BrokenOpener : public pw::UrlOpener {
  public:
    explicit BrokenOpener(bool failsLate) : failsLate_(failsLate) {}
    bool Open(const std::string& url) override {
        if (!failsLate_) return false;
        late_.push_back(url);
        return UrlOpener::Open(url);
    }
    std::vector<std::string> TakeLateFailures() override { return std::exchange(late_, {}); }
    void FailLater(const std::string& url) { late_.push_back(url); }

  private:
    bool failsLate_;
    std::vector<std::string> late_;
};

class FailedOpen : public Sharing {
  protected:
    void OpenMenuWith(bool failsLate) {
        opener = std::make_shared<BrokenOpener>(failsLate);
        NewWorld([this](pw::World& w) { w.SetService<pw::UrlOpener>(opener); });
        OpenMenu();
    }
    std::string NoticeText() const {
        auto notice = world->Find("OpenFailed");
        auto label = notice ? notice->child(0) : pw::Ref<pw::SceneObject>{};
        auto text = label ? label->GetComponent<pw::Text>() : pw::Ref<pw::Text>{};
        return text ? text->text : "<none>";
    }
    // Nothing but its own label is drawn over the notice.
    bool NoticeOnTop() const {
        const pw::UiSystem* ui = world->FindService<pw::UiSystem>();
        if (!ui) return false;
        const std::vector<pw::SceneObject*> order = ui->ElementsInDrawOrder();
        const auto notice = std::find_if(order.begin(), order.end(), [](pw::SceneObject* o) {
            return o->name() == "OpenFailed";
        });
        if (notice == order.end()) return false;
        return std::all_of(std::next(notice), order.end(),
                           [&](pw::SceneObject* o) { return o->parentObject() == *notice; });
    }
    std::shared_ptr<BrokenOpener> opener;
};

// The menu's links, and the quit panel's RATE US: the notice shows over
// whatever is open, long enough to be read.
TEST_F(FailedOpen, RateAndMoreAppsSayWhenTheBrowserCannotBeOpened) {
    struct Case {
        const char* first;  // a panel to open first, or none
        const char* button;
    };
    for (const Case c : {Case{nullptr, "RateGame"}, Case{nullptr, "Button_MoreApps"},
                         Case{"Button_Quit_Game", "RateUs"}}) {
        for (const bool late : {false, true}) {
            SCOPED_TRACE(std::string(c.button) + (late ? ", failing late" : ", failing to start"));
            OpenMenuWith(late);
            ASSERT_FALSE(Shown("OpenFailed"));
            if (c.first) {
                ASSERT_TRUE(Press(c.first));
            }
            ASSERT_TRUE(Press(c.button));
            Frame();
            EXPECT_TRUE(Shown("OpenFailed"));
            EXPECT_EQ(NoticeText(), "could not open the browser");
            EXPECT_TRUE(NoticeOnTop());
            Run(2.5);
            EXPECT_TRUE(Shown("OpenFailed")) << "the notice went before it could be read";
            Run(1.0);
            EXPECT_FALSE(Shown("OpenFailed"));
        }
    }
}

TEST_F(FailedOpen, OneNoticeAtATimeAndNoStaleOnes) {
    OpenMenuWith(true);
    // A failure reported while the menu was not on screen is not shown later.
    opener->FailLater("https://example.org/earlier");
    NewWorld([this](pw::World& w) { w.SetService<pw::UrlOpener>(opener); });
    OpenMenu();
    Frame();
    EXPECT_FALSE(Shown("OpenFailed"));
    // The failure notice takes the place of "Link copied", and its own time.
    ASSERT_TRUE(Press("OnAndroidTextSharingClick"));
    ASSERT_TRUE(Shown("LinkCopied"));
    ASSERT_TRUE(Press("RateGame"));
    Frame();
    EXPECT_TRUE(Shown("OpenFailed"));
    EXPECT_FALSE(Shown("LinkCopied"));
    Run(2.5);
    EXPECT_TRUE(Shown("OpenFailed"));
}

}  // namespace
}  // namespace menutest
