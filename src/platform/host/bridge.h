#pragma once
// Calls from the game to its host, by Java class, method and signature, as the Android host
// defines them. Each host supplies its own bridge: real Java calls, a desktop stand-in that
// logs or copies the photo, or a recorder for the headless driver and the tests.

#include <memory>
#include <string>
#include <vector>

namespace pv::host {

struct JavaCall {
    std::string className; // "com/quorvelapps/plumvaleTown/plumvaletown"
    std::string method;    // "showMore"
    std::string signature; // "()Lcom/quorvelapps/plumvaleTown/plumvaletown;"
    /// The method's arguments, all strings: none, one or two.
    std::vector<std::string> stringArguments;
    /// When set, the static method returns an object and this void method, "()V", is then
    /// called on it (the banner's "getAd" then "adshow").
    std::string thenCall;
};

class Bridge {
public:
    virtual ~Bridge() = default;
    virtual void callStatic(const JavaCall& call) = 0;
};

/// Installs the host's bridge; without one, calls are only reported.
void setBridge(std::unique_ptr<Bridge> bridge);

/// Reports the call as a host event (the method, with its string arguments as the detail, one
/// to a line)
/// and hands it to the bridge. A call the host cannot answer is skipped.
void callStatic(const JavaCall& call);

} // namespace pv::host
