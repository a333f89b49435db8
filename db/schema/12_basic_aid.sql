-- Basic aid worksheets of a school district, which the batch run prepares and the calculation
-- library fills: the guarantee adjustment, the basic aid choice revenue and the basic aid
-- supplement for charter schools (one row per district of residence), and the supplemental
-- funding. Rows carry the LEA-period key and the LEA's name; CERT_KEY is stamped over the other
-- columns when a row is saved.

-- Worksheet: basic aid guarantee adjustment, one row per district and period.
CREATE TABLE BAIDGADJ (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    TotStAidPort DOUBLE,
    TotalADA DOUBLE,
    BasicAidFactor DOUBLE,
    BaAidGuarantee DOUBLE,
    BAMinGuarantee DOUBLE,
    AllowAdjust DOUBLE,
    BAdj DOUBLE,
    TotBAGAdj DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Worksheet: basic aid choice / court-ordered voluntary pupil transfer revenue, one row per
-- reporting district, period and district of residence.
CREATE TABLE BASICAIDCHOICECALCULATION (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    RES_COUNTY_ID LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID LONG NOT NULL,
    RES_COUNTY_NAME TEXT(50) COLLATE NOCASE,
    RES_SCHOOL_DISTRICT_NAME TEXT(100) COLLATE NOCASE,
    InfIncrease DOUBLE,
    DeficitFactor1 DOUBLE,
    DeficitFactor2 DOUBLE,
    PYBaseRevenueLimitADA DOUBLE,
    ConstantFactor DOUBLE,
    AdaTotal DOUBLE,
    BasRevLtInfltimesPercent DOUBLE,
    BasicAidChoiceRevenue DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                 RES_SCHOOL_DISTRICT_ID)
);

-- Worksheet: basic aid supplement for the district's charter schools, one row per district,
-- period and district of residence.
CREATE TABLE BASICAIDSUPPLEMENTCALCULATION (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    RES_COUNTY_ID LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID LONG NOT NULL,
    RES_COUNTY_NAME TEXT(50) COLLATE NOCASE,
    RES_SCHOOL_DISTRICT_NAME TEXT(100) COLLATE NOCASE,
    DeficitFactor1 DOUBLE,
    DeficitFactor2 DOUBLE,
    PYBaseRevenueLimitADA DOUBLE,
    ConstantFactor DOUBLE,
    RegularADA DOUBLE,
    NpsLciADA DOUBLE,
    ExtYearADA DOUBLE,
    TotalADA DOUBLE,
    BasRevLtInfltimesPercent DOUBLE,
    BasicAidChoiceRevenue DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                 RES_SCHOOL_DISTRICT_ID)
);

-- Worksheet: basic aid supplemental funding, one row per district and period.
CREATE TABLE BASICAIDSUPPLEMENTFUNDING (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    TotalRev DOUBLE,
    LocTax DOUBLE,
    StateAidwithoutCharter DOUBLE,
    InLieuTax DOUBLE,
    StateAidwithCharter DOUBLE,
    Ratio DOUBLE,
    BasicAidCalcAmt DOUBLE,
    AdjCalc DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
