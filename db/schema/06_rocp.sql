-- ROC/P: the local figures that the imports bring and the four ROC/P worksheets that the batch
-- run prepares and the calculation library fills. Worksheet rows carry the LEA-period key, the
-- LEA's name, the ROC/P (ROP, and for the per-district rows the participating district
-- ROP_DISTRICT) and the names; CERT_KEY is stamped over the other columns when a row is saved.

-- ROC/P ADA per member LEA and participating district.
CREATE TABLE ROCPLOCAL (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    ROP LONG NOT NULL,
    ROP_DISTRICT LONG NOT NULL,
    ROPNAME TEXT(100) COLLATE NOCASE,
    ROPDISTNAME TEXT(100) COLLATE NOCASE,
    EstAnnADA DOUBLE,
    OrvWorksADAActual DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP,
                 ROP_DISTRICT)
);

-- Approved OrvWORKS ADA per member LEA and ROC/P.
CREATE TABLE ROCPLOCALADA (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    ROP LONG NOT NULL,
    OrvWORKSADA DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP)
);

-- Small ROC/P figures per small high school (SCHOOL_ID) and participating district.
CREATE TABLE ROCPSCHOOLREVLOCAL (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    ROP LONG NOT NULL,
    ROP_DISTRICT LONG NOT NULL,
    ROPNAME TEXT(100) COLLATE NOCASE,
    ROPDISTNAME TEXT(100) COLLATE NOCASE,
    HIGHSCHOOL TEXT(100) COLLATE NOCASE,
    SDAllocatedROCPADA DOUBLE,
    PriorYearConcurrentlyEnrolledAnnualROCP DOUBLE,
    TotalGrades9to12ADASmallHighSchool DOUBLE,
    ConcurrentlyEnrolledAnnualROCPADASmallHighSchool DOUBLE,
    NumberROCPCertifiedEmployeesSmallHighSchool DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP,
                 ROP_DISTRICT)
);

-- Estimated annual ADA of a small ROC/P per member LEA.
CREATE TABLE ROCPSCHOOLREVLOCALADA (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    ROP LONG NOT NULL,
    EstAnnualROCPADA DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP)
);

-- Worksheet: ROC/P revenue limit, one row per LEA, period and ROC/P.
CREATE TABLE ROCPALL (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    ROP LONG NOT NULL,
    ROPNAME TEXT(100) COLLATE NOCASE,
    PriorYearBaseADA DOUBLE,
    PriorYearGrowthFunding DOUBLE,
    PriorYearExcessGrowthFunding DOUBLE,
    TotalPriorYearGrowthFunding DOUBLE,
    StatewideAverageRevenueLimitGrowth DOUBLE,
    PriorYearFundedGrowthADA DOUBLE,
    PriorYearFundedADA DOUBLE,
    TotalROCPRevenueReceivedOrvWORKSRevenue DOUBLE,
    PriorYearWeightedAverageBaseRevenueLimitPerADA DOUBLE,
    COLAPerADA DOUBLE,
    BaseRevenueLimit1 DOUBLE,
    EstimatedStatewideAverageRevenueLimitGrowthPerADA DOUBLE,
    EstimatedAnnualADA DOUBLE,
    BaseRocpAda DOUBLE,
    ROCPGrowthADA DOUBLE,
    GuaranteedMinimumGrowthADA DOUBLE,
    PriorYearP2Grades9to12ServedByROCP DOUBLE,
    FundedGrowthROCPFactor DOUBLE,
    TotalPriorYearP2Grades9to12ServedByROCP DOUBLE,
    FundedGrowthAllocation DOUBLE,
    FundDiff DOUBLE,
    ActualFundedADA DOUBLE,
    ActualFundedADALessThePriorYearFundedADA DOUBLE,
    TotGrowthADA DOUBLE,
    AllowedGrowthADA DOUBLE,
    ExcessGrowthADA DOUBLE,
    BaseRevenueLimit2 DOUBLE,
    FundedGrowthRevenueLimit DOUBLE,
    ProFactor DOUBLE,
    ProRevLt DOUBLE,
    TotalROCPRevenueLimit1 DOUBLE,
    ApprovedOrvWORKSADA DOUBLE,
    EstiOrvWorks DOUBLE,
    OrvWORKSAllocation DOUBLE,
    RevLtOrvWorkADA DOUBLE,
    EligExcessADA DOUBLE,
    RevLtperExcessADA DOUBLE,
    ExcessGrowthRL DOUBLE,
    ROCPRevLt DOUBLE,
    GreaterOfSmallROCPOrTotalROCPRevenueLimit DOUBLE,
    ExcessLocalIncome DOUBLE,
    EstimatedAmountOfExcessLocalIncomePerADA DOUBLE,
    EntitlementOfExcessLocalIncome DOUBLE,
    ROCPRevenueLimit DOUBLE,
    AmountPerADA DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP)
);

