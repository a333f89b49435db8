-- The basic aid supplement charter school report (form 50): one row per charter school, period
-- and district of residence, lines A-1 to A-6.
CREATE TABLE CS_BA (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    RES_COUNTY_ID LONG,
    RES_SCHOOL_DISTRICT_ID LONG,
    ADA_TOT DOUBLE,
    ClassADA DOUBLE,
    SpEdRegADA DOUBLE,
    ClassADASpEd DOUBLE,
    ExtyrADA DOUBLE,
    ClassADAExtYr DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                 RES_SCHOOL_DISTRICT_ID)
);
