-- The county office worksheets (one row per county office, fiscal year and period; the batch run
-- inserts the key and School_Name and saves what the calculation writes) and the county office's
-- input tables that they read.

CREATE TABLE CTYPERSSFTY (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    PersTotSal DOUBLE,
    PersFedFund DOUBLE,
    PersChildNut DOUBLE,
    PersTotSalExcl DOUBLE,
    PersExclusion DOUBLE,
    PersTotAdj DOUBLE,
    PersRate DOUBLE,
    PersCurrentRate DOUBLE,
    PersChange DOUBLE,
    PersAdj DOUBLE,
    RestorationFactor DOUBLE,
    EstimatedRestoration DOUBLE,
    PersTotPersAdj DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Form O of the county office (imported): salaries for the PERS adjustment.
CREATE TABLE CountyRevenueLimitFormO (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    TotalSalary DOUBLE,
    PositionsSupportedFederalFund DOUBLE,
    PositionsSupportedFundReceived DOUBLE,
    PositionsSupportedExtentOfEmployer DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Beginning teacher salary increase of the county office.
CREATE TABLE CTYBTS (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    InflIncrease DOUBLE,
    FundRateADA DOUBLE,
    IncFund DOUBLE,
    ADAP21 DOUBLE,
    TotCtyIncFund DOUBLE,
    RocpP2ADA DOUBLE,
    TotRocpIncFund DOUBLE,
    TotBts1 DOUBLE,
    OptionOneRate DOUBLE,
    PYTotBts2 DOUBLE,
    IncFund2 DOUBLE,
    COLA DOUBLE,
    ADAP22 DOUBLE,
    TotCtyIncFund2 DOUBLE,
    RocpP2ADA2 DOUBLE,
    TotRocpIncFund2 DOUBLE,
    TotBts2 DOUBLE,
    TotBTS DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- The county office's attendance report (imported): the county-program ADA.
CREATE TABLE ATTCOE (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    CountySchoolTuitionFundElementary DOUBLE,
    JuvenileHallsHomesCampsElementary DOUBLE,
    CountyGroupHomeInstitutionPupilsElementary DOUBLE,
    CommunitySchoolsPupilsElementary1 DOUBLE,
    CommunitySchoolsPupilsElementary2 DOUBLE,
    CommunitySchoolsPupilsElementary3 DOUBLE,
    OpportunitySchoolsElementary DOUBLE,
    SpecializedSchoolsElementary DOUBLE,
    TechAGNationalResourceElementary DOUBLE,
    AllOtherPupilsElementary DOUBLE,
    MandatoryExpelledPupilsElementary DOUBLE,
    CountySchoolTuitionFundHigh DOUBLE,
    JuvenileHallsHomesCampsHigh DOUBLE,
    CountyGroupHomeInstitutionPupilsHigh DOUBLE,
    CommunitySchoolsPupilsHigh1 DOUBLE,
    CommunitySchoolsPupilsHigh2 DOUBLE,
    CommunitySchoolsPupilsHigh3 DOUBLE,
    OpportunitySchoolsHigh DOUBLE,
    SpecializedSchoolsHigh DOUBLE,
    TechAGNationalResourceHigh DOUBLE,
    AllOtherPupilsHigh DOUBLE,
    MandatoryExpelledPupilsHigh DOUBLE,
    ROCPElementary DOUBLE,
    ROCPHigh DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- County community school and special-education ADA of the county office, by district of
-- residence.
CREATE TABLE ATTCOECCSE (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    RES_COUNTY_ID LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID LONG NOT NULL,
    TotalADAElementary DOUBLE,
    TotalADAHigh DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                 RES_SCHOOL_DISTRICT_ID)
);