-- Worksheet: small ROC/P revenue limit, one row per LEA, period and small ROC/P.
CREATE TABLE ROCPALLSMALL (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    ROP LONG NOT NULL,
    ROPNAME TEXT(100) COLLATE NOCASE,
    EstAnnADA DOUBLE,
    CYROCPADASS DOUBLE,
    BaseADA DOUBLE,
    FundedROCPADA DOUBLE,
    TotAnnROCPADA DOUBLE,
    CYBaseADA DOUBLE,
    ExcessADA DOUBLE,
    PYFundedADA DOUBLE,
    PYBeforeExcess DOUBLE,
    StateAvgRLADA DOUBLE,
    COLA DOUBLE,
    ROCPRL1 DOUBLE,
    ROCPRL2 DOUBLE,
    PyWeightedBrl DOUBLE,
    RlPerAda DOUBLE,
    RLperBaseADA DOUBLE,
    RLforBaseADA DOUBLE,
    RLperExcessADA DOUBLE,
    RLforExcessADA DOUBLE,
    ROCPRL DOUBLE,
    TotSmallHighSchlAll DOUBLE,
    SmallROCPRL DOUBLE,
    GreaterOfSmallROCPOrTotalROCPRevenueLimit DOUBLE,
    ExcessLocalIncome DOUBLE,
    EstimatedAmountOfExcessLocalIncomePerADA DOUBLE,
    EntitlementOfExcessLocalIncome DOUBLE,
    ROCPRevenueLimit DOUBLE,
    AmountPerADA DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP)
);

-- Worksheet: small school service allocation, one row per LEA, period, small high school
-- (SCHOOL_ID) and ROC/P.
CREATE TABLE ROCPALLSMALLSCHL (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    ROP LONG NOT NULL,
    ROP_DISTRICT LONG NOT NULL,
    ROPNAME TEXT(100) COLLATE NOCASE,
    ROPDISTNAME TEXT(100) COLLATE NOCASE,
    ROPSCHOOL TEXT(100) COLLATE NOCASE,
    ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool DOUBLE,
    ActualEstimatedADAGrades9to12InTheSchool DOUBLE,
    EstimatedAnnualConcurrentlyEnrolledROPADAInTheSchool DOUBLE,
    FullTimeEquivalentCertifiedROPEmployeesAtSchool DOUBLE,
    FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund DOUBLE,
    EmployeeProration DOUBLE,
    SmallSchoolROPServiceAllocation DOUBLE,
    ProratedSmallROPServiceAllocation DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP,
                 ROP_DISTRICT)
);

-- Worksheet: districts participating in a ROC/P, one row per LEA, period, ROC/P and
-- participating district.
CREATE TABLE SCHA (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    ROP LONG NOT NULL,
    ROP_DISTRICT LONG NOT NULL,
    ROPNAME TEXT(100) COLLATE NOCASE,
    ROPDISTNAME TEXT(100) COLLATE NOCASE,
    ADA DOUBLE,
    RevLt DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP,
                 ROP_DISTRICT)
);
