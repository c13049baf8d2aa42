/*
 * Checks the layout of a nested answer whose strings hold brackets, commas, escapes and doubled
 * blanks, and checks that removing the layout gives each compact text back.
 */
#include "tests/support/json_layout.h"

#include <gtest/gtest.h>

namespace pennywhistle::test_support {
namespace {

TEST(JsonLayout, PutsEveryMemberOnItsOwnLineAndLeavesStringsAlone) {
  const std::string compact = R"({"a":[1,{"b":"x,{y}[z]\"q\\"}],"c":{},"d":[],"e":"line\nbreak",)"
                              R"("f":" spaced  text "})";
  const std::string laid_out = R"({
  "a":[
    1,
    {
      "b":"x,{y}[z]\"q\\"
    }
  ],
  "c":{},
  "d":[],
  "e":"line\nbreak",
  "f":" spaced  text "
})";
  EXPECT_EQ(with_layout(compact), laid_out);
  // The trailing line feed that a stored file ends with is removed along with the rest of the
  // layout.
  EXPECT_EQ(without_layout(laid_out + "\n"), compact);
}

TEST(JsonLayout, RemovingItGivesBackTheTextForEveryScalarAnswer) {
  for (const std::string_view compact : {R"("Parse error: No QIF transaction records detected")",
                                         "null", "-0.0", R"("")", R"(["\\",",","]"])"}) {
    EXPECT_EQ(without_layout(with_layout(compact)), compact);
  }
}

}  // namespace
}  // namespace pennywhistle::test_support
