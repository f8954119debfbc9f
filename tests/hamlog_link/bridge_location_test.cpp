/*
 * Checks the order in which LocateBridge picks the helper path. A non-empty override wins without
 * being checked, then the helper beside the program, then the one in the install folder given
 * relative to it. When neither exists, the path beside the program is still returned. Existence is
 * decided only by the supplied predicate.
 */
#include "hamlog/transport/bridge_location.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

namespace {

using pelorin::hamlog::LocateBridge;

// present lists the paths the predicate reports as existing; expected is the path LocateBridge
// must return.
struct Case {
    const char* name;
    const char* overridePath;
    std::set<std::string> present;
    const char* expected;
};

// Test listings show the case's name, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LocateBridgeTest : public ::testing::TestWithParam<Case> {};

TEST_P(LocateBridgeTest, ChoosesInOrder) {
    const Case& c = GetParam();
    const std::string found =
        LocateBridge(c.overridePath, "/usr/bin/pelorin", "../libexec/pelorin",
                     [&](const std::string& path) { return c.present.contains(path); });
    EXPECT_EQ(found, c.expected);
}

// Both are built from the program path /usr/bin/pelorin: its folder plus the helper name, and that
// folder plus ../libexec/pelorin resolved to /usr/libexec/pelorin.
const std::string kBeside = "/usr/bin/pelorin-hamlog-bridge.exe";
const std::string kInstalled = "/usr/libexec/pelorin/pelorin-hamlog-bridge.exe";

INSTANTIATE_TEST_SUITE_P(
    Places, LocateBridgeTest,
    ::testing::Values(
        Case{"EnvironmentWinsOverBoth", "/opt/b.exe", {kBeside, kInstalled}, "/opt/b.exe"},
        Case{"EnvironmentWinsEvenWhenMissing", "/opt/b.exe", {}, "/opt/b.exe"},
        Case{"BesideBeforeInstalled", "", {kBeside, kInstalled}, kBeside.c_str()},
        Case{"InstalledWhenNoneBeside", "", {kInstalled}, kInstalled.c_str()},
        Case{"BesideNamedWhenNoneExists", "", {}, kBeside.c_str()}),
    [](const auto& param) { return std::string(param.param.name); });

// The relative folder resolves against the program's folder, so a tree unpacked under /tmp/root
// gives /tmp/root/usr/libexec/pelorin.
TEST(LocateBridge, RelativeFolderFromAnUnpackedTree) {
    // dpkg-deb -x into a temporary root: the helper is found relative to the
    // program, not at the absolute /usr/libexec.
    const std::string exe = "/tmp/root/usr/bin/pelorin";
    const std::string helper = "/tmp/root/usr/libexec/pelorin/pelorin-hamlog-bridge.exe";
    EXPECT_EQ(LocateBridge("", exe, "../libexec/pelorin",
                           [&](const std::string& path) { return path == helper; }),
              helper);
}

} // namespace
