// The names an entry point is looked up by.
#include "servicelib/ExportNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servicelib {
namespace {

using Names = std::vector<std::string>;

TEST(ExportNames, PlainNameFirstThenBothDecorationsOfItsArgumentBytesThenTheUnderscoredName) {
    EXPECT_EQ(ExportNameCandidates("WComOpen", 8),
              (Names{"WComOpen", "_WComOpen@8", "WComOpen@8", "_WComOpen"}));
    EXPECT_EQ(ExportNameCandidates("WComGetLastError", 0),
              (Names{"WComGetLastError", "_WComGetLastError@0", "WComGetLastError@0",
                     "_WComGetLastError"}));
}

TEST(ExportNames, UnknownParametersTryEveryArgumentCountUpToSixteenBeforeTheUnderscoredName) {
    const Names names = ExportNameCandidates("WMobileOff", std::nullopt);
    ASSERT_EQ(names.size(), 1u + 2u * 17u + 1u);
    EXPECT_EQ(names.front(), "WMobileOff");
    for (std::size_t arguments = 0; arguments <= 16; ++arguments) {
        const std::string bytes = std::to_string(4 * arguments);
        EXPECT_EQ(names[1 + 2 * arguments], std::string("_WMobileOff@").append(bytes));
        EXPECT_EQ(names[2 + 2 * arguments], std::string("WMobileOff@").append(bytes));
    }
    EXPECT_EQ(names.back(), "_WMobileOff");
}

}  // namespace
}  // namespace servicelib
