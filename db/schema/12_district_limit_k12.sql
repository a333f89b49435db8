-- The district revenue limit form K-12 (form 138): figures of a district's revenue limit that
-- reach the database only by import, one row per district and period (SCHOOL_ID 0). The columns
-- are those the district worksheets read.

CREATE TABLE DISTRICTLIMITK12 (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    SecondPrincipalADA DOUBLE,
    SecondPrincipalADAAddOn DOUBLE,
    SecondPrincipalADAAddOnNss DOUBLE,
    OtherRevenueLimitAdjustment DOUBLE,
    InterdistrictAttendanceAgreementsGainOrLoss DOUBLE,
    RevenueLimitAdjustmentpursuantLongerDay DOUBLE,
    RevenueLimitAdjustmentpursuantExcessRocp DOUBLE,
    PriorYearADANonCharterSchlool DOUBLE,
    PriorYearADAResidentPupilNonCharterSchlool DOUBLE,
    AdjustmentsOfADANecessarySmallSchool DOUBLE,
    CountyOfficeNPSLCIExt DOUBLE,
    ADAAdjustment DOUBLE,
    AverageDailyAttendanceADA DOUBLE,
    SecondPrincipalCountyOfficeSpecialEd DOUBLE,
    CountyOfficeSplClass DOUBLE,
    SecondPrincipalCountyOfficeSchool DOUBLE,
    CountyOfficeNPSLCI DOUBLE,
    P2CharterADAfundedthruBGnotSubmitted DOUBLE,
    SpEdNpNs56366 DOUBLE,
    ExtSpEdNpNs56366 DOUBLE,
    CommunityRedevelopmentFund DOUBLE,
    Amount DOUBLE,
    FBRate DOUBLE,
    FBRevLtAdjAmount DOUBLE,
    ApprovedWaiverAmount DOUBLE,
    SumOfDaysOfOperation DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
