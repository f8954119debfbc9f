/*
 * Checks ToOlderSerialisation, which rewrites engine-serialised HTML so that attribute values made
 * only of plain characters lose their quotes. Values that need quotes stay quoted, and text,
 * comments, and script and style content stay as they were. Each case pairs the engine's form with
 * the expected older form. The test also feeds the older form back through the rewrite to show
 * that a second pass leaves it as it is.
 */
#include "web/qt/older_serialisation.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace pelorin::browser {
namespace {

// The what field names the case in failure messages and test listings. engine is the rewrite's
// input and older is its expected output.
struct Case {
    const char* what;
    std::string engine; // as the engine serialises it
    std::string older;  // as the markers expect it
};

// Test listings show the case's name, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class OlderSerialisationTest : public ::testing::TestWithParam<Case> {};

TEST_P(OlderSerialisationTest, Rewrites) {
    // GetParam().what is streamed so that a failure names the case, since the generated test names
    // are only indexes.
    EXPECT_EQ(ToOlderSerialisation(GetParam().engine), GetParam().older) << GetParam().what;
    // Applying it to its own result changes nothing more.
    EXPECT_EQ(ToOlderSerialisation(GetParam().older), GetParam().older);
}

// Per the cases, the plain characters are letters, digits and - _ . : and nothing else. A space, a
// slash, a semicolon, non-ASCII text, an entity or an empty value each keep the quotes. Input that
// ends inside a quoted value comes through unchanged. Tests are named by index because the what
// strings contain spaces, which googletest does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, OlderSerialisationTest,
    ::testing::Values(
        Case{"plain token values lose their quotes",
             R"(<input type="text" name="QTHFrom" size="24" maxlength="80">)",
             R"(<input type=text name=QTHFrom size=24 maxlength=80>)"},
        Case{"all plain characters", R"(<a id="a-b_c.d:9Z">x</a>)", R"(<a id=a-b_c.d:9Z>x</a>)"},
        Case{"values needing quotes keep them",
             R"(<p class="a b" title="" data-x="a/b" lang="日本" style="color:red;">)",
             R"(<p class="a b" title="" data-x="a/b" lang="日本" style="color:red;">)"},
        Case{"an escaped quote keeps the value quoted", R"(<input value="&quot;" name="Comments">)",
             R"(<input value="&quot;" name=Comments>)"},
        Case{"a > inside a quoted value does not end the tag",
             R"(<input value="a>b name=" name="QTH">)", R"(<input value="a>b name=" name=QTH>)"},
        Case{"text that looks like an attribute is text", R"(<td>name="QTH" &gt; "x"</td>)",
             R"(<td>name="QTH" &gt; "x"</td>)"},
        Case{"comments are kept", R"(<!-- <input name="QTH"> --><b id="x">)",
             R"(<!-- <input name="QTH"> --><b id=x>)"},
        Case{"script and style content is kept",
             R"(<script type="text/javascript">if (a<b) s='<input name="QTH">';</script>)"
             R"(<style>p[title="x"]{}</style><i class="k">)",
             R"(<script type="text/javascript">if (a<b) s='<input name="QTH">';</script>)"
             R"(<style>p[title="x"]{}</style><i class=k>)"},
        Case{"options of a list", R"(<option value="5" selected="">移動運用</option>)",
             R"(<option value=5 selected="">移動運用</option>)"},
        Case{"a lone < and an end tag", R"(a < b</td><br>)", R"(a < b</td><br>)"},
        Case{"text ending inside a value is kept", R"(<input name="QT)", R"(<input name="QT)"},
        Case{"the ideographic space after an input", "<input name=\"Frequency\">　kHz</td>",
             "<input name=Frequency>　kHz</td>"}),
    [](const ::testing::TestParamInfo<Case>& p) { return "case" + std::to_string(p.index); });

} // namespace
} // namespace pelorin::browser
