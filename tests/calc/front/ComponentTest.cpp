// The built component, created by its programmatic identifier from a registry in a temporary
// folder, as the program's bridge creates it.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Fixtures.h"
#include "com/ClassFactory.h"
#include "com/Components.h"
#include "com/Registry.h"
#include "support/TestDatabase.h"
#include "vb/Err.h"

namespace fs = std::filesystem;

namespace {

TEST(CalculateComponent, CalculatesAWorksheetOnTheConnectionStringPutIntoIt) {
    const fs::path dir = rwtest::makeTempFolder("rw-calc-front");
    com::Registry::setPath(dir / "components.ini");
    const fs::path library = fs::path(RW_STAGE_DIR) / "OSBCalculate2004P2.so";
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    auto registerServer =
        reinterpret_cast<com::DllRegisterServerFn>(::dlsym(handle, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_EQ(registerServer(), com::hr::kOk);

    rwtest::TestDatabase db;
    calctest::execute(
        db.connectionString(),
        {"INSERT INTO ROCPSCHOOLREVLOCAL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, ROP, ROP_DISTRICT, TotalGrades9to12ADASmallHighSchool, "
         "NumberROCPCertifiedEmployeesSmallHighSchool) VALUES "
         "(2004, 3, 98, 98765, 9802004, 98901, 98765, 120, 0.5)",
         "INSERT INTO ROCPALLSMALLSCHL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, ROP, ROP_DISTRICT) VALUES (2004, 3, 98, 98765, 9802004, 98901, 98765)"});
    auto rs = calctest::openRows(db.connectionString(), "SELECT * FROM ROCPALLSMALLSCHL");

    {
        auto calc = com::createCalculate("OSBCalculate2004P2.clsCalculate");
        ASSERT_NE(calc, nullptr);
        calc->setConnectionString(db.connectionString());
    }
    // A new object on the same thread works on the string put through the first one.
    auto calc = com::createCalculate("OSBCalculate2004P2.clsCalculate");
    const CalcResult result = calc->Calculate("RocpAllSmallSchl", rs, nullptr);
    ASSERT_TRUE(result.isTrue()) << result.error().Description;
    // 0.5 of the 1.0 employees required at 120 ADA: RV(60044 * 0.5, 0) = 30022.
    EXPECT_EQ(calctest::number(*rs, "ProratedSmallROPServiceAllocation"), 30022);

    // An error outside every handler comes back as the raised outcome, not as an exception.
    const CalcResult raised = calc->Calculate("ATT_SD", nullptr, nullptr);
    ASSERT_TRUE(raised.isRaised());
    EXPECT_EQ(raised.error().Number, vb::errnum::ObjectNotSet);

    calc.reset();
    com::Registry::setPath({});
    fs::remove_all(dir);
}

}  // namespace
