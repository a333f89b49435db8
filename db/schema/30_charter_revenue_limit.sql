-- The charter school revenue limit K-12 form: one row per charter school and period. Arrives by
-- import; line A-2's column is spelled "Classromm".
CREATE TABLE CharterRevenueLimitK12 (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    TotalNonResidentADA DOUBLE,
    NonResidentClassrommBasedADA DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
