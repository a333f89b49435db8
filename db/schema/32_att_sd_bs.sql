-- The basic aid choice attendance report (form 22): one row per district (SCHOOL_ID 0), period
-- and district of residence. Only the keys, the residence names and the two ADA totals that the
-- worksheets read are here so far.
CREATE TABLE ATT_SD_BS (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    RES_COUNTY_ID LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID LONG NOT NULL,
    RES_COUNTY_NAME TEXT(50) COLLATE NOCASE,
    RES_SCHOOL_DISTRICT_NAME TEXT(100) COLLATE NOCASE,
    ELEM_ADA_TOT DOUBLE,
    HIGH_ADA_TOT DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                 RES_SCHOOL_DISTRICT_ID)
);
