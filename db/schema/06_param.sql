-- State parameters and preloaded figures, read by the worksheet calculations of the calculation
-- library. Neither table is written by the program. Each worksheet family appends the columns
-- its calculations read here; column order is only ever appended to.

-- One row per fiscal year. A missing row makes the worksheets that read it fail.
CREATE TABLE Param (
    FISCAL_YEAR LONG NOT NULL PRIMARY KEY,
    -- ROC/P revenue limit
    StatewideAverageRevenueLimitGrowth DOUBLE,
    ROCPRevLtFactor DOUBLE,
    EstStateRocp DOUBLE,
    GMinGrthADARocp DOUBLE,
    FundedGrowthROCPFactor DOUBLE,
    ProFactor DOUBLE,
    -- district revenue limit
    RevLtCalcCOLA DOUBLE,
    RevCalcDeficitFactor1 DOUBLE,
    RevCalcDeficitFactor2 DOUBLE,
    UnifInflation DOUBLE,
    ElemInflation DOUBLE,
    HighInflation DOUBLE,
    DistRevLtDeficitFactor1 DOUBLE,
    DistRevLtDeficitFactor2 DOUBLE,
    FoundFactor DOUBLE,
    CumCOLA DOUBLE,
    PriorYearAddOn DOUBLE,
    minus100FactorRevLtAdj DOUBLE,
    -- basic aid
    BasicAidFactor DOUBLE,
    StAidBfAdjFactor DOUBLE,
    CourtOrderDefictFactor1 DOUBLE,
    CourtOrderDefictFactor2 DOUBLE,
    -- class size penalties
    StWideAvgG48Penalty DOUBLE,
    ADAFactorG48Penalty DOUBLE,
    -- community day school
    FundingRate1 DOUBLE,
    FundingRate2 DOUBLE,
    UnifCap DOUBLE,
    HighCap DOUBLE,
    ElemCap DOUBLE,
    PercentIncrease DOUBLE,
    DayOpFactor DOUBLE,
    AppWaiverFactor DOUBLE,
    AeSdDeficitFactor1 DOUBLE,
    AeSdDeficitFactor2 DOUBLE,
    IncentiveRate DOUBLE,
    CdsStateProrationFactor DOUBLE,
    -- supplemental instruction
    SuppInsFactor1 DOUBLE,
    SuppInsFactor1a DOUBLE,
    SuppInsFactor1b DOUBLE,
    SuppInsFactor1c DOUBLE,
    SuppInsFactor2 DOUBLE,
    SuppInsFactor3 DOUBLE,
    SuppInsFactor4 DOUBLE,
    SuppInsFactor4a DOUBLE,
    SuppInsFactor5 DOUBLE,
    SuppInsFactor6 DOUBLE,
    SuppInsFactor7 DOUBLE,
    SuppInsFactor8 DOUBLE,
    SuppInsFactor6Intensive DOUBLE,
    SuppInsFactor7Intensive DOUBLE,
    SuppInsFactor8Intensive DOUBLE,
    SuppInsFactor6Reading DOUBLE,
    SuppInsFactor7Reading DOUBLE,
    SuppInsFactor8Reading DOUBLE,
    SuppInsFactor8a DOUBLE,
    CoreSuppInsStateProrationFactor DOUBLE,
    ElemIntensiveSuppInsStateProrationFactor DOUBLE,
    IntensiveAlgebraStateProrationFactor DOUBLE,
    PupilPromoStateProrationFactor DOUBLE,
    PupilPromoStateProrationFactor1 DOUBLE,
    RemedialSuppInsStateProrationFactor DOUBLE,
    -- handicapped ROC/P
    RocphandiVisually DOUBLE,
    RocphandiDeaf DOUBLE,
    RocphandiOrtho DOUBLE,
    HandicappedROCPSftyStateProrationFactor DOUBLE,
    -- GATE
    GATEStateWidePerADAAmt DOUBLE,
    GATEMinFundGuarantee DOUBLE,
    GATEDeficitFactor DOUBLE,
    -- charter school revenue limit adjustment: the state's funding-approval factor
    FundApproState DOUBLE,
    -- county PERS: the two rates of the year, with the two counties that have their own
    PersRate DOUBLE,
    PersRateLA DOUBLE,
    PersRateSanDiego DOUBLE,
    PersCurrentRate DOUBLE,
    PersCurrentRateLA DOUBLE,
    PersCurrentRateSanDiego DOUBLE,
    RestorationFactor DOUBLE,
    -- county beginning teacher salary
    BTSCola DOUBLE,
    FundRateADA DOUBLE,
    OptionOneRate DOUBLE,
    -- county community day school
    JuvStateAvg DOUBLE,
    AddFudnRate DOUBLE,
    CommDaySchlFact DOUBLE,
    -- county office local revenue
    ProrationFactor DOUBLE,
    -- county special schools and classes
    PYRate DOUBLE,
    CtySpClassCola DOUBLE,
    FundRatePerElem DOUBLE,
    FundRateperElemADA DOUBLE,
    FundRateHigh DOUBLE,
    -- county office revenue limit
    CtyRevLtCola DOUBLE,
    CtyRevLtCOLADeficitFactor DOUBLE,
    CtyRevLtCOLADeficitFactor1 DOUBLE,
    StWideAvgBaseRevLt DOUBLE,
    -- district add-ons: meals for needy pupils, PERS and school safety, beginning teachers
    MealsFactor DOUBLE,
    SftyRate DOUBLE,
    -- infant funding: cost of living per unit
    COLASDC DOUBLE,
    COLARSP DOUBLE,
    COLADIS DOUBLE,
    COLAAides DOUBLE,
    -- AB 602 and SELPA mental health
    SelpaAB602NSSADAThreshold DOUBLE,
    SelpaAB602LowIncidenceRate DOUBLE,
    MentalHealthRate DOUBLE,
    -- district adult education
    MaxAdltRevLtFactor DOUBLE,
    COLAPerADA DOUBLE,
    EstAddColaAmtPerAda DOUBLE,
    AllowGthFactor DOUBLE,
    OSBApproveGthADA DOUBLE,
    AeSdStateProrationFactor DOUBLE,
    -- county adult education
    AdultEdRate DOUBLE,
    CountyAdultEdGrowthFactor DOUBLE,
    CountyAdultEdProrationFactor DOUBLE,
    -- high-risk youth: rates per hour and cap per student year
    HRiskAcaPerHrFT DOUBLE,
    HRiskAcaPerHrTY DOUBLE,
    HRiskNonAcaPerHrFT DOUBLE,
    HRiskNonAcaPerHrTY DOUBLE,
    HRiskEnrCapFT DOUBLE,
    HRiskEnrCapTY DOUBLE,
    -- charter block grant: the amounts per ADA by grade span, and the categorical block grant
    BGPADAKTO3 DOUBLE,
    BGPADAG4TO6 DOUBLE,
    BGPADA7TO8 DOUBLE,
    BGPADA9TO12 DOUBLE,
    GpAdaKto12 DOUBLE,
    AmtPerDisAdvStu DOUBLE,
    DisAdv1to10 DOUBLE,
    DisAdv11andmore DOUBLE,
    CatBlkFundStateProrationFactor DOUBLE
);

