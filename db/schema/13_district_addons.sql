-- The district add-on and deduction worksheets that the revenue limit summary gathers, one row
-- per district and period (SCHOOL_ID 0), filled by the district run.

-- Meals for needy pupils.
CREATE TABLE DISTMEALS (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    PyAmtMeal DOUBLE,
    MealsFactor DOUBLE,
    AmtPupil DOUBLE,
    PupilPart DOUBLE,
    MealsNedy DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- PERS and school safety personnel.
CREATE TABLE PERSSFTY (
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
    SftyTotSal DOUBLE,
    SftyFedFund DOUBLE,
    SftyChildNut DOUBLE,
    SftyTotSalExcl DOUBLE,
    SftyCurrentRate DOUBLE,
    PersExclusion DOUBLE,
    PersTotAdj DOUBLE,
    PersRate DOUBLE,
    PersCurrentRate DOUBLE,
    PersChange DOUBLE,
    PersAdj DOUBLE,
    RestorationFactor DOUBLE,
    RestorationFactorPERS DOUBLE,
    EstimatedRestoration DOUBLE,
    PersTotPersAdj DOUBLE,
    SftyExclusion DOUBLE,
    SftyTotAdj DOUBLE,
    SftyRate DOUBLE,
    SftyChange DOUBLE,
    SftyAdj DOUBLE,
    SftyTotPersAdjBeforeAdj DOUBLE,
    SftyTotPersAdj DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Beginning teacher salary.
CREATE TABLE DISTBTS (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    FundRateADA DOUBLE,
    InflIncrease DOUBLE,
    COLA DOUBLE,
    IncFund DOUBLE,
    ADAP21 DOUBLE,
    TotDistIncFund DOUBLE,
    RocpP2ADA DOUBLE,
    TotRocpIncFund DOUBLE,
    TotBts1 DOUBLE,
    OptionOneRate DOUBLE,
    PYTotBts2 DOUBLE,
    IncFund2 DOUBLE,
    ADAP22 DOUBLE,
    RocpP2ADA2 DOUBLE,
    TotDistIncFund2 DOUBLE,
    TotRocpIncFund2 DOUBLE,
    TotBts2 DOUBLE,
    TotBTS DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Unemployment insurance.
CREATE TABLE REVUNEMPLOYMENT (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    UnEmpIns DOUBLE,
    ActUnEmpExp DOUBLE,
    TotUnEmpRev DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
