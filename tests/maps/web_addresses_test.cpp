// Web page addresses as settings of Kelmar.ini [Web]: a whole address, a path after the server,
// and nothing usable.
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/web_addresses.h"
#include "support/temp_dir.h"

namespace {

class WebAddressesTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = dir.str();
    }
    void TearDown() override { core::resetContext(); }
    testing_support::TempDir dir;
};

TEST_F(WebAddressesTest, WholeAddressPathAfterServerOrNothing) {
    // A whole default needs no server.
    EXPECT_EQ(MduMap::WebServiceAddress("RoutePriceSite", "https://site.test/index.htm"), "https://site.test/index.htm");
    // A path without a server gives nothing.
    EXPECT_EQ(MduMap::WebServiceAddress("PriceMap", "~jirei/QvMap/rosen.php"), "");
    KELMAR::WriteKelmarIni("Web", "Server", "https://maps.test");
    EXPECT_EQ(MduMap::WebServiceAddress("PriceMap", "~jirei/QvMap/rosen.php"), "https://maps.test/~jirei/QvMap/rosen.php");
    EXPECT_EQ(MduMap::WebServiceAddress("PriceMap", "/~jirei/QvMap/rosen.php"), "https://maps.test/~jirei/QvMap/rosen.php");
    // The key wins over the default, whole or as a path.
    KELMAR::WriteKelmarIni("Web", "PriceMap", "http://other.test/map.php");
    EXPECT_EQ(MduMap::WebServiceAddress("PriceMap", "~jirei/QvMap/rosen.php"), "http://other.test/map.php");
    KELMAR::WriteKelmarIni("Web", "PriceMap", "map2.php");
    EXPECT_EQ(MduMap::WebServiceAddress("PriceMap", "~jirei/QvMap/rosen.php"), "https://maps.test/map2.php");
    // A server that is no web address gives nothing.
    KELMAR::WriteKelmarIni("Web", "Server", "maps.test");
    EXPECT_EQ(MduMap::WebServiceAddress("PriceMap", "~jirei/QvMap/rosen.php"), "");
}

}  // namespace