-- Preloaded figures by fiscal year, period, county, district and school; the ROC/P figures by ROP
-- (school 0). Read by different families by different columns, so no key is declared.
CREATE TABLE Preload (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG,
    SCHOOL_ID LONG,
    ROP LONG,
    -- ROC/P revenue limit
    PriorYearBaseADA DOUBLE,
    PriorYearGrowthFunding DOUBLE,
    PriorYearExcessGrowthFunding DOUBLE,
    TotalROCPRevenueReceivedOrvWORKSRevenue DOUBLE,
    PriorYearP2Grades9to12ServedByROCP DOUBLE,
    ROCPActFundedADA DOUBLE,
    ROCPrevLtExcessGrowthADA DOUBLE,
    ROCPExcessPYROCPReserve DOUBLE,
    ROCPExcessTaxes DOUBLE,
    ROCPExcessLocalIncomeperADA DOUBLE,
    -- small ROC/P revenue limit
    ROCPSmallFundedROCPADA DOUBLE,
    SmallROCPFundedADA DOUBLE,
    SmallROCPRevOrvWORKSRevenueIyrApplicant DOUBLE,
    -- district revenue limit: the LEA's type (3 district, 4 school) and, for a school, whether it
    -- is a charter school ('Y'/'N'), which the district and school look-ups select by
    LEA_TYPE SHORT,
    CHARTER_ID TEXT(1) COLLATE NOCASE,
    PYBaseRevLtADA DOUBLE,
    EqualizationAdjustment DOUBLE,
    PYTotAda DOUBLE,
    PYP2ADAStudent DOUBLE,
    PYADARl DOUBLE,
    PriorYearAddOns DOUBLE,
    P2ContADA DOUBLE,
    MiscTax DOUBLE,
    BRLSantaCruz DOUBLE,
    preloadFactorRevLtAdj DOUBLE,
    -- necessary small schools (school rows)
    PYSsAnnADAh DOUBLE,
    PYSsAnnADA DOUBLE,
    PYAnnSsHADA DOUBLE,
    PYAnnCerTechH DOUBLE,
    PYAnnSsADA DOUBLE,
    PYAnnCerTech DOUBLE,
    -- class size penalties: the 1964 pupils-per-teacher figure and the state-district ratios
    CSPSPupilEnroll1964 DOUBLE,
    CSPStateDistRatio DOUBLE,
    CSPStateDistRatio1to3 DOUBLE,
    -- community day school: the prior-year ADA
    PYADA DOUBLE,
    -- charter ADA adjustment: the funding-determination percentage (70 for 70 %)
    SBEFact DOUBLE,
    -- supplemental instruction: prior-year enrolment
    PYTRESKK12 DOUBLE,
    PYTRESKK12L DOUBLE,
    PYTRESKK4 DOUBLE,
    PYTRESK78 DOUBLE,
    PYTRESK26 DOUBLE,
    -- GATE
    GATE1999_00PerADA DOUBLE,
    GATE_PYP2ADA_District DOUBLE,
    GATE_PYP2ADA_Charter DOUBLE,
    Allow1998_99 DOUBLE,
    -- charter school revenue limit adjustment: the district's base-year resident and
    -- non-resident charter ADA
    ADAResCHD DOUBLE,
    ADANResCHD DOUBLE,
    -- county beginning teacher salary (county office row)
    PYADAP22 DOUBLE,
    P2ROCPADA DOUBLE,
    PYTotBts2 DOUBLE,
    -- county office local revenue: the special-education share of the property tax
    SpEdRatio DOUBLE,
    -- county special schools and classes (county office row)
    JuvPYBaseRevLtADA DOUBLE,
    PYBaseRevLtADA12 DOUBLE,
    ActualAnnual199192ADA DOUBLE,
    PYBaseRevLimitADA DOUBLE,
    PYBaseRevLtADA3 DOUBLE,
    -- county office revenue limit (county office row)
    PYBaseRevLtADA11 DOUBLE,
    PYAnnADA DOUBLE,
    PYBaseRevLtADAOt DOUBLE,
    OtherPurposeP1P2 DOUBLE,
    PYAmt DOUBLE,
    PYAmt1 DOUBLE,
    PYrevLt DOUBLE,
    UnEmploymentIn197576 DOUBLE,
    SpEdAdjFactorCtyRevLt DOUBLE,
    SmallSchoolPursuant DOUBLE,
    -- district add-ons: meals, beginning teachers, unemployment insurance
    PyAmtMeal DOUBLE,
    -- county supplemental instruction: prior-year enrolment
    PYTRESKK122 DOUBLE,
    -- district adult education
    PYAdltBaseRevLt DOUBLE,
    StatutoryAdultCapAda DOUBLE,
    StatutoryAdultCapAda2 DOUBLE,
    StatutoryAdultCapAda3 DOUBLE,
    PYAdultADA DOUBLE,
    -- county adult education
    AdaStatutoryAdultCapAda DOUBLE,
    AdaFundableAdultCapAdaPy DOUBLE,
    -- high-risk youth: grant award caps
    GrantAwardCapFT DOUBLE,
    GrantAwardCapTY DOUBLE,
    -- charter block grant: the district's property tax per ADA (school 0 row)
    TaxPerADA DOUBLE
);
