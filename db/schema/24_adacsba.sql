-- Worksheet: ADA adjustment of the basic aid supplement, one row per charter school (its own
-- district and school), period and district of residence; the charter run fills it. Only the
-- funded ADA columns that the district worksheets sum are here so far.
CREATE TABLE ADACSBA (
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
    FADA DOUBLE,
    FSpEdADA DOUBLE,
    FExtYrADA DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                 RES_SCHOOL_DISTRICT_ID)
);
