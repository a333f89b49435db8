-- Charter school block grant funding worksheets, one row per block-grant charter school
-- (SCHOOL_ID) and period, under its district: the unified-district schools (WSCSBG) and the
-- elementary or high school ones (BLKFUNDEHS). Here are the columns the district worksheets sum.

CREATE TABLE WSCSBG (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    TotBGR DOUBLE,
    AdjustedInlieu DOUBLE,
    STTotStAid DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

CREATE TABLE BLKFUNDEHS (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    AdjustedInlieu DOUBLE,
    STTotStAid DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
