#pragma once
// Opening an address with the system (a web page, a mail form, the app
// store). A world service: `world.Service<pw::UrlOpener>()`.
//
// This base class is the null twin of a headless run: it opens nothing,
// logs the request and keeps the addresses it was given. The desktop form
// runs the system opener; a phone form would hand the address to the OS.

#include <string>
#include <string_view>
#include <vector>

namespace pw {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    // Whether the address has one of the schemes any opener accepts
    // (http, https, mailto) and something after the scheme.
    static bool IsOpenable(std::string_view url);

    // Asks the system to open `url`; false when it is refused (a scheme
    // outside IsOpenable) or the system could not be asked.
    virtual bool Open(const std::string& url);

    // Every address accepted so far, oldest first.
    const std::vector<std::string>& opened() const { return opened_; }

    // Addresses that Open accepted but whose opener has since reported
    // that it could not open them (no browser, say), oldest first; each is
    // given once. The null opener never has any.
    virtual std::vector<std::string> TakeLateFailures() { return {}; }

  protected:
    void Remember(const std::string& url) { opened_.push_back(url); }

  private:
    std::vector<std::string> opened_;
};

// The desktop opener: runs `xdg-open URL` as a child process with an
// argument list (never through a shell), without waiting for it. Open is
// false when the opener cannot be run at all (not installed); a child that
// ends with a failure status is a late failure.
class DesktopUrlOpener : public UrlOpener {
  public:
    ~DesktopUrlOpener() override;
    bool Open(const std::string& url) override;
    std::vector<std::string> TakeLateFailures() override;

  private:
    struct Child {
        int pid;
        std::string url;
    };
    // Collects children that have ended, so none is left behind, and keeps
    // the addresses of those that failed.
    void Reap();
    std::vector<Child> children_;
    std::vector<std::string> failures_;
};

}  // namespace pw
